// Level 5 played through the real shell, headless on the virtual clock, from a store in which
// levels 1 to 4 are completed. Items the tests do not play for are put into the inventory as
// a pick-up would; everything tested is then played with taps at screen coordinates.
#include "levels/level5/level5.h"
#include "platform/Events.h"
#include "platform/TextField.h"
#include "platform/desktop/FileStore.h"
#include "shell/contract.h"
#include "support/EngineLevelTest.h"
#include "support/GameFixture.h"
#include "support/Walkthrough.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace fd;

namespace {

// Levels 1 to 4 completed: 1450 seconds in all (the store the level's walkthroughs start from).
const nlohmann::json FOUR_LEVELS_DONE =
    nlohmann::json::parse(std::ifstream(std::string(FD_TEST_DIR) + "/walkthroughs/level5.store.json"));

class Level5Test : public EngineLevelTest<level5> {
  protected:
    void SetUp() override {
        seedStore(FOUR_LEVELS_DONE);
        enter(5);
    }

    // A missing or differently typed field gives a readable placeholder, so a comparison fails
    // with a clear message and no null pointer is followed.
    std::string countText() {
        auto t = std::dynamic_pointer_cast<TextField>(drv->find("ghosttime.timeTxt1"));
        return t ? t->text() : "<no display>";
    }
    std::string shellField(const std::string& f) { return drv->flag("shell." + f).value_or("<none>"); }

