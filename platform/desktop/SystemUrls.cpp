#include "platform/desktop/SystemUrls.h"
#include "platform/Config.h"
#include "platform/Log.h"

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

int sdlOpen(const std::string& url) {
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

} // namespace

SystemUrlOpener::SystemUrlOpener(Launcher launch) : launch_(launch ? std::move(launch) : Launcher(sdlOpen)) {}

void SystemUrlOpener::open(const std::string& url) {
    opened.push_back(url);
    if (!isWebAddress(url)) {
        logWarn("not opening \"" + url + "\": only http and https addresses go to the browser");
        return;
    }
    ++launched;
    launch_(url);
}

std::unique_ptr<UrlOpener> makeSystemUrlOpener() { return std::make_unique<SystemUrlOpener>(); }

} // namespace fd
