#pragma once
#include <string>

namespace fd {
// Messages for engineers, never shown to the player.
void logInfo(const std::string& msg);
void logWarn(const std::string& msg);
void logError(const std::string& msg);
// Tests silence the log to keep output readable.
void setLogQuiet(bool quiet);
} // namespace fd
