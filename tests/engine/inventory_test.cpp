// The storage device: pick-ups, close-up after removals, pages, selection, counted items.
#include "EngineFixture.h"
#include "shell/TapFeedback.h"

#include <algorithm>
#include <cmath>

using namespace efx;

namespace {
constexpr double PARK_Y = -428.6;
}

TEST_F(EngineTest, SixPickUpsEnableNextAndARemovalFromTheMiddleClosesUpInOrder) {
    pickUp({29, 21, 10, 11, 12});
    EXPECT_DOUBLE_EQ(drv->find("storagedevice.next_inv")->alpha(), 0.5) << "five items fit the page";
    pickUp({13});
    EXPECT_DOUBLE_EQ(drv->find("storagedevice.next_inv")->alpha(), 1);
    EXPECT_FALSE(shown("storagedevice.nhit"));
    EXPECT_EQ(flag("th13"), "true");
    for (int i = 1; i <= 5; ++i) {
        int n = std::vector<int>{29, 21, 10, 11, 12}[size_t(i - 1)];
        EXPECT_EQ(slotOf(n), i);
        EXPECT_EQ(at("storagedevice.stobj" + std::to_string(n)).y, slotHome(i).y);
        EXPECT_TRUE(shown("storagedevice.stobj" + std::to_string(n)));
    }
    EXPECT_EQ(slotOf(13), 6);

    // Item 21 sits in slot 2; using it removes it and everything behind moves up one slot.
    tap("hit1");
    select(21);
    tap("place3.hitstobj3");
    EXPECT_FALSE(drv->find("storagedevice.stobj21")->visible());
    std::vector<int> order{29, 10, 11, 12, 13};
    for (int i = 1; i <= 5; ++i) {
        int n = order[size_t(i - 1)];
        EXPECT_EQ(flag("pos" + std::to_string(i) + ".objectId"), std::to_string(n));
        EXPECT_EQ(at("storagedevice.stobj" + std::to_string(n)).y, slotHome(i).y) << n;
    }
    EXPECT_EQ(flag("pos6.free"), "0");
    EXPECT_DOUBLE_EQ(drv->find("storagedevice.next_inv")->alpha(), 0.5);
    EXPECT_TRUE(shown("storagedevice.nhit"));
}

TEST_F(EngineTest, OnPageOneARemovalDisablesNextAndThePageStays) {
    pickUp({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 29});
    tap("storagedevice.next_inv");
    EXPECT_EQ(flag("scount1"), "1");
    EXPECT_DOUBLE_EQ(at("storagedevice.stobj10").y, PARK_Y);
    EXPECT_DOUBLE_EQ(at("storagedevice.stobj15").y, slotHome(1).y) << "slot 6 on view";
    EXPECT_DOUBLE_EQ(drv->find("storagedevice.next_inv")->alpha(), 1) << "slot 11 lies beyond page 1";
    EXPECT_DOUBLE_EQ(drv->find("storagedevice.prev_inv")->alpha(), 1);
    EXPECT_FALSE(shown("storagedevice.phit"));

    tap("hit1");
    select(15);
    tap("hitstobj7");
    EXPECT_EQ(flag("scount1"), "1");
    EXPECT_DOUBLE_EQ(drv->find("storagedevice.next_inv")->alpha(), 0.5);
    EXPECT_TRUE(shown("storagedevice.nhit"));
    EXPECT_EQ(slotOf(16), 6);
    EXPECT_DOUBLE_EQ(at("storagedevice.stobj16").y, slotHome(1).y);
}

