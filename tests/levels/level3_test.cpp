// Level 3 played through the real shell, headless on the virtual clock: taps land through hit
// testing at screen coordinates. Arrangements that would take many taps (items already found,
// a mechanism already used) are made on the level object; everything tested is then played.
#include "levels/level3/level3.h"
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

class Level3Test : public EngineLevelTest<level3> {
  protected:
    void SetUp() override { enter(3); }

    // Does a tap at the centre of `path` reach it (nothing covers it)?
    bool reachable(const std::string& path) { return shown(path) && drv->tap(path).empty(); }

    // The bell over the lit crystal on the altar: the ghost is called and the level shows
    // the main view.
    void callGhost() {
        L->use[8] = true;
        give(7);
        L->showScene("zoom3");
        tap("hit18");
        ASSERT_EQ(L->sceneLabel(), "zoom37");
        select(7);
        tap("hitstobj9");
        ASSERT_TRUE(L->use[9]);
        wait(2100);
        ASSERT_EQ(L->sceneLabel(), "bg1");
    }
};

// The main view in each state of the ghost: before it, its arrival, its stay, its departure.
TEST_F(Level3Test, TheGhostComesBarsTheRoomAndLeavesThroughTheDoor) {
    const char* barred[] = {"hit1", "hit2", "hit3", "hit6", "hit7"};
    struct State {
        const char* what;
        std::function<void()> reach;
        bool blocked; // stop_mc over the view once the state is reached
        bool haunted; // hotspots barred, lamps blue, the room dark
        int ghostFrame;
    };
    std::vector<State> states = {
        {"before the ghost", [] {}, false, false, 1},
        {"its arrival", [&] { callGhost(); }, true, true, 2},
        {"its stay",
         [&] {
             tap("hit4");
             tap("back_btn");
         },
         false, true, 52},
    };
    for (auto& s : states) {
        SCOPED_TRACE(s.what);
        s.reach();
        wait(20); // startGame
        ASSERT_EQ(L->sceneLabel(), "bg1");
        EXPECT_EQ(shown("stop_mc"), s.blocked);
        for (const char* h : barred)
            EXPECT_EQ(shown(h), !s.haunted) << h;
        EXPECT_EQ(shown("blackbg"), s.haunted);
        EXPECT_EQ(frameOf("li1"), s.haunted ? 2 : 1);
        if (s.ghostFrame == 2) {
            EXPECT_GT(frameOf("ghost"), 1);
            EXPECT_TRUE(L->open[12]);
            EXPECT_FALSE(reachable("hit4")) << "the scene answers taps while the ghost comes in";
            wait(1800); // the ghost is in; the gates are dropping
            EXPECT_GT(frameOf("gate1"), 1);
            EXPECT_LT(frameOf("gate1"), 32);
            EXPECT_TRUE(shown("stop_mc"));
            wait(1000);
            EXPECT_EQ(frameOf("gate1"), 32);
            EXPECT_EQ(frameOf("ghost"), 52);
            EXPECT_FALSE(shown("stop_mc")) << "the gate down does not free the view";
        } else {
            EXPECT_EQ(frameOf("ghost"), s.ghostFrame);
            for (const char* g : {"gate1", "gate2", "gate3"})
                EXPECT_EQ(frameOf(g), s.haunted ? 32 : 1) << g;
        }
        EXPECT_TRUE(reachable("hit4"));
        EXPECT_EQ(L->sceneLabel(), "zoom14");
        tap("back_btn");
        wait(20);
        ASSERT_EQ(L->sceneLabel(), "bg1");
        for (const char* h : barred)
            EXPECT_EQ(shown(h), !s.haunted) << h << " after coming back";
    }

    // Its departure: the iron key on its bars over the door.
    give(10);
    tap("hit13");
    ASSERT_TRUE(shown("gate"));
    select(10);
    tap("hitstobj10");
    EXPECT_TRUE(shown("panel_stop_mc"));
    wait(650);
    EXPECT_EQ(frameOf("gate"), 4);
    EXPECT_TRUE(shown("panel_stop_mc")) << "the bars are open but the level has not moved on yet";
    wait(300);
    ASSERT_EQ(L->sceneLabel(), "bg1");
    wait(20);
    EXPECT_TRUE(shown("stop_mc"));
    EXPECT_FALSE(shown("next1"));
    EXPECT_GE(frameOf("ghost"), 53);
    wait(1200);
    EXPECT_EQ(frameOf("ghost"), 86);
    EXPECT_EQ(frameOf("door"), 2);
    EXPECT_FALSE(shown("blackbg"));
    EXPECT_EQ(frameOf("li3"), 1);
    EXPECT_TRUE(shown("stop_mc")) << "the view answers taps while the level ends";
    wait(2100);
    EXPECT_EQ(drv->screen(), "escapepage");
}

