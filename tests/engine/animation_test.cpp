// Timed chains: a delay per step, a trailing scene move under the chain's blocker, and a use
// rule that moves a clip while its own chain runs.
#include "EngineFixture.h"

using namespace efx;

TEST_F(EngineTest, AChainRunsEachStepAfterItsOwnDelayAndKeepsTheBlockerUntilItsTrailingStep) {
    pickUp({29});
    tap("hit1");
    tap("zs90");
    select(29);
    tap("place15.hitstobj15");
    struct Step {
        double wait;
        int frame; // -1: the clip is gone
        bool blocked;
        const char* scene;
    } steps[] = {
        {299, 2, true, "zoom90"}, {1, 3, true, "zoom90"},   {1499, 3, true, "zoom90"},
        {1, 4, true, "zoom90"},   {299, 4, true, "zoom90"}, {1, -1, false, "zoom4"},
    };
    double t = 0;
    for (auto& s : steps) {
        t += s.wait;
        SCOPED_TRACE(t);
        wait(s.wait);
        EXPECT_EQ(frameOf("place15"), s.frame);
        EXPECT_EQ(shown("panel_stop_mc"), s.blocked);
        EXPECT_EQ(level->sceneLabel(), s.scene);
        if (s.blocked) {
            EXPECT_NE(drv->tap("back_btn"), "") << "the scene cannot be left mid-chain";
        }
    }
    // Re-entered: the final frame at once, nothing held, nothing pending.
    tap("zs90");
    EXPECT_EQ(frameOf("place15"), 4);
    EXPECT_FALSE(shown("panel_stop_mc"));
    wait(2500);
    EXPECT_EQ(level->sceneLabel(), "zoom90");
}

// place16 takes items 31 and 32 by "its next frame" rules; its first chain (frame 2 to 3)
// runs 300 ms. The second item used during that chain finishes it first, so both items
// count and the clip reaches its end.
TEST_F(EngineTest, ARuleMovingAClipMidChainGoesOnFromTheChainsFinalFrame) {
    struct Case {
        const char* what;
        int first, second;
        double gap;
    } cases[] = {{"second item mid-chain", 31, 32, 100}, {"second item after the chain", 32, 31, 300}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        pickUp({31, 32});
        tap("hit1");
        tap("zs90");
        select(c.first);
        tap("place16.hitstobj16");
        EXPECT_EQ(frameOf("place16"), 2);
        wait(c.gap);
        select(c.second);
        tap("place16.hitstobj16");
        EXPECT_EQ(flag("open16"), "true");
        EXPECT_EQ(frameOf("place16"), 4);
        EXPECT_FALSE(shown("storagedevice.stobj31"));
        EXPECT_FALSE(shown("storagedevice.stobj32"));
        wait(600);
        EXPECT_EQ(frameOf("place16"), 6);
        EXPECT_EQ(flag("open17"), "true");
        wait(1000);
        EXPECT_EQ(frameOf("place16"), 6) << "no step of the first chain is left over";
    }
}
