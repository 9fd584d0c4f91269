#include "platform/Log.h"
#include <cstdio>

namespace fd {
namespace {
bool g_quiet = false;
void emit(const char* level, const std::string& msg) {
    if (!g_quiet) std::fprintf(stderr, "fivedoors %s: %s\n", level, msg.c_str());
}
} // namespace
void logInfo(const std::string& msg) { emit("info", msg); }
void logWarn(const std::string& msg) { emit("warning", msg); }
void logError(const std::string& msg) { emit("error", msg); }
void setLogQuiet(bool quiet) { g_quiet = quiet; }
} // namespace fd
