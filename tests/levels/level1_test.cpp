// Level 1 played through the real shell, headless on the virtual clock: taps land through hit
// testing at screen coordinates. Arrangements that would take many taps (items already found,
// a flag already earned) are made on the level object; everything tested is then played.
#include "levels/level1/level1.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "shell/TapFeedback.h"
#include "support/GameFixture.h"
#include "support/Walkthrough.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace fd;

namespace {

class Level1Test : public GameTest {
  public:
    using GameTest::tap;
    using GameTest::wait;
    void SetUp() override {
        L = enterLevel<level1>(1, "nextlevel"); // level 1 is on the first page of the strip
        ASSERT_TRUE(L);
        ASSERT_EQ(L->sceneLabel(), "s1");
    }

    // Puts item n into the panel as its pick-up would, without the scene it lies in.
    void give(int n) {
        auto pic = Runtime::get().library().create("level1_sobj" + std::to_string(n));
        ASSERT_TRUE(pic);
        pic->name = "sobj" + std::to_string(n);
        L->addChild(pic);
        L->t[n] = true;
        L->subtakeInv(pic, n);
    }
    void select(int n) { tap("panel_mc.obj" + std::to_string(n)); }
    int slotOf(int n) { return L->icon[n].refId; }
    // The items in slots 1, 2, ... up to the first empty one, and whether each icon sits there.
    std::vector<int> panel() {
        std::vector<int> v;
        for (int k = 1; k <= level1::slotCount && L->pos[k].free == 1; ++k) {
            int n = L->pos[k].objectId;
            v.push_back(n);
            auto ic = L->iconOf(n);
            auto sl = L->slot(k);
            if (ic && sl && ic->visible()) {
                EXPECT_TRUE(ic->x() == sl->x() && ic->y() == sl->y())
                    << "icon " << n << " is not on slot " << k;
            }
        }
        return v;
    }
    std::vector<int> tiles() {
        std::vector<int> v;
        for (int k = 1; k <= 9; ++k)
            v.push_back(frameOf("tile_mc.p" + std::to_string(k)));
        return v;
    }
    void tapTiles(std::initializer_list<int> ks) {
        for (int k : ks)
            tap("tile_mc.p" + std::to_string(k));
    }
    int timeCount() { return std::stoi(drv->flag("shell.timeCount1").value_or("-1")); }
    int adLoads() { return services().ads->loadRequests; }

