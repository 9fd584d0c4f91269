#pragma once
// The engine's tests play a small level of the engine ("level7", tests/fixtures/engine) headless
// through hit testing on the virtual clock, hosted by a stand-in shell that records what the
// level asks of it. Level 7 is a number no real level takes, so the real levels' libraries load
// beside the fixture; it uses the shell's spare timer slot 7.
#include "engine/DialPuzzle.h"
#include "engine/LevelBase.h"
#include "engine/SceneClip.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Tweens.h"
#include "shell/Mainclass.h"
#include "shell/contract.h"
#include "support/EngineLevelTest.h"
#include "support/GameFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace efx {

using namespace fd;

// The real shell, counting what the level asks of it.
class SpyShell : public Mainclass {
  public:
    int scores[8] = {}, incs = 0, ads = 0;
    std::vector<std::pair<std::string, double>> screens;

    void scoreFunc(int n) override {
        ++scores[n];
        Mainclass::scoreFunc(n);
    }
    void incFunc() override {
        ++incs;
        Mainclass::incFunc();
    }
    void interAdFun() override {
        ++ads;
        Mainclass::interAdFun();
    }
    void gotoScreen(const std::string& label) override {
        screens.emplace_back(label, Runtime::get().scheduler().now());
        Mainclass::gotoScreen(label);
    }
};

// A target used once: frame 1 waits for target T, frame 2 is the used state.
class PairClip : public SceneClip {
  public:
    explicit PairClip(int t) : t_(t) {}
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj" + std::to_string(t_));
            restore({{"use" + std::to_string(t_), 2}});
        });
    }

  private:
    int t_;
};

// Target 5: a use shows frame 2, two timed steps to frame 4, which offers item 27.
class TimedClip : public SceneClip {
  public:
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj5");
            restore({{"use5", 4}});
        });
        addFrameScript(2, [this] { animate(4); });
        addFrameScript(4, [this] { pickup("thing27"); });
    }
};

// Target 14 takes items 23, 24, 25 in this order (frames 2, 3, 4).
class OrderClip : public SceneClip {
  public:
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj14");
            restore({{"use14", 2}, {"use15", 3}, {"use16", 4}});
        });
        for (int f = 2; f <= 3; ++f)
            addFrameScript(f, [this] { target("hitstobj14"); });
    }
};

// Target 15: 300, 1500 and 300 ms under one blocker, the last step back to "zoom4".
class DelaysClip : public SceneClip {
  public:
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj15");
            restore({{"use15", 4}});
        });
        addFrameScript(2, [this] {
            animate({.last = 4, .delays = {300, 1500, 300}, .trailing = [this] { showScene("zoom4"); }});
        });
    }
};

// Target 16 takes two items by "its next frame" rules: frame 2 steps to 3 (open16, the
// target again), frame 4 steps through 5 to 6 (open17). No blocker: the target stays live.
class ChainClip : public SceneClip {
  public:
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj16");
            restore({{"open16", 3}, {"open17", 6}});
        });
        addFrameScript(2, [this] { animate(3, Blocker::Off); });
        addFrameScript(3, [this] {
            stop();
            setFlag("open16");
            target("hitstobj16");
        });
        addFrameScript(4, [this] { animate(6, Blocker::Off); });
        addFrameScript(6, [this] {
            stop();
            setFlag("open17");
        });
    }
};

// The exit: frame 2 starts the hand-off.
class DoorClip : public SceneClip {
  public:
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj11");
            restore({{"use11", 2}});
        });
        addFrameScript(2, [this] { exitLevel(); });
    }
};

// Panel 3's content: a tap opens it and mirrors that onto item 3's picture.
class KeepClip : public SceneClip {
  public:
    void created() override {
        addFrameScript(1, [this] {
            stop();
            opener("zs1");
        });
        addFrameScript(2, [this] { mirror(3, "obj3", 2); });
    }
};

// Panel 2's content: target 12 animates inside the open panel, under the panel's blocker.
class PanelAnimClip : public SceneClip {
  public:
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj12");
        });
        addFrameScript(2, [this] { animate(3); });
    }
};

// Panel 1 holds item 9 (the pick-up holder pattern).
class HolderPanel : public SceneClip {
  public:
    void created() override {
        addFrameScript(1, [this] { pickup("thing9"); });
    }
};