TEST_F(Level3Test, TheMirrorBringsTheGhostNearOnlyOnTheSecondLookAfterItCame) {
    auto look = [&] {
        tap("hit12");
        std::string seen = L->sceneLabel();
        tap("back_btn");
        return seen;
    };
    EXPECT_EQ(look(), "zoom38");
    EXPECT_EQ(look(), "zoom38") << "before the ghost came the mirror sends nobody on";
    EXPECT_FALSE(L->cl[7]);

    callGhost();
    wait(3000);
    EXPECT_EQ(look(), "zoom38");
    EXPECT_TRUE(L->cl[7]);
    EXPECT_EQ(look(), "zoom39");
    EXPECT_EQ(look(), "zoom39");
    ASSERT_EQ(L->backarray.back(), "bg1");

    give(15);
    tap("hit12");
    EXPECT_EQ(L->sceneLabel(), "zoom38") << "the locket is taken: nothing more to see up close";
    EXPECT_FALSE(shown("gh.thing15"));
}

TEST_F(Level3Test, TheLocketArrivesEvenWhenTheGhostsSceneIsLeftMidTune) {
    callGhost();
    wait(3000);
    give(2);
    L->showScene("zoom39");
    select(2);
    tap("hitstobj18");
    EXPECT_TRUE(L->use[18]);
    EXPECT_NE(slotOf(2), 0) << "the music box stays in the inventory";
    wait(700);
    L->showScene("bg1"); // left mid-tune
    wait(900);
    EXPECT_TRUE(L->th[15]);
    EXPECT_NE(slotOf(15), 0);
    EXPECT_TRUE(L->item(15)->visible());
    EXPECT_FALSE(shown("panel_stop_mc"));
    L->showScene("zoom39");
    EXPECT_EQ(frameOf("place18"), 6);
    EXPECT_FALSE(shown("gho.thing15"));
    EXPECT_FALSE(shown("hitstobj18"));
}

TEST_F(Level3Test, TheClocksDoorSwingsByHandOnlyOnceTheBookIsTaken) {
    tap("hit5");
    ASSERT_EQ(L->sceneLabel(), "zoom24");
    tap("hitstobj6");
    EXPECT_EQ(frameOf("place6"), 1) << "the book still leans on the door";
    tap("thing1");
    ASSERT_TRUE(L->th[1]);
    for (int f : {2, 1, 2}) {
        tap("hitstobj6");
        EXPECT_EQ(frameOf("place6"), f);
    }
    // With an item selected the tap is a use: the wrong item changes nothing.
    give(13);
    select(13);
    tap("hitstobj6");
    EXPECT_EQ(frameOf("place6"), 2);
    EXPECT_FALSE(L->inventory().dummy);
    // The pendulum before the crystal ball showed where it goes does nothing either.
    give(19);
    select(19);
    tap("hitstobj6");
    EXPECT_FALSE(L->use[6]);
    L->open[16] = true;
    select(19);
    tap("hitstobj6");
    EXPECT_TRUE(L->use[6]);
    wait(2000);
    EXPECT_EQ(frameOf("place6"), 57);
    EXPECT_FALSE(shown("hitstobj6"));
}

// Clips whose animation ends by moving the level on: entering their scene again shows their
// last picture and stays there.
TEST_F(Level3Test, AScenesFinishedClipNeverMovesThePlayerOnAgain) {
    struct Case {
        const char* scene;
        const char* clip;
        std::vector<const char*> flags;
        int frame;
    } cases[] = {
        {"zoom37", "place8", {"use8", "use9"}, 11},
        {"zoom15", "place3", {"use3"}, 4},
        {"zoom43", "gate", {"open12", "use10"}, 4},
        {"zoom42", "gate", {"open12", "use10"}, 4},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        for (auto* f : c.flags)
            L->setFlag(f);
        L->showScene(c.scene);
        EXPECT_EQ(frameOf(c.clip), c.frame);
        wait(1500);
        EXPECT_EQ(L->sceneLabel(), c.scene);
        EXPECT_FALSE(shown("panel_stop_mc"));
    }
}

