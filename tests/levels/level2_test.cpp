// Level 2 played through the real shell, headless on the virtual clock: taps land through hit
// testing at screen coordinates. Arrangements that would take many taps (items already found,
// a mechanism already used) are made on the level object; everything tested is then played.
#include "levels/level2/level2.h"
#include "platform/Stage.h"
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

// Each test enters level 2 afresh, arranges items or flags on L, then taps, drags and waits
// through the real controls. It checks two things side by side: the level's own fields and the
// frames and visibility the player sees. The helpers build on one another: toRoom stands the
// player in a ghost room, dragCandleTo carries item 13, and dropAndCall joins both and calls the
// ghost. The fields th, use and open are indexed by thing, target and mechanism, so an item's
// number and its target's number often differ.
class Level2Test : public EngineLevelTest<level2> {
  protected:
    void SetUp() override { enter(2, "nextlevel"); }

    // With no such slot the point lies far off any stage, so a position check fails instead of
    // reading a null slot.
    Point slotPos(int s) {
        auto sl = L->slot(s);
        return sl ? Point{sl->x(), sl->y()} : Point{-1e9, -1e9};
    }
    // A function that returns a value cannot use ASSERT, so a missing path is only recorded as a
    // failure and the caller goes on with (-1, -1).
    Point centre(const std::string& path) {
        auto p = drv->where(path);
        EXPECT_TRUE(p) << path << " is not on display";
        return p.value_or(Point{-1, -1});
    }
    // The music box (item 1) open in its panel and wound with the key (item 15): its tune plays.
    void windMusicBox() {
        // Both items are given first, because the key has to be selected while the box's panel is
        // already open; the wait lets the panel arrive.
        give(1);
        give(15);
        select(1);
        wait(800);
        select(15);
        tap("panel1.hitstobj11");
    }
    // Call it with the hall on display, since hitstobj2 is the gate's target there. The final wait
    // lets the gate finish opening, and item 9 gives its slot back.
    void openGate() {
        give(9);
        select(9);
        tap("hitstobj2");
        wait(700);
    }
    // A ghost room reached through the corridor, with back leading to the corridor.
    void toRoom(int k) {
        L->showScene("zoom3");
        // Hotspots zss9 to zss12 lead to rooms 1 to 4, so room 3 is entered by zss11.
        tap("zss" + std::to_string(8 + k));
        // A failed ASSERT in a helper ends only the helper, so the calling test still runs on.
        ASSERT_EQ(level2::roomOf(L->sceneLabel()), k);
    }
    // Drags item 13 from its slot to a point and lets go there.
    void dragCandleTo(Point p) {
        Point from = centre("storagedevice.stobj13");
        drv->down(from.x, from.y);
        // The drag goes in two moves, the first to the halfway point: from (100, 500) to (300,
        // 100) it passes (200, 300).
        drv->move((from.x + p.x) / 2, (from.y + p.y) / 2);
        drv->move(p.x, p.y);
        drv->up(p.x, p.y);
    }
    // Needs item 13 visible in its slot and a room whose circle is still free. The drop sets
    // open[20 + k], so room 2 sets open[22]; without it there is no ghost to call and the helper
    // stops before zs17.
    void dropAndCall(int k) {
        toRoom(k);
        dragCandleTo(centre("d" + std::to_string(k)));
        ASSERT_TRUE(L->open[20 + k]) << "room " << k;
        tap("zs17");
        wait(700); // the ghost appears
    }
};

