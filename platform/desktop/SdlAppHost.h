#pragma once
#include "platform/Services.h"

#include <memory>

struct SDL_Window;

namespace fd {

// The application around the game in a window. The shell asks for keep-awake and full screen
// at start-up, which may come before the window exists: the wishes are kept and applied when
// the window is attached.
class SdlAppHost : public AppHost {
  public:
    explicit SdlAppHost(SDL_Window* window = nullptr);
    void attachWindow(SDL_Window* window);

    // Asks the main loop to end, through SDL_QUIT like closing the window.
    void exit() override;
    bool exitRequested() const override { return exitRequested_; }
    // The game is one file and starts with all of it loaded: its size, twice.
    uint64_t bytesLoaded() const override { return bytes_; }
    uint64_t bytesTotal() const override { return bytes_; }
    void keepAwake() override;
    void setFullScreen(bool on) override;

    // Off when the player asked for a window on the command line: that choice wins over the
    // game's own request for full screen.
    bool allowFullScreen = true;

    bool wantsKeepAwake() const { return keepAwake_; }
    bool wantsFullScreen() const { return fullScreen_; }

  private:
    void apply();
    SDL_Window* window_ = nullptr;
    bool exitRequested_ = false, keepAwake_ = false, fullScreen_ = false, fullScreenAsked_ = false;
    uint64_t bytes_ = 1;
};

std::unique_ptr<SdlAppHost> makeSdlAppHost(SDL_Window* window = nullptr);

// Size of the running executable in bytes; 1 when it cannot be found, so that a preloader
// dividing loaded by total still reads "complete".
uint64_t applicationFileBytes();

} // namespace fd