TEST_F(Level3Test, TheBellLeavesAfterItsSecondRingAndTheCrystalTakesTheLamp) {
    for (int n : {7, 17, 6})
        give(n);
    tap("hit3");
    select(7);
    tap("hitstobj2");
    EXPECT_TRUE(L->use[2]);
    EXPECT_EQ(slotOf(7), 1) << "the bell stays after the cat";
    wait(2100);
    EXPECT_EQ(frameOf("place2"), 9);
    tap("back_btn");

    L->showScene("zoom3");
    tap("hit18");
    select(17);
    tap("hitstobj8");
    EXPECT_FALSE(L->use[8]) << "the crystal needs the lamp lit";
    select(6);
    wait(800);
    tap("zs4");
    tap("close6");
    wait(800);
    select(17);
    tap("hitstobj8");
    EXPECT_TRUE(L->use[8]);
    EXPECT_EQ(slotOf(17), 0);
    EXPECT_EQ(slotOf(6), 0) << "the lamp goes onto the altar with the crystal";
    EXPECT_EQ(slotOf(7), 1);
    wait(400);
    select(7);
    tap("hitstobj9");
    EXPECT_EQ(slotOf(7), 0);
    EXPECT_FALSE(L->item(7)->visible());
}

TEST_F(Level3Test, FollowingTheHintAloneWinsTheLevel) {
    auto first = L->hintTarget();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "hit11");
    L->showHint();
    EXPECT_EQ(first->glow(), HintGlow::glow);
    int taps = 0;
    for (; taps < 200 && drv->screen() == "addlevel"; ++taps) {
        auto t = L->hintTarget();
        if (!t) {
            wait(1000); // the chain is done: the ending runs
            continue;
        }
        auto c = t->visibleCentre();
        ASSERT_TRUE(c) << t->name << " is not on display";
        drv->tapAt(c->x, c->y);
        wait(3000);
    }
    EXPECT_EQ(drv->screen(), "escapepage") << "after " << taps << " taps";
}

TEST_F(Level3Test, TheWalkthroughReachesTheLevelCompleteScreen) {
    nlohmann::json j;
    ASSERT_NO_FATAL_FAILURE(runWalkthrough("level3.txt", storeDir + "/walk", j));
    EXPECT_GT(j.value("gameScore3", 0), 0);
    EXPECT_GT(j.value("timeCount3", 0), 0);
}

// --- the dial locks

class Level3DialTest : public Level3Test {
  protected:
    // Presses a dial of the puzzle on view `times` times.
    void press(const std::string& puz, int dial, int times = 1) {
        for (int i = 0; i < times; ++i)
            tap(puz + ".s" + std::to_string(dial));
    }
    std::vector<int> dials(const std::string& puz) {
        return {frameOf(puz + ".s1"), frameOf(puz + ".s2"), frameOf(puz + ".s3")};
    }
    // Both clue paintings seen, the candle in hand, the dial cabinet on view.
    void toCabinet() {
        for (const char* h : {"hit1", "hit2"}) {
            tap(h);
            tap("back_btn");
        }
        give(14);
        tap("next1");
        tap("hit15");
        ASSERT_EQ(L->sceneLabel(), "zoom13");
        wait(100); // the dials take presses 100 ms after they arrive
    }
    void lightCandle() {
        select(14);
        tap("hitstobj1");
        ASSERT_TRUE(L->use[1]);
    }
    // The book opened on its first page, with the safe on view.
    void toSafe(bool bookOpened) {
        give(1);
        if (bookOpened) openBook();
        tap("zss1");
        ASSERT_EQ(L->sceneLabel(), "zoom19");
        wait(100);
    }
    void openBook() {
        select(1);
        wait(800);
        tap("panel1.objj.zs1");
        EXPECT_EQ(frameOf("storagedevice.stobj1.obj1"), 2);
        tap("close1");
        wait(800);
    }
};