TEST_F(Level2Test, TheGateOpensTheRestOfTheHallAndItStaysOpen) {
    // The two lambdas list the hall's hotspots before and after the gate opens. They run again
    // after each trip away, because the hall must be rebuilt in the right state on every return.
    auto closedView = [&] {
        for (int i = 1; i <= 4; ++i)
            EXPECT_TRUE(shown("hit" + std::to_string(i))) << i;
        for (const char* h : {"hit5", "hit6", "hit7", "hit8", "next1", "next2"})
            EXPECT_FALSE(shown(h)) << h;
    };
    // Opening the gate also takes hit4 away: the look through the bars has no use once the player
    // can walk in.
    auto openView = [&] {
        for (const char* h : {"hit1", "hit2", "hit3", "hit5", "hit6", "hit7", "hit8", "next1", "next2"})
            EXPECT_TRUE(shown(h)) << h;
        EXPECT_FALSE(shown("hit4"));
    };
    closedView();
    tap("hit1");
    tap("back_btn");
    closedView();

    // The wrong item on the gate only clears the selection.
    give(16);
    // Item 16 belongs to the chest, so the gate must refuse it and leave use[2] false.
    select(16);
    tap("hitstobj2");
    EXPECT_FALSE(L->use[2]);
    EXPECT_FALSE(L->inventory().dummy);

    openGate();
    EXPECT_TRUE(L->use[2]);
    EXPECT_EQ(frameOf("place2"), 4);
    openView(); // at once, not only on the next visit
    tap("hit5");
    EXPECT_EQ(L->sceneLabel(), "zoom50");
    tap("back_btn");
    openView();
    tap("next1");
    EXPECT_EQ(L->sceneLabel(), "zoom3");
    tap("back_btn");
    tap("next2");
    EXPECT_EQ(L->sceneLabel(), "zoom4");
    tap("back_btn");
    openView();
    EXPECT_EQ(frameOf("place2"), 4);
}

TEST_F(Level2Test, ThingsSeenFromAfarAreTakenOnlyUpClose) {
    tap("hit4");
    ASSERT_EQ(L->sceneLabel(), "zoom13");
    for (int n : {5, 7, 8}) {
        std::string t = "thing" + std::to_string(n);
        ASSERT_TRUE(shown(t)) << t;
        // The tap goes to the thing's own point on the stage, as a player would try it, and th
        // must stay false whatever hit testing finds there.
        Point p = centre(t);
        drv->tapAt(p.x, p.y);
        EXPECT_FALSE(L->th[n]) << "item " << n << " was taken through the bars";
    }
    tap("back_btn");
    // The open gate brings a second distant view, zoom17, which must not hand out item 5 either.
    openGate();
    tap("zss3");
    ASSERT_EQ(L->sceneLabel(), "zoom17");
    Point p = centre("thing5");
    drv->tapAt(p.x, p.y);
    EXPECT_FALSE(L->th[5]);
    tap("back_btn");

    tap("hit6");
    tap("thing5");
    tap("back_btn");
    tap("hit7");
    tap("thing7");
    tap("thing8");
    tap("back_btn");
    for (int n : {5, 7, 8}) {
        EXPECT_TRUE(L->th[n]);
        EXPECT_FALSE(shown("thing" + std::to_string(n))) << "bg1 still shows item " << n;
    }
    // Both distant views are entered again, since each draws its own copies of the three things
    // and has to drop those already taken.
    for (const char* s : {"zoom13", "zoom17"}) {
        L->showScene(s);
        for (int n : {5, 7, 8})
            EXPECT_FALSE(shown("thing" + std::to_string(n))) << s << " still shows item " << n;
    }
}

TEST_F(Level2Test, TheCasketTakenInOneViewOfTheChestIsGoneFromTheOthers) {
    give(16);
    tap("hit2");
    select(16);
    tap("hitstobj1");
    EXPECT_TRUE(shown("panel_stop_mc")) << "no blocker over the opening chest";
    // The wait outlasts the opening. Only then does the chest rest on frame 7, with the blocker
    // gone and the casket on offer.
    wait(1600);
    EXPECT_EQ(frameOf("place1"), 7);
    EXPECT_FALSE(shown("panel_stop_mc"));
    EXPECT_TRUE(shown("place1.thing2"));
    tap("back_btn");

    // The hall has its own small picture of the chest, view1, and its zss1 leads to a further
    // view, zoom8. Item 2 is taken there and then looked for in the other two.
    EXPECT_EQ(frameOf("view1"), 8);
    tap("view1.zss1");
    ASSERT_EQ(L->sceneLabel(), "zoom8");
    tap("thing2");
    EXPECT_TRUE(L->th[2]);
    tap("back_btn");
    EXPECT_FALSE(shown("view1.thing2"));
    EXPECT_TRUE(shown("view1.thing22"));
    tap("hit2");
    EXPECT_EQ(frameOf("place1"), 7);
    EXPECT_FALSE(shown("place1.thing2"));
    tap("place1.thing22");
    tap("back_btn");
    EXPECT_FALSE(shown("view1.thing22"));
    // Emptied, the chest no longer frames a look inside.
    EXPECT_FALSE(shown("view1.zss1"));
}

