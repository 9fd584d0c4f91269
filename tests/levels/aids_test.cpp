// The aids for a first-time player, played through the real shell: the hint on the options
// panel, the question before leaving a level with progress.
#include "engine/LevelBase.h"
#include "platform/Stage.h"
#include "support/GameFixture.h"

using namespace fd;

namespace {

class AidsTest : public GameTest {
  protected:
    void SetUp() override {
        GameOptions opt;
        opt.ads = "none";
        boot(opt);
        wait(10000);
        tap("play_btn");
        wait(1000);
        tap("nextlevel"); // the strip opens on levels 3 and 4
        wait(1100);
        tap("levl2");
        wait(2000);
        L = dynamic_cast<LevelBase*>(game->level().get());
        ASSERT_TRUE(L);
    }
    void askForHint() {
        tap("options");
        wait(600);
        tap("optionsPanel.hint_mc");
    }
    // What glows for the hint, if anything does.
    DisplayObject::Ptr glowing(const DisplayObject::Ptr& from) const {
        if (!from || !from->visible()) return nullptr;
        if (from->glow() == HintGlow::glow) return from;
        for (auto& c : from->children())
            if (auto g = glowing(c)) return g;
        return nullptr;
    }
    DisplayObject::Ptr glowing() const { return glowing(game->level()); }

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

// Followed glow by glow, the hints alone win the level: each one is a step that works from
// the state the player is in.
TEST_F(AidsTest, FollowingTheHintsAloneWinsLevel2) {
    int taps = 0;
    for (int i = 0; i < 600 && drv->screen() == "addlevel"; ++i) {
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
            g = glowing();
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
    EXPECT_EQ(drv->screen(), "escapepage") << "stuck in " << L->sceneLabel() << " after " << taps << " taps";
}

// Leaving through the options panel asks first once anything was taken, in the quit
// question's words; "no" stays in the level, "yes" leaves.
TEST_F(AidsTest, LeavingALevelWithProgressAsksFirst) {
    struct Case {
        const char* button;
        const char* screen;
    };
    for (Case c :
         {Case{"optionsPanel.levelSelectBtn", "levelpage"}, Case{"optionsPanel.menuBtn", "playPage"}}) {
        SCOPED_TRACE(c.button);
        SetUp();
        tap("options");
        wait(600);
        tap(c.button);
        EXPECT_EQ(drv->screen(), c.screen) << "nothing taken yet: no question";

        SetUp();
        tap("hit1");
        tap("thing16");
        tap("options");
        wait(600);
        tap(c.button);
        EXPECT_EQ(drv->screen(), "addlevel");
        ASSERT_TRUE(drv->find("leaveAsk_mc")->shownOnStage());
        EXPECT_NE(drv->tap("optionsPanel.closeOp"), "") << "the question is modal";
        tap("leaveAsk_mc.no_btn");
        EXPECT_FALSE(drv->find("leaveAsk_mc")->shownOnStage());
        EXPECT_EQ(drv->screen(), "addlevel");
        tap(c.button);
        tap("leaveAsk_mc.yes_btn");
        EXPECT_EQ(drv->screen(), c.screen);
    }
}

} // namespace
