// Looking ahead: the pictures of what the player may see next are rasterised while the screen
// stands still, so that its first frame finds them in the cache.
#include "app/Lookahead.h"
#include "engine/LevelBase.h"
#include "platform/Stage.h"
#include "support/GameFixture.h"

using namespace fd;

class LookaheadTest : public GameTest {
  protected:
    // A frame as the window draws it: drawn, then the look ahead, and the player looks a while.
    uint64_t frame() {
        uint64_t before = r.rasterisations();
        r.render(game->stage(), game->runtime().library());
        ahead.update(*game, r);
        r.waitForPrefetch();
        return r.rasterisations() - before;
    }
    // What the level select screen's first frame drew.
    uint64_t toLevelSelect() {
        bootToLevelSelect();
        EXPECT_EQ(drv->screen(), "levelpage");
        return frame();
    }
    Renderer r;
    Lookahead ahead;
};

TEST_F(LookaheadTest, TheLevelAndTheScenesOfItsHotspotsAreDrawnFromTheCacheOnTheirFirstVisit) {
    EXPECT_GT(toLevelSelect(), 0u) << "the level select screen itself was never drawn before";

    openLevel(2, "nextlevel"); // the strip opens on levels 3 and 4
    ASSERT_EQ(drv->scene(), "bg1");
    EXPECT_EQ(frame(), 0u) << "the level's main view was rasterised from the level select screen";
    EXPECT_GT(r.prefetched(), 0u);

    auto* level = dynamic_cast<LevelBase*>(game->level().get());
    ASSERT_TRUE(level);
    for (int n = 1; n < int(level->bg1array.size()); ++n) {
        auto hit = drv->find("hit" + std::to_string(n));
        if (level->bg1array[size_t(n)].empty() || !hit || !hit->shownOnStage()) continue; // not open yet
        SCOPED_TRACE("hit" + std::to_string(n));
        tap("hit" + std::to_string(n));
        wait(100);
        ASSERT_EQ(drv->scene(), level->bg1array[size_t(n)]);
        EXPECT_EQ(frame(), 0u) << "a scene one tap away from the main view";
        tap("back_btn");
        wait(100);
        ASSERT_EQ(drv->scene(), "bg1");
        EXPECT_EQ(frame(), 0u);
    }
}

TEST_F(LookaheadTest, AScenesButtonsLeadToScenesDrawnFromTheCacheToo) {
    // Level 3's main view has more hotspot scenes than any one look ahead took, and its arrow to
    // the far wall is a button of its own, not a hotspot.
    toLevelSelect();
    openLevel(3);
    ASSERT_EQ(drv->scene(), "bg1");
    frame();
    tap("next1");
    wait(100);
    ASSERT_EQ(drv->scene(), "zoom3");
    EXPECT_EQ(frame(), 0u) << "the far wall, one tap from the main view";
}

TEST_F(LookaheadTest, ATakenItemAndTheCloseUpItOpensAreDrawnFromTheCache) {
    // Items are made in code and close-ups wait off screen: both are looked ahead too.
    toLevelSelect();
    openLevel(2, "nextlevel");
    frame();
    tap("hit3");
    wait(100);
    frame();
    tap("thing6"); // the velvet pouch
    wait(100);
    EXPECT_EQ(frame(), 0u) << "the pouch in the inventory";
    tap("storagedevice.stobj6");
    wait(800);
    ASSERT_TRUE(drv->find("panel6")->shownOnStage());
    EXPECT_EQ(frame(), 0u) << "the pouch's close-up";
}
