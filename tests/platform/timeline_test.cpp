/*
 * Drives clip timelines from a small in-memory library and checks which children stand on a frame,
 * which frame scripts run and in what order. Logger clips append name@frame to one shared log,
 * which is emptied before each test, so the order of its entries is the order of execution. Tests
 * that must change a script, a class or a name before frame 1 runs instantiate the clip
 * themselves, add it to the stage and then start it with initTimeline or a goto.
 */
#include "support/PlatformFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace fd;

namespace {

std::vector<std::string> g_log;

// A clip that logs its frame-1 script and that of the frame it is told about.
class Logger : public MovieClip {
  public:
    // The name is read when a script runs, not here, so a name given after construction shows up
    // in the log and an unnamed clip logs just "@1".
    Logger() {
        for (int f = 1; f <= 4; ++f)
            addFrameScript(f, [this, f] { g_log.push_back(name + "@" + std::to_string(f)); });
    }
};

// A clip that adds its scripts once it knows its symbol, as the level clips do.
class LateScripts : public MovieClip {
  protected:
    void created() override {
        addFrameScript(3, [this] { g_log.push_back(name + "@3 late"); });
    }
};

// In Scenes, mid stands on frames 1 to 2, late on frame 3 alone, and wide, with no frames entry,
// on all four. Holder's frame 2 is empty, so going there drops its mid.
const char* kLib = R"({"symbols": {
  "Leaf":   {"items": [{"shape": "rect", "w": 10, "h": 10}]},
  "Mid":    {"items": [{"name": "leaf", "symbol": "Leaf"}]},
  "Scenes": {"frames": 4, "labels": {"bg1": 1, "zoom3": 2, "zoom4": 3},
             "items": [{"name": "mid", "symbol": "Mid", "frames": [1, 2]},
                       {"name": "wide", "symbol": "Leaf"},
                       {"name": "late", "symbol": "Leaf", "frames": 3}]},
  "Holder": {"frames": 2, "items": [{"name": "mid", "symbol": "Mid", "frames": 1}]}
}})";

} // namespace

class TimelineTest : public PlatformTest {
  protected:
    void SetUp() override {
        g_log.clear();
        registerClass("Leaf", [] { return std::make_shared<Logger>(); });
        registerClass("Mid", [] { return std::make_shared<Logger>(); });
        registerClass("Scenes", [] { return std::make_shared<Logger>(); });
        load(kLib);
    }
};

TEST_F(TimelineTest, ChildrenOfASpanPersistAndReenteringMakesNewOnes) {
    auto s = put("Scenes");
    auto mid = s->getChildByName("mid");
    auto wide = s->getChildByName("wide");
    ASSERT_TRUE(mid && wide);
    EXPECT_EQ(s->getChildByName("late"), nullptr);

    // A label's digit is not its frame number: zoom3 marks frame 2 and zoom4 marks frame 3.
    s->gotoAndStop("zoom3"); // frame 2: mid's span 1..2 continues
    EXPECT_EQ(s->getChildByName("mid"), mid);
    s->gotoAndStop(3); // mid leaves, late arrives
    EXPECT_EQ(s->getChildByName("mid"), nullptr);
    EXPECT_NE(s->getChildByName("late"), nullptr);
    s->gotoAndStop(1); // mid is made anew
    auto again = s->getChildByName("mid");
    ASSERT_NE(again, nullptr);
    // The old mid is still held here, so its address cannot be reused and the comparison proves a
    // new object.
    EXPECT_NE(again, mid);
    EXPECT_EQ(s->getChildByName("wide"), wide) << "an instance placed on every frame lives on";
    // Stacking follows the placements, whatever order they came back in.
    EXPECT_LT(s->childIndex(again.get()), s->childIndex(wide.get()));
}

TEST_F(TimelineTest, ChildrenAreCreatedDepthFirstBeforeTheParentsScript) {
    auto s = put("Scenes");
    EXPECT_EQ(g_log, (std::vector<std::string>{"leaf@1", "mid@1", "wide@1", "@1"}));
    g_log.clear();
    s->gotoAndStop(3);
    // Wide lives on from frame 1 and logs nothing new, and the skipped frame 2 runs no script.
    EXPECT_EQ(g_log, (std::vector<std::string>{"late@1", "@3"}));
}

