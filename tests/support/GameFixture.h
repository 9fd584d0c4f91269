#pragma once
// The real game, headless, on the virtual clock, with a fresh temporary store folder, and the
// small helpers every test that plays it shares: booting to a screen, entering a level as a
// player does, reading what is on display.
#include "Walkthrough.h"
#include "app/Driver.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/HeadlessServices.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Services.h"
#include "platform/desktop/FileStore.h"
#include "shell/HintGlow.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

// The options panel's two ways out of a level, and the screen each one leads to.
struct WayOut {
    const char* button;
    const char* screen;
};
inline constexpr WayOut WAYS_OUT[] = {{"optionsPanel.levelSelectBtn", "levelpage"},
                                      {"optionsPanel.menuBtn", "playPage"}};

class GameTest : public ::testing::Test {
  protected:
    // The loading screen: 100 frames of counting and one second of waiting, with room to spare.
    static constexpr double LOADING_MS = 100 * 1000.0 / 30 + 1000 + 200;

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
    // Boots and waits out the loading screen.
    void bootToTitle(fd::GameOptions opt = {}) {
        boot(std::move(opt));
        wait(LOADING_MS);
        ASSERT_EQ(drv->screen(), "playPage");
    }
    // Boots with no ads (an interstitial would cover the scenes) and taps through the title.
    void bootToLevelSelect() {
        fd::GameOptions opt;
        opt.ads = "none";
        ASSERT_NO_FATAL_FAILURE(bootToTitle(opt));
        tap("play_btn");
        wait(1000);
    }
    // On the level select screen, taps level n's door and waits for the level: `arrow` is the
    // strip's arrow to tap first, empty when the door is on the page the strip opens on (levels
    // 3 and 4 from a fresh store).
    void openLevel(int n, const std::string& arrow = {}) {
        if (!arrow.empty()) {
            tap(arrow);
            wait(1100);
        }
        tap("levl" + std::to_string(n));
        wait(2000);
    }
    // Boots to the level select screen and opens level n. The running level, as a Level; null
    // (and the test failed) for none.
    // The level starts afresh: what an earlier case of the test kept of it is dropped first.
    template <class Level> Level* enterLevel(int n, const std::string& arrow = {}) {
        forgetKeptProgress();
        bootToLevelSelect();
        openLevel(n, arrow);
        auto* l = dynamic_cast<Level*>(game->level().get());
        EXPECT_TRUE(l) << "the game screen runs no level" << n;
        return l;
    }
    // Drops every level's kept progress from this test's store, as a finished level does.
    void forgetKeptProgress() {
        auto st = fd::openFileStore(storeDir, "Keydra");
        for (int n = 1; n <= 7; ++n)
            st->remove("keep" + std::to_string(n));
        ASSERT_TRUE(st->flush());
    }
    // Writes these values into the store (of this test, or in `dir`) before the next boot, as
    // an earlier run would have.
    void seedStore(const nlohmann::json& values, const std::string& dir = {}) {
        auto st = fd::openFileStore(dir.empty() ? storeDir : dir, "Keydra");
        for (auto& [k, v] : values.items())
            st->set(k, v);
        ASSERT_TRUE(st->flush());
    }

    void tap(const std::string& path) {
        std::string err = drv->tap(path);
        ASSERT_EQ(err, "") << "tap " << path;
    }
    void wait(double ms) { drv->wait(ms); }
    // A fresh game without ads brought to a moment of a walkthrough: its lines before the
    // nth one reading `until` are played (level 5's from the store its walkthroughs start on).
    void startAt(const std::string& walkthrough, const std::string& until, int nth = 1) {
        std::error_code ec;
        std::filesystem::remove(storeDir + "/Keydra.json", ec);
        if (walkthrough.rfind("level5", 0) == 0) {
            std::ifstream in(std::string(FD_TEST_DIR) + "/walkthroughs/level5.store.json");
            ASSERT_NO_FATAL_FAILURE(seedStore(nlohmann::json::parse(in)));
        }
        fd::GameOptions opt;
        opt.ads = "none";
        boot(opt);
        play(walkthroughUntil(walkthrough, until, nth));
    }
    // Plays script lines (taps, keys, waits and their checks) on the running game.
    void play(const std::string& script) {
        std::ostringstream out;
        auto r = fd::runScript(*game, script, "play", out);
        ASSERT_EQ(r.code, 0) << r.message;
    }
    // On display and visible, with every ancestor.
    bool shown(const std::string& path) {
        auto o = drv->find(path);
        return o && o->shownOnStage();
    }
    // A clip's current frame, -1 when there is no such clip.
    int frameOf(const std::string& path) {
        auto c = std::dynamic_pointer_cast<fd::MovieClip>(drv->find(path));
        return c ? c->currentFrame() : -1;
    }
    // Opens the options panel of the game screen and waits out its slide.
    void openOptions() {
        tap("options");
        wait(600);
    }
    // The options panel's hint: the panel starts closing and the next useful thing glows.
    void askForHint() {
        openOptions();
        tap("optionsPanel.hint_mc");
    }
    // What glows for the hint in the running level, if anything does.
    fd::DisplayObject::Ptr glowing() const { return glowing(game->level()); }

    fd::Services& services() { return game->runtime().services(); }
    fd::RecordingSound& sound() { return static_cast<fd::RecordingSound&>(*services().sound); }

    std::string storeDir;
    std::unique_ptr<fd::Game> game;
    std::unique_ptr<fd::Driver> drv;

  private:
    static fd::DisplayObject::Ptr glowing(const fd::DisplayObject::Ptr& from) {
        if (!from || !from->visible()) return nullptr;
        if (from->glow() == fd::HintGlow::glow) return from;
        for (auto& c : from->children())
            if (auto g = glowing(c)) return g;
        return nullptr;
    }
};
