// Using items on targets: the rule list, interchangeable items, fixed order, timed animations
// under the blocker and the restore of a scene clip on re-entry.
#include "EngineFixture.h"

using namespace efx;

TEST_F(EngineTest, TwoInterchangeableItemsServeTwoTargets) {
    pickUp({21, 22});
    tap("hit1");
    select(22);
    tap("place3.hitstobj3");
    EXPECT_EQ(flag("use3"), "true");
    EXPECT_EQ(frameOf("place3"), 2);
    EXPECT_FALSE(drv->find("storagedevice.stobj22")->visible());
    EXPECT_EQ(slotOf(21), 1) << "the other item stays for the second target";
    EXPECT_EQ(flag("dummy"), "null");
    select(21);
    tap("place6.hitstobj6");
    EXPECT_EQ(flag("use6"), "true");
    EXPECT_FALSE(drv->find("storagedevice.stobj21")->visible());
    EXPECT_EQ(flag("pos1.free"), "0");
}

TEST_F(EngineTest, ATargetTakesItsItemsOnlyInTheirOrder) {
    pickUp({23, 24, 25});
    tap("hit1");
    struct Try {
        int item;
        int expectFrame;
        bool taken, thenLeave;
    } tries[] = {{25, 1, false, false}, {24, 1, false, false}, {23, 2, true, true},
                 {25, 2, false, false}, {24, 3, true, false},  {25, 4, true, false}};
    for (auto& t : tries) {
        SCOPED_TRACE("item " + std::to_string(t.item));
        select(t.item);
        tap("place14.hitstobj14");
        EXPECT_EQ(frameOf("place14"), t.expectFrame);
        EXPECT_EQ(flag("dummy"), "null") << "every tap ends the selection";
        EXPECT_EQ(drv->find("storagedevice.stobj" + std::to_string(t.item))->visible(), !t.taken);
        if (t.thenLeave) {
            // Away and back after the first stage: a new clip waits for the second item.
            tap("back_btn");
            tap("hit1");
            EXPECT_EQ(frameOf("place14"), t.expectFrame);
            EXPECT_TRUE(drv->find("place14.hitstobj14")->handCursor());
        }
    }
    EXPECT_EQ(flag("use14") + flag("use15") + flag("use16"), "truetruetrue");
    EXPECT_EQ(flag("pos1.free"), "0");
    // Back on the scene later: the clip shows its latest stage at once.
    tap("back_btn");
    tap("hit1");
    EXPECT_EQ(frameOf("place14"), 4);
}

TEST_F(EngineTest, ATimedAnimationBlocksTheSceneNotTheInventoryAndRestoresOnReEntry) {
    pickUp({26, 21});
    tap("hit1");
    select(26);
    tap("place5.hitstobj5");
    EXPECT_EQ(flag("use5"), "true");
    EXPECT_FALSE(drv->find("storagedevice.stobj26")->visible()) << "the item leaves at once";
    EXPECT_EQ(slotOf(21), 1) << "and the inventory closes up";
    EXPECT_EQ(fake->ads, 1);
    EXPECT_EQ(frameOf("place5"), 2);
    EXPECT_TRUE(shown("panel_stop_mc"));

    // The blocker keeps the scene and the back button; the inventory lies above it.
    EXPECT_NE(drv->tap("back_btn"), "");
    EXPECT_NE(drv->tap("place3.hitstobj3"), "");
    select(21);
    EXPECT_EQ(flag("dummy"), "stobj21");

    wait(300);
    EXPECT_EQ(frameOf("place5"), 3);
    EXPECT_TRUE(shown("panel_stop_mc"));
    wait(300);
    EXPECT_EQ(frameOf("place5"), 4);
    EXPECT_FALSE(shown("panel_stop_mc"));
    tap("place5.thing27");
    EXPECT_EQ(flag("th27"), "true");
    EXPECT_EQ(slotOf(27), 2);

    // Re-entered: the latest stage at once, the taken item hidden, no blocker, no timed steps.
    tap("back_btn");
    tap("hit1");
    EXPECT_EQ(frameOf("place5"), 4);
    EXPECT_FALSE(shown("place5.thing27"));
    EXPECT_FALSE(shown("panel_stop_mc"));
    wait(20); // the main view's startGame step
    EXPECT_EQ(game->scheduler().pendingCount(level->owner()), 0u);
}
