#pragma once
#include "app/Driver.h"
#include "app/Game.h"
#include "platform/HeadlessServices.h"
#include "platform/Log.h"
#include "platform/Services.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <random>

// The real game, headless, on the virtual clock, with a fresh temporary store folder.
class GameTest : public ::testing::Test {
  protected:
    GameTest() {
        fd::setLogQuiet(true);
        std::random_device rd;
        storeDir =
            (std::filesystem::temp_directory_path() / ("fivedoors-test-" + std::to_string(rd()))).string();
        std::filesystem::create_directories(storeDir);
    }
    ~GameTest() override {
        drv.reset();
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(storeDir, ec);
    }
    // Starts (or restarts, keeping the store) the game.
    void boot(fd::GameOptions opt = {}) {
        drv.reset();
        game.reset();
        opt.storeDir = storeDir;
        game = std::make_unique<fd::Game>(opt);
        game->start();
        drv = std::make_unique<fd::Driver>(*game);
    }
    void tap(const std::string& path) {
        std::string err = drv->tap(path);
        ASSERT_EQ(err, "") << "tap " << path;
    }
    void wait(double ms) { drv->wait(ms); }
    // Boots with no ads (an interstitial would cover the scenes) and taps through the title.
    void bootToLevelSelect() {
        fd::GameOptions opt;
        opt.ads = "none";
        boot(opt);
        wait(10000); // the loading screen
        tap("play_btn");
        wait(1000);
    }
    fd::Services& services() { return game->runtime().services(); }
    fd::RecordingSound& sound() { return static_cast<fd::RecordingSound&>(*services().sound); }

    std::string storeDir;
    std::unique_ptr<fd::Game> game;
    std::unique_ptr<fd::Driver> drv;
};
