// The aids for a first-time player, played through the real shell: the hint on the options
// panel, and the question before a restart.
#include "engine/DialPuzzle.h"
#include "engine/LevelBase.h"
#include "platform/Stage.h"
#include "platform/desktop/FileStore.h"
#include "support/GameFixture.h"

#include <ostream>

using namespace fd;

namespace {

// A level and the way to it from the title screen.
struct LevelRow {
    int level;
    int unlocked;      // the store's unlock count before boot; 0 for a fresh store
    std::string arrow; // level select's page arrow before the level's door; empty for none
};
std::ostream& operator<<(std::ostream& os, const LevelRow& r) { return os << "level" << r.level; }
// A fresh store opens the strip on levels 3 and 4; an unlock count of 5 opens it on level 5.
const LevelRow LEVEL2{2, 0, "nextlevel"}, LEVEL3{3, 0, ""}, LEVEL4{4, 0, ""}, LEVEL5{5, 5, ""};

class AidsTest : public GameTest {
  protected:
    void SetUp() override { enter(LEVEL2); }
    void enter(const LevelRow& row) {
        if (row.unlocked) seedStore({{"selectCnt", row.unlocked}});
        L = enterLevel<LevelBase>(row.level, row.arrow);
        ASSERT_TRUE(L);
        ASSERT_EQ(L->levelNumber(), row.level);
    }
    LevelBase* L = nullptr;
};

TEST_F(AidsTest, AHintFromAFreshStartGlowsThreeSecondsAndTheTimeRunsOn) {
    wait(3000);
    askForHint();
    EXPECT_EQ(glowing(), L->find("hit1")) << "the drawer, where the first key lies";
    wait(600);
    EXPECT_FALSE(drv->find("stopPanel")->visible()) << "the panel did not close";
    std::string before = *drv->flag("shell.timeCount2");
    wait(2000);
    EXPECT_NE(*drv->flag("shell.timeCount2"), before) << "the level's time stood still after a hint";
    wait(1000);
    EXPECT_FALSE(glowing());
}

// Leaving through the options panel asks nothing, as the level keeps its progress. Restart
// asks first, in the quit question's words: "no" leaves the level as it was, "yes" plays it
// afresh, its time running on.
TEST_F(AidsTest, LeavingAsksNothingAndRestartAsksFirst) {
    for (const WayOut& c : WAYS_OUT) {
        SCOPED_TRACE(c.button);
        SetUp();
        tap("hit1");
        tap("thing16");
        openOptions();
        tap(c.button);
        EXPECT_EQ(drv->screen(), c.screen) << "leaving asks nothing";
    }

    SetUp();
    tap("hit1");
    tap("thing16");
    auto* before = L;
    openOptions();
    tap("optionsPanel.restart_mc");
    ASSERT_TRUE(drv->find("leaveAsk_mc")->shownOnStage());
    EXPECT_NE(drv->tap("optionsPanel.closeOp"), "") << "the question is modal";
    tap("leaveAsk_mc.no_btn");
    EXPECT_FALSE(drv->find("leaveAsk_mc")->shownOnStage());
    EXPECT_EQ(game->level().get(), before);
    EXPECT_TRUE(L->th[16]);

    tap("optionsPanel.restart_mc");
    int time = std::stoi(*drv->flag("shell.timeCount2"));
    tap("leaveAsk_mc.yes_btn");
    wait(1000);
    L = dynamic_cast<LevelBase*>(game->level().get());
    ASSERT_TRUE(L);
    EXPECT_NE(L, before);
    auto holder = drv->find("cont_mc");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->children().size(), 1u) << "the old level still lies under the new one";
    EXPECT_FALSE(L->th[16]) << "the level did not start afresh";
    EXPECT_EQ(L->sceneLabel(), "bg1");
    EXPECT_FALSE(drv->find("stopPanel")->visible());
    EXPECT_FALSE(openFileStore(storeDir, "Keydra")->has("keep2"));
    wait(2000);
    EXPECT_GE(std::stoi(*drv->flag("shell.timeCount2")), time + 2) << "the level time was reset or stands";
    tap("hit1"); // play goes on
    EXPECT_EQ(L->sceneLabel(), "zoom5");
}

