#pragma once
#include <functional>
#include <string>

namespace fd {
// Messages for engineers, never shown to the player.
void logInfo(const std::string& msg);
void logWarn(const std::string& msg);
void logError(const std::string& msg);
// Tests silence the log to keep output readable.
void setLogQuiet(bool quiet);
// Every message also goes to the sink, quiet or not (tests read warnings through it); an empty
// function removes it.
using LogSink = std::function<void(const std::string& level, const std::string& msg)>;
void setLogSink(LogSink sink);
} // namespace fd