    level1* L = nullptr;
};

const std::vector<int> START = {1, 9, 6, 3, 5, 8, 7, 2, 4};
const std::vector<int> SOLVED = {1, 2, 3, 4, 5, 6, 7, 8, 9};

struct Puzzle {
    const char* from;   // hotspot of the room that leads to it
    const char* opener; // hotspot to the puzzle
    const char* scene;  // the puzzle's scene
    const char* flag;   // set on solving
    const char* result; // the scene that follows
    const char* parent; // where back leads
    bool ad;            // asks for an interstitial when solved
};
const Puzzle PUZZLES[] = {
    {"hit1", "p1_mc", "s6", "pomx", "s7", "s5", true},
    {"hit1", "p2_mc", "s9", "tear1", "s10", "s5", false},
    {"hit2", "puz_mc", "s12", "tear2", "s13", "s1", false},
};

TEST_F(Level1Test, TilePicturesSwapTwoTilesAndSolveOnTheLastSwap) {
    for (const auto& p : PUZZLES) {
        SCOPED_TRACE(p.scene);
        L->showScene("s1");
        tap(p.from);
        tap(p.opener);
        ASSERT_EQ(L->sceneLabel(), p.scene);
        EXPECT_EQ(tiles(), START);

        // The same tile twice changes nothing, and the next tap is a first tap again.
        tapTiles({2, 2});
        EXPECT_EQ(tiles(), START);
        tapTiles({2, 8});
        EXPECT_EQ(tiles()[1], 2);
        EXPECT_EQ(tiles()[7], 9);

        // Leaving and coming back starts from the start arrangement.
        tap("bck_btn");
        EXPECT_EQ(L->sceneLabel(), p.parent);
        if (L->sceneLabel() == "s1") tap(p.from);
        tap(p.opener);
        EXPECT_EQ(tiles(), START);

        // Ten taps: the tenth solves; the tiles are dead for the 500 ms before the result.
        int loads = adLoads();
        tapTiles({2, 8, 8, 9, 8, 4, 8, 3, 8});
        EXPECT_NE(tiles(), SOLVED);
        tap("tile_mc.p6");
        EXPECT_EQ(tiles(), SOLVED);
        EXPECT_EQ(adLoads(), loads + (p.ad ? 1 : 0));
        EXPECT_EQ(drv->flag(p.flag), "false");
        tapTiles({1, 2});
        EXPECT_EQ(tiles(), SOLVED);
        wait(499);
        EXPECT_EQ(L->sceneLabel(), p.scene);
        wait(1);
        EXPECT_EQ(drv->flag(p.flag), "true");
        EXPECT_EQ(L->sceneLabel(), p.result);
    }
    // A solved picture no longer leads to its puzzle.
    L->showScene("s1");
    tap("hit1");
    EXPECT_FALSE(shown("p1_mc"));
    EXPECT_TRUE(shown("vo_mc"));
    tap("vo_mc");
    EXPECT_EQ(L->sceneLabel(), "s7");
}

TEST_F(Level1Test, TheResultOfATilePictureFollowsAfterThePlayerLeft) {
    tap("hit1");
    tap("p1_mc");
    tapTiles({2, 8, 8, 9, 8, 4, 8, 3, 8, 6});
    tap("bck_btn");
    tap("bck_btn");
    ASSERT_EQ(L->sceneLabel(), "s1");
    wait(500);
    EXPECT_TRUE(L->pomx);
    EXPECT_EQ(L->sceneLabel(), "s7");
    EXPECT_EQ(L->backArray.back(), "s1");
}

TEST_F(Level1Test, SlotsFillInOrderAndCloseUpWhenAnItemLeaves) {
    // Pick-up order 1, 6, 2; using item 1 moves 6 and 2 down.
    tap("hit4");
    give(1);
    give(6);
    give(2);
    EXPECT_EQ(panel(), (std::vector<int>{1, 6, 2}));
    EXPECT_FALSE(shown("panel_mc.obj3")) << "an icon shows before its item was found";
    select(1);
    tap("diamond_mc.dia1_mc");
    EXPECT_TRUE(L->h[1]);
    EXPECT_EQ(panel(), (std::vector<int>{6, 2}));
    EXPECT_FALSE(shown("panel_mc.obj1"));

    // Item 6 used on the book leaves a gap until item 7 comes: then 5 and 6 both leave.
    give(5);
    EXPECT_EQ(panel(), (std::vector<int>{6, 2, 5}));
    select(5);
    wait(600);
    select(6);
    tap("pan_mc.book");
    ASSERT_TRUE(L->h[6]);
    EXPECT_FALSE(shown("panel_mc.obj6"));
    EXPECT_EQ(slotOf(6), 1) << "item 6 keeps its slot";
    EXPECT_EQ(panel(), (std::vector<int>{6, 2, 5}));
    tap("pan_mc.book.secret.mul_mc");
    wait(300);
    tap("pan_mc.sobj7_mc");
    EXPECT_EQ(panel(), (std::vector<int>{2, 7}));
    tap("pan_mc.close_mc");
    wait(600);
    EXPECT_FALSE(shown("panel_mc.obj5"));

    // Item 13 takes over item 8's slot; nothing else moves.
    give(8);
    give(9);
    EXPECT_EQ(panel(), (std::vector<int>{2, 7, 8, 9}));
    select(8);
    wait(600);
    tap("pan4_mc.cap1");
    tap("pan4_mc.sobj13_mc");
    EXPECT_EQ(panel(), (std::vector<int>{2, 7, 13, 9}));
    EXPECT_FALSE(shown("panel_mc.obj8"));
    tap("pan4_mc.close3_mc");
    wait(600);
    EXPECT_FALSE(shown("panel_mc.obj8"));

    // Item 12 frees the slots of items 4 and 11.
    give(4);
    give(11);
    EXPECT_EQ(panel(), (std::vector<int>{2, 7, 13, 9, 4, 11}));
    select(11);
    wait(600);
    select(4);
    tap("pan2_mc.kot_mc");
    EXPECT_TRUE(L->h[4]);
    tap("pan2_mc.kot_mc.sobj12_mc");
    EXPECT_EQ(panel(), (std::vector<int>{2, 7, 13, 9, 12}));
}

TEST_F(Level1Test, AFullPanelLeavesThePickUpWhereItLies) {
    for (int n : {1, 2, 3, 5, 6, 8, 9, 10, 11, 12})
        give(n);
    ASSERT_EQ(panel().size(), 10u);
    L->ka = true; // the fish lies beyond the door
    L->showScene("s4");
    tap("sobj4_mc");
    EXPECT_FALSE(L->t[4]);
    EXPECT_TRUE(shown("sobj4_mc"));
    EXPECT_FALSE(shown("panel_mc.obj4"));

    // The last slot freed: compaction stops at slot 10 and the row stays packed.
    L->freeSlotOf(12);
    L->move_inv();
    EXPECT_EQ(panel(), (std::vector<int>{1, 2, 3, 5, 6, 8, 9, 10, 11}));
    tap("sobj4_mc");
    EXPECT_TRUE(L->t[4]);
    EXPECT_EQ(slotOf(4), 10);
}

TEST_F(Level1Test, ASelectionIsCarriedIntoTheNextSceneButBackDisarmsIt) {
    give(1);
    give(2);
    select(1);
    tap("hit4"); // its pointer-up arms the socket in the scene now shown
    tap("diamond_mc.dia1_mc");
    EXPECT_TRUE(L->h[1]);

    // Back disarms: the icon still looks selected, but the socket takes nothing.
    tap("bck_btn");
    select(2);
    tap("hit4");
    tap("bck_btn");
    tap("hit4");
    EXPECT_EQ(L->iconOf(2)->glow(), TapFeedback::lit);
    tap("diamond_mc.dia2_mc");
    EXPECT_FALSE(L->h[2]);
    select(2);
    tap("diamond_mc.dia2_mc");
    EXPECT_TRUE(L->h[2]);
    // A filled socket takes nothing more.
    tap("diamond_mc.dia2_mc");
    EXPECT_EQ(frameOf("diamond_mc.dia2_mc"), 2);
}

TEST_F(Level1Test, SelectingAnotherItemMovesTheArmingAndAWrongItemDoesNothing) {
    give(7);
    give(9);
    give(10);
    select(7);
    select(9);
    EXPECT_FALSE(L->iconOf(7)->glow());
    EXPECT_EQ(L->iconOf(9)->glow(), TapFeedback::lit);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(L->hivar[k], k == 6) << "hivar" << k;

    // The yarn arms the black cat's bowl too, but the bowl takes only the milk.
    L->showScene("s26");
    tap("hip");
    select(10);
    tap("cat_mc.d1_mc");
    EXPECT_FALSE(L->h[10]);
    EXPECT_EQ(frameOf("cat_mc"), 1);
    select(9);
    tap("cat_mc.d1_mc");
    EXPECT_TRUE(L->h[9]);
    EXPECT_FALSE(shown("bck_btn")) << "the cat's step keeps back away";
    wait(10);
    EXPECT_EQ(frameOf("cat_mc"), 3);
    EXPECT_TRUE(shown("bck_btn"));
}

TEST_F(Level1Test, TheGlobeOpensWithTheBrassKeyAndItsViewsFollow) {
    L->ka = true;
    L->showScene("s4");
    EXPECT_EQ(frameOf("wy"), 1);
    tap("hits");
    give(7);
    select(7);
    tap("world_mc.lock1");
    EXPECT_TRUE(L->h[7]);
    EXPECT_TRUE(L->open1);
    EXPECT_TRUE(panel().empty());
    tap("world_mc.key_mc");
    EXPECT_EQ(frameOf("world_mc"), 3);
    EXPECT_TRUE(L->close1);
    EXPECT_FALSE(L->open1);
    tap("world_mc.sobj8_mc");
    tap("world_mc.loc_mc");
    EXPECT_EQ(frameOf("world_mc"), 2);
    tap("world_mc.key_mc");
    EXPECT_EQ(frameOf("world_mc"), 3);
    EXPECT_FALSE(shown("world_mc.sobj8_mc")) << "the flask is back in the open globe";
    tap("bck_btn");
    EXPECT_EQ(frameOf("wy"), 3);
    EXPECT_FALSE(shown("wy.pic8"));
    tap("hits");
    EXPECT_EQ(frameOf("world_mc"), 3);
    tap("world_mc.loc_mc");
    tap("bck_btn");
    EXPECT_EQ(frameOf("wy"), 2);
    tap("rock_mc");
    EXPECT_EQ(frameOf("wo1"), 2);
}

TEST_F(Level1Test, CloseUpsKeepTheBookButCloseTheFlaskAgain) {
    // The flask: its cap opened and the match left inside; the next opening shows it capped.
    give(8);
    select(8);
    wait(600);
    EXPECT_TRUE(shown("panelStop_mc"));
    EXPECT_TRUE(shown("ophide"));
    tap("pan4_mc.cap1");
    EXPECT_EQ(frameOf("pan4_mc"), 2);
    tap("pan4_mc.close3_mc");
    wait(600);
    EXPECT_FALSE(shown("panelStop_mc"));
    EXPECT_FALSE(shown("ophide"));
    EXPECT_TRUE(shown("panel_mc.obj8"));
    select(8);
    wait(600);
    EXPECT_EQ(frameOf("pan4_mc"), 1);
    tap("pan4_mc.close3_mc");
    wait(600);

    // The book keeps its page; its icon shows the used clasp, then the open book.
    give(5);
    give(6);
    select(5);
    wait(600);
    select(6);
    tap("pan_mc.book");
    tap("pan_mc.close_mc");
    wait(600);
    EXPECT_EQ(frameOf("panel_mc.obj5"), 2);
    EXPECT_EQ(L->iconOf(5)->alpha(), 1);
    select(5);
    wait(600);
    EXPECT_EQ(frameOf("pan_mc.book.secret"), 2);
    tap("pan_mc.book.secret.mul_mc");
    wait(300);
    tap("pan_mc.close_mc");
    wait(600);
    EXPECT_EQ(frameOf("panel_mc.obj5"), 3);
    select(5);
    wait(600);
    EXPECT_EQ(frameOf("pan_mc"), 2);
    EXPECT_TRUE(shown("pan_mc.sobj7_mc"));
}

TEST_F(Level1Test, TheDoorPartsAreTheDoorAndNeverTheGemLock) {
    // Locked: a tap on the door does nothing.
    tap("door_mc.door1_mc");
    EXPECT_EQ(L->sceneLabel(), "s1");
    EXPECT_EQ(frameOf("door_mc"), 1);

    L->candy = L->spoon = L->cloth = true;
    tap("hit4"); // all three gems: the lock sends the player back at once
    ASSERT_EQ(L->sceneLabel(), "s1");
    ASSERT_EQ(frameOf("door_mc"), 2);
    for (int g = 1; g <= 3; ++g)
        EXPECT_EQ(frameOf("door_mc.g" + std::to_string(g)), 2);
    tap("door_mc.door1_mc");
    EXPECT_EQ(L->sceneLabel(), "s1") << "the handle led to the gem lock";
    EXPECT_EQ(frameOf("door_mc"), 3);
    EXPECT_TRUE(L->ka);
    // With the door open the plate only hides itself.
    tap("hit4");
    EXPECT_EQ(L->sceneLabel(), "s1");
    EXPECT_FALSE(shown("hit4"));
    tap("door_mc.door3_mc");
    EXPECT_EQ(L->sceneLabel(), "s4");
    tap("bck_btn");
    EXPECT_EQ(frameOf("door_mc"), 3);
}

TEST_F(Level1Test, BackLeadsToEachScenesFixedParent) {
    struct Case {
        const char* scene;
        const char* parent;
    };
    const Case cases[] = {{"s6", "s5"},   {"s7", "s1"},   {"s18", "s17"},
                          {"s24", "s26"}, {"s22", "s21"}, {"s16", "s3"}};
    for (auto& c : cases) {
        L->showScene(c.scene);
        tap("bck_btn");
        EXPECT_EQ(L->sceneLabel(), c.parent) << "back from " << c.scene;
    }
}

TEST_F(Level1Test, HotspotNumbersAreReadStrictly) {
    auto h = L->find("hit1");
    ASSERT_TRUE(h);
    for (const char* bad : {"hit", "hit1a", "hit9", "hit-1", "hitx1"}) {
        h->name = bad;
        auto at = drv->where(bad);
        ASSERT_TRUE(at);
        drv->tapAt(at->x, at->y);
        EXPECT_EQ(L->sceneLabel(), "s1") << bad;
    }
    h->name = "hit1";
    tap("hit1");
    EXPECT_EQ(L->sceneLabel(), "s5");
}

TEST_F(Level1Test, TheBasketWaitsForTheClockToStrike) {
    tap("forw_btn");
    tap("hith");
    EXPECT_FALSE(shown("hold11_mc")) << "the basket shows before the cats are content";
    tap("bck_btn");

    // Both cats content: the clock runs to midnight in four steps and opens.
    L->h[9] = L->h[10] = true;
    tap("hith");
    EXPECT_EQ(frameOf("dub"), 2);
    EXPECT_FALSE(shown("hold11_mc"));
    wait(1999);
    EXPECT_FALSE(L->nu);
    wait(1);
    EXPECT_TRUE(L->nu);
    EXPECT_TRUE(shown("hold11_mc"));
    // The pick-up hides only the icons of items already used: a needed item stays.
    give(9);
    L->h[9] = false;
    tap("hold11_mc.sobj11_mc");
    EXPECT_TRUE(L->t[11]);
    EXPECT_TRUE(shown("panel_mc.obj9"));
    tap("bck_btn");
    tap("hith");
    EXPECT_EQ(frameOf("dub"), 6);
}

TEST_F(Level1Test, TheRoomViewSetsNuWithoutTheClocksAnimation) {
    L->h[9] = L->h[10] = true;
    tap("forw_btn");
    EXPECT_EQ(frameOf("dub"), 6);
    EXPECT_TRUE(L->nu);
    EXPECT_EQ(frameOf("pilk_mc"), 2);
    tap("hith");
    EXPECT_EQ(frameOf("dub"), 6);
    EXPECT_TRUE(shown("hold11_mc"));
}

TEST_F(Level1Test, TheNicheOpensBehindAHiddenBackButtonAndTheStudyFollowsItsItems) {
    L->h[13] = true;
    L->showScene("s19");
    EXPECT_FALSE(shown("bck_btn"));
    wait(1799);
    EXPECT_FALSE(L->acc);
    EXPECT_FALSE(shown("bck_btn"));
    wait(1);
    EXPECT_TRUE(L->acc);
    EXPECT_TRUE(shown("bck_btn"));
    tap("bck_btn");
    L->showScene("s19"); // opened once: at once from now on
    EXPECT_EQ(frameOf("yt"), 5);
    EXPECT_TRUE(shown("bck_btn"));

    tap("yt.sobj9_mc");
    tap("yt.sobj10_mc");
    wait(999);
    EXPECT_EQ(L->sceneLabel(), "s19");
    wait(1);
    EXPECT_EQ(L->sceneLabel(), "s1");
    EXPECT_EQ(frameOf("box"), 2);
    EXPECT_FALSE(shown("hit3")) << "the screened hearth still offers a way in";
    L->showScene("s19");
    EXPECT_EQ(L->sceneLabel(), "s1");
    // The lit hearth shows the emptied niche, which still leads there.
    L->showScene("s18");
    EXPECT_EQ(frameOf("vom_mc"), 4);
    EXPECT_FALSE(shown("vom_mc.hg9"));
    EXPECT_FALSE(shown("vom_mc.hg10"));
    tap("vom_mc.hg");
    EXPECT_EQ(L->sceneLabel(), "s1");
}

TEST_F(Level1Test, TheEndingRunsOnceWithTheOptionsButtonGoneFromItsStart) {
    give(12);
    tap("forw_btn");
    tap("hit8");
    select(12);
    EXPECT_TRUE(L->h[12]);
    tap("maan_mc");
    wait(300);
    // Back to the room and out through the previous button before the window's last step.
    tap("bck_btn");
    tap("prev_btn");
    ASSERT_EQ(L->sceneLabel(), "s2");
    EXPECT_FALSE(shown("options"));
    EXPECT_TRUE(shown("homepanel_mc"));
    wait(400); // the window's own step arrives on the ending again
    EXPECT_EQ(L->sceneLabel(), "s2");
    EXPECT_FALSE(shown("options"));
    wait(4600);
    EXPECT_EQ(frameOf("vampire"), 2);
    wait(3899);
    EXPECT_EQ(drv->screen(), "addlevel");
    wait(1);
    EXPECT_EQ(drv->screen(), "escapepage");
    auto score = drv->flag("shell.gameScore1");
    tap("nextbtnn");
    wait(10000);
    EXPECT_EQ(drv->screen(), "levelpage") << "a second ending pulled the player back";
    EXPECT_EQ(drv->flag("shell.gameScore1"), score);
}

TEST_F(Level1Test, TheOptionsPanelPausesTheClockAndTheSelection) {
    give(1);
    int t0 = timeCount();
    wait(3000);
    EXPECT_EQ(timeCount(), t0 + 3);
    select(1);
    tap("hit4");
    openOptions();
    wait(5000);
    EXPECT_EQ(timeCount(), t0 + 3) << "the clock ran while the panel was open";
    tap("optionsPanel.closeOp");
    wait(600);
    tap("diamond_mc.dia1_mc");
    EXPECT_FALSE(L->h[1]) << "the item worked without being selected again";
    select(1);
    tap("diamond_mc.dia1_mc");
    EXPECT_TRUE(L->h[1]);
    tap("bck_btn");
    tap("hit1");
    tap("bck_btn"); // s1 entered again: its start must not add a clock
    int t1 = timeCount();
    wait(3000);
    EXPECT_EQ(timeCount(), t1 + 3) << "more than one clock runs";
}

// The level's own timed steps die with it when the player leaves through the options panel.
TEST_F(Level1Test, TimedStepsOfALeftLevelNeverAct) {
    struct Case {
        const char* what;
        std::function<void(Level1Test&)> start;
        std::function<bool(const level1&)> acted;
    };
    const Case cases[] = {
        {"the niche opening", [](Level1Test& t) { t.L->showScene("s19"); },
         [](const level1& l) { return l.acc; }},
        {"the clock",
         [](Level1Test& t) {
             t.L->h[9] = t.L->h[10] = true;
             t.L->showScene("s26");
         },
         [](const level1& l) { return l.nu; }},
        {"milk and yarn",
         [](Level1Test& t) {
             t.L->acc = true;
             t.L->showScene("s19");
             t.tap("yt.sobj9_mc");
             t.tap("yt.sobj10_mc");
         },
         [](const level1& l) { return l.sceneLabel() == "s1"; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.start(*this);
        auto old = std::dynamic_pointer_cast<level1>(game->level());
        ASSERT_TRUE(old);
        openOptions();
        tap("optionsPanel.levelSelectBtn"); // leaving asks nothing: the level keeps its progress
        wait(5000);
        EXPECT_FALSE(c.acted(*old));
        EXPECT_EQ(drv->screen(), "levelpage");
        auto at = drv->where("levl1");
        openLevel(1, !at || at->x < 0 ? "nextlevel" : "");
        L = dynamic_cast<level1*>(game->level().get());
        ASSERT_TRUE(L && L != old.get());
    }
}

// An options tap while the level still stands on its first frame, before its first start.
class Level1EarlyTest : public GameTest {};

TEST_F(Level1EarlyTest, AnOptionsTapBeforeTheFirstStartLeavesOneClock) {
    bootToLevelSelect();
    tap("nextlevel");
    wait(1100);
    tap("levl1");
    wait(12);
    auto* l = dynamic_cast<level1*>(game->level().get());
    ASSERT_TRUE(l);
    ASSERT_FALSE(l->gameStart);
    tap("options");
    wait(2000);
    ASSERT_TRUE(l->gameStart);
    tap("optionsPanel.closeOp");
    wait(600);
    int t1 = std::stoi(drv->flag("shell.timeCount1").value_or("-1"));
    wait(5000);
    EXPECT_EQ(std::stoi(drv->flag("shell.timeCount1").value_or("-1")), t1 + 5);
}

TEST_F(Level1Test, TheWalkthroughReachesTheLevelCompleteScreen) {
    nlohmann::json j;
    ASSERT_NO_FATAL_FAILURE(runWalkthrough("level1.txt", storeDir + "/walk", j));
    EXPECT_GT(j.value("gameScore1", 0), 0);
    EXPECT_GT(j.value("timeCount1", 0), 0);
}

} // namespace
