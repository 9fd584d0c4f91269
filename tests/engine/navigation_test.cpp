// Level start, scenes, the back stack and the completion hand-off, played through taps.
#include "EngineFixture.h"

using namespace efx;

TEST_F(EngineTest, BackFromACloseUpOfACloseUpWalksTheStackToTheMainView) {
    EXPECT_FALSE(shown("back_btn"));
    tap("hit1");
    EXPECT_EQ(drv->scene(), "zoom4");
    EXPECT_TRUE(shown("back_btn"));
    tap("zs90");
    EXPECT_EQ(drv->scene(), "zoom90");
    tap("back_btn");
    EXPECT_EQ(drv->scene(), "zoom4");
    tap("back_btn");
    EXPECT_EQ(drv->scene(), "bg1");
    EXPECT_FALSE(shown("back_btn"));
    // The stack keeps one label per entry that was not undone; only the last one is read.
    EXPECT_EQ(flag("backarray"), "bg1");
}

TEST_F(EngineTest, TenReEntriesLeaveOneHandlerPerControl) {
    for (int i = 0; i < 10; ++i) {
        tap("hit1");
        tap("back_btn");
    }
    wait(20);
    auto one = [&](const std::string& path) {
        auto o = drv->find(path);
        ASSERT_TRUE(o) << path;
        EXPECT_EQ(o->listenerCount(EventType::PointerDown), 1u) << path;
    };
    for (auto p :
         {"back_btn", "storagedevice.next_inv", "storagedevice.prev_inv", "hit1", "storagedevice.stobj9"})
        one(p);
    // One tap, one step: into the close-up and one back out of it.
    tap("hit1");
    tap("zs90");
    tap("back_btn");
    EXPECT_EQ(drv->scene(), "zoom4");
    tap("back_btn");
    EXPECT_EQ(drv->scene(), "bg1");
}

TEST_F(EngineTest, TheFirstStartGameStartsTheTimerAndDisablesBothArrows) {
    EXPECT_EQ(flag("gamestart"), "true");
    for (auto a : {"storagedevice.next_inv", "storagedevice.prev_inv"})
        EXPECT_DOUBLE_EQ(drv->find(a)->alpha(), 0.58) << a;
    EXPECT_TRUE(shown("storagedevice.nhit"));
    EXPECT_TRUE(shown("storagedevice.phit"));
    wait(3000);
    EXPECT_EQ(ticks(), 3);
    // A tap on a disabled arrow reaches its cover, not the arrow.
    EXPECT_NE(drv->tap("storagedevice.next_inv"), "");
}

TEST_F(EngineTest, ComingBackToTheMainViewClearsTheBlockersWithoutRestartingTheTimer) {
    pickUp({10, 11, 12, 13, 14, 15});
    tap("storagedevice.next_inv");
    ASSERT_EQ(flag("scount1"), "1");
    int timer = fake->tId[7];
    Point home1 = slotHome(1);
    ASSERT_EQ(at("storagedevice.pos6").y, home1.y);

    // Blockers left shown by the content; a scene clip then moves the level to the main view.
    tap("hit1");
    level->stop_mc()->show();
    level->panel_stop_mc()->show();
    fake->ophide()->show();
    EXPECT_NE(drv->tap("back_btn"), "");
    level->showScene("bg1");
    EXPECT_TRUE(shown("stop_mc"));
    wait(10);
    EXPECT_FALSE(shown("stop_mc"));
    EXPECT_FALSE(shown("panel_stop_mc"));
    EXPECT_FALSE(fake->ophide()->visible());

    EXPECT_EQ(fake->tId[7], timer);
    EXPECT_EQ(flag("scount1"), "1");
    EXPECT_EQ(slotHome(1).y, home1.y);
    EXPECT_EQ(at("storagedevice.pos6").y, home1.y) << "the page on view stays laid out";
    EXPECT_EQ(drv->find("storagedevice.stobj9")->listenerCount(EventType::PointerDown), 1u);
    int before = ticks();
    wait(2000);
    EXPECT_EQ(ticks() - before, 2) << "one level timer, not two";
}

TEST_F(EngineTest, TheExitHandsOverOnceAfterTheDelay) {
    pickUp({28});
    tap("hit1");
    select(28);
    tap("place14.hitstobj14"); // a wrong target only deselects
    EXPECT_EQ(flag("dummy"), "null");
    select(28);
    double start = game->scheduler().now();
    tap("door.hitstobj11");
    EXPECT_EQ(flag("use11"), "true");
    EXPECT_FALSE(fake->options()->visible());
    // Leaving and coming back shows the open door again: its exit must not run twice.
    tap("back_btn");
    tap("hit1");
    EXPECT_EQ(drv->find("door")->field("currentFrame"), "2");

    wait(1500 - (game->scheduler().now() - start) - 1);
    EXPECT_EQ(fake->scores[7], 0);
    int stopped = ticks();
    wait(1);
    EXPECT_EQ(fake->scores[7], 1);
    EXPECT_EQ(fake->incs, 1);
    EXPECT_TRUE(fake->screens.empty());
    wait(499);
    EXPECT_TRUE(fake->screens.empty());
    wait(1);
    ASSERT_EQ(fake->screens.size(), 1u);
    EXPECT_EQ(fake->screens[0].first, "escapepage");
    EXPECT_DOUBLE_EQ(fake->screens[0].second - start, 2000);
    wait(5000);
    EXPECT_EQ(fake->scores[7], 1);
    EXPECT_EQ(fake->incs, 1);
    EXPECT_EQ(ticks(), stopped) << "the level timer stopped at the hand-off";
    EXPECT_EQ(fake->screens.size(), 1u);
}

// A screen left while the hand-off waits, and the level picked again, stays as the player chose:
// the hand-off belongs to the level object that asked for it.
TEST_F(EngineTest, TheHandOffLapsesWhenItsLevelIsNoLongerHosted) {
    for (bool again : {false, true}) {
        SCOPED_TRACE(again ? "the level picked again" : "the level select");
        if (again) SetUp(); // a fresh run
        pickUp({28});
        tap("hit1");
        select(28);
        tap("door.hitstobj11");
        wait(1600); // tweeningFunc has asked for the completion screen
        ASSERT_EQ(fake->scores[7], 1);
        fake->gotoScreen("levelpage"); // the level's countdown ran out meanwhile
        if (again) {
            fake->gotoScreen("addlevel");
            wait(20);
        }
        wait(1000);
        EXPECT_EQ(drv->screen(), again ? "addlevel" : "levelpage");
        if (again) {
            EXPECT_NE(fake->bgClip.get(), level) << "a fresh level";
            EXPECT_TRUE(fake->bgClip && fake->bgClip->onStage());
        }
    }
}
