// The dial puzzle piece: dials wired 100 ms after arrival, a press turns a dial and tests the
// solution, the completion 300 ms later even when the puzzle has left the display.
#include "EngineFixture.h"

using namespace efx;

namespace {
class DialTest : public EngineTest {
  protected:
    int dialFrame(int k) {
        auto d = std::dynamic_pointer_cast<MovieClip>(drv->find("puz.s" + std::to_string(k)));
        return d ? d->currentFrame() : 0;
    }
    std::vector<int> dials() { return {dialFrame(1), dialFrame(2), dialFrame(3)}; }
    void press(int k, int times = 1) {
        for (int i = 0; i < times; ++i)
            tap("puz.s" + std::to_string(k));
    }
    // Panel 3's zs1 turns item 3's obj3 to frame 2, the puzzle's further condition.
    void meetCondition() {
        select(3);
        wait(700);
        tap("panel3.objj.zs1");
        tap("panel3.close3");
        wait(700);
    }
    void enterPuzzle() {
        tap("hit1");
        tap("zs90");
    }
};
} // namespace

TEST_F(DialTest, ThePuzzleCompletes300msAfterItsSolutionEvenWhenItHasLeftTheDisplay) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "back pressed within the 300 ms" : "puzzle stays on display");
        SetUp();
        pickUp({3, 21});
        meetCondition();
        enterPuzzle();
        press(1);
        EXPECT_EQ(dialFrame(1), 1) << "the dials take presses only 100 ms after arrival";
        wait(100);
        press(3, 4); // 1, 2, 3, 4, and round to 1
        press(1);
        press(2);
        EXPECT_EQ(dials(), (std::vector<int>{2, 2, 1}));
        int ads = fake->ads;
        press(2);
        EXPECT_EQ(fake->ads, ads + 1) << "the ad comes at the solution";
        EXPECT_FALSE(drv->find("puz.s1")->handCursor());
        press(1);
        EXPECT_EQ(dials(), (std::vector<int>{2, 3, 1})) << "a solved puzzle takes no more presses";
        EXPECT_EQ(flag("open1"), "false");

        if (leave) {
            wait(100);
            tap("back_btn");
            wait(200);
            EXPECT_EQ(level->sceneLabel(), "zoom4") << "the puzzle's move is skipped";
        } else {
            wait(299);
            EXPECT_EQ(flag("open1"), "false");
            wait(1);
            EXPECT_EQ(level->sceneLabel(), "zoom8");
            tap("back_btn");
            tap("hit1");
        }
        EXPECT_EQ(flag("open1"), "true");
        EXPECT_FALSE(shown("storagedevice.stobj3"));
        EXPECT_EQ(slotOf(21), 1) << "item 3 left the inventory";

        // Made again: the solution shows and the dials stay still.
        tap("zs90");
        EXPECT_EQ(dials(), (std::vector<int>{2, 3, 1}));
        wait(200);
        EXPECT_FALSE(drv->find("puz.s1")->handCursor());
        press(1);
        EXPECT_EQ(dialFrame(1), 2);
        EXPECT_EQ(fake->ads, ads + 1);
    }
}

TEST_F(DialTest, AConditionMetLaterNeedsOneMorePress) {
    pickUp({3});
    enterPuzzle();
    wait(100);
    press(1);
    press(2, 2);
    EXPECT_EQ(dials(), (std::vector<int>{2, 3, 1}));
    wait(400);
    EXPECT_EQ(flag("open1"), "false") << "the dials alone do not solve it";
    EXPECT_EQ(fake->ads, 0);

    meetCondition();
    wait(400);
    EXPECT_EQ(flag("open1"), "false") << "tested only at a press";
    press(3, 3);
    EXPECT_EQ(flag("open1"), "false");
    press(3); // round to the solution again
    EXPECT_EQ(fake->ads, 1);
    wait(300);
    EXPECT_EQ(flag("open1"), "true");
    EXPECT_EQ(level->sceneLabel(), "zoom8");
}

// The puzzle's part removes container item 3 while its panel is open (opened in the 300 ms):
// the close rule must not bring back an item whose slot no longer holds it.
TEST_F(DialTest, AContainerThatLeftWhileItsPanelWasOpenStaysOutWhenThePanelCloses) {
    pickUp({3, 21});
    meetCondition();
    enterPuzzle();
    wait(100);
    press(1);
    press(2, 2);
    ASSERT_EQ(fake->ads, 1);
    select(3);
    ASSERT_EQ(flag("openPanel"), "3");
    wait(700);
    ASSERT_EQ(flag("open1"), "true");
    EXPECT_EQ(slotOf(21), 1);
    tap("panel3.close3");
    EXPECT_FALSE(drv->find("storagedevice.stobj3")->visible());
    EXPECT_EQ(flag("pos1.objectId"), "21");
    EXPECT_EQ(flag("pos2.free"), "0");
}
