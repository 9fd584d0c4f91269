/*
 * Checks timers, tweens and their owners on a clock that moves only when a test calls advance(),
 * so no real time passes. Tweens take their durations in seconds but run on the same scheduler,
 * which counts in milliseconds, so one advance() drives both. Timers and display objects belong to
 * an owner, and cancelling it ends their pending work. nextDue() tells when the scheduler next has
 * something to do, which is how the tests see that a still screen costs nothing.
 */
#include "support/PlatformFixture.h"

#include <string>
#include <vector>

using namespace fd;

class TimeTest : public PlatformTest {
  protected:
    void SetUp() override {
        load(R"({"symbols": {"Box": {"items": [{"shape": "rect", "w": 100, "h": 100}]}}})");
    }
    Scheduler& s() { return rt.scheduler(); }
    // Two separate owners: level is the one that gets cancelled, shell shows that its neighbour's
    // steps are untouched.
    Owner level = std::make_shared<OwnerGroup>("level");
    Owner shell = std::make_shared<OwnerGroup>("shell");
};

TEST_F(TimeTest, StepsRunInTimeThenSchedulingOrderAndAfterTheirScheduler) {
    std::vector<std::string> log;
    s().setTimeout(shell, 300, [&] { log.push_back("b300"); });
    s().setTimeout(shell, 100, [&] {
        log.push_back("a100");
        // A delay of 0 must not run inside the running callback: it comes after "a100-end", but
        // still within the same advance().
        s().setTimeout(shell, 0, [&] { log.push_back("zero-after-a"); });
        log.push_back("a100-end");
    });
    s().setTimeout(shell, 300, [&] { log.push_back("c300"); });
    s().advance(299);
    EXPECT_EQ(log, (std::vector<std::string>{"a100", "a100-end", "zero-after-a"}));
    s().advance(1);
    EXPECT_EQ(log.back(), "c300");
    // b300 and c300 are due at the same moment, so the order in which they were scheduled decides:
    // b at index 3, c last at index 4.
    EXPECT_EQ(log[3], "b300");
}

TEST_F(TimeTest, IntervalsRepeatUntilCancelledAndClearingTwiceIsHarmless) {
    int ticks = 0;
    TimerId id = s().setInterval(shell, 1000, [&] { ++ticks; });
    // Due at 1000, 2000 and 3000, so three ticks; the remaining 500 ms are not enough for a
    // fourth.
    s().advance(3500);
    EXPECT_EQ(ticks, 3);
    s().clear(id);
    s().clear(id);
    s().advance(5000);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(s().isActive(id));
}

TEST_F(TimeTest, CancellingAnOwnerDropsItsStepsIntervalsAndTweensOnly) {
    int levelRuns = 0, shellRuns = 0;
    s().setTimeout(level, 500, [&] { ++levelRuns; });
    s().setInterval(level, 100, [&] { ++levelRuns; });
    s().setTimeout(shell, 500, [&] { ++shellRuns; });
    auto box = std::dynamic_pointer_cast<DisplayObject>(make("Box"));
    box->setOwner(level);
    rt.stage().addChild(box);
    bool done = false;
    rt.tweens().to(box, 1, {.x = 300}, {.onComplete = [&] { done = true; }});
    // 50 ms lies before the first interval tick at 100, so levelRuns has to stay 0, while the
    // tween has already begun.
    s().advance(50);
    s().cancelOwner(level);
    // Tweens are cancelled through their own call; cancelling the owner in the scheduler is a
    // separate step.
    rt.tweens().cancelOwner(level);
    s().advance(2000);
    EXPECT_EQ(levelRuns, 0);
    EXPECT_EQ(shellRuns, 1);
    EXPECT_FALSE(done);
    // The box stays where it was stopped: a cancelled tween neither jumps to its target nor
    // reports completion.
    EXPECT_LT(box->x(), 300);
    // Children inherit their parent's owner when they are placed.
    auto inner = make("Box");
    box->addChild(inner);
    EXPECT_EQ(inner->owner(), level);
    // So do the children of a clip that was built before it had its place: their steps end
    // with the level too.
    auto panel = std::make_shared<MovieClip>();
    auto part = make("Box");
    panel->addChild(part);
    box->addChild(panel);
    EXPECT_EQ(part->owner(), level);
    // The step is scheduled through the clip itself, so it falls under the owner the clip
    // inherited, and cancelling the level has to drop it.
    part->after(100, [&] { ++levelRuns; });
    s().cancelOwner(level);
    s().advance(200);
    EXPECT_EQ(levelRuns, 0);
}

