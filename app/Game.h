#pragma once
#include "platform/MovieClip.h"
#include "platform/Runtime.h"

#include <memory>
#include <string>
#include <vector>

namespace fd {

class ShellContract;

struct GameOptions {
    bool headless = true;
    bool windowed = false;     // in the window: the player's choice of a window over full screen
    std::string assetDir;      // empty: the assets of the source tree
    std::string storeDir;      // empty: the per-user data folder
    std::string ads = "house"; // "house" or "none"
    std::string shellClass = "Mainclass";
    // More library folders loaded after the game's own (test levels and fixtures).
    std::vector<std::string> extraLibraryDirs;
};

// One run of the game: the platform runtime, the services of the mode, the symbol library
// and the shell on the stage. Tests make one per case; the executable makes one.
class Game {
  public:
    // Throws LibraryError when the library cannot be loaded.
    explicit Game(GameOptions opt);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Creates the shell and puts it on the stage; it runs from its loading screen.
    void start();

    Runtime& runtime() { return *rt_; }
    Stage& stage();
    Scheduler& scheduler();
    const GameOptions& options() const { return opt_; }
    // The folder the store files live in (the per-user data folder unless one was given).
    const std::string& storeDir() const { return storeDir_; }
    std::shared_ptr<MovieClip> shellClip() const { return shell_; }
    ShellContract* shell() const;
    // The running level (the shell's bgClip) as a clip, or null.
    std::shared_ptr<MovieClip> level() const;

  private:
    GameOptions opt_;
    std::string storeDir_;
    std::unique_ptr<Runtime> rt_;
    std::shared_ptr<MovieClip> shell_;
};

std::string defaultAssetDir();

} // namespace fd
