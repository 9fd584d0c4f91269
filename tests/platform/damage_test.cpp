#include "platform/Damage.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include <gtest/gtest.h>
#include <memory>

using namespace fd;

namespace {

std::shared_ptr<Shape> box(double x, double y, double w, double h, uint32_t fill = 0x336699) {
    ArtPiece p;
    p.shape = "rect";
    p.fill = fill;
    p.rect = {0, 0, w, h};
    auto s = std::make_shared<Shape>(p);
    s->setPosition(x, y);
    return s;
}

bool covers(const std::vector<IntRect>& rects, int x, int y) {
    for (auto& r : rects)
        if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
    return false;
}

// A stage at twice the design size: damage is in device pixels.
struct DamageTest : ::testing::Test {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    Damage damage;
    DamageTest() { stage->attach(); }
    const std::vector<IntRect>& next() { return damage.update(*stage, 2560, 1536); }
};

} // namespace

TEST_F(DamageTest, WhatChangedDamagesItsOldAndNewPlaceAndNothingElse) {
    auto a = box(100, 100, 50, 50), b = box(600, 300, 40, 40);
    stage->addChild(a);
    stage->addChild(b);
    ASSERT_EQ(next().size(), 1u); // the first frame is the whole screen
    EXPECT_DOUBLE_EQ(damage.share(), 1.0);
    EXPECT_TRUE(next().empty()); // nothing touched

    a->setX(300);
    auto moved = next();
    EXPECT_TRUE(covers(moved, 200, 200));   // where it was
    EXPECT_TRUE(covers(moved, 600, 200));   // where it is
    EXPECT_TRUE(covers(moved, 599, 199));   // its edge, with a pixel for antialiasing
    EXPECT_FALSE(covers(moved, 1240, 640)); // b
    EXPECT_LT(damage.share(), 0.05);

    // Touched but looking the same: a clip arriving on a frame with the same art, a node put
    // back where it was, a fresh node identical to the one it replaces.
    a->setX(301);
    a->setX(300);
    EXPECT_TRUE(next().empty());
    stage->removeChild(b);
    auto b2 = box(600, 300, 40, 40);
    stage->addChild(b2);
    EXPECT_TRUE(next().empty());

    // Look changes: alpha, visibility, art, removal.
    struct Case {
        const char* what;
        std::function<void()> change;
        int x, y;
    } cases[] = {
        {"alpha", [&] { b2->setAlpha(0.5); }, 1240, 640},
        {"hidden", [&] { b2->hide(); }, 1240, 640},
        {"shown", [&] { b2->show(); }, 1240, 640},
        {"art", [&] { b2->pieces.edit()[0].fill = 0xFF0000; }, 1240, 640},
        {"removed", [&] { stage->removeChild(a); }, 650, 250},
    };
    for (auto& c : cases) {
        c.change();
        auto r = next();
        EXPECT_TRUE(covers(r, c.x, c.y)) << c.what;
        EXPECT_LT(damage.share(), 0.05) << c.what;
    }
}

TEST_F(DamageTest, StackingGroupsGlowsAndTextDamageWhatTheyReach) {
    auto low = box(100, 100, 100, 100), high = box(150, 150, 100, 100);
    stage->addChild(low);
    stage->addChild(high);
    next();
    // Swapped: their overlap changes colour though neither looks different.
    stage->addChild(low); // to the top
    EXPECT_TRUE(covers(next(), 350, 350));

    // A faded group changes as a whole: one child moving damages the group's area.
    auto group = std::make_shared<DisplayObject>();
    group->addChild(box(700, 100, 50, 50));
    auto inner = box(900, 100, 50, 50);
    group->addChild(inner);
    group->setAlpha(0.5);
    stage->addChild(group);
    next();
    inner->setY(101);
    auto r = next();
    EXPECT_TRUE(covers(r, 1410, 210)) << "the still child in the group";

    // A glow reaches beyond the art by its margin.
    auto glowed = box(400, 500, 40, 40);
    stage->addChild(glowed);
    next();
    GlowFilter g;
    g.blurX = g.blurY = 20;
    glowed->setGlow(g);
    r = next();
    EXPECT_TRUE(covers(r, 790, 990)) << "outside the art, inside the glow";
    EXPECT_FALSE(covers(r, 700, 900));

    // Text: a new text damages its box with room for its ink.
    auto text = std::make_shared<TextField>();
    text->setPosition(1000, 600);
    text->width = 200;
    text->height = 40;
    stage->addChild(text);
    EXPECT_TRUE(next().empty()); // an empty text draws nothing
    text->setText("Hello");
    r = next();
    EXPECT_TRUE(covers(r, 2000, 1200));
    EXPECT_TRUE(covers(r, 2390, 1270));
    EXPECT_FALSE(covers(r, 100, 100));

    // Resized: the whole screen.
    r = damage.update(*stage, 1280, 768);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].w, 1280);
}

TEST(DamageRects, MergeKeepsFewRectanglesThatCoverEveryDamagedPixel) {
    IntRect screen{0, 0, 1280, 768};
    // Near ones join, far ones stay apart, everything is clipped to the screen.
    auto m =
        mergeRects({{10, 10, 20, 20}, {32, 10, 20, 20}, {900, 600, 50, 50}, {1270, 760, 40, 40}}, 8, screen);
    ASSERT_EQ(m.size(), 3u);
    std::vector<IntRect> many;
    for (int i = 0; i < 20; ++i)
        many.push_back({i * 60, (i % 2) * 700, 10, 10});
    auto capped = mergeRects(many, Damage::MAX_RECTS, screen);
    EXPECT_LE(capped.size(), size_t(Damage::MAX_RECTS));
    for (auto& r : many)
        EXPECT_TRUE(covers(capped, r.x, r.y) && covers(capped, r.x + 9, r.y + 9));
    for (auto& r : capped)
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 1280 && r.y + r.h <= 768);
}
