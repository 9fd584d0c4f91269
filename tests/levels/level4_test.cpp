// Level 4 played through the real shell, headless on the virtual clock: taps land through hit
// testing at screen coordinates. Arrangements that would take many taps (items already found,
// a mechanism already used) are made on the level object; everything tested is then played.
#include "levels/level4/level4.h"
#include "support/EngineLevelTest.h"
#include "support/GameFixture.h"
#include "support/Walkthrough.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace fd;

namespace {

// Starts each test in a fresh level 4 and adds the taps that several tests share. Helpers come
// from the base: give puts an item into the inventory, use sets it on a target, wait moves the
// virtual clock, and L is the live level whose flags are read directly.
class Level4Test : public EngineLevelTest<level4> {
  protected:
    // Tests that loop over cases call this again by hand to restart the level, so it must work
    // more than once within one test.
    void SetUp() override { enter(4); }

    // Lights the lantern in its panel, as the dial lock needs.
    void lightLantern() {
        select(3);
        wait(800);
        tap("zs1");
        tap("close3");
        wait(800);
    }
    // Goes from the hall to the dials in two steps, so two back taps lead out again. A failed
    // ASSERT here returns from this helper alone; the calling test runs on.
    void toDials() {
        tap("hit6");
        tap("zss6");
        ASSERT_EQ(L->sceneLabel(), "zoom24");
    }
    // Sun, star, moon from the top: two presses on the first dial, one on the second.
    void enterSolution() {
        // Presses count from where the dials stand on arrival, and the third is left as it is.
        // Call this on a new visit, after the short wait that makes the dials ready.
        tap("s1");
        tap("s1");
        tap("s2");
    }
};

TEST_F(Level4Test, TheTrunksDrawersCountForTheCabinetWhateverItemsShareTheirNumbers) {
    struct Case {
        const char* name;
        bool bookFirst; // item 24 (the red book) taken before the drawers
    } cases[] = {{"book first", true}, {"drawers first", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp for the first case, so only later ones restart the
        // level. The address comparison needs c to be a reference into cases.
        if (&c != &cases[0]) SetUp();
        if (c.bookFirst) {
            tap("hit1");
            tap("thing24");
            tap("back_btn");
            ASSERT_TRUE(L->th[24]);
        }
        give(22);
        tap("hit7");
        use(22, "hitstobj6");
        wait(1500);
        ASSERT_EQ(frameOf("place6"), 7);
        // In the first case th[24] is already true from the desk, yet the drawer with the same
        // item number must still lie in the trunk.
        EXPECT_TRUE(shown("thing24")) << "the red drawer went with the red book";
        EXPECT_TRUE(shown("thing26")) << "the gold drawer went with item 26";

        tap("thing24");
        EXPECT_TRUE(L->g[24]);
        // The drawer sets g[24] and leaves th[24] as it was: true when the book was taken first,
        // false otherwise.
        EXPECT_EQ(L->th[24], c.bookFirst) << "a drawer is not the red book";
        EXPECT_EQ(L->inventory().gcout, 1);
        EXPECT_NE(slotOf(8), 0) << "the first drawer puts the cabinet into the inventory";
        // One drawer so far: its part of the cabinet is fully opaque while the second part is
        // still faded.
        EXPECT_DOUBLE_EQ(L->itemPart(8, "obj1")->alpha(), 1);
        EXPECT_LT(L->itemPart(8, "obj2")->alpha(), 1);

        // Two drawers: the cabinet is only selected.
        tap("thing25");
        select(8);
        EXPECT_FALSE(L->panelvar1);
        EXPECT_EQ(L->inventory().num, 8);
        // Kept to compare after the third drawer, which must complete the set without giving the
        // cabinet a new slot.
        int cabinetSlot = slotOf(8);
        tap("thing26");
        EXPECT_FALSE(L->th[26]);
        EXPECT_TRUE(L->inventory().gvarr);
        EXPECT_EQ(slotOf(8), cabinetSlot) << "a later drawer placed the cabinet again";
        select(8);
        EXPECT_TRUE(L->panelvar1) << "all three drawers: the cabinet opens";
        wait(800);
        tap("close8");
        wait(800);

        // The drawers stay gone; the book (not taken) stays on the desk.
        tap("back_btn");
        tap("hit7");
        for (const char* p : {"thing24", "thing25", "thing26"})
            EXPECT_FALSE(shown(p)) << p;
        tap("back_btn");
        tap("hit1");
        EXPECT_EQ(shown("thing24"), !c.bookFirst);
    }
}

TEST_F(Level4Test, TheCupboardOpensByItsHandleAndStaysOpen) {
    tap("hit9");
    ASSERT_EQ(L->sceneLabel(), "zoom38");
    EXPECT_EQ(frameOf("door1"), 1);
    EXPECT_FALSE(shown("thing3"));
    tap("zs9");
    EXPECT_TRUE(L->open[5]);
    EXPECT_FALSE(L->open[4]) << "the cupboard opens without the moon pedestal";
    EXPECT_EQ(frameOf("door1"), 2);
    tap("back_btn");
    tap("hit9");
    EXPECT_EQ(frameOf("door1"), 2) << "the cupboard closed again";
    tap("thing3");
    EXPECT_TRUE(L->th[3]);
    tap("back_btn");
    tap("hit9");
    EXPECT_EQ(frameOf("door1"), 2);
    EXPECT_FALSE(shown("thing3"));
}

TEST_F(Level4Test, TheDialLockOpensOnlyInTheLanternsLight) {
    // The order matters: item 32 gets slot 1 ahead of the lantern, so the later check can show
    // that removing the lantern leaves the other item's slot alone.
    give(32);
    give(3);
    // Unlit: the right symbols do nothing.
    toDials();
    // Without this wait the presses would be ignored as too early, and the unlit check would pass
    // for the wrong reason.
    wait(100);
    enterSolution();
    wait(1000);
    EXPECT_FALSE(L->open[1]);
    EXPECT_EQ(L->sceneLabel(), "zoom24");
    EXPECT_NE(slotOf(3), 0);

    tap("back_btn");
    tap("back_btn");
    lightLantern();
    EXPECT_EQ(frameOf("storagedevice.stobj3.obj3"), 2);
    toDials();
    // A press before the dials are ready turns nothing.
    tap("s1");
    // Frame 1 shows two things: the early press was ignored, and the presses from the unlit visit
    // were not kept.
    EXPECT_EQ(frameOf("solu1.s1"), 1);
    wait(100);
    enterSolution();
    // 299 ms and then 1 ms pin the opening to exactly 300 ms after the last press, which the
    // virtual clock makes repeatable.
    wait(299);
    EXPECT_FALSE(L->open[1]) << "the lock opened before its 300 ms";
    EXPECT_EQ(L->sceneLabel(), "zoom24");
    wait(1);
    EXPECT_TRUE(L->open[1]);
    EXPECT_EQ(slotOf(3), 0) << "the lantern stayed";
    EXPECT_FALSE(L->item(3)->visible());
    EXPECT_EQ(slotOf(32), 1);
    EXPECT_EQ(L->sceneLabel(), "zoom28");
    EXPECT_EQ(frameOf("door"), 2);
    EXPECT_FALSE(shown("zss6"));
    EXPECT_TRUE(shown("hitstobj11"));
    tap("back_btn");
    EXPECT_EQ(frameOf("door"), 2) << "the hall's view of the door";
}

TEST_F(Level4Test, TheLanternOpenedAsTheLockGivesWayDoesNotComeBack) {
    give(3);
    lightLantern();
    toDials();
    wait(100);
    enterSolution();
    select(3); // its panel opens over the lock in the lock's last moment
    // Outlasts the lock's 300 ms, so the lantern is spent while its own panel is open. Closing
    // that panel must then not put the item back on view.
    wait(800);
    ASSERT_TRUE(L->open[1]);
    EXPECT_EQ(slotOf(3), 0);
    tap("close3");
    wait(800);
    EXPECT_FALSE(L->item(3)->visible()) << "the spent lantern came back without a slot";
}

TEST_F(Level4Test, TheMoonPedestalKeepsTheCrystalAndThePlayerUntilItIsTakenBack) {
    give(9);
    give(23);
    tap("hit9");
    tap("zss8");
    ASSERT_EQ(L->sceneLabel(), "zoom39");
    use(9, "hitstobj14");
    EXPECT_TRUE(L->use[14]);
    EXPECT_EQ(frameOf("place14"), 2);
    EXPECT_FALSE(shown("back_btn"));
    // The icon is hidden while the slot number stays reserved, so visibility and slot have to be
    // checked separately.
    EXPECT_FALSE(shown("storagedevice.stobj9"));
    EXPECT_EQ(slotOf(9), 1) << "the crystal keeps its slot";
    EXPECT_FALSE(L->open[4]);
    // Much longer than the 300 ms return that follows taking the crystal, so a return wrongly
    // started by placing it would show here.
    wait(2000);
    EXPECT_EQ(L->sceneLabel(), "zoom39") << "nothing takes the player away before the crystal";

    tap("zs8");
    EXPECT_TRUE(L->open[4]);
    EXPECT_TRUE(shown("storagedevice.stobj9"));
    EXPECT_TRUE(shown("back_btn"));
    wait(300);
    EXPECT_EQ(L->sceneLabel(), "zoom38");
    EXPECT_FALSE(shown("zss8")) << "the way back to the pedestal stays open";
    EXPECT_EQ(frameOf("door1"), 2);
    EXPECT_EQ(frameOf("link3"), 2);
    tap("zss9");
    EXPECT_EQ(L->sceneLabel(), "zoom3");
    tap("back_btn");
    EXPECT_EQ(L->sceneLabel(), "zoom38");
}

TEST_F(Level4Test, ThePedestalsReturnLeavesAPlayerWhoWentOnByHandWhereTheyAre) {
    give(9);
    tap("hit9");
    tap("zss8");
    use(9, "hitstobj14");
    tap("zs8");
    // Leaves by hand inside the 300 ms before the automatic return. When that moment comes the
    // player is in zoom37 and must not be pulled back to zoom38.
    tap("back_btn");
    ASSERT_EQ(L->sceneLabel(), "zoom38");
    tap("zss7");
    ASSERT_EQ(L->sceneLabel(), "zoom37");
    wait(300);
    EXPECT_EQ(L->sceneLabel(), "zoom37");
}

TEST_F(Level4Test, TheLadysFaceFollowsHerFlagsInWhateverOrderTheyCame) {
    struct Case {
        const char* name;
        bool portraitFirst;
    } cases[] = {{"portrait, then ring", true}, {"ring, then portrait", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) SetUp();
        // These three flags are what the ring's place depends on. They are set before entering
        // because the parlour decides on arrival whether to offer it.
        L->use[2] = L->use[3] = true;
        L->th[30] = true;
        give(13);
        give(10);
        tap("hit3");
        ASSERT_EQ(L->sceneLabel(), "zoom8");
        EXPECT_EQ(frameOf("ghost.head"), 1);
        EXPECT_TRUE(shown("ghost.hitstobj4")) << "the ring's place is offered";
        // The head goes 1, 2, 3, 5 with the portrait first and 1, 3, 5 with the ring first. A
        // portrait set after the ring must leave it at 5.
        if (c.portraitFirst) {
            use(13, "hitstobj1");
            wait(300);
            EXPECT_EQ(frameOf("ghost.head"), 2);
        }
        use(10, "ghost.hitstobj4");
        EXPECT_TRUE(L->use[4]);
        EXPECT_EQ(frameOf("ghost.head"), 3);
        EXPECT_FALSE(shown("panel_stop_mc")) << "her smile needs no blocker";
        wait(600);
        EXPECT_EQ(frameOf("ghost.head"), 5);
        if (!c.portraitFirst) {
            use(13, "hitstobj1");
            wait(300);
            EXPECT_EQ(frameOf("ghost.head"), 5) << "a late portrait turned her back to calm";
        }
        tap("back_btn");
        // With the ring set, returning to the hall starts the little ghost's departure, which
        // blocks taps for over a second. Wait it out before tapping hit3.
        wait(2000);
        tap("hit3");
        EXPECT_EQ(frameOf("ghost.head"), 5) << "re-entered";
        EXPECT_EQ(frameOf("place1"), 3);
        EXPECT_FALSE(shown("ghost.hitstobj4"));
    }
}

TEST_F(Level4Test, TheRingsPlaceIsOfferedOnlyOnAVisitAfterBothHandsAndTheGear) {
    give(26);
    give(25);
    tap("hit3");
    EXPECT_FALSE(shown("ghost.hitstobj4"));
    use(26, "hitstobj2");
    wait(1000);
    EXPECT_EQ(frameOf("ghost.place2"), 19);
    use(25, "hitstobj3");
    wait(600);
    // The last of the three conditions is met here, but within the same visit, so the place must
    // stay hidden until the parlour is entered anew.
    tap("thing30");
    EXPECT_FALSE(shown("ghost.hitstobj4")) << "offered before the parlour was entered again";
    tap("back_btn");
    tap("hit3");
    EXPECT_TRUE(shown("ghost.hitstobj4"));
    EXPECT_EQ(frameOf("ghost.place2"), 19);
    EXPECT_EQ(frameOf("ghost.place3"), 4);
    EXPECT_FALSE(shown("ghost.hitstobj2"));
    EXPECT_FALSE(shown("ghost.hitstobj3"));
}

TEST_F(Level4Test, TheLittleGhostsDepartureBlocksTheHallOnceThenTheGatesStandOpen) {
    L->use[4] = true;
    L->showScene("zoom8");
    tap("back_btn");
    // Passes the hall's start step, which runs 10 ms after arrival and begins the departure.
    wait(20);
    EXPECT_TRUE(L->open[25]);
    EXPECT_TRUE(L->open[12]);
    EXPECT_TRUE(shown("stop_mc"));
    // The driver's tap returns an empty string when it lands, so any other answer means that the
    // tap was stopped.
    EXPECT_NE(drv->tap("hit11"), "") << "the hall takes taps during the departure";
    wait(1150); // frame 96 of the little ghost
    EXPECT_TRUE(shown("stop_mc"));
    EXPECT_EQ(frameOf("gate1"), 1);
    wait(100);
    EXPECT_FALSE(shown("stop_mc"));
    wait(600);
    EXPECT_EQ(frameOf("gate1"), 16);
    EXPECT_EQ(frameOf("gate2"), 16);
    EXPECT_EQ(frameOf("smallghost"), 100);

    tap("hit3");
    tap("back_btn");
    // Just 20 ms after arrival the gates and the ghost already stand on their last frames, so the
    // departure was not played again.
    wait(20);
    EXPECT_FALSE(shown("stop_mc")) << "a later visit blocked the hall again";
    EXPECT_EQ(frameOf("gate1"), 16);
    EXPECT_EQ(frameOf("smallghost"), 100);
    tap("hit10");
    EXPECT_EQ(L->sceneLabel(), "zoom3") << "the inner gate leads on at once";
    // Back from zoom3 must lead to the cupboard's view even though the player came through the
    // gate and not from there.
    EXPECT_EQ(L->backarray.back(), "zoom38");
}

TEST_F(Level4Test, ADepartureLeftWithinItsFirstMomentLeavesNoHallBlocked) {
    // The main view's start step runs 10 ms after arrival: the player already gone on must
    // not be shut in, and the hall must not wait for a departure that never comes.
    L->use[4] = true;
    L->showScene("zoom8");
    tap("back_btn");
    // Tapped with no wait, so the player is gone before the 10 ms start step, and the following 20
    // ms carry the clock past it.
    tap("hit3");
    wait(20);
    EXPECT_FALSE(shown("stop_mc"));
    tap("back_btn");
    wait(20);
    EXPECT_FALSE(shown("stop_mc"));
    EXPECT_EQ(frameOf("gate1"), 16);
    tap("hit11");
    EXPECT_EQ(L->sceneLabel(), "zoom45");
}

TEST_F(Level4Test, TheInnerGateStaysShutUntilTheLadyIsAtPeace) {
    tap("hit10");
    EXPECT_EQ(L->sceneLabel(), "zoom46");
    EXPECT_EQ(frameOf("gate"), 1);
    tap("back_btn");
    tap("hit11");
    EXPECT_EQ(L->sceneLabel(), "zoom45");
    EXPECT_TRUE(shown("back_btn"));
    // Twice the 1500 ms after which an open front gate scores the level, so a hand-off started by
    // the shut gate would be seen.
    wait(3000);
    EXPECT_EQ(drv->screen(), "addlevel") << "the shut front gate ended the level";
}

TEST_F(Level4Test, TheFrontGateScoresAndRecordsTheLevelOnceAfterItsOwnDelay) {
    // Besides the lady's flag, both flags of the departure are set, so the hall counts it as done
    // and leaves hit11 free to tap.
    L->use[4] = L->open[12] = L->open[25] = true;
    wait(3000);
    tap("hit11");
    EXPECT_EQ(frameOf("gate"), 16);
    EXPECT_FALSE(shown("back_btn"));
    EXPECT_FALSE(shown("options"));
    wait(1000);
    // Shown again mid-wait: no second hand-off and no later one.
    L->showScene("zoom45");
    wait(499);
    EXPECT_EQ(drv->flag("shell.gameScore4"), "0");
    wait(1);
    auto score = drv->flag("shell.gameScore4");
    EXPECT_NE(score, "0");
    wait(500);
    EXPECT_EQ(drv->screen(), "escapepage");
    EXPECT_EQ(drv->flag("shell.selectCnt"), "5");
    wait(3000);
    EXPECT_EQ(drv->flag("shell.gameScore4"), score);
    EXPECT_EQ(drv->screen(), "escapepage");
}

TEST_F(Level4Test, TheMatchesLightTheFireForAMomentAndStay) {
    give(23);
    L->showScene("zoom44");
    // The second round proves that the matches were not used up and that the fireplace, back at
    // frame 1, takes them again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        use(23, "hitstobj18");
        EXPECT_EQ(frameOf("place18"), 2);
        wait(300);
        EXPECT_EQ(frameOf("place18"), 3);
        EXPECT_EQ(slotOf(23), 1);
        EXPECT_TRUE(shown("storagedevice.stobj23"));
        L->showScene("zoom3");
        L->showScene("zoom44");
        EXPECT_EQ(frameOf("place18"), 1) << "the fire keeps nothing";
    }
}

// The hall shows the bookcase slid aside and the clock's case open, with the star key in it
// until it is taken.
TEST_F(Level4Test, TheHallShowsTheBookcaseAndTheClockAsTheirCloseUpsLeftThem) {
    // Item 24 slides the bookcase aside and item 30 opens the clock's case; each is used in a
    // close-up and then checked from the hall.
    give(24);
    give(30);
    EXPECT_EQ(frameOf("view7"), 1);
    EXPECT_EQ(frameOf("view13"), 1);
    tap("hit4");
    use(24, "hitstobj7");
    wait(1200);
    tap("back_btn");
    EXPECT_EQ(frameOf("view7"), 2);
    tap("hit5");
    use(30, "hitstobj13");
    wait(900);
    tap("back_btn");
    EXPECT_EQ(frameOf("view13"), 2);
    // The key is looked up inside the hall's small view of the clock, a different instance from
    // the thing21 tapped in the close-up.
    EXPECT_TRUE(shown("view13.thing21"));
    tap("hit5");
    tap("thing21");
    tap("back_btn");
    EXPECT_FALSE(shown("view13.thing21")) << "the hall still shows the key taken";
}

TEST_F(Level4Test, TheWalkthroughReachesTheLevelCompleteScreen) {
    nlohmann::json j;
    // The wrapper stops this test if the walkthrough fails fatally; otherwise the checks below
    // would run on a store that was not filled.
    ASSERT_NO_FATAL_FAILURE(runWalkthrough("level4.txt", storeDir + "/walk", j));
    // A missing key reads as 0 and so fails these checks, just as a zero score or time would.
    EXPECT_GT(j.value("gameScore4", 0), 0);
    EXPECT_GT(j.value("timeCount4", 0), 0);
    EXPECT_EQ(j.value("selectCnt", 0), 5);
}

} // namespace
