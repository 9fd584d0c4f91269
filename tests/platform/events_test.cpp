/*
 * Checks how taps, pointer moves and keys find their way through a tree of display objects. Each
 * test places symbols from a small JSON library on the stage, then drives the stage with
 * coordinates and looks at which object was hit or which handlers ran. A symbol placed later lies
 * above the earlier ones, and a point that nothing takes belongs to the stage. The expected
 * results follow from the sizes and positions in the library, so changing a symbol there means
 * working out the coordinates again.
 */
#include "support/PlatformFixture.h"

#include <string>
#include <vector>

using namespace fd;

namespace {

// A Box has its origin at its top left corner, so btn covers 50 to 150 in both directions inside
// Holder. The hot box exists on frame 1 of Scene only, so going to frame 2 and back makes it leave
// and return.
const char* kLib = R"({"symbols": {
  "Box":    {"items": [{"shape": "rect", "w": 100, "h": 100}]},
  "Round":  {"items": [{"shape": "ellipse", "w": 100, "h": 100}]},
  "Holder": {"items": [{"shape": "rect", "w": 400, "h": 300},
                       {"name": "btn", "symbol": "Box", "x": 50, "y": 50},
                       {"name": "cover", "shape": "rect", "x": 300, "y": 0, "w": 100, "h": 100}]},
  "Blocker": {"items": [{"shape": "rect", "w": 1280, "h": 768, "fillAlpha": 0}]},
  "Scene":  {"frames": 2, "labels": {"a": 1, "b": 2},
             "items": [{"name": "hot", "symbol": "Box", "frames": 1, "x": 10, "y": 10}]}
}})";

// Counts taps the way a level does: one handler registered by the scene's entry script.
class SceneClip : public MovieClip {
  public:
    int taps = 0;
    SceneClip() {
        // Runs on entering frame 1 and registers with the same object and method each time. That
        // pair identifies the handler, so entering again does not add a second one.
        addFrameScript(1, [this] {
            if (auto hot = getChildByName("hot")) hot->on(EventType::PointerDown, this, &SceneClip::hit);
        });
    }
    void hit(Event&) { ++taps; }
};

} // namespace

class EventsTest : public PlatformTest {
  protected:
    void SetUp() override {
        // Ties the symbol to the class, so that placing a Scene yields a SceneClip with its
        // counter; the first test's cast needs this.
        registerClass("Scene", [] { return std::make_shared<SceneClip>(); });
        load(kLib);
    }
    // Gives the name of whatever a tap at this point would reach. Tests have to name the objects
    // they place, or the answer says little.
    std::string targetName(double x, double y) { return rt.stage().hitTarget({x, y})->name; }
};

TEST_F(EventsTest, AHandlerRegisteredOnEveryEntryRunsOncePerTap) {
    auto s = std::dynamic_pointer_cast<SceneClip>(put("Scene"));
    auto hot = s->getChildByName("hot");
    for (int i = 0; i < 10; ++i) {
        s->gotoAndStop("a"); // same frame: nothing new
        s->getChildByName("hot")->on(EventType::PointerDown, s.get(), &SceneClip::hit);
    }
    // The entry script and the ten calls above all used the same object and method, so one
    // listener remains.
    EXPECT_EQ(hot->listenerCount(EventType::PointerDown), 1u);
    // Ten real changes of frame, each return running the entry script again. The tap at (50, 50)
    // lies inside the hot box, which covers 10 to 110, and must still count once.
    for (int i = 0; i < 10; ++i)
        s->gotoAndStop("b"), s->gotoAndStop("a");
    tap(50, 50);
    EXPECT_EQ(s->taps, 1);
    s->getChildByName("hot")->off(EventType::PointerDown, s.get(), &SceneClip::hit);
    tap(50, 50);
    EXPECT_EQ(s->taps, 1);
}

TEST_F(EventsTest, HitTestingFollowsTransformsAndShapes) {
    auto box = put("Box");
    box->name = "box";
    box->setPosition(600, 300);
    box->setScale(2);
    box->setRotation(45); // a diamond hanging from its corner at (600, 300)
    // The sides are 200 long, so at depth d below the top corner the diamond reaches d to either
    // side, down to a depth of about 141. At (560, 400) the depth is 100 and the offset 40, which
    // is inside; at (640, 310) the depth is 10 and the offset 40, which is outside.
    EXPECT_EQ(targetName(600, 400), "box");
    EXPECT_EQ(targetName(560, 400), "box");
    EXPECT_EQ(targetName(640, 310), "stage") << "outside the rotated square";
    auto round = put("Round");
    round->name = "round";
    round->setPosition(0, 0);
    EXPECT_EQ(targetName(50, 50), "round");
    // The point is about 64 from the centre at (50, 50), and the radius is 50.
    EXPECT_EQ(targetName(5, 5), "stage") << "the corner of the bounds is outside the ellipse";
}

TEST_F(EventsTest, InvisibleObjectsLetTapsThroughButAlphaZeroCatchesThem) {
    auto below = put("Box");
    below->name = "below";
    auto above = put("Box");
    above->name = "above";
    // Full transparency changes only how the object looks; hide also takes it out of hit testing.
    above->setAlpha(0);
    EXPECT_EQ(targetName(50, 50), "above");
    above->hide();
    EXPECT_EQ(targetName(50, 50), "below");
}