// A removal that empties the page on view shows the page before it, so the strip never rests
// on an empty page and a pick-up never lands out of view.
TEST_F(EngineTest, ARemovalThatEmptiesThePageOnViewShowsTheEarlierPage) {
    pickUp({10, 11, 12, 13, 19, 20});
    tap("storagedevice.next_inv");
    tap("hit1");
    select(20);
    tap("hitstobj7"); // uses up items 20 and 19: four items are left, all on page 0
    EXPECT_EQ(flag("pos5.free"), "0");
    EXPECT_EQ(flag("scount1"), "0");
    EXPECT_DOUBLE_EQ(drv->find("storagedevice.next_inv")->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(drv->find("storagedevice.prev_inv")->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(at("storagedevice.stobj13").y, slotHome(4).y);

    tap("back_btn");
    pickUp({14});
    EXPECT_EQ(slotOf(14), 5);
    EXPECT_DOUBLE_EQ(at("storagedevice.stobj14").y, slotHome(5).y);
    EXPECT_TRUE(shown("storagedevice.stobj14"));
    EXPECT_TRUE(shown("storagedevice.phit"));
}

// A full inventory leaves a pick-up where it lies (taking it would lose the item for good),
// until a slot is free again.
TEST_F(EngineTest, TheLastPageHasNoNextAndAFullInventoryLeavesPickUpsInPlace) {
    go("hit2");
    for (int n = 10; n <= 32; ++n)
        tap("thing" + std::to_string(n)); // 23 ordinary items ...
    for (int n = 1; n <= 7; ++n)
        tap("thing" + std::to_string(n)); // ... and seven containers
    EXPECT_EQ(flag("pos30.objectId"), "7");
    tap("back_btn");
    tap("hit3");
    tap("piece1");
    EXPECT_EQ(flag("g1"), "false");
    EXPECT_EQ(flag("gcout"), "0");
    EXPECT_TRUE(shown("piece1"));
    EXPECT_EQ(slotOf(8), 0);
    for (int p = 1; p <= 5; ++p)
        tap("storagedevice.next_inv");
    EXPECT_EQ(flag("scount1"), "5");
    EXPECT_DOUBLE_EQ(drv->find("storagedevice.next_inv")->alpha(), 0.5);
    EXPECT_NE(drv->tap("storagedevice.next_inv"), "") << "covered on the last page";
    EXPECT_DOUBLE_EQ(at("storagedevice.stobj7").y, slotHome(5).y) << "slot 30";
    EXPECT_DOUBLE_EQ(at("storagedevice.stobj10").y, -428.6);

    // An ordinary pick-up inside a panel stays too, and the panel still gives its item back.
    tap("storagedevice.prev_inv");
    select(1); // slot 24
    wait(700);
    tap("panel1.thing9");
    EXPECT_EQ(flag("th9"), "false");
    EXPECT_TRUE(shown("panel1.thing9"));
    tap("panel1.close1");
    EXPECT_EQ(slotOf(1), 24);
    wait(700);

    // One item used up frees a slot: the piece now goes in.
    for (int p = 1; p <= 4; ++p)
        tap("storagedevice.prev_inv");
    tap("back_btn");
    tap("hit1");
    select(10);
    tap("hitstobj7");
    EXPECT_EQ(flag("pos30.free"), "0");
    tap("back_btn");
    tap("hit3");
    tap("piece1");
    EXPECT_EQ(flag("g1"), "true");
    EXPECT_FALSE(shown("piece1"));
    EXPECT_EQ(slotOf(8), 30);
}

TEST_F(EngineTest, SelectionIsLitMovesAndAWrongItemShakesAndDeselects) {
    pickUp({21, 23});
    select(21);
    auto item21 = drv->find("storagedevice.stobj21");
    ASSERT_TRUE(item21->glow());
    EXPECT_EQ(*item21->glow(), TapFeedback::lit);
    EXPECT_EQ(item21->alpha(), 1) << "a darker icon reads as one that cannot be used";
    ASSERT_TRUE(drv->find("storagedevice.pos1")->glow());
    EXPECT_EQ(*drv->find("storagedevice.pos1")->glow(), TapFeedback::lit);

    select(23);
    EXPECT_FALSE(item21->glow());
    EXPECT_FALSE(drv->find("storagedevice.pos1")->glow());
    EXPECT_TRUE(drv->find("storagedevice.pos2")->glow());
    EXPECT_EQ(flag("dummy"), "stobj23");

    // Tapping the scene elsewhere keeps the selection; a target that takes no such item ends it.
    tap("hit1");
    EXPECT_EQ(flag("dummy"), "stobj23");
    auto item23 = drv->find("storagedevice.stobj23");
    const double homeX = item23->x(), homeY = item23->y();
    const Rect home = item23->stageBounds();
    const size_t plays = sound().plays.size();
    tap("place3.hitstobj3");
    EXPECT_EQ(flag("dummy"), "null");
    EXPECT_FALSE(drv->find("storagedevice.stobj23")->glow());
    EXPECT_EQ(flag("use3"), "false");
    EXPECT_EQ(slotOf(23), 2);
    EXPECT_TRUE(shown("storagedevice.stobj23"));
    ASSERT_EQ(sound().plays.size(), plays + 1);
    EXPECT_EQ(sound().plays.back().asset, "wrongSound");
    EXPECT_EQ(sound().plays.back().loops, 1);
    // It says so clearly: a wide swing about its own centre until the shake's end, then it
    // rests as before.
    double widest = 0;
    for (double t = 0; t < TapFeedback::SHAKE_MS; t += 25) {
        SCOPED_TRACE(std::to_string(t) + " ms into the shake");
        EXPECT_NE(item23->rotation(), 0);
        widest = std::max(widest, std::abs(item23->rotation()));
        Rect now = item23->stageBounds();
        EXPECT_NEAR(now.x + now.w / 2, home.x + home.w / 2, 0.5);
        EXPECT_NEAR(now.y + now.h / 2, home.y + home.h / 2, 0.5);
        wait(25);
    }
    EXPECT_GE(widest, 20);
    EXPECT_EQ(item23->rotation(), 0);
    EXPECT_EQ(item23->x(), homeX);
    EXPECT_EQ(item23->y(), homeY);
    // With nothing selected a target does nothing at all.
    tap("place3.hitstobj3");
    EXPECT_EQ(flag("use3"), "false");
    wait(70);
    EXPECT_EQ(item23->rotation(), 0);
    EXPECT_EQ(sound().plays.size(), plays + 1);
}

TEST_F(EngineTest, ACountedItemIsPlacedByItsFirstPieceAndOpensOnceComplete) {
    tap("hit3");
    tap("piece1");
    EXPECT_EQ(flag("g1"), "true");
    EXPECT_EQ(slotOf(8), 1);
    auto part = [&](int k) { return drv->find("storagedevice.stobj8.obj" + std::to_string(k))->alpha(); };
    EXPECT_DOUBLE_EQ(part(1), 1);
    EXPECT_DOUBLE_EQ(part(2), 0.2);
    tap("piece2");
    EXPECT_EQ(flag("pos2.free"), "0") << "the second piece only counts";
    EXPECT_DOUBLE_EQ(part(2), 1);
    // Before the last piece the item is selected like any other.
    select(8);
    EXPECT_EQ(flag("dummy"), "stobj8");
    EXPECT_FALSE(shown("panel8"));
    tap("piece3");
    EXPECT_DOUBLE_EQ(part(3), 1);
    EXPECT_EQ(flag("gcout"), "3");
    EXPECT_EQ(flag("gvarr"), "true");
    EXPECT_EQ(flag("pos2.free"), "0");
    select(8);
    EXPECT_EQ(flag("openPanel"), "8");
    EXPECT_FALSE(shown("piece1"));
    // The pieces stay taken on a later visit.
    wait(700);
    tap("panel8.close8");
    wait(700); // until it has flown out of the way
    tap("back_btn");
    tap("hit3");
    for (auto p : {"piece1", "piece2", "piece3"})
        EXPECT_FALSE(shown(p)) << p;
    // Level 4's pick-up hook: taking item 18 hides the first piece picture, once.
    tap("back_btn");
    pickUp({18});
    EXPECT_EQ(flag("fr11"), "true");
    EXPECT_FALSE(drv->find("storagedevice.stobj8.obj1")->visible());
    EXPECT_TRUE(drv->find("storagedevice.stobj8.obj2")->visible());
}