TEST_F(Level2Test, EitherGlassEyeFitsEitherGargoyle) {
    openGate();
    give(7);
    give(8);
    tap("hit8");
    ASSERT_EQ(L->sceneLabel(), "zoom47");
    // The use flags go by the socket, not by the eye: item 7 on hitstobj4 sets use[4] and leaves
    // use[3] for the other eye.
    select(7);
    tap("hitstobj4");
    EXPECT_TRUE(L->use[4]);
    EXPECT_FALSE(L->use[3]);
    EXPECT_EQ(frameOf("place4"), 2);
    EXPECT_EQ(frameOf("place4.pupils"), 1) << "the blue eye shows blue";
    EXPECT_EQ(slotOf(7), 0);
    EXPECT_EQ(slotOf(8), 1) << "item 8 should have closed up into the first slot";
    tap("zs1");
    tap("zs1");
    EXPECT_TRUE(L->open[2]);
    tap("thing23");
    tap("back_btn");
    // The hall's head1 mirrors place4 and head2 mirrors place3, so only head1 has moved on so far.
    EXPECT_EQ(frameOf("place2.head1"), 4);
    EXPECT_EQ(frameOf("place2.head2"), 1);

    tap("zss2");
    select(8);
    tap("hitstobj3");
    EXPECT_TRUE(L->use[3]);
    EXPECT_EQ(frameOf("place3"), 2);
    EXPECT_EQ(frameOf("place3.pupils"), 2) << "the green eye stays green once placed";
    tap("zs2");
    EXPECT_EQ(frameOf("place3.pupils"), 2);
    tap("back_btn");
    // Each head keeps the colour of the eye it was given, also in the hall: pupils frame 2 for
    // green item 8, frame 1 for blue item 7.
    EXPECT_EQ(frameOf("place2.head2"), 2);
    EXPECT_EQ(frameOf("place2.head2.pupils"), 2);
    EXPECT_EQ(frameOf("place2.head1.pupils"), 1);
}

TEST_F(Level2Test, ClosingTheCasketBringsItBackUntilTheGateKeyIsTaken) {
    give(2);
    give(22);
    give(10);
    select(2);
    wait(800);
    EXPECT_TRUE(L->panelvar1);
    // Closed with nothing taken from it, the casket must return to slot 1, and fr[1], which marks
    // it as finished, stays false.
    tap("close2");
    wait(800);
    EXPECT_TRUE(shown("storagedevice.stobj2")) << "the casket did not come back";
    EXPECT_EQ(slotOf(2), 1);
    EXPECT_FALSE(L->fr[1]);

    select(2);
    wait(800);
    // Items 22 and 10 go on the same target one after the other. The inventory icon follows the
    // first step, and the target disappears after the second.
    select(22);
    tap("panel2.hitstobj12");
    EXPECT_EQ(frameOf("storagedevice.stobj2.obj2"), 2);
    select(10);
    tap("panel2.hitstobj12");
    EXPECT_FALSE(shown("panel2.hitstobj12"));
    wait(700);
    EXPECT_EQ(frameOf("panel2.objj"), 5);
    tap("panel2.objj.thing9");
    tap("close2");
    wait(800);
    EXPECT_TRUE(L->fr[1]);
    EXPECT_FALSE(shown("storagedevice.stobj2"));
    EXPECT_EQ(slotOf(2), 0);
    EXPECT_EQ(slotOf(9), 1) << "the gate key should have closed up into the casket's slot";
    // drv->tap answers with a reason when it cannot reach its target, so a non-empty answer is the
    // pass here.
    EXPECT_NE(drv->tap("storagedevice.stobj2"), "") << "the casket can be opened again";
}