TEST_F(EventsTest, PointerSwitchesAndArtOnTop) {
    auto h = put("Holder");
    h->name = "holder";
    EXPECT_EQ(targetName(100, 100), "btn");
    EXPECT_EQ(targetName(350, 50), "holder") << "plain art belongs to its clip";
    // With its children switched off the clip answers for their area itself, so the same point now
    // gives the holder instead of the button.
    h->mouseChildren = false;
    EXPECT_EQ(targetName(100, 100), "holder");
    h->mouseChildren = true;
    h->getChildByName("btn")->mouseEnabled = false;
    EXPECT_EQ(targetName(100, 100), "holder") << "a switched-off child gives its area to its parent";
    h->mouseEnabled = false;
    EXPECT_EQ(targetName(100, 100), "stage") << "nothing below takes it";
}

TEST_F(EventsTest, AFullScreenBlockerStopsEveryTapBelowIt) {
    auto h = put("Holder");
    int downs = 0;
    h->getChildByName("btn")->addEventListener(EventType::PointerDown, HandlerKey::named(this, "d"),
                                               [&](Event&) { ++downs; });
    // Its fill is fully transparent, yet it covers the whole 1280 by 768 area and takes the tap.
    // Once hidden, it lets the same tap reach the button.
    auto blocker = put("Blocker");
    blocker->name = "stop_mc";
    tap(100, 100);
    EXPECT_EQ(downs, 0);
    blocker->hide();
    tap(100, 100);
    EXPECT_EQ(downs, 1);
}

TEST_F(EventsTest, EventsBubbleFromTargetToAncestorsToStageAndClickNeedsBothEnds) {
    auto h = put("Holder");
    std::vector<std::string> order;
    // Notes which handler ran, the object hit, and the object being served. The text is captured
    // by value because the handler outlives this call; the list is captured by reference to
    // collect the order.
    auto rec = [&](DisplayObject* o, const std::string& what) {
        o->addEventListener(EventType::PointerDown, HandlerKey::named(this, what), [&order, what](Event& e) {
            order.push_back(what + ":" + e.target->name + ":" + e.currentTarget->name);
        });
    };
    rec(h->getChildByName("btn").get(), "btn");
    rec(h.get(), "holder");
    rec(&rt.stage(), "stage");
    h->name = "holder";
    tap(100, 100);
    EXPECT_EQ(order, (std::vector<std::string>{"btn:btn:btn", "holder:btn:holder", "stage:btn:stage"}));

    int clicks = 0;
    h->getChildByName("btn")->addEventListener(EventType::Click, HandlerKey::named(this, "c"),
                                               [&](Event&) { ++clicks; });
    rt.stage().pointerDown(100, 100);
    // This point is still on the holder but off the button, so press and release hit different
    // objects and the button gets no click.
    rt.stage().pointerUp(350, 250); // released elsewhere
    EXPECT_EQ(clicks, 0);
    tap(100, 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, OverAndOutFollowThePointer) {
    auto h = put("Holder");
    std::vector<std::string> seen;
    auto btn = h->getChildByName("btn");
    btn->addEventListener(EventType::PointerOver, HandlerKey::named(this, "o"),
                          [&](Event&) { seen.push_back("over"); });
    btn->addEventListener(EventType::PointerOut, HandlerKey::named(this, "x"),
                          [&](Event&) { seen.push_back("out"); });
    rt.stage().pointerMove(100, 100);
    // Still inside the button, so this move must not report a second over.
    rt.stage().pointerMove(110, 110);
    rt.stage().pointerMove(350, 250);
    EXPECT_EQ(seen, (std::vector<std::string>{"over", "out"}));
}

TEST_F(EventsTest, DraggingCentresTheObjectOnThePointerAndOverlapUsesBounds) {
    auto a = put("Box");
    auto b = put("Box");
    b->setPosition(500, 500);
    rt.stage().pointerDown(10, 10);
    rt.stage().startDrag(a);
    rt.stage().pointerMove(450, 460);
    // The object's origin jumps to the pointer; the offset of the grab at (10, 10) is not kept,
    // which would have given 440. Its box then spans 450 to 550 by 460 to 560 and overlaps the
    // other one, which starts at (500, 500).
    EXPECT_DOUBLE_EQ(a->x(), 450);
    EXPECT_DOUBLE_EQ(a->y(), 460);
    EXPECT_TRUE(a->hitTestObject(*b));
    rt.stage().stopDrag();
    rt.stage().pointerMove(0, 0);
    EXPECT_DOUBLE_EQ(a->x(), 450);
    // The new circle sits at the origin and ends at 100, far from the dragged box.
    EXPECT_FALSE(a->hitTestObject(*put("Round")));
    Point g = b->localToGlobal({10, 20});
    EXPECT_DOUBLE_EQ(g.x, 510);
    EXPECT_DOUBLE_EQ(g.y, 520);
}

TEST_F(EventsTest, KeyDownDefaultCanBeCancelled) {
    // The return value tells whether a handler cancelled the default action. With no handler it is
    // false, and the handler below cancels the back key only, so 'a' still gives false.
    EXPECT_FALSE(rt.stage().keyDown(KEY_BACK));
    rt.stage().addEventListener(EventType::KeyDown, HandlerKey::named(this, "k"), [](Event& e) {
        if (e.keyCode == KEY_BACK) e.preventDefault();
    });
    EXPECT_TRUE(rt.stage().keyDown(KEY_BACK));
    EXPECT_FALSE(rt.stage().keyDown('a'));
}
