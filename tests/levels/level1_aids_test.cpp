// The aids for a first-time player in level 1, played through the real shell: the hint on
// the options panel, the shake of an icon its target does not take, the question before
// leaving with progress.
#include "levels/level1/level1.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "shell/TapFeedback.h"
#include "support/GameFixture.h"

#include <cstdlib>
#include <iostream>

using namespace fd;

namespace {

class Level1AidsTest : public GameTest {
  protected:
    void SetUp() override {
        L = enterLevel<level1>(1, "nextlevel");
        ASSERT_TRUE(L);
        ASSERT_EQ(L->sceneLabel(), "s1");
    }
    // The hint, once the options panel has slid away.
    void askForHint() {
        GameTest::askForHint();
        wait(600);
    }
    // Taps the glowing thing where a player would: at its centre, which must reach it.
    void tapGlowing(const DisplayObject::Ptr& g) {
        auto c = g->visibleCentre();
        ASSERT_TRUE(c) << Driver::describe(g.get());
        DisplayObject* hit = game->stage().hitTarget(*c);
        ASSERT_TRUE(g->contains(hit))
            << Driver::describe(g.get()) << " glows under " << Driver::describe(hit);
        drv->tapAt(c->x, c->y);
    }

    level1* L = nullptr;
};

TEST_F(Level1AidsTest, AHintFromAFreshStartGlowsThreeSecondsAndFollowsTheStep) {
    askForHint();
    EXPECT_EQ(glowing(), L->find("hit1")) << "the drawers, under the first tile picture";
    EXPECT_FALSE(drv->find("stopPanel")->visible()) << "the panel did not close";
    std::string before = *drv->flag("shell.timeCount1");
    wait(2300);
    EXPECT_NE(*drv->flag("shell.timeCount1"), before) << "the level's time stood still after a hint";
    EXPECT_TRUE(glowing());
    wait(100);
    EXPECT_FALSE(glowing()) << "the glow outlived its three seconds";

    // Asked again, the glow follows the player into the picture and through its tiles.
    askForHint();
    tapGlowing(glowing());
    wait(0);
    EXPECT_EQ(glowing(), L->find("p1_mc"));
    tapGlowing(glowing());
    wait(0);
    ASSERT_EQ(L->sceneLabel(), "s6");
    for (int i = 0; i < 10; ++i) {
        auto g = glowing();
        ASSERT_TRUE(g) << "tap " << i;
        ASSERT_EQ(g->parent(), L->find("tile_mc").get());
        tapGlowing(g);
        wait(0);
    }
    wait(500);
    EXPECT_TRUE(L->pomx) << "ten taps at the glowing tiles did not solve the picture";
    EXPECT_EQ(L->sceneLabel(), "s7");
}

// Partly solved pictures and a pending first tap: the tile taps the hint asks for still
// solve the picture, also one that comes later in the level.
TEST_F(Level1AidsTest, TheTileHintSolvesThePictureFromAnyArrangement) {
    struct Case {
        const char* what;
        const char* opener;
        bool level1::*solved;
        std::vector<int> taps; // made by the player before asking
    };
    const Case cases[] = {
        {"a swap half made", "p1_mc", &level1::pomx, {2}},
        {"a wrong swap made", "p1_mc", &level1::pomx, {1, 5}},
        {"the later picture, two swaps made and one half", "p2_mc", &level1::tear1, {2, 8, 3, 7, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        tap("hit1");
        tap(c.opener);
        for (int k : c.taps)
            tap("tile_mc.p" + std::to_string(k));
        askForHint();
        int taps = 0;
        for (auto g = glowing(); g && taps < 30; g = glowing()) {
            ASSERT_EQ(g->parent(), L->find("tile_mc").get());
            tapGlowing(g);
            ++taps;
            wait(100);
        }
        wait(500);
        EXPECT_TRUE(L->*c.solved) << "after " << taps << " taps";
        EXPECT_LE(taps, 18);
    }
}

// A step that works where the player stands goes before the chain's earlier ones.
TEST_F(Level1AidsTest, AGemInHandAtTheLockIsHintedThere) {
    tap("hit1");
    tap("p2_mc");
    for (int k : {2, 8, 8, 9, 8, 4, 8, 3, 8, 6})
        tap("tile_mc.p" + std::to_string(k));
    wait(500);
    tap("sobj2_mc");
    tap("bck_btn");
    tap("hit4");
    askForHint();
    EXPECT_EQ(glowing(), L->find("panel_mc.obj2"));
    tapGlowing(glowing());
    wait(0);
    EXPECT_EQ(glowing(), L->find("diamond_mc.dia2_mc"));
    tapGlowing(glowing());
    wait(0);
    EXPECT_TRUE(L->h[2]);
    // Nothing more to do here: the glow ends with its step.
    EXPECT_FALSE(glowing());
}

// Followed glow by glow, the hints alone win the level: each one is a step that works from
// the state the player is in.
TEST_F(Level1AidsTest, FollowingTheHintsAloneWinsLevel1) {
    int taps = 0, asked = 0;
    for (int i = 0; i < 600 && drv->screen() == "addlevel"; ++i) {
        auto g = glowing();
        if (!g && L->endingStarted()) {
            wait(1000);
            continue;
        }
        if (!g) {
            ASSERT_TRUE(shown("options") && !shown("ophide"))
                << "no hint glows and the options are out of reach in " << L->sceneLabel();
            askForHint();
            ++asked;
            g = glowing();
            ASSERT_TRUE(g) << "no hint in " << L->sceneLabel() << " after " << taps << " taps";
        }
        if (getenv("HINT_TRACE")) std::cerr << L->sceneLabel() << ": " << Driver::describe(g.get()) << "\n";
        tapGlowing(g);
        ++taps;
        wait(1700);
    }
    EXPECT_EQ(drv->screen(), "escapepage") << "stuck in " << L->sceneLabel() << " after " << taps << " taps";
    std::cerr << "level 1 by hints: " << taps << " taps, " << asked << " hints asked\n";
}

// A wrong icon on a target: a short shake in its slot, the selection gone, nothing used.
TEST_F(Level1AidsTest, AWrongIconOnATargetShakesAndChangesNothing) {
    L->candy = L->h[1] = true; // the first socket is filled
    tap("hit4");
    for (int n : {2, 3}) {
        auto pic = Runtime::get().library().create("level1_sobj" + std::to_string(n));
        pic->name = "sobj" + std::to_string(n);
        L->addChild(pic);
        L->t[n] = true;
        L->subtakeInv(pic, n);
    }
    auto icon = L->iconOf(3);
    tap("panel_mc.obj3");
    tap("diamond_mc.dia2_mc");
    EXPECT_FALSE(L->h[2]);
    EXPECT_FALSE(L->h[3]);
    EXPECT_EQ(std::dynamic_pointer_cast<MovieClip>(L->find("diamond_mc.dia2_mc"))->currentFrame(), 1);
    EXPECT_FALSE(L->dummyObject) << "the selection stayed";
    EXPECT_FALSE(icon->glow()) << "still shown as selected";
    EXPECT_TRUE(icon->visible());
    EXPECT_EQ(sound().plays.back().asset, "wrongSound");
    for (auto& c : game->shellClip()->children())
        EXPECT_NE(c->name, TapFeedback::RIPPLE_NAME) << "a ring as well as the shake";
    // A clear shake, as long as the engine's: rotated until its end, then at rest.
    wait(TapFeedback::SHAKE_MS - 25);
    EXPECT_NE(icon->rotation(), 0) << "the shake is over early";
    wait(25);
    EXPECT_EQ(icon->rotation(), 0);
    EXPECT_EQ(L->icon[3].refId, 2) << "the icon left its slot";

    // Nothing was armed by it: the right icon still works, and a filled socket never shakes.
    tap("diamond_mc.dia3_mc");
    EXPECT_FALSE(L->h[3]);
    tap("panel_mc.obj3");
    tap("diamond_mc.dia3_mc");
    EXPECT_TRUE(L->h[3]);
    EXPECT_EQ(sound().plays.back().asset, "rightSound") << "a use that worked says so";
    tap("panel_mc.obj2");
    tap("diamond_mc.dia1_mc");
    wait(60);
    EXPECT_EQ(L->iconOf(2)->rotation(), 0) << "a used target shook the icon";
    EXPECT_EQ(L->iconOf(2)->glow(), TapFeedback::lit);
}

} // namespace