// Dials set right before the lock's further condition holds stay shut until one more turn.
TEST_F(Level3DialTest, ADialLockSetBeforeItsConditionHoldsNeedsAnotherTurn) {
    struct Case {
        const char* puz;
        std::function<void()> reach;
        std::vector<int> toSolution; // presses per dial from 1, 1, 1
        std::vector<int> solution;
        std::function<void()> meet;
        const char* flag;
        int item;
        const char* clip;
    };
    std::vector<Case> cases = {
        {"puz1", [&] { toCabinet(); }, {1, 2, 4}, {2, 3, 5}, [&] { lightCandle(); }, "open1", 14, "puzzle1"},
        {"puz2", [&] { toSafe(false); }, {2, 1, 0}, {3, 2, 1}, [&] { openBook(); }, "open2", 1, "puzzle2"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.puz);
        SetUp();
        c.reach();
        for (int d = 0; d < 3; ++d)
            press(c.puz, d + 1, c.toSolution[size_t(d)]);
        EXPECT_EQ(dials(c.puz), c.solution);
        wait(400);
        EXPECT_FALSE(L->isSet(c.flag));
        c.meet();
        wait(400);
        EXPECT_FALSE(L->isSet(c.flag)) << "the lock opened without a turn";
        // Turn the third dial once round: the lock opens on the press that shows it again.
        int frames = c.solution == std::vector<int>{2, 3, 5} ? 5 : 3;
        press(c.puz, 3, frames - 1);
        EXPECT_FALSE(L->isSet(c.flag));
        press(c.puz, 3);
        EXPECT_EQ(dials(c.puz), c.solution);
        wait(300);
        EXPECT_TRUE(L->isSet(c.flag));
        EXPECT_EQ(slotOf(c.item), 0);
        EXPECT_FALSE(L->item(c.item)->visible());
        EXPECT_EQ(frameOf(c.clip), 2);
    }
    EXPECT_TRUE(shown("puzzle2.thing11"));
    EXPECT_TRUE(shown("puzzle2.thing8"));
}

TEST_F(Level3DialTest, BackRightAfterTheSolutionStillOpensTheCabinet) {
    toCabinet();
    lightCandle();
    press("puz1", 1, 1);
    press("puz1", 2, 2);
    press("puz1", 3, 4);
    wait(100);
    tap("back_btn");
    ASSERT_EQ(L->sceneLabel(), "zoom3");
    wait(200);
    EXPECT_TRUE(L->open[1]);
    EXPECT_EQ(slotOf(14), 0);
    EXPECT_FALSE(L->item(14)->visible());
    tap("back_btn");
    wait(20);
    EXPECT_FALSE(L->item(14)->visible()) << "back brought the spent candle again";
    tap("next1");
    tap("hit15");
    EXPECT_EQ(frameOf("puzzle1"), 2);
    EXPECT_EQ(dials("puz1"), (std::vector<int>{2, 3, 5}));
}

TEST_F(Level3DialTest, TheBookOpenedWhileTheSafeOpensDoesNotComeBack) {
    toSafe(true);
    press("puz2", 1, 2);
    press("puz2", 2, 1);
    press("puz2", 3, 3); // 2, 3 and round to 1: the solution
    select(1);           // the book flies in during the 300 ms
    ASSERT_TRUE(L->panelvar1);
    wait(300);
    EXPECT_TRUE(L->open[2]);
    EXPECT_EQ(slotOf(1), 0);
    wait(500);
    tap("close1");
    wait(800);
    EXPECT_FALSE(L->item(1)->visible()) << "the book the safe took came back";
    EXPECT_EQ(slotOf(1), 0);
    EXPECT_FALSE(shown("panel_stop_mc"));
    tap("puzzle2.thing8");
    EXPECT_EQ(slotOf(8), 1) << "the first slot is free for the next item";
}

TEST_F(Level3DialTest, TheCandleComesBackOnEveryBackUntilTheCabinetOpens) {
    toCabinet();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        lightCandle();
        EXPECT_EQ(frameOf("place1"), 2);
        EXPECT_FALSE(L->item(14)->visible());
        EXPECT_EQ(slotOf(14), 1) << "the candle keeps its slot while it burns";
        tap("back_btn");
        EXPECT_TRUE(L->item(14)->visible());
        tap("hit15");
        EXPECT_EQ(frameOf("place1"), 1) << "the sconce keeps no candle";
        wait(100);
    }
    lightCandle();
    press("puz1", 1, 1);
    press("puz1", 2, 2);
    press("puz1", 3, 4);
    wait(300);
    EXPECT_EQ(frameOf("puzzle1"), 2);
    EXPECT_EQ(slotOf(14), 0);
    tap("back_btn");
    EXPECT_FALSE(L->item(14)->visible());
}

} // namespace