TEST_F(TimeTest, TweensLandOnTheirTargetsAndCompleteOnTime) {
    auto box = put("Box");
    box->setPosition(10, 20);
    double doneAt = -1;
    rt.tweens().to(box, 0.7, {.x = 1900, .y = -587, .alpha = 0.5},
                   {.onComplete = [&] { doneAt = s().now(); }});
    s().advance(350);
    EXPECT_GT(box->x(), 10);
    EXPECT_LT(box->x(), 1900);
    // 350 + 400 = 750 ms goes past the end at 700, so the targets have to be met exactly, without
    // overshoot.
    s().advance(400);
    EXPECT_DOUBLE_EQ(box->x(), 1900);
    EXPECT_DOUBLE_EQ(box->y(), -587);
    EXPECT_DOUBLE_EQ(box->alpha(), 0.5);
    // The callback sees the time the tween was due, 700, and not the 750 the clock was moved to.
    // The tolerance is for rounding in 0.7 * 1000.
    EXPECT_NEAR(doneAt, 700, 1e-6);
}

TEST_F(TimeTest, APanelFlyingInFromOffTheScreenMovesOnTheWay) {
    auto box = put("Box");
    box->setPosition(-900, 300);
    rt.tweens().to(box, 1, {.x = 500});
    s().advance(500);
    EXPECT_GT(box->x(), -900) << "it moved before the end";
    EXPECT_LT(box->x(), 500);
    s().advance(500);
    EXPECT_DOUBLE_EQ(box->x(), 500);
    // A move that stays off the screen all the way needs no frames.
    rt.tweens().to(box, 1, {.x = -3000});
    s().advance(1000);
    // The box starts from -3000 here, so the whole way to -5000 lies off the stage. Just the final
    // step is scheduled, 1000 ms ahead.
    rt.tweens().to(box, 1, {.x = -5000});
    EXPECT_FALSE(rt.stage().wantsFrames());
    EXPECT_DOUBLE_EQ(s().nextDue(), s().now() + 1000);
}

TEST_F(TimeTest, EndlessBackAndForthPausesBetweenRuns) {
    auto box = put("Box");
    // A run takes 500 ms and a pause 200: up at 500, pausing until 700, back at 1200, pausing
    // until 1400, up again at 1900. The advances below stop at 500, 699, 1200 and 1900.
    rt.tweens().to(box, 0.5, {.scaleX = 1.2, .scaleY = 1.2}, {.yoyoForever = true, .repeatDelayMs = 200});
    s().advance(500);
    EXPECT_DOUBLE_EQ(box->scaleX(), 1.2);
    s().advance(199);
    EXPECT_DOUBLE_EQ(box->scaleX(), 1.2) << "pausing";
    s().advance(501);
    EXPECT_DOUBLE_EQ(box->scaleX(), 1.0);
    s().advance(700);
    EXPECT_DOUBLE_EQ(box->scaleX(), 1.2);
    // The repeats reuse one tween; a new one for each run would pile up here.
    EXPECT_EQ(rt.tweens().countOf(box.get()), 1u);
}

TEST_F(TimeTest, AStillScreenSchedulesNothing) {
    put("Box");
    // Infinity means that nothing is pending, so a main loop may sleep until there is input.
    EXPECT_EQ(s().nextDue(), std::numeric_limits<double>::infinity());
    auto box = put("Box");
    rt.tweens().to(box, 1, {.x = 100});
    // While the tween moves, frames are due long before its end at 1000 ms.
    EXPECT_LT(s().nextDue(), 100);
    s().advance(1000);
    EXPECT_EQ(s().nextDue(), std::numeric_limits<double>::infinity());
}