TEST_F(TimelineTest, NavigationFromAScriptIsImmediateAndTheOldFrameStops) {
    auto s = std::dynamic_pointer_cast<Logger>(rt.library().instantiateClip("Scenes"));
    // Frame 1's script shows frame 3 at once; code after the call sees the new frame.
    int seenAfter = 0;
    s->addFrameScript(1, [&] {
        s->gotoAndStop("zoom4");
        seenAfter = s->currentFrame();
    });
    rt.stage().addChild(s);
    s->initTimeline();
    EXPECT_EQ(seenAfter, 3);
    EXPECT_EQ(s->currentLabel(), "zoom4");
    EXPECT_EQ(s->getChildByName("mid"), nullptr);
    EXPECT_NE(s->getChildByName("late"), nullptr);

    // A child whose frame-1 script moves its parent leaves the parent's old frame unfinished.
    g_log.clear();
    auto p = std::dynamic_pointer_cast<Logger>(rt.library().instantiateClip("Scenes"));
    rt.stage().addChild(p);
    p->addFrameScript(1, [] { g_log.push_back("parent@1 must not run"); });
    // The children of p are made when frame 1 is entered, so Mid can still be registered after p
    // exists. Its script moves p to frame 2, inside mid's own span, so mid itself stays.
    registerClass("Mid", [&] {
        auto m = std::make_shared<Logger>();
        m->addFrameScript(1, [&] { p->gotoAndStop(2); });
        return m;
    });
    p->initTimeline();
    EXPECT_EQ(p->currentFrame(), 2);
    for (auto& l : g_log)
        EXPECT_NE(l, "parent@1 must not run");
}

TEST_F(TimelineTest, PlaybackAdvancesThirtyFramesASecondAndWraps) {
    auto s = put("Scenes");
    s->play();
    // Three frame steps take 100 ms, and the extra millisecond keeps rounding from losing the
    // third: 1 to 4.
    rt.scheduler().advance(1000.0 / 30 * 3 + 1);
    EXPECT_EQ(s->currentFrame(), 4);
    rt.scheduler().advance(1000.0 / 30);
    EXPECT_EQ(s->currentFrame(), 1) << "past the last frame it wraps to frame 1";
    s->stop();
    // A clip still playing would take about 30 steps and not land on frame 1 again, so wrapping
    // cannot hide a failed stop.
    rt.scheduler().advance(1000);
    EXPECT_EQ(s->currentFrame(), 1);
    // A clip that is not on display stands still.
    auto off = make("Scenes");
    off->play();
    rt.scheduler().advance(200);
    EXPECT_EQ(off->currentFrame(), 1);
}

TEST_F(TimelineTest, GotoByUnknownLabelStaysAndMissingChildIsNull) {
    auto s = put("Scenes");
    s->gotoAndStop("nowhere");
    EXPECT_EQ(s->currentFrame(), 1);
    EXPECT_EQ(s->getChildByName("nothing"), nullptr);
    EXPECT_EQ(s->child<MovieClip>("nothing"), nullptr);
}

TEST_F(TimelineTest, AClipSentToAFrameBeforeItsFirstArrivalHasItsScripts) {
    registerClass("Scenes", [] { return std::make_shared<LateScripts>(); });
    auto s = rt.library().instantiateClip("Scenes");
    s->name = "scenes";
    rt.stage().addChild(s);
    s->gotoAndStop(3);
    // Children log before their parent, so the clip's own entry comes last, after "late@1".
    EXPECT_EQ(g_log.back(), "scenes@3 late");
    EXPECT_NE(s->getChildByName("late"), nullptr);
    s->initTimeline(); // already under way: no second start on frame 1
    EXPECT_EQ(s->currentFrame(), 3);
}

TEST_F(TimelineTest, AClipTakenOffTheDisplayByItsChildsScriptDoesNotFinishItsFrame) {
    // Declared ahead of the factory because the leaf's script reads it by reference; it must be
    // assigned before initTimeline lets that script run.
    std::shared_ptr<MovieClip> holder;
    registerClass("Leaf", [&] {
        auto l = std::make_shared<Logger>();
        l->addFrameScript(1, [&] {
            // Runs while holder and mid are both still entering frame 1. The jump to frame 2
            // removes mid, whose own frame-1 script must then be skipped.
            if (holder->currentFrame() == 1) holder->gotoAndStop(2);
        });
        return l;
    });
    holder = rt.library().instantiateClip("Holder");
    rt.stage().addChild(holder);
    holder->initTimeline();
    EXPECT_EQ(holder->currentFrame(), 2);
    EXPECT_EQ(holder->getChildByName("mid"), nullptr);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "mid@1"), 0) << "the dropped clip's script ran";
}
