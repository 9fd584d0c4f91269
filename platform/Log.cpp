/*
 * Sends each message to the installed sink first and then, unless quiet is set, to stderr.
 */
#include "platform/Log.h"
#include <cstdio>

namespace fd {
namespace {
bool g_quiet = false;
// Built on first use, so logging during static initialisation finds a constructed sink.
LogSink& sink() {
    static LogSink s;
    return s;
}
void emit(const char* level, const std::string& msg) {
    if (auto& s = sink()) s(level, msg);
    if (!g_quiet) std::fprintf(stderr, "fivedoors %s: %s\n", level, msg.c_str());
}
} // namespace
void logInfo(const std::string& msg) { emit("info", msg); }
void logWarn(const std::string& msg) { emit("warning", msg); }
void logError(const std::string& msg) { emit("error", msg); }
void setLogQuiet(bool quiet) { g_quiet = quiet; }
void setLogSink(LogSink s) { sink() = std::move(s); }
} // namespace fd
