/*
 * Keeps the game's wishes for keep-awake and full screen as flags and brings SDL in line with them
 * in apply(), which runs again when a wish or the window changes. The wishes and the window may
 * therefore come in either order.
 */
#include "platform/desktop/SdlAppHost.h"
#include "platform/Log.h"

#include <SDL.h>
#include <filesystem>

namespace fd {

uint64_t applicationFileBytes() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return 1;
    auto size = std::filesystem::file_size(exe, ec);
    return ec || size == 0 ? 1 : uint64_t(size);
}

SdlAppHost::SdlAppHost(SDL_Window* window) : window_(window), bytes_(applicationFileBytes()) {}

void SdlAppHost::attachWindow(SDL_Window* window) {
    window_ = window;
    apply();
}

void SdlAppHost::exit() {
    exitRequested_ = true;
    // Before SDL's event queue exists only the flag is set, and a loop learns of the exit through
    // exitRequested().
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        if (SDL_PushEvent(&e) < 0)
            logWarn(std::string("exit: the quit event was not queued: ") + SDL_GetError());
    }
}

void SdlAppHost::keepAwake() {
    keepAwake_ = true;
    apply();
}

void SdlAppHost::setFullScreen(bool on) {
    fullScreen_ = on;
    fullScreenAsked_ = true;
    apply();
}

void SdlAppHost::apply() {
    // Screen saver control needs the video subsystem; until then the wish waits.
    if (keepAwake_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_DisableScreenSaver();
    if (!window_ || !fullScreenAsked_ || !allowFullScreen) return;
    bool now = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so the test above sees
    // either mode and a window already as wished is not switched again.
    if (now == fullScreen_) return;
    if (SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logWarn(std::string("full screen could not be ") + (fullScreen_ ? "entered: " : "left: ") +
                SDL_GetError());
}

std::unique_ptr<SdlAppHost> makeSdlAppHost(SDL_Window* window) {
    return std::make_unique<SdlAppHost>(window);
}

} // namespace fd