// The fixture's own constants: eight panels, item 8 counted in three pieces whose pictures turn
// opaque, and three pick-up hooks.
inline LevelConstants fixtureConstants() {
    LevelConstants k;
    k.number = 7;
    k.className = "level7";
    k.itemCount = 32;
    k.panelCount = 8;
    k.bg1array = {"", "zoom4", "zoom5", "zoom8"};
    k.mainHotspots = 3;
    k.completionScreen = "escapepage";
    k.exitDelayMs = 1500;
    k.callsIncFunc = true;
    k.containers = {
        {1, 1, "", {"th9"}, "fr1"},  {2, 2, "", {"th10"}, "fr2"},      {3, 3, "", {}, ""},
        {4, 4, "", {"th14"}, "fr3"}, {5, 5, "", {"th15"}, "fr4"},      {6, 6, "", {"th16"}, "fr5"},
        {7, 7, "", {"th17"}, "fr6"}, {8, 8, "gvarr", {"th20"}, "fr7"},
    };
    k.counted1 = {8, true, ""};
    k.refusedItem1 = 8;
    k.refusedItem2 = 12;
    auto hide = [](LevelBase& l, const std::string& path) {
        if (auto o = l.find(path)) o->hide();
    };
    k.pickupHooks = {
        {{"th18"}, "fr11", [hide](LevelBase& l) { hide(l, "storagedevice.stobj8.obj1"); }},
        {{"th19"}, "fr12", [hide](LevelBase& l) { hide(l, "storagedevice.stobj8.obj2"); }},
        {{"th32"},
         "fr13",
         [](LevelBase& l) {
             if (auto b = l.back_btn()) b->show();
         }},
    };
    return k;
}

// The fixture's flags: more than it uses, as it plays the engine's steps in many orders.
inline EngineFlags fixtureFlags() {
    return {.th = span(1, 32),
            .use = span(1, 30),
            .open = span(1, 30),
            .fr = span(1, 13),
            .cl = span(1, 11),
            .g = span(1, 3),
            .gg = span(1, 3)};
}

// The dial puzzle of zoom90: solution 2, 3, 1 while item 3's picture obj3 shows frame 2 (panel
// 3's zs1 sets it); it sets open1, removes item 3 and moves the level to zoom8.
inline DialPuzzle::Config dialsConfig() {
    return {.dials = {{"s1", 3, 2}, {"s2", 3, 3}, {"s3", 4, 1}},
            .condition = frameIs("storagedevice.stobj3.obj3", 2),
            .flag = "open1",
            .solved = [](LevelBase& l) { l.removeItem(3); },
            .move = [](DialPuzzle& p) { p.showScene("zoom8"); }};
}

class TestLevel : public LevelBase {
  public:
    TestLevel() : LevelBase(fixtureConstants(), fixtureFlags()) {}
    std::string itemClass(int n) const override { return "EFxItem" + std::to_string(n); }
    const std::vector<UseRule>& useRules() const override { return rules_; }
    void zsssfun90(Event&) { showScene("zoom90"); }

  protected:
    void setupLevel() override {
        using M = UseRule::Move;
        rules_ = {
            {.items = {21, 22},
             .target = 3,
             .setFlag = "use3",
             .host = "place3",
             .move = M::ToFrame,
             .frame = 2},
            {.items = {21, 22},
             .target = 6,
             .setFlag = "use6",
             .host = "place6",
             .move = M::ToFrame,
             .frame = 2},
            {.items = {26},
             .target = 5,
             .setFlag = "use5",
             .host = "place5",
             .move = M::ToFrame,
             .frame = 2,
             .ad = true},
            {.items = {23},
             .target = 14,
             .setFlag = "use14",
             .host = "place14",
             .move = M::ToFrame,
             .frame = 2},
            {.items = {24},
             .target = 14,
             .when = flagIs("use14"),
             .setFlag = "use15",
             .host = "place14",
             .move = M::NextFrame},
            {.items = {25},
             .target = 14,
             .when = flagIs("use15"),
             .setFlag = "use16",
             .host = "place14",
             .move = M::ToFrame,
             .frame = 4},
            // A bin that uses up items 9 to 18, and item 20 together with item 19.
            {.items = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, .target = 7},
            {.items = {20}, .target = 7, .after = [](LevelBase& l) { l.removeItem(19); }},
            {.items = {30},
             .target = 12,
             .setFlag = "use12",
             .host = "panel2.objj",
             .move = M::ToFrame,
             .frame = 2},
            {.items = {29},
             .target = 15,
             .setFlag = "use15",
             .host = "place15",
             .move = M::ToFrame,
             .frame = 2},
            {.items = {31}, .target = 16, .host = "place16", .move = M::NextFrame},
            {.items = {32}, .target = 16, .host = "place16", .move = M::NextFrame},
            {.items = {28}, .target = 11, .setFlag = "use11", .host = "door", .move = M::ToFrame, .frame = 2},
        };
        addFrameScript("bg1", [this] { mainViewEntry(); });
        addFrameScript("zoom4", [this] {
            sceneEntry("bg1");
            wireTarget(getChildByName("hitstobj7"));
            if (auto z = getChildByName("zs90")) {
                z->setHandCursor(true);
                z->on(EventType::Click, this, &TestLevel::zsssfun90);
            }
        });
        addFrameScript("zoom5", [this] {
            sceneEntry("bg1");
            for (int n = 1; n <= 32; ++n)
                wirePickup(getChildByName("thing" + std::to_string(n)));
        });
        addFrameScript("zoom8", [this] {
            sceneEntry("bg1");
            for (int p = 1; p <= 3; ++p)
                wirePiece(getChildByName("piece" + std::to_string(p)));
        });
        addFrameScript("zoom90", [this] { sceneEntry("zoom4"); });
    }

