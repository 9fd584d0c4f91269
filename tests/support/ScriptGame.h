#pragma once
// A tiny game for the script runner, the recorder and the command line: the symbols of
// tests/fixtures/scriptgame, with a small shell (ScriptTestShell) and level (ScriptTestLevel)
// whose code lives in ScriptGame.cpp.
//
// ScriptTestShell: frame 1 (no label) shows "Loading" and moves on to "playPage" after 1000 ms;
// on "playPage" the menu's play_btn opens "addlevel", which hosts ScriptTestLevel in cont_mc.
// The back key is taken and shows quit_mc, whose yes_btn quits the app.
// ScriptTestLevel: on "bg1" a pointer-down on hit1 sets th1, counts and shows "zoom3"; there
// link_btn opens a web address, save_btn writes selectCnt 5 and loc1 "English" to the store
// "Keydra", and drag_mc follows the pointer while held.
#include "app/Driver.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/Library.h"
#include "platform/Log.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace scriptgame {

inline std::string fixtureDir() { return std::string(FD_TEST_DIR) + "/fixtures/scriptgame"; }

// A fresh folder under the system's temporary folder, removed with the object.
struct TempDir {
    TempDir() {
        std::random_device rd;
        path = (std::filesystem::temp_directory_path() /
                ("fivedoors-script-" + std::to_string(rd()) + "-" + std::to_string(rd())))
                   .string();
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

} // namespace scriptgame

// The script game, headless, with a temporary store.
class ScriptGameTest : public ::testing::Test {
  protected:
    ScriptGameTest();
    ~ScriptGameTest() override;
    void boot(const std::string& shell = "ScriptTestShell") {
        drv.reset();
        game.reset();
        fd::GameOptions o;
        o.assetDir = scriptgame::fixtureDir();
        o.storeDir = dir.path;
        o.shellClass = shell;
        game = std::make_unique<fd::Game>(o);
        game->start();
        drv = std::make_unique<fd::Driver>(*game);
    }
    // Runs a script on a fresh game with an empty store; what it printed is in `printed`.
    fd::ScriptResult run(const std::string& text, const std::string& shell = "ScriptTestShell") {
        game.reset();
        std::error_code ec;
        std::filesystem::remove(dir.file("Keydra.json"), ec);
        boot(shell);
        std::ostringstream out;
        auto r = fd::runScript(*game, text, "test.script", out);
        printed = out.str();
        return r;
    }

    scriptgame::TempDir dir;
    std::unique_ptr<fd::Game> game;
    std::unique_ptr<fd::Driver> drv;
    std::string printed;

  private:
    std::vector<std::pair<std::string, fd::Library::Factory>> saved_;
};