TEST_F(Level2Test, TheReliquaryStaysWinnableWhenItsItemsComeFasterThanItsLid) {
    for (int n : {5, 28, 26, 27, 11})
        give(n);
    select(5);
    wait(800);
    select(28);
    tap("panel5.hitstobj14");
    select(26);
    tap("panel5.hitstobj14");
    ASSERT_TRUE(L->use[15]);
    // Bone and moonstone at once, while the lid still lifts: the lid's steps must not pull
    // the clip back to an older frame, or item 13 would never be offered.
    select(27);
    tap("panel5.hitstobj14");
    // Frame 6 is checked with no wait in between, while the lid's timed steps are still to come.
    // After they have run, the clip must stand on 7, not on a frame of the lid.
    EXPECT_EQ(frameOf("panel5.objj"), 6);
    select(11);
    tap("panel5.hitstobj14");
    EXPECT_TRUE(L->use[17]);
    wait(700);
    EXPECT_EQ(frameOf("panel5.objj"), 7);
    EXPECT_EQ(frameOf("storagedevice.stobj5.obj5"), 7);
    tap("panel5.objj.thing13");
    EXPECT_TRUE(L->th[13]);
}

TEST_F(Level2Test, TheFirstPickUpOfTheMusicBoxWakesTheButler) {
    // These two flags stand in for the steps that open place9, which then shows frame 21 with the
    // music box inside.
    L->use[9] = L->use[10] = true;
    L->showScene("zoom3");
    tap("zss8");
    ASSERT_EQ(frameOf("place9"), 21);
    tap("place9.thing1");
    EXPECT_EQ(L->sceneLabel(), "zoom50");
    EXPECT_TRUE(L->fr[11]);
    auto man = std::dynamic_pointer_cast<MovieClip>(drv->find("man"));
    ASSERT_TRUE(man);
    EXPECT_TRUE(man->isPlaying());
    wait(1800);
    EXPECT_EQ(man->currentFrame(), 50);
    EXPECT_FALSE(man->isPlaying());
    EXPECT_TRUE(shown("back_btn"));
    tap("back_btn");
    EXPECT_EQ(frameOf("man"), 50) << "the butler on the main view";
    // The flag replaces opening the gate by hand, so that the hall offers hit5 for the later
    // visit.
    L->use[2] = true;
    L->showScene("zoom3");
    tap("back_btn");
    tap("hit5");
    EXPECT_EQ(L->sceneLabel(), "zoom50");
    // The clip is looked up again for this visit, because the pointer from the first one would
    // keep the old clip alive even if it were no longer on display.
    man = std::dynamic_pointer_cast<MovieClip>(drv->find("man"));
    EXPECT_EQ(man->currentFrame(), 50);
    EXPECT_FALSE(man->isPlaying()) << "a later visit must show the butler at rest";
}

TEST_F(Level2Test, ACandleLetGoOffTheCircleFliesBackInHalfASecond) {
    give(10);
    give(13);
    toRoom(1);
    auto candle = L->item(13);
    // Item 10 took the first slot, so the candle's home is slot 2.
    Point home = slotPos(2);
    Point from = centre("storagedevice.stobj13");
    drv->down(from.x, from.y);
    drv->move(300, 300);
    EXPECT_TRUE(L->dragging());
    EXPECT_EQ(candle->currentFrame(), 2);
    EXPECT_NEAR(candle->scaleX(), 1.8, 1e-9);
    EXPECT_TRUE(shown("stop_mc"));
    drv->up(300, 300);
    EXPECT_FALSE(L->dragging());
    EXPECT_EQ(candle->currentFrame(), 1);
    EXPECT_FALSE(L->open[21]);

    // Halfway through the flight the scale must lie strictly between the dragged 1.8 and the
    // resting 1.0. The two waits add up to 550 ms, just past the half second.
    wait(250);
    EXPECT_GT(candle->scaleX(), 1.0);
    EXPECT_LT(candle->scaleX(), 1.8);
    Point mid = centre("storagedevice.stobj13");
    drv->tapAt(mid.x, mid.y); // ignored while it returns
    EXPECT_FALSE(L->dragging());
    wait(300);
    EXPECT_NEAR(candle->x(), home.x, 0.01);
    EXPECT_NEAR(candle->y(), home.y, 0.01);
    EXPECT_NEAR(candle->scaleX(), 1.0, 1e-9);
    EXPECT_FALSE(shown("stop_mc"));
    EXPECT_TRUE(shown("d1"));
    EXPECT_EQ(slotOf(13), 2);

    // Outside the ghost rooms the candle is only selected.
    L->showScene("zoom3");
    select(13);
    EXPECT_FALSE(L->dragging());
    EXPECT_EQ(L->inventory().num, 13);
}

