#include "platform/Log.h"
#include "platform/SystemUrls.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fd {

namespace {

// SDL hands the address to xdg-open on Linux and reports success even when no such program
// exists, so look for it ourselves to say why nothing opens.
bool browserLauncherMissing() {
#if defined(__linux__) && !defined(__ANDROID__)
    static const bool missing = [] {
        const char* path = std::getenv("PATH");
        std::stringstream dirs(path ? path : "");
        std::string dir;
        std::error_code ec;
        while (std::getline(dirs, dir, ':'))
            if (!dir.empty() && std::filesystem::exists(dir + "/xdg-open", ec)) return false;
        return true;
    }();
    return missing;
#else
    return false;
#endif
}

} // namespace

int openInSystemBrowser(const std::string& url) {
    if (browserLauncherMissing()) {
        logWarn("cannot open " + url + ": no xdg-open on PATH, so no browser can be started");
        return -1;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        logError("cannot open " + url + ": " + SDL_GetError());
        return -1;
    }
    // SDL cannot tell whether a browser actually showed it.
    logInfo("asked the system browser to open " + url);
    return 0;
}

} // namespace fd
