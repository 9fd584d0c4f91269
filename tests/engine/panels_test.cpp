// Close-up panels of container items: flying in and out, the blockers, keeping content, leaving.
#include "EngineFixture.h"

using namespace efx;

namespace {
void expectAt(const DisplayObject::Ptr& o, double x, double y) {
    ASSERT_TRUE(o);
    EXPECT_NEAR(o->x(), x, 0.01);
    EXPECT_NEAR(o->y(), y, 0.01);
}
} // namespace

TEST_F(EngineTest, APanelFliesInKeepsItsContentAndItsItemComesBack) {
    pickUp({3});
    select(3);
    auto panel = drv->find("panel3");
    EXPECT_TRUE(panel->visible());
    expectAt(panel, -430, -699);
    EXPECT_EQ(drv->find("panel3.fly")->field("currentFrame"), "2");
    EXPECT_TRUE(fake->ophide()->visible());
    EXPECT_TRUE(shown("panel_stop_mc"));
    EXPECT_FALSE(shown("storagedevice.stobj3"));
    EXPECT_EQ(flag("panelvar1"), "true");
    EXPECT_EQ(flag("dummy"), "null") << "a container is not selected";
    EXPECT_NE(drv->tap("hit1"), "") << "the scene is blocked";
    wait(700);
    expectAt(panel, 578, 213);
    EXPECT_EQ(drv->find("panel3.fly")->field("currentFrame"), "1");

    tap("panel3.objj.zs1");
    EXPECT_EQ(drv->find("panel3.objj")->field("currentFrame"), "2");
    EXPECT_EQ(drv->find("storagedevice.stobj3.obj3")->field("currentFrame"), "2") << "mirrored onto the item";

    tap("panel3.close3");
    EXPECT_FALSE(fake->ophide()->visible());
    EXPECT_FALSE(shown("panel_stop_mc"));
    EXPECT_EQ(flag("panelvar1"), "false");
    EXPECT_TRUE(shown("storagedevice.stobj3"));
    EXPECT_FALSE(drv->find("storagedevice.stobj3")->glow());
    EXPECT_FALSE(drv->find("storagedevice.pos1")->glow());
    wait(700);
    expectAt(panel, 1900, -587);

    // Away and back: the panel shows what was left in it.
    tap("hit1");
    tap("back_btn");
    select(3);
    wait(700);
    EXPECT_EQ(drv->find("panel3.objj")->field("currentFrame"), "2");
}

TEST_F(EngineTest, AContainerTappedWhileAnotherPanelIsOpenIsOnlySelected) {
    pickUp({3, 1});
    select(3);
    wait(700);
    select(1);
    EXPECT_EQ(flag("dummy"), "stobj1");
    EXPECT_TRUE(drv->find("storagedevice.stobj1")->glow());
    EXPECT_EQ(flag("openPanel"), "3");
    EXPECT_FALSE(drv->find("panel1")->visible());
    tap("panel3.close3");
    EXPECT_EQ(flag("dummy"), "null");
    EXPECT_FALSE(drv->find("storagedevice.stobj1")->glow());
}

TEST_F(EngineTest, AContainerComesBackUntilItsContentIsTakenThenLeavesOnce) {
    pickUp({1, 21});
    select(1);
    wait(700);
    tap("panel1.close1");
    EXPECT_TRUE(shown("storagedevice.stobj1"));
    EXPECT_EQ(slotOf(1), 1);
    wait(700);

    select(1);
    wait(700);
    tap("panel1.thing9");
    EXPECT_EQ(flag("th9"), "true");
    EXPECT_EQ(slotOf(9), 3);
    tap("panel1.close1");
    EXPECT_EQ(flag("fr1"), "true");
    EXPECT_FALSE(drv->find("storagedevice.stobj1")->visible());
    EXPECT_EQ(flag("pos1.objectId"), "21");
    EXPECT_EQ(flag("pos2.objectId"), "9");
    EXPECT_EQ(flag("pos3.free"), "0");
    // A second tap while it flies out changes nothing.
    tap("panel1.close1");
    EXPECT_EQ(flag("pos1.objectId"), "21");
    EXPECT_EQ(flag("pos2.objectId"), "9");
}