TEST_F(Level2Test, ACandleOnTheCircleLetsTheGhostBeCalled) {
    give(13);
    toRoom(1);
    auto candle = L->item(13);
    Point spot = centre("d1");
    Point from = centre("storagedevice.stobj13");
    drv->down(from.x, from.y);
    drv->move(spot.x, spot.y);
    EXPECT_EQ(candle->currentFrame(), 3) << "no light over the circle";
    // Moving off the circle and back shows that the light follows the pointer: frame 3 over the
    // circle, frame 2 anywhere else.
    drv->move(200, 200);
    EXPECT_EQ(candle->currentFrame(), 2);
    drv->move(spot.x, spot.y);
    drv->up(spot.x, spot.y);

    EXPECT_TRUE(L->open[21]);
    EXPECT_FALSE(shown("d1"));
    EXPECT_EQ(frameOf("ghost1"), 3);
    EXPECT_FALSE(shown("back_btn")) << "the player could leave before calling the ghost";
    EXPECT_FALSE(shown("stop_mc"));
    EXPECT_FALSE(candle->visible());
    EXPECT_EQ(slotOf(13), 1) << "the candle's slot must stay taken while it stands on the circle";

    // Calling the ghost is what gives the candle and the back button back; until then the player
    // is held in the room.
    tap("zs17");
    EXPECT_TRUE(L->open[17]);
    EXPECT_TRUE(L->open[26]);
    EXPECT_TRUE(candle->visible());
    EXPECT_NEAR(candle->x(), slotPos(1).x, 0.01);
    EXPECT_NEAR(candle->scaleX(), 1.0, 1e-9);
    wait(700);
    EXPECT_EQ(frameOf("ghost1.gh"), 20);
    EXPECT_TRUE(shown("back_btn"));

    // A second drag in a room whose circle is done goes back to the slot.
    dragCandleTo(spot);
    wait(600);
    EXPECT_NEAR(candle->x(), slotPos(1).x, 0.01);
    EXPECT_TRUE(candle->visible());
}

// The drag has a tap alternative: a tap on the candle keeps it selected, the circles show a
// target's ring, and a tap on the circle sets it down as a drag that ends there would.
TEST_F(Level2Test, ATapOnTheCircleSetsTheSelectedCandleDownInEveryRoom) {
    give(13);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("room " + std::to_string(k));
        std::string d = "d" + std::to_string(k);
        toRoom(k);
        EXPECT_FALSE(shown(d + ".ring")) << "the ring shows with nothing selected";
        select(13);
        EXPECT_EQ(L->inventory().dummy, L->item(13)) << "a tap on the candle ended its selection";
        EXPECT_FALSE(shown("stop_mc"));
        EXPECT_NEAR(L->item(13)->x(), slotPos(1).x, 0.01);
        EXPECT_TRUE(shown(d + ".ring"));
        tap(d);
        EXPECT_TRUE(L->open[20 + k]);
        EXPECT_FALSE(shown(d));
        EXPECT_EQ(frameOf("ghost" + std::to_string(k)), 3);
        EXPECT_FALSE(L->inventory().dummy);
        tap("zs17");
        wait(700);
        // The fourth circle uses the candle up, so it is expected back only in rooms 1 to 3.
        if (k < 4) {
            EXPECT_TRUE(L->item(13)->visible());
        }
        tap("back_btn");
    }
    EXPECT_TRUE(L->allDropped());
    EXPECT_EQ(slotOf(13), 0) << "the fourth circle did not use the candle up";
}