  private:
    std::vector<UseRule> rules_;
};

// Level 7 is entered through the stand-in shell instead of level select; the selection and
// inventory helpers are those of every engine level's tests.
class EngineTest : public EngineLevelTest<TestLevel> {
  protected:
    EngineTest() {
        scope("Mainclass", [] { return std::make_shared<SpyShell>(); });
        scope("level7", [] { return std::make_shared<TestLevel>(); });
        scope("EFxPair3", [] { return std::make_shared<PairClip>(3); });
        scope("EFxPair6", [] { return std::make_shared<PairClip>(6); });
        scope("EFxTimed", [] { return std::make_shared<TimedClip>(); });
        scope("EFxOrder", [] { return std::make_shared<OrderClip>(); });
        scope("EFxDelays", [] { return std::make_shared<DelaysClip>(); });
        scope("EFxChain", [] { return std::make_shared<ChainClip>(); });
        scope("EFxDials", [] { return std::make_shared<DialPuzzle>(dialsConfig()); });
        scope("EFxDoor", [] { return std::make_shared<DoorClip>(); });
        scope("EFxKeep", [] { return std::make_shared<KeepClip>(); });
        scope("EFxPanelAnim", [] { return std::make_shared<PanelAnimClip>(); });
        scope("EFxPanel1", [] { return std::make_shared<HolderPanel>(); });
    }
    ~EngineTest() override {
        drv.reset();
        game.reset();
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            Library::replaceClass(it->first, it->second);
    }
    // Boots the game and plays to the game screen of level 7: past the loading screen, play,
    // the game screen with level 7 picked; then the level's first startGame.
    void SetUp() override {
        GameOptions opt;
        opt.ads = "none";
        opt.extraLibraryDirs = {std::string(FD_TEST_DIR) + "/fixtures/engine"};
        ASSERT_NO_FATAL_FAILURE(bootToTitle(opt));
        fake = dynamic_cast<SpyShell*>(game->shell());
        ASSERT_TRUE(fake);
        tap("play_btn");
        fake->lev = 7;
        fake->gotoScreen("addlevel");
        fake->screens.clear(); // only the level's own screen changes count
        wait(20);
        level = L = dynamic_cast<TestLevel*>(fake->bgClip.get());
        ASSERT_TRUE(level);
        ASSERT_EQ(flag("gamestart"), "true");
    }
    int ticks() const { return fake->timeCount[7]; }

    std::string flag(const std::string& name) { return drv->flag(name).value_or("<none>"); }
    // Taps a table hotspot of the main view, or back, by path.
    void go(const std::string& path) { tap(path); }
    // Picks up items from the pick-up scene and comes back to the main view.
    void pickUp(std::initializer_list<int> items) {
        go("hit2");
        for (int n : items)
            tap("thing" + std::to_string(n));
        tap("back_btn");
        wait(20); // the main view's startGame step
    }
    Point at(const std::string& path) {
        auto o = drv->find(path);
        return o ? Point{o->x(), o->y()} : Point{-1e9, -1e9};
    }
    Point slotHome(int i) { return {level->inventory().xpos[i], level->inventory().ypos[i]}; }

    SpyShell* fake = nullptr;
    TestLevel* level = nullptr;

  private:
    void scope(const std::string& cls, Library::Factory f) {
        saved_.emplace_back(cls, Library::replaceClass(cls, std::move(f)));
    }
    std::vector<std::pair<std::string, Library::Factory>> saved_;
};

} // namespace efx