// The fault mended: the close button of a panel that flies out must not close the panel
// that was opened meanwhile.
TEST_F(EngineTest, ACloseTappedWhileItsPanelFliesOutActsOnlyForTheOpenPanel) {
    pickUp({3, 1});
    select(3);
    wait(700);
    tap("panel3.close3");
    select(1); // panel 1 flies in while panel 3 is still in the middle
    // A tap where panel 3's close button passes: the flying panel lets it through.
    if (auto c = drv->where("panel3.close3")) drv->tapAt(c->x, c->y);
    EXPECT_EQ(flag("panelvar1"), "true");
    EXPECT_EQ(flag("openPanel"), "1");
    EXPECT_TRUE(shown("panel_stop_mc"));
    EXPECT_TRUE(fake->ophide()->visible());
    EXPECT_FALSE(drv->find("storagedevice.stobj1")->visible());
    wait(700);
    expectAt(drv->find("panel1"), 578, 213);
    tap("panel1.close1");
    EXPECT_EQ(flag("panelvar1"), "false");
    EXPECT_TRUE(shown("storagedevice.stobj1"));
    EXPECT_TRUE(shown("storagedevice.stobj3"));
}

TEST_F(EngineTest, AnAnimationInsideAnOpenPanelLeavesThePanelsBlockerShown) {
    pickUp({2, 30});
    select(2);
    wait(700);
    select(30);
    tap("panel2.objj.hitstobj12");
    EXPECT_EQ(flag("use12"), "true");
    EXPECT_EQ(drv->find("panel2.objj")->field("currentFrame"), "2");
    EXPECT_FALSE(drv->find("storagedevice.stobj30")->visible());
    wait(300);
    EXPECT_EQ(drv->find("panel2.objj")->field("currentFrame"), "3");
    EXPECT_TRUE(shown("panel_stop_mc")) << "the scene stays covered while the panel is open";
    EXPECT_NE(drv->tap("hit1"), "");
    tap("panel2.close2");
    EXPECT_FALSE(shown("panel_stop_mc"));
}

// An ending puts the open panel away without its close rule: its item stays out of the
// inventory, the shell's cover stays, and its close button no longer acts.
TEST_F(EngineTest, ADismissedPanelFliesOutWithoutItsCloseRule) {
    pickUp({3, 1});
    select(3);
    wait(700);
    level->dismissPanel(1); // not the open panel: nothing
    EXPECT_EQ(flag("openPanel"), "3");
    level->dismissPanel(3);
    EXPECT_EQ(flag("panelvar1"), "false");
    EXPECT_EQ(flag("openPanel"), "0");
    EXPECT_FALSE(shown("panel_stop_mc"));
    EXPECT_TRUE(fake->ophide()->visible());
    EXPECT_EQ(drv->find("panel3.fly")->field("currentFrame"), "2");
    tap("panel3.close3"); // still on its way out
    EXPECT_FALSE(drv->find("storagedevice.stobj3")->visible());
    EXPECT_EQ(slotOf(3), 1) << "its slot stays taken";
    wait(700);
    expectAt(drv->find("panel3"), 1900, -587);
    EXPECT_EQ(drv->find("panel3.fly")->field("currentFrame"), "1");
    // The scene answers again and another panel opens as usual.
    select(1);
    EXPECT_EQ(flag("openPanel"), "1");
}

// A panel on its way out passes over the inventory strip: from the start of its fly-out it
// lets every tap through to what lies under it.
TEST_F(EngineTest, APanelFlyingOutLetsTapsThroughToTheInventory) {
    pickUp({3, 21, 22});
    select(3);
    wait(700);
    tap("panel3.close3");
    for (int t = 0; t < 700; t += 25) {
        SCOPED_TRACE(t);
        for (int n : {21, 22})
            EXPECT_EQ(drv->tap("storagedevice.stobj" + std::to_string(n)), "");
        wait(25);
    }
    // Opened again, the panel takes taps as before.
    select(3);
    wait(700);
    tap("panel3.objj.zs1");
    EXPECT_EQ(drv->find("panel3.objj")->field("currentFrame"), "2");
}