TEST_F(Level2Test, TheCandleKeepsItsSlotUntilTheFourthCircle) {
    give(10);
    give(13);
    give(11);
    // The slots start as 10, 13, 11. Through three rooms the candle holds slot 2 and item 11 slot
    // 3; after the fourth, slot 2 falls free and item 11 moves into it.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("room " + std::to_string(k));
        dropAndCall(k);
        if (k < 4) {
            EXPECT_EQ(slotOf(13), 2);
            EXPECT_EQ(slotOf(11), 3);
            EXPECT_TRUE(L->item(13)->visible());
        } else {
            EXPECT_EQ(slotOf(13), 0);
            EXPECT_FALSE(L->item(13)->visible());
            EXPECT_EQ(slotOf(11), 2) << "the slots did not close up";
            EXPECT_NEAR(L->item(11)->y(), slotPos(2).y, 0.01);
        }
        tap("back_btn");
    }
    EXPECT_EQ(L->sceneLabel(), "zoom3");
    tap("zss12");
    EXPECT_FALSE(L->item(13)->visible()) << "the fourth ghost brought back a candle that was used up";
}

TEST_F(Level2Test, TheCandleComesHomeToItsSlotAsItIsNowWhenTheGhostIsCalled) {
    for (int n : {10, 13, 11, 3, 15, 26})
        give(n);
    toRoom(1);
    // The slots move when the inventory turns its page, so slot 2's place is kept from before the
    // turn to prove that the candle did not fly to the old spot.
    Point pageZero = slotPos(2);
    dragCandleTo(centre("d1"));
    ASSERT_TRUE(L->open[21]);
    tap("storagedevice.next_inv"); // the inventory stays usable while the candle waits
    ASSERT_EQ(L->inventory().scount1, 1);
    tap("zs17");
    auto candle = L->item(13);
    EXPECT_NEAR(candle->x(), slotPos(2).x, 0.01);
    EXPECT_NEAR(candle->y(), slotPos(2).y, 0.01);
    EXPECT_FALSE(std::abs(candle->y() - pageZero.y) < 0.01)
        << "the candle came back onto page 1 over another item";
    EXPECT_NEAR(candle->scaleX(), 1.0, 1e-9);
}

TEST_F(Level2Test, EachGhostGoesIntoTheJarOnceAndTheJarStaysReadyForTheAltar) {
    give(13);
    give(21);
    auto jar = L->item(21);

    // Out of order: the second ghost will not go into an empty jar.
    dropAndCall(2);
    select(21);
    tap("hitstobj22");
    EXPECT_FALSE(L->use[22]);
    // strrr starts at 1 and rises by one with each ghost caught. Ghost 2 is refused at 1 and taken
    // at 2, and four ghosts bring it to 5. The jar's frame keeps step with it.
    EXPECT_EQ(L->strrr, 1);
    tap("back_btn");

    dropAndCall(1);
    select(21);
    tap("hitstobj21");
    EXPECT_TRUE(L->use[21]);
    EXPECT_EQ(L->strrr, 2);
    EXPECT_FALSE(jar->visible()) << "the jar shows while the ghost goes into it";
    wait(700);
    EXPECT_EQ(frameOf("ghost1.gh"), 23);
    EXPECT_TRUE(jar->visible());
    EXPECT_EQ(jar->currentFrame(), 2);

    // Again on the caught ghost: nothing more goes into the jar.
    select(21);
    tap("hitstobj21");
    wait(700);
    EXPECT_EQ(L->strrr, 2);
    EXPECT_EQ(jar->currentFrame(), 2);

    tap("back_btn");
    tap("zss9");
    EXPECT_EQ(frameOf("ghost1.gh"), 23) << "the caught ghost came back";
    EXPECT_TRUE(jar->visible());
    EXPECT_FALSE(shown("d1"));
    EXPECT_TRUE(shown("back_btn"));
    tap("back_btn");

    // Ghost 2 was called earlier and still waits on frame 20, so this visit needs no candle. Frame
    // 23 is that of a caught ghost.
    tap("zss10");
    EXPECT_EQ(frameOf("ghost2.gh"), 20);
    select(21);
    tap("hitstobj22");
    wait(700);
    tap("back_btn");
    for (int k = 3; k <= 4; ++k) {
        dropAndCall(k);
        select(21);
        tap("hitstobj" + std::to_string(20 + k));
        wait(700);
        tap("back_btn");
    }
    EXPECT_EQ(L->strrr, 5);
    EXPECT_EQ(jar->currentFrame(), 5);

    // The altar is tried only with all four ghosts in the jar. It sets use[8], lights the lamp and
    // keeps the jar for good.
    tap("zss7");
    select(21);
    tap("hitstobj8");
    wait(1000);
    EXPECT_TRUE(L->use[8]);
    EXPECT_EQ(frameOf("li"), 2);
    tap("back_btn");
    tap("zss7");
    EXPECT_EQ(frameOf("place8"), 5);
    EXPECT_EQ(frameOf("li"), 2) << "the lamp went out on the next visit";
    tap("back_btn");
    tap("zss9");
    EXPECT_FALSE(jar->visible()) << "the jar came back after the altar took it";
}