    // The grimoire found, its seal broken, and its panel closed: the countdown runs.
    void startCountdown(bool wards = true) {
        // Breaking the seal is not enough: the count starts when the panel is closed afterwards.
        // Nothing is waited after that tap, so callers can measure time from the start of the
        // count. Without the wards the tests can still reach the loss, which needs none of them.
        give(2);
        if (wards)
            for (int n : {18, 17, 10, 14})
                give(n);
        select(2);
        wait(800);
        tap("panel2.objj.zss11");
        tap("close2");
        ASSERT_TRUE(L->open[10]);
    }
    // The four wards set, once the last of them is ready.
    void setWards() {
        // The bell's hook is there from the start, but the clips of the other three wards have to
        // play up to their waiting frame before their targets exist.
        wait(1500);
        use(18, "place14.hitstobj14");
        use(17, "place15.hitstobj15");
        use(10, "place16.hitstobj16");
        use(14, "place17.hitstobj17");
    }
};

TEST_F(Level5Test, TheCountdownShowsTheSecondsLeftAndEndsInTheLossAfterItsLastTick) {
    startCountdown();
    EXPECT_NEAR(drv->find("ghosttime")->x(), 56, 1e-9);
    EXPECT_NEAR(drv->find("ghosttime")->y(), 50, 1e-9);
    // 120 ticks of 300 ms: the display shows a clock's whole seconds left, rounded up.
    struct Tick {
        int n;
        const char* shows;
    } ticks[] = {{0, "00:36"},  {1, "00:36"},   {3, "00:36"},  {4, "00:35"},
                 {60, "00:18"}, {119, "00:01"}, {120, "00:00"}};
    int done = 0;
    for (auto t : ticks) {
        SCOPED_TRACE("tick " + std::to_string(t.n));
        wait(300.0 * (t.n - done));
        done = t.n;
        EXPECT_EQ(countText(), t.shows);
        EXPECT_EQ(L->csidf, 120 - t.n);
        EXPECT_EQ(L->min1 + ":" + L->sec1, t.shows);
        EXPECT_EQ(shown("stop_mc"), t.n == 120) << "the loss comes with the last tick only";
    }
    EXPECT_FALSE(shown("options"));
    EXPECT_FALSE(L->countdownRunning());
    std::string frozen = shellField("timeCount5");
    wait(700);
    EXPECT_NEAR(drv->find("lose_mc")->y(), 220, 1e-9);
    wait(5000);
    EXPECT_EQ(L->csidf, 0) << "the count went on after the loss";
    EXPECT_EQ(countText(), "00:00");
    EXPECT_EQ(shellField("timeCount5"), frozen) << "the level time ran on after the loss";
    EXPECT_NE(drv->tap("storagedevice.stobj18"), "") << "the inventory is blocked by the loss";
}

TEST_F(Level5Test, TheLossPanelLeavesForLevelSelectOnceHoweverOftenItIsClicked) {
    // Where the panel is 650 ms into its slide, after one click or after more clicks: the
    // clicks while it slides away start nothing more.
    double afterOne = 0;
    for (int clicks : {1, 3}) {
        SCOPED_TRACE(std::to_string(clicks) + " clicks");
        // The first case ended on the level page, so the second needs the store seeded and the
        // level entered anew.
        if (clicks > 1) SetUp();
        startCountdown(false);
        // 120 ticks of 300 ms bring the loss, and 700 ms more bring its panel to rest.
        wait(36000 + 700);
        ASSERT_TRUE(shown("lose_mc"));
        tap("lose_mc");
        for (int i = 1; i < clicks; ++i) {
            wait(200);
            // The panel is already sliding away, so its present position is looked up for each
            // further click.
            auto p = drv->where("lose_mc");
            ASSERT_TRUE(p);
            drv->tapAt(p->x, p->y);
        }
        // Keeps both cases at 650 ms after the first click: with three clicks 400 ms have gone by
        // in the loop and 250 remain. A slide started again would leave the panel at another
        // height.
        wait(650 - 200.0 * (clicks - 1));
        double y = drv->find("lose_mc")->y();
        if (clicks == 1)
            afterOne = y;
        else
            EXPECT_NEAR(y, afterOne, 1e-6) << "a later click started the slide again";
        EXPECT_EQ(drv->screen(), "addlevel");
        // The hand-over comes between 650 and 700 ms after the first click, however many clicks
        // followed.
        wait(50);
        EXPECT_EQ(drv->screen(), "levelpage");
        wait(2000);
        EXPECT_EQ(drv->screen(), "levelpage");
    }
}

TEST_F(Level5Test, TheFourthWardStopsTheCountAndTheGhostTakesTheGrimoireOnce) {
    startCountdown();
    int slot2 = slotOf(2);
    ASSERT_NE(slot2, 0);
    // The bell's hook is ready at once; the other wards only once their clips wait.
    EXPECT_TRUE(shown("place14.hitstobj14"));
    for (const char* t : {"place15.hitstobj15", "place16.hitstobj16", "place17.hitstobj17"})
        EXPECT_FALSE(drv->find(t)) << t << " is live before its clip waits";
    wait(1500);
    use(18, "place14.hitstobj14");
    use(17, "place15.hitstobj15");
    use(10, "place16.hitstobj16");
    int before = L->csidf;
    EXPECT_TRUE(L->countdownRunning());
    use(14, "place17.hitstobj17");
    EXPECT_FALSE(L->countdownRunning()) << "the count runs on after the fourth ward";
    EXPECT_NEAR(drv->find("ghosttime")->y(), -87, 1e-9);
    wait(3000); // every ward ends its animation and calls for the ghost's banishment
    EXPECT_EQ(L->csidf, before);
    EXPECT_TRUE(L->open[20]);
    EXPECT_EQ(frameOf("ghost"), 8);
    EXPECT_FALSE(shown("storagedevice.stobj2"));
    EXPECT_EQ(slotOf(2), 0);
    for (int n = 1; n <= 12; ++n) {
        // The glass case (12) is scenery throughout.
        bool gone = n == 2 || n == 3 || n == 4 || n == 6 || n == 8 || n == 10 || n == 12;
        EXPECT_EQ(shown("hit" + std::to_string(n)), !gone) << "hit" << n;
    }
    // Items taken after the banishment keep their places: nothing more leaves.
    give(16);
    wait(3000);
    EXPECT_EQ(slotOf(16), 1);
    EXPECT_TRUE(shown("storagedevice.stobj16"));
    EXPECT_FALSE(shown("stop_mc"));
}

TEST_F(Level5Test, TheCountdownStartsOnlyOnceAndOnlyAfterTheSealIsBroken) {
    give(2);
    select(2);
    wait(800);
    tap("close2");
    wait(800);
    EXPECT_FALSE(L->open[10]) << "closing the grimoire unopened started the count";
    // The timer's id is still 0, so no countdown has been created at all.
    EXPECT_EQ(L->sidf, 0);

    select(2);
    wait(800);
    tap("panel2.objj.zss11");
    tap("close2");
    wait(800);
    // Each countdown would get a timer id of its own, so comparing ids shows whether the second
    // close created another.
    int first = L->sidf;
    ASSERT_TRUE(L->countdownRunning());
    select(2);
    wait(800);
    tap("close2");
    wait(800);
    EXPECT_EQ(L->sidf, first) << "a second close started a second countdown";
    wait(3000);
    // From the close that started the count, 800 + 800 + 800 + 3000 = 5400 ms have passed, which
    // makes 18 ticks and leaves 102. A second timer would have taken off more.
    EXPECT_EQ(L->csidf, 120 - int((800 + 800 + 800 + 3000) / 300)) << "more than one tick every 300 ms";
}

TEST_F(Level5Test, ACountdownStartedAwayFromTheMainViewIsShownThere) {
    give(2);
    L->showScene("zoom32");
    select(2);
    wait(800);
    tap("panel2.objj.zss11");
    tap("close2");
    EXPECT_EQ(L->sceneLabel(), "bg1");
    EXPECT_NEAR(drv->find("ghosttime")->y(), 50, 1e-9) << "the count runs unseen";
    for (int n = 1; n <= 12; ++n)
        EXPECT_FALSE(shown("hit" + std::to_string(n))) << "the main view can be left through hit" << n;
    EXPECT_EQ(countText(), "00:36");
    wait(4 * 300 + 10);
    EXPECT_EQ(countText(), "00:35");
}

TEST_F(Level5Test, LeavingDuringTheCountFiresNothingLater) {
    startCountdown();
    wait(1000);
    tap("options");
    wait(1000);
    tap("optionsPanel.levelSelectBtn");
    wait(1000);
    ASSERT_EQ(drv->screen(), "levelpage");
    std::string time = shellField("timeCount5");
    wait(40000);
    EXPECT_EQ(drv->screen(), "levelpage") << "the dropped level's countdown moved the shell";
    EXPECT_EQ(shellField("timeCount5"), time);
    auto st = openFileStore(storeDir, "Keydra");
    EXPECT_FALSE(st->get("timeCount5"));
}

TEST_F(Level5Test, TheCountStandsStillUnderTheOptionsPanelAndTheQuitQuestionAndGoesOnAfter) {
    // Each cover: how it opens and closes, and whether the level time runs under it.
    struct Cover {
        const char* what;
        std::function<void()> open, close;
        bool levelTimeRuns;
    } covers[] = {
        {"options panel", [this] { tap("options"); }, [this] { tap("optionsPanel.closeOp"); }, false},
        {"quit question", [this] { drv->key(KEY_BACK); }, [this] { tap("gamesClose_mc.no_btn"); }, true},
    };
    for (auto& c : covers) {
        SCOPED_TRACE(c.what);
        SetUp();
        startCountdown(false);
        wait(900);
        ASSERT_EQ(countText(), "00:36");
        c.open();
        int timeBefore = std::stoi(shellField("timeCount5"));
        wait(10000);
        EXPECT_EQ(countText(), "00:36");
        EXPECT_EQ(L->csidf, 117);
        EXPECT_EQ(std::stoi(shellField("timeCount5")) - timeBefore, c.levelTimeRuns ? 10 : 0);
        c.close();
        wait(1000);
        ASSERT_FALSE(shown("gamesClose_mc"));
        ASSERT_TRUE(shown("options"));
        int left = L->csidf;
        wait(3000);
        EXPECT_NEAR(left - L->csidf, 10, 1) << "the count did not go on after the cover";
    }
}

TEST_F(Level5Test, WhileTheGameIsAwayNoClockOfTheLevelOrTheShellMovesAndNothingCatchesUp) {
    startCountdown(false);
    wait(900);
    tap("options"); // the panel is mid-slide: a tween of the shell
    wait(200);
    double panelY = drv->find("optionsPanel")->y();
    int ghostFrame = frameOf("ghost");
    int time = std::stoi(shellField("timeCount5"));
    double clock = game->scheduler().now();
    drv->setActive(false);
    wait(30000);
    EXPECT_EQ(game->scheduler().now(), clock);
    EXPECT_EQ(drv->find("optionsPanel")->y(), panelY);
    EXPECT_EQ(frameOf("ghost"), ghostFrame);
    EXPECT_EQ(L->csidf, 117);
    drv->setActive(true);
    wait(400);
    EXPECT_NE(drv->find("optionsPanel")->y(), panelY) << "the slide did not go on";
    tap("optionsPanel.closeOp");
    wait(600);
    EXPECT_NE(frameOf("ghost"), ghostFrame);
    wait(30000);
    EXPECT_NEAR(L->csidf, 117 - 100, 2) << "the count caught up or stood";
    EXPECT_NEAR(std::stoi(shellField("timeCount5")) - time, 31, 1);
}

TEST_F(Level5Test, TheCandelabraNeverSpendsBothCandlesWithoutGivingTheReliquary) {
    struct Case {
        const char* name;
        bool leaveMidStep; // leave and come back while the first candle's step runs
    } cases[] = {{"straight", false}, {"a leave and return", true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // Run for the first case as well, which repeats the fixture's own set-up but gives both
        // cases the same fresh start.
        SetUp();
        give(5);
        give(6);
        tap("hit3");
        use(6, "place2.hitstobj2");
        EXPECT_TRUE(L->use[2]);
        EXPECT_TRUE(shown("panel_stop_mc"));
        // The second candle at once: the target is gone while the first one settles.
        select(5);
        // A non-empty answer means the tap did not land, so the second candle stays in the
        // inventory and can still be used later.
        EXPECT_NE(drv->tap("place2.hitstobj2"), "");
        EXPECT_FALSE(L->use[3]);
        if (c.leaveMidStep) {
            // The blocker prevents leaving by taps, so the scene is changed directly. On return
            // the first candle must be shown from its flag, and its unfinished step must not leave
            // the blocker up.
            L->showScene("bg1");
            L->showScene("zoom8");
            EXPECT_EQ(frameOf("place2"), 3) << "the first candle was lost";
            wait(300);
            EXPECT_FALSE(shown("panel_stop_mc")) << "the blocker stayed";
        } else {
            wait(300);
            EXPECT_EQ(frameOf("place2"), 3);
        }
        EXPECT_NE(slotOf(5), 0) << "the second candle left without being used";
        use(5, "place2.hitstobj2");
        EXPECT_TRUE(L->use[3]);
        EXPECT_EQ(frameOf("place2"), 4);
        // The clip runs on from frame 4 to 6, where the reliquary can be taken.
        wait(600);
        EXPECT_EQ(frameOf("place2"), 6);
        EXPECT_FALSE(shown("panel_stop_mc"));
        tap("place2.thing1");
        EXPECT_TRUE(L->th[1]);
    }
}

// The hall and the close-ups show the same things: the candles where they are, the stones
// set in the reliquary, the clock's pendulum once it hangs there and its case once opened.
TEST_F(Level5Test, TheHallAndTheCloseUpsShowTheSameState) {
    for (int n : {7, 8, 9, 4})
        give(n);
    EXPECT_FALSE(shown("wall.pendulum")) << "a pendulum hangs in the clock before it is found";
    EXPECT_FALSE(shown("wall.casedoor"));

    // The wardrobe: each candle shows in its drawer, here and from the hall, until taken.
    tap("hit2");
    use(7, "place1.hitstobj1");
    tap("place1.zs4");
    wait(300);
    tap("place1.zs41");
    wait(300);
    EXPECT_TRUE(shown("place1.candle5"));
    EXPECT_TRUE(shown("place1.candle6"));
    tap("place1.zss1");
    tap("thing5");
    tap("back_btn");
    EXPECT_FALSE(shown("place1.candle5")) << "the drawer still shows the candle taken";
    EXPECT_TRUE(shown("place1.candle6"));
    tap("back_btn");
    EXPECT_EQ(frameOf("view1"), 2);
    EXPECT_FALSE(shown("view1.candle5"));
    EXPECT_TRUE(shown("view1.candle6"));

    // The gold candle first: the candelabra shows it on the left, close and from afar.
    give(6);
    tap("hit3");
    use(6, "place2.hitstobj2");
    wait(300);
    EXPECT_TRUE(shown("place2.goldL"));
    EXPECT_FALSE(shown("place2.whiteL"));
    tap("back_btn");
    EXPECT_EQ(frameOf("view2"), 2);
    EXPECT_TRUE(shown("view2.goldL"));
    EXPECT_FALSE(shown("view2.whiteL"));

    // The blue diamond alone in the reliquary's lid.
    give(1);
    select(1);
    wait(800);
    use(4, "panel1.hitstobj4");
    EXPECT_TRUE(shown("panel1.objj.stone4"));
    EXPECT_FALSE(shown("panel1.objj.stone3")) << "the lid shows a ruby never set";
    tap("close1");
    wait(800);

    // The clock: its pendulum, then its case opened.
    tap("hit8");
    use(8, "place8.hitstobj8");
    tap("back_btn");
    EXPECT_TRUE(shown("wall.pendulum"));
    tap("hit8");
    use(9, "place8.hitstobj9");
    tap("place8.zs21");
    wait(700);
    tap("back_btn");
    EXPECT_TRUE(shown("wall.casedoor"));
    EXPECT_FALSE(shown("wall.pendulum"));
}

TEST_F(Level5Test, TheGrimoireOpenAtTheBanishmentClosesFirstAndStaysGone) {
    startCountdown();
    wait(1500);
    use(18, "place14.hitstobj14");
    use(17, "place15.hitstobj15");
    use(10, "place16.hitstobj16");
    use(14, "place17.hitstobj17");
    // The wards are still playing their last frames, so the panel is open when the banishment
    // arrives. That has to close the panel first and then remove the grimoire, with no picture or
    // slot left behind.
    select(2); // the grimoire opens again while the wards end their animations
    wait(100);
    ASSERT_EQ(L->openPanelNumber(), 2);
    wait(2000);
    ASSERT_TRUE(L->open[20]);
    EXPECT_EQ(L->openPanelNumber(), 0);
    EXPECT_FALSE(L->panelvar1);
    wait(800);
    // The place off the design area where the panel rests when closed.
    EXPECT_NEAR(drv->find("panel2")->x(), 1900, 1e-9) << "the grimoire's panel stayed on view";
    EXPECT_FALSE(shown("storagedevice.stobj2"));
    EXPECT_EQ(slotOf(2), 0);
    EXPECT_FALSE(shown("panel_stop_mc"));
    auto* sh = L->shell();
    ASSERT_TRUE(sh);
    EXPECT_FALSE(sh->ophide()->visible());
    // A later close tap has nothing to close.
    if (auto p = drv->where("panel2.close2")) drv->tapAt(p->x, p->y);
    EXPECT_FALSE(shown("storagedevice.stobj2"));
}

TEST_F(Level5Test, TheMoonKeepsUpWithWardsSetInQuickSuccession) {
    startCountdown();
    wait(1500);
    use(18, "place14.hitstobj14");
    // The second and third wards are set while the moon is still moving for the first. It must
    // catch up on all of them: frame 31 is its stop after three wards and 41 after four.
    wait(100); // the moon is on its way to its first stop
    use(17, "place15.hitstobj15");
    use(10, "place16.hitstobj16");
    wait(2000);
    EXPECT_EQ(frameOf("moon"), 31) << "the moon fell behind the wards";
    EXPECT_TRUE(L->open[14]);
    use(14, "place17.hitstobj17");
    wait(1000);
    EXPECT_EQ(frameOf("moon"), 41);
}

TEST_F(Level5Test, AfterTheWinEveryClipOfTheMainViewShowsItsEndOnReturn) {
    startCountdown();
    setWards();
    wait(3000);
    ASSERT_TRUE(L->open[20]);
    // Hotspot 1 survives the banishment, so it serves to leave the main view and come back. The
    // clips must then stand on their last frames without playing again.
    tap("hit1");
    tap("back_btn");
    EXPECT_EQ(frameOf("place14"), 12);
    EXPECT_EQ(frameOf("place15"), 69);
    EXPECT_EQ(frameOf("place16"), 77);
    EXPECT_EQ(frameOf("place17"), 67);
    EXPECT_EQ(frameOf("moon"), 41);
    EXPECT_EQ(frameOf("ghost"), 8);
    EXPECT_EQ(frameOf("wall"), 3);
    EXPECT_NEAR(drv->find("ghosttime")->y(), -87, 1e-9);
    for (int t = 14; t <= 17; ++t)
        EXPECT_FALSE(drv->find("hitstobj" + std::to_string(t))) << "target " << t << " is live again";
    EXPECT_FALSE(shown("hit8"));
    EXPECT_TRUE(shown("wall.zss115"));
}

TEST_F(Level5Test, TheWalkthroughsWinToTheFinalScreenAndLoseToLevelSelect) {
    for (const char* name : {"level5-win.txt", "level5-lose.txt"}) {
        SCOPED_TRACE(name);
        std::string dir = storeDir + "/" + name + ".store";
        std::filesystem::create_directories(dir);
        seedStore(FOUR_LEVELS_DONE, dir);
        nlohmann::json store;
        ASSERT_NO_FATAL_FAILURE(runWalkthrough(name, dir, store));
        EXPECT_EQ(store, FOUR_LEVELS_DONE) << "level 5 recorded something in the store";
    }
}

} // namespace
