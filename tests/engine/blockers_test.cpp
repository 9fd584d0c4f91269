// The input blockers count their holders: panel_stop_mc stays while an open panel or a running
// timed animation holds it, and the shell's ophide while a panel is open.
#include "EngineFixture.h"

using namespace efx;

// A timed animation (place5: two steps of 300 ms) and a close-up panel opened meanwhile; the
// panel is closed before or after the animation's last step. The scene stays covered while
// either holds, whichever lets go first.
TEST_F(EngineTest, TheSceneBlockerStaysWhileAnAnimationOrAPanelStillHoldsIt) {
    struct Case {
        const char* what;
        double closeAt;
    } cases[] = {{"panel closed mid-animation", 500}, {"panel closed after the last step", 800}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        pickUp({26, 3});
        tap("hit1");
        select(26);
        tap("place5.hitstobj5");
        select(3); // panel 3 flies in above the animation's blocker
        ASSERT_EQ(flag("openPanel"), "3");
        double until = std::max(600.0, c.closeAt);
        for (double t = 100; t <= 1000; t += 100) {
            wait(100);
            if (t == c.closeAt) tap("panel3.close3");
            SCOPED_TRACE(t);
            bool held = t < until;
            EXPECT_EQ(shown("panel_stop_mc"), held);
            if (!held) break;
            EXPECT_NE(drv->tap("back_btn"), "") << "the scene cannot be left while anything holds";
        }
        auto place5 = drv->find("place5");
        ASSERT_TRUE(place5) << "the scene was left mid-animation";
        EXPECT_EQ(place5->field("currentFrame"), "4");
        tap("back_btn");
    }
}

// A scene clip moves the level to the main view while a panel is open: the main view's
// startGame step keeps both covers of the open panel, and closing it lifts them.
TEST_F(EngineTest, ArrivingOnTheMainViewKeepsTheCoversOfAnOpenPanel) {
    pickUp({3});
    tap("hit1");
    select(3);
    wait(700);
    level->showScene("bg1");
    wait(10);
    EXPECT_TRUE(fake->ophide()->visible());
    EXPECT_TRUE(shown("panel_stop_mc"));
    EXPECT_NE(drv->tap("hit1"), "");
    tap("panel3.close3");
    EXPECT_FALSE(fake->ophide()->visible());
    EXPECT_FALSE(shown("panel_stop_mc"));
    tap("hit1");
}