TEST_F(Level2Test, TheWalkthroughReachesTheLevelCompleteScreen) {
    nlohmann::json j;
    // The wrapper is needed because a fatal failure inside runWalkthrough would not stop this test
    // by itself. A key missing from the saved data reads as 0 and fails the checks below.
    ASSERT_NO_FATAL_FAILURE(runWalkthrough("level2.txt", storeDir + "/walk", j));
    EXPECT_GT(j.value("gameScore2", 0), 0);
    EXPECT_GT(j.value("timeCount2", 0), 0);
}

} // namespace

// Level2Test comes from the unnamed namespace closed above, whose names stay usable in the rest of
// this file.
TEST_F(Level2Test, TheEndingFliesTheMusicBoxPanelOutWithoutPuttingTheBoxBack) {
    windMusicBox();
    wait(1000); // three steps to the frame that starts the ending
    ASSERT_TRUE(L->open[31]);
    EXPECT_EQ(L->sceneLabel(), "zoom50");
    EXPECT_FALSE(L->panelvar1);
    // A stray tap on the close button as the panel flies out changes nothing.
    if (auto c = drv->where("panel1.close1")) drv->tapAt(c->x, c->y);
    wait(800);
    auto box = drv->find("storagedevice.stobj1");
    ASSERT_NE(box, nullptr);
    // Hidden and yet still holding its slot: unlike the finished casket, the box does not let the
    // other items close up.
    EXPECT_FALSE(box->visible()) << "the music box stays out of the inventory";
    EXPECT_NE(slotOf(1), 0) << "its slot stays taken";
}

// Closing the music box's panel during its tune used to uncover the options button for the
// whole ending, and leaving through it lost the win: once the tune is set the ending keeps
// the button covered whatever is tapped, up to the level-complete screen.
TEST_F(Level2Test, ClosingTheMusicBoxPanelMidTuneKeepsTheOptionsButtonCoveredToTheWin) {
    windMusicBox();
    ASSERT_TRUE(L->use[11]);
    // 100 ms is well inside the tune, which takes about a second to reach the ending, so the panel
    // is closed mid-way.
    wait(100);
    tap("panel1.close1");
    // Checks every 100 ms, at most 80 times, and ends as soon as the level's screen is left; a
    // level that never finishes fails the last check instead of hanging.
    for (int t = 0; t < 8000 && drv->screen() == "addlevel"; t += 100) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(shown("ophide"));
        EXPECT_NE(drv->tap("options"), "") << "the options button can be reached mid-ending";
        if (drv->screen() != "addlevel") break;
        wait(100);
    }
    EXPECT_EQ(drv->screen(), "escapepage");
}