// The dial the hint names is the first one off the solution; with all of them on it before
// the lock could take it (the lantern lit only then), the first comes round again.
TEST_F(AidsTest, TheDialToTurnLeadsToTheSolutionWhateverTheOrder) {
    enter(LEVEL4);
    tap("hit9");
    tap("zs9");
    tap("thing3");
    tap("back_btn");
    tap("hit6");
    tap("zss6");
    wait(100);
    auto lock = std::dynamic_pointer_cast<DialPuzzle>(L->find("solu1"));
    ASSERT_TRUE(lock);
    auto dial = [&](const char* n) { return L->findClip(std::string("solu1.") + n); };
    EXPECT_EQ(lock->dialToTurn(), dial("s1"));
    for (const char* d : {"s1", "s1", "s2"}) // on the solution: sun, star, moon
        tap(std::string("solu1.") + d);
    ASSERT_TRUE(lock->onSolution());
    EXPECT_FALSE(L->isSet("open1")) << "the lock opened in the dark";
    tap("storagedevice.stobj3"); // the lantern lit in its close-up, the dials unchanged
    wait(800);
    tap("panel3.objj.zs1");
    tap("close3");
    wait(800);
    for (int press = 0; press < 3; ++press) {
        auto d = lock->dialToTurn();
        ASSERT_EQ(d, dial("s1")) << "press " << press;
        tap("solu1.s1");
    }
    wait(300);
    EXPECT_TRUE(L->isSet("open1"));
    EXPECT_FALSE(lock->dialToTurn()) << "a solved lock has nothing to turn";
}

// Followed glow by glow, the hints alone win the level: each one is a step that works from
// the state the player is in.
class HintPlaythrough : public AidsTest, public ::testing::WithParamInterface<LevelRow> {
  protected:
    void SetUp() override { enter(GetParam()); }
};

TEST_P(HintPlaythrough, FollowingTheHintsAloneWinsTheLevel) {
    int taps = 0;
    for (int i = 0; i < 1000 && drv->screen() == "addlevel"; ++i) {
        auto g = glowing();
        if (!g && !L->hintTarget()) { // the chain is done: the ending plays
            wait(1000);
            continue;
        }
        if (!g) {
            auto opt = drv->find("options");
            ASSERT_TRUE(opt && opt->shownOnStage() && !drv->find("ophide")->shownOnStage())
                << "no hint glows and the options are out of reach in " << L->sceneLabel() << " panel "
                << L->openPanelNumber() << " opt " << (opt ? opt->shownOnStage() : false);
            askForHint();
            wait(600); // the panel slides away
            // The thing may still be on its way (a drawer sliding out).
            for (int w = 0; w < 10 && !(g = glowing()); ++w)
                wait(300);
            ASSERT_TRUE(g) << "no hint in " << L->sceneLabel() << " after " << taps << " taps";
        }
        auto c = g->visibleCentre();
        ASSERT_TRUE(c) << Driver::describe(g.get());
        DisplayObject* hit = game->stage().hitTarget(*c);
        ASSERT_TRUE(g->contains(hit) || (hit && hit->contains(g.get())))
            << Driver::describe(g.get()) << " glows under " << Driver::describe(hit);
        if (getenv("HINT_TRACE")) std::cerr << L->sceneLabel() << ": " << Driver::describe(g.get()) << "\n";
        drv->tapAt(c->x, c->y);
        ++taps;
        wait(1700);
    }
    EXPECT_EQ(drv->screen(), GetParam().level == 5 ? "scorepage" : "escapepage")
        << "stuck in " << L->sceneLabel() << " after " << taps << " taps";
    std::cout << "level " << GetParam().level << " won by hints in " << taps << " taps\n";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HintPlaythrough, ::testing::Values(LEVEL2, LEVEL3, LEVEL4, LEVEL5),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

} // namespace
