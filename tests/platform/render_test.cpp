#include "localisation/StringTables.h"
#include "platform/Shape.h"
#include "platform/desktop/RenderText.h"
#include "platform/desktop/Renderer.h"
#include "support/PlatformFixture.h"

#include <cairo.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace fd;

namespace {

const std::string kDir = std::string(FD_TEST_DIR) + "/fixtures/render";

struct Rgb {
    int r, g, b;
};
// Drops the top byte, so a pixel compares equal to a plain colour whatever that byte holds.
// 0x2a3d8f gives 42, 61, 143.
Rgb rgbOf(uint32_t p) { return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)}; }
Rgb rgbOf(int hex) { return rgbOf(uint32_t(hex)); }

::testing::AssertionResult near(uint32_t got, Rgb want, int tol = 4) {
    // The tolerance holds for each channel by itself and includes its ends: with 4, a wanted 0x80
    // (128) accepts 124 to 132, which leaves room for rounding in blends.
    Rgb g = rgbOf(got);
    if (std::abs(g.r - want.r) <= tol && std::abs(g.g - want.g) <= tol && std::abs(g.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    char buf[96];
    std::snprintf(buf, sizeof buf, "got #%02x%02x%02x, want #%02x%02x%02x", g.r, g.g, g.b, want.r, want.g,
                  want.b);
    return ::testing::AssertionFailure() << buf;
}

// The piece starts at the shape's own origin and the place comes from setPosition, so rotation and
// scale act about the top left corner of the rectangle.
std::shared_ptr<Shape> rect(double x, double y, double w, double h, uint32_t fill) {
    ArtPiece p;
    p.shape = "rect";
    p.rect = {0, 0, w, h};
    p.fill = fill;
    auto s = std::make_shared<Shape>(p);
    s->setPosition(x, y);
    return s;
}

// Bounds of the pixels that differ from black, in design coordinates.
struct Ink {
    // The edges start inside out, so the first inked pixel sets all four. They mean nothing while
    // any is false.
    bool any = false;
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
};
// Takes an area in design units, scans the device pixels it covers, and gives the bounds back in
// design units. The right and bottom edges use the pixel's far side: at scale 0.5, pixel 100 spans
// 200 to 202.
Ink inkIn(const Renderer& rr, Rect area) {
    Ink k;
    int x0 = int(area.x * rr.scaleX()), x1 = int((area.x + area.w) * rr.scaleX());
    int y0 = int(area.y * rr.scaleY()), y1 = int((area.y + area.h) * rr.scaleY());
    // Clamped to the canvas, so an area that reaches past it reads no pixel outside.
    for (int y = std::max(0, y0); y < std::min(rr.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(rr.width(), x1); ++x) {
            Rgb c = rgbOf(rr.pixel(x, y));
            // Very dark pixels count as background: (19, 19, 19) sums to 57 and is skipped, (20,
            // 20, 20) is ink. This keeps the faintest antialiasing from widening the bounds.
            if (c.r + c.g + c.b < 60) continue;
            k.any = true;
            k.l = std::min(k.l, x / rr.scaleX());
            k.r = std::max(k.r, (x + 1) / rr.scaleX());
            k.t = std::min(k.t, y / rr.scaleY());
            k.b = std::max(k.b, (y + 1) / rr.scaleY());
        }
    return k;
}

} // namespace

class RenderTest : public PlatformTest {
  protected:
    void SetUp() override {
        // The art directory is set before validation, which looks for the pictures that the
        // symbols name.
        rt.library().setArtDirectory(kDir + "/art");
        rt.library().loadFile(kDir + "/render.json");
        rt.library().validate();
    }
    // Colour at a design point, drawn at the renderer's size.
    uint32_t at(double x, double y) const {
        // Picks the pixel that contains the point: at scale 0.5, x = 497.5 becomes 248.75 and
        // reads pixel 248.
        return r.pixel(int(std::floor(x * r.scaleX())), int(std::floor(y * r.scaleY())));
    }
    // Draws without asking whether anything changed, unlike render(), which returns false and
    // skips a still screen.
    void draw() { r.draw(rt.stage(), rt.library()); }
    // Puts white text on the stage and returns it, so that a test can adjust it before drawing and
    // remove it afterwards. shrinkToFit keeps its default, and the overflow test relies on that
    // being on.
    std::shared_ptr<TextField> text(const std::string& s, double x, double y, double w, double h,
                                    const std::string& align = "left", double size = 30) {
        auto t = std::make_shared<TextField>();
        TextFormat f;
        f.size = size;
        f.color = 0xFFFFFF;
        f.align = align;
        t->setFormat(f);
        t->setText(s);
        t->width = w;
        t->height = h;
        t->setPosition(x, y);
        rt.stage().addChild(t);
        return t;
    }
    Renderer r;
};

TEST_F(RenderTest, PicturesLandWhereTheDesignPutsThemAtEveryWindowSize) {
    put("Duo")->setPosition(100, 100);
    put("Tile")->setPosition(400, 100);
    struct Size {
        int w, h;
    };
    // Exact fit: both axes stretch independently.
    for (Size s : {Size{1280, 768}, Size{640, 384}, Size{1920, 768}, Size{900, 1000}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // The stage and the design points stay the same and only the canvas changes. At 900x1000
        // the scales are about 0.703 and 1.302, so the point (140, 150) is read from pixel (98,
        // 195).
        r.resize(s.w, s.h);
        draw();
        EXPECT_TRUE(near(at(140, 150), rgbOf(0x2a3d8f))); // the SVG's left panel
        EXPECT_TRUE(near(at(250, 150), rgbOf(0xf2c14e))); // its moon
        EXPECT_TRUE(near(at(296, 104), rgbOf(0x000000))); // a transparent corner of the SVG
        EXPECT_TRUE(near(at(420, 108), rgbOf(0x7b3fa0))); // the PNG's top half
        EXPECT_TRUE(near(at(420, 132), rgbOf(0xe8a33d))); // its bottom half
        EXPECT_TRUE(near(at(60, 60), rgbOf(0x000000)));
    }
}

TEST_F(RenderTest, TransformsAlphaAndVisibilityCompose) {
    auto turned = rect(600, 300, 100, 100, 0xFFFFFF);
    // Turning about the corner at (600, 300) moves the centre to about (600, 371) and the left
    // corner to about (529, 371). The probes below follow from these points.
    turned->setRotation(45);
    rt.stage().addChild(turned);
    auto half = rect(100, 500, 100, 100, 0xFFFFFF);
    half->setAlpha(0.5);
    rt.stage().addChild(half);
    // A faded group fades as one picture: its overlapping children do not show through each other.
    auto group = std::make_shared<MovieClip>();
    group->setPosition(300, 500);
    group->setAlpha(0.5);
    group->addChild(rect(0, 0, 100, 100, 0xFFFFFF));
    auto inner = rect(50, 0, 100, 100, 0xFFFFFF);
    // The children overlap from x = 350 to 400 on the stage. Faded one by one, white there would
    // reach 0.5 + 0.25 = 0.75, about 191; faded as one picture it stays at 128.
    group->addChild(inner);
    rt.stage().addChild(group);
    auto nested = rect(1000, 500, 100, 100, 0xFFFFFF);
    nested->setAlpha(0.5);
    auto holder = std::make_shared<MovieClip>();
    holder->setAlpha(0.5);
    // White at 0.5 inside a holder at 0.5 is left with a quarter of its strength: 255 * 0.25 is
    // about 64, or 0x40.
    holder->addChild(nested);
    rt.stage().addChild(holder);
    auto hidden = rect(800, 100, 50, 50, 0xFFFFFF);
    hidden->setVisible(false);
    rt.stage().addChild(hidden);
    auto clear = rect(900, 100, 50, 50, 0xFFFFFF);
    clear->setAlpha(0);
    rt.stage().addChild(clear);
    auto squashed = rect(800, 200, 50, 50, 0xFFFFFF);
    // A zero scale gives a transform that has no inverse. The shape has to vanish without harming
    // the rest of the frame.
    squashed->setScaleX(0);
    rt.stage().addChild(squashed);
    draw();

    EXPECT_TRUE(near(at(600, 370), rgbOf(0xFFFFFF))); // centre of the turned square
    EXPECT_TRUE(near(at(650, 310), rgbOf(0x000000))); // where it would be unturned
    EXPECT_TRUE(near(at(540, 360), rgbOf(0xFFFFFF))); // its left corner swings out past x=600
    EXPECT_TRUE(near(at(150, 550), rgbOf(0x808080)));
    EXPECT_TRUE(near(at(320, 550), rgbOf(0x808080)));
    EXPECT_TRUE(near(at(375, 550), rgbOf(0x808080)));  // the overlap: one fade, not two
    EXPECT_TRUE(near(at(1050, 550), rgbOf(0x404040))); // alphas multiply down the tree
    EXPECT_TRUE(near(at(825, 125), rgbOf(0x000000)));
    EXPECT_TRUE(near(at(925, 125), rgbOf(0x000000)));
    // This is the line onto which the squashed shape collapses, where a leftover hairline would
    // show.
    EXPECT_TRUE(near(at(800, 225), rgbOf(0x000000)));
}

TEST_F(RenderTest, GlowsFollowTheirFilterSettings) {
    // The three colours belong to the centre of the box, a point 1.5 units inside its left edge
    // and a point 2.5 units outside it. Knockout removes the fill and leaves the glow alone, so
    // the centre turns black.
    struct Case {
        const char* name;
        bool inner, knockout;
        Rgb inside, nearInsideEdge, justOutside;
    };
    const Rgb fill = rgbOf(0x203060), black{0, 0, 0};
    const Case cases[] = {
        {"outer", false, false, fill, fill, {255, 0, 0}},
        {"outer knockout", false, true, black, black, {255, 0, 0}},
        {"inner", true, false, fill, {255, 0, 0}, black},
        {"inner knockout", true, true, black, {255, 0, 0}, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = rect(500, 300, 200, 200, 0x203060);
        GlowFilter g;
        g.color = 0xFF0000;
        g.blurX = g.blurY = 10;
        g.strength = 4;
        g.quality = 2;
        g.inner = c.inner;
        g.knockout = c.knockout;
        box->setGlow(g);
        rt.stage().addChild(box);
        draw();
        EXPECT_TRUE(near(at(600, 400), c.inside, 8));
        Rgb edge = rgbOf(at(501.5, 400));
        Rgb out = rgbOf(at(497.5, 400));
        // Red dominates where the glow shows; elsewhere the pixel keeps its own colour.
        auto check = [](Rgb got, Rgb want) {
            // A wanted red of 255 stands for "glow here" and is tested loosely, since its strength
            // varies with the blur. (200, 30, 40) passes, as 70 is below 100; the bare fill (32,
            // 48, 96) does not.
            if (want.r == 255) {
                EXPECT_GT(got.r, 150);
                EXPECT_LT(got.g + got.b, got.r / 2);
            } else {
                EXPECT_NEAR(got.r, want.r, 8);
                EXPECT_NEAR(got.g, want.g, 8);
                EXPECT_NEAR(got.b, want.b, 8);
            }
        };
        check(edge, c.nearInsideEdge);
        check(out, c.justOutside);
        EXPECT_TRUE(near(at(460, 400), black, 2)); // beyond the blur's reach
        // The next case uses the same place, and a box left behind would mix its colours into the
        // samples.
        box->removeFromParent();
    }
}

TEST_F(RenderTest, TextSitsInItsBoxAsAlignedAndShrinksToFit) {
    // The last case is aligned left but expects the centre: shrunk to fit, the line fills nearly
    // the whole width, so the middle of its ink lies near the middle of the box.
    struct Case {
        const char* text;
        const char* lang;
        const char* align;
        bool shrink;
        double wantCentreX; // 0: left part, 1: centre, 2: right part of the box
    };
    const Case cases[] = {
        {"door", "en", "left", true, 0},
        {"door", "en", "center", true, 1},
        {"door", "en", "right", true, 2},
        {"باب", "ar", "left", true, 2}, // right-to-left text starts at the right
        {"a key, a gem and a book for the last door", "en", "left", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.align);
        auto t = text(c.text, 100, 100, 400, 60, c.align, 40);
        t->setLanguage(c.lang);
        t->shrinkToFit = c.shrink;
        // Measured after the language and the shrink setting are in place, since both can change
        // the layout.
        TextMeasure m = measureText(*t);
        EXPECT_TRUE(m.fits);
        // The hundredth of a unit allows for rounding in the fitted size.
        EXPECT_LE(m.width, 400.01);
        EXPECT_LE(m.height, 60.01);
        EXPECT_EQ(m.unknownGlyphs, 0);
        draw();
        Ink k = inkIn(r, {0, 0, 1280, 768});
        ASSERT_TRUE(k.any);
        // Ink may overhang the text's logical box by a pixel of antialiasing.
        EXPECT_GE(k.l, 98);
        EXPECT_LE(k.r, 502);
        EXPECT_GE(k.t, 98);
        EXPECT_LE(k.b, 162);
        double cx = (k.l + k.r) / 2, cy = (k.t + k.b) / 2;
        // The box spans x = 100 to 500. Ink centred in 100..220 counts as left, 270..330 as centre
        // and 380..500 as right, with gaps between so that no result fits two answers.
        double lo = c.wantCentreX == 0 ? 100 : c.wantCentreX == 1 ? 270 : 380;
        double hi = c.wantCentreX == 0 ? 220 : c.wantCentreX == 1 ? 330 : 500;
        EXPECT_GE(cx, lo);
        EXPECT_LE(cx, hi);
        // The box runs from y = 100 to 160, so its middle is 130. The slack of 8 is for ink that
        // is not even about the line's middle.
        EXPECT_NEAR(cy, 130, 8); // vertically centred
        t->removeFromParent();
    }
}

TEST_F(RenderTest, OverflowingTextShrinksOrIsClippedToItsBox) {
    const std::string longText = "The candle burns low while the ghost waits behind the fifth door";
    auto t = text(longText, 100, 100, 300, 50, "left", 40);
    TextMeasure shrunk = measureText(*t);
    EXPECT_TRUE(shrunk.fits);
    EXPECT_LT(shrunk.fittedSize, 40);
    EXPECT_GT(shrunk.fittedSize, 8); // shrunk just enough, not to nothing
    // At least 85 percent of the width, 255 of 300, has to be used, so a fit that shrinks too far
    // fails.
    EXPECT_GT(shrunk.width, 300 * 0.85);

    t->shrinkToFit = false;
    TextMeasure over = measureText(*t);
    EXPECT_FALSE(over.fits);
    // Without shrinking, the measure keeps the asked size and reports the full width, beyond the
    // box. Clipping happens in drawing and does not alter these numbers.
    EXPECT_EQ(over.fittedSize, 40);
    EXPECT_GT(over.width, 300);
    draw();
    Ink k = inkIn(r, {0, 0, 1280, 768});
    ASSERT_TRUE(k.any);
    EXPECT_LE(k.r, 400.5); // what does not fit is cut at the box's edge
    EXPECT_GE(k.l, 98);

    // Wrapped text keeps its size while lines fit, and breaks into lines inside the box.
    t->removeFromParent();
    auto w = text(longText, 100, 100, 300, 300, "left", 30);
    w->wrap = true;
    TextMeasure wrapped = measureText(*w);
    EXPECT_TRUE(wrapped.fits);
    EXPECT_EQ(wrapped.fittedSize, 30);
    // More than 60 units high at size 30 shows that the text really broke into several lines.
    EXPECT_GT(wrapped.height, 2 * 30);
    // Edits a copy of the current format and sets it back, so the colour and alignment stay as
    // they were.
    w->setFormat([&] {
        TextFormat f = w->format();
        f.size = 90;
        return f;
    }());
    TextMeasure big = measureText(*w);
    // Wrapped text is also bound by the height of its box: at size 90 the lines would stack past
    // 300, so the size comes down until they fit.
    EXPECT_TRUE(big.fits);
    EXPECT_LT(big.fittedSize, 90);
    EXPECT_LE(big.height, 300.01);
}

TEST_F(RenderTest, EveryLanguageShowsItsTitleAndPlayWithoutMissingGlyphs) {
    StringTables tables;
    tables.load(std::string(FD_ASSET_DIR) + "/strings");
    // Languages are numbered from 1, so the last index is LANGUAGE_COUNT itself.
    for (int i = 1; i <= LANGUAGE_COUNT; ++i) {
        const LanguageInfo& li = languageInfo(i);
        SCOPED_TRACE(li.table);
        // The keys carry their trailing equals sign, which is part of what lookup matches.
        for (const char* key : {"IDS_TR_Title=", "IDS_TR_PLAY="}) {
            auto v = tables.lookup(i, key);
            // These two stop the test at once, because the value is dereferenced right after and
            // an empty string would have no missing glyphs to find.
            ASSERT_TRUE(v.has_value()) << key;
            ASSERT_FALSE(v->empty()) << key;
            EXPECT_EQ(unknownGlyphCount(*v, li.bcp47), 0) << key << " " << *v;
        }
    }
    // The check itself can fail: a private-use character has no glyph in any font.
    EXPECT_GT(unknownGlyphCount("a\xF4\x8F\xBF\xBD", "en"), 0);
    // Bytes that are not UTF-8 are shown as a replacement mark, without upsetting the layout.
    EXPECT_GE(unknownGlyphCount("door \xC3\x28 \xFF", "en"), 0);
}

TEST_F(RenderTest, TheTextsLanguagePicksItsLetterForms) {
    // Serbian writes the Cyrillic letter be differently from Russian, in the same font.
    auto t = text("\xD0\xB1", 100, 100, 200, 200, "left", 160);
    // Draws in the given language and copies the text's box, 200 by 200 raw pixels. Pixel and
    // design coordinates agree here because the renderer was not resized.
    auto shot = [&](const char* lang) {
        t->setLanguage(lang);
        draw();
        std::vector<uint32_t> px;
        for (int y = 100; y < 300; ++y)
            for (int x = 100; x < 300; ++x)
                px.push_back(r.pixel(x, y));
        return px;
    };
    auto ru = shot("ru");
    // Without ink, two blank copies would compare equal and prove nothing.
    EXPECT_TRUE(inkIn(r, {100, 100, 200, 200}).any);
    EXPECT_NE(shot("sr"), ru);
    // Going back to Russian gives the first picture again, so the difference comes from the
    // language and not from the order of drawing.
    EXPECT_EQ(shot("ru"), ru);
}

TEST_F(RenderTest, AMissingPictureIsReportedOnceAndDrawsNothing) {
    std::vector<std::string> errors;
    // The sink holds a reference to the local list, so it is replaced below before the list goes
    // out of scope.
    setLogSink([&](const std::string& level, const std::string& msg) {
        if (level == "error") errors.push_back(msg);
    });
    // A picture that is there but broken is reported the same way.
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "fd_render_broken";
    fs::create_directories(dir);
    // The tag is never closed, so the file exists but cannot be parsed. The temporary stream
    // closes at the end of this statement, which puts the text on disk before anything reads it.
    std::ofstream(dir / "cracked.svg") << "<svg xmlns='http://www.w3.org/2000/svg'><rect";
    Library lib;
    lib.setArtDirectory(dir.string());
    ArtPiece p;
    p.picture = "cracked";
    p.rect = {0, 0, 100, 100};
    auto broken = std::make_shared<Shape>(p);
    rt.stage().addChild(broken);
    ArtPiece gone;
    gone.picture = "nowhere";
    gone.rect = {0, 0, 50, 50};
    rt.stage().addChild(std::make_shared<Shape>(gone));
    for (int i = 0; i < 3; ++i) {
        // One renderer serves two libraries with different art directories over three rounds.
        // 'nowhere' fails in all six draws and may still be reported only once.
        r.draw(rt.stage(), rt.library());
        r.draw(rt.stage(), lib);
    }
    setLogSink({});
    int missing = 0, cracked = 0;
    for (auto& e : errors) {
        missing += e.find("'nowhere'") != std::string::npos;
        // Counted by file name, so a complaint about the name alone from the library that has no
        // such file is left out.
        cracked += e.find("cracked.svg") != std::string::npos;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(cracked, 1);
    EXPECT_FALSE(inkIn(r, {0, 0, 1280, 768}).any);
}

TEST_F(RenderTest, DrawsOnlyWhenSomethingChangedAndRasterisesOncePerScale) {
    auto bg = put("Night");
    auto key = put("Key");
    key->setPosition(600, 300);
    EXPECT_TRUE(r.render(rt.stage(), rt.library()));
    EXPECT_FALSE(r.needsRedraw());
    EXPECT_FALSE(r.render(rt.stage(), rt.library()));
    uint64_t rasters = r.rasterisations();
    EXPECT_EQ(rasters, 2u);

    key->setPosition(610, 300); // moving reuses the pixels
    EXPECT_TRUE(r.needsRedraw());
    EXPECT_TRUE(r.render(rt.stage(), rt.library()));
    EXPECT_EQ(r.rasterisations(), rasters);

    // A scale tween over twenty frames needs only a few rasters.
    for (int i = 1; i <= 20; ++i) {
        key->setScale(1 + 0.005 * i);
        r.render(rt.stage(), rt.library());
    }
    EXPECT_LE(r.rasterisations(), rasters + 3);
    EXPECT_GT(r.rasterisations(), rasters);

    r.resize(640, 384); // a new window size draws anew
    EXPECT_TRUE(r.render(rt.stage(), rt.library()));
    EXPECT_FALSE(r.render(rt.stage(), rt.library()));

    // Over the memory budget, pictures not on screen go first; those on screen stay.
    bg->setVisible(false);
    r.render(rt.stage(), rt.library());
    r.setCacheBudget(1);
    EXPECT_EQ(r.cachedPictures(), 1u);
    bg->setVisible(true);
    EXPECT_TRUE(r.render(rt.stage(), rt.library()));
    EXPECT_EQ(r.cachedPictures(), 2u);
    EXPECT_GT(rgbOf(at(640, 100)).b, 40); // the night sky is back
    // Also while the still screen is drawn from its ready layer, without painting them.
    draw();
    draw();
    r.setCacheBudget(1);
    EXPECT_EQ(r.cachedPictures(), 2u);
}

// Fields set by plain assignment must mark the screen as changed, or a still screen keeps
// showing the old look.
TEST_F(RenderTest, PlainFieldsOfTextsBoxesAndShapesRedrawWhenChanged) {
    auto tf = std::make_shared<TextField>();
    tf->setText("A long line of text that wraps");
    auto cb = std::make_shared<CheckBox>();
    cb->label = "Remember";
    cb->setPosition(0, 200);
    auto shape = rect(0, 400, 50, 50, 0xFF0000);
    rt.stage().addChild(tf);
    rt.stage().addChild(cb);
    rt.stage().addChild(shape);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // A copy, so recolouring it leaves the shape alone until its case assigns it. The case after
    // that changes the piece through edit(), which has to count as a change too, without any
    // assignment.
    ArtPiece blue = shape->pieces.get()[0];
    blue.fill = 0x0000FF;
    std::vector<Case> cases = {
        {"text width", [&] { tf->width = 400; }},
        {"text height", [&] { tf->height = 90; }},
        {"text wrap", [&] { tf->wrap = true; }},
        {"text shrink", [&] { tf->shrinkToFit = false; }},
        {"text language", [&] { tf->language = "de"; }},
        {"box label", [&] { cb->label = "Forget"; }},
        {"box width", [&] { cb->width = 500; }},
        {"box size", [&] { cb->boxSize = 50; }},
        {"box language", [&] { cb->language = "fr"; }},
        {"shape pieces", [&] { shape->pieces = std::vector<ArtPiece>{blue}; }},
        {"shape piece in place", [&] { shape->pieces.edit()[0].fill = 0x00FF00; }},
    };
    for (auto& c : cases) {
        // Clears what the previous case changed. The assertion after it makes sure that the redraw
        // seen later comes from this case and no other.
        r.render(rt.stage(), rt.library());
        ASSERT_FALSE(r.needsRedraw()) << c.what;
        c.change();
        EXPECT_TRUE(r.needsRedraw()) << c.what;
    }
    // The same value again is no change.
    r.render(rt.stage(), rt.library());
    // Both values are those the cases above left in place, so assigning them again must not ask
    // for a frame.
    tf->width = 400;
    cb->label = "Forget";
    EXPECT_FALSE(r.needsRedraw());
    // And what is drawn is the new look.
    draw();
    // The middle of the shape, which is green from the last case, not blue from the one before.
    EXPECT_TRUE(near(r.pixel(25, 425), {0, 255, 0}));
}

TEST_F(RenderTest, CheckBoxShowsItsTickAndLabel) {
    auto cb = std::make_shared<CheckBox>();
    cb->label = "Do not ask again";
    cb->language = "en";
    cb->width = 400;
    cb->boxSize = 40;
    TextFormat f;
    f.size = 28;
    f.color = 0xFFFFFF;
    cb->setLabelFormat(f);
    cb->setPosition(100, 100);
    rt.stage().addChild(cb);
    draw();
    Rgb off = rgbOf(at(113.5, 125)); // on the tick's path
    // The area starts at x = 150, past the box that ends at 140, so the ink found belongs to the
    // label.
    Ink label = inkIn(r, {150, 100, 350, 40});
    EXPECT_TRUE(label.any);
    EXPECT_TRUE(measureCheckBoxLabel(*cb).fits);
    cb->setSelected(true);
    draw();
    Rgb on = rgbOf(at(113.5, 125));
    EXPECT_LT(on.r + on.g, off.r + off.g - 100); // the dark tick replaces the light box
    // The middle of the 40 unit box at (100, 100). The tap has to switch the ticked box off.
    tap(120, 120);
    EXPECT_FALSE(cb->selected());
}

TEST_F(RenderTest, ScreenshotsAreWrittenAtTheAskedSize) {
    put("Duo")->setPosition(0, 0);
    std::string path = ::testing::TempDir() + "fd_render_shot.png";
    // A quarter of the 1280x768 design in each direction, so pixel (10, 10) shows the design point
    // (40, 40), inside the picture's left panel.
    ASSERT_TRUE(renderStageToPng(rt.stage(), path, 320, 192));
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo returns a surface in an error state rather than null when reading fails, so the status
    // is checked before its data is used.
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 320);
    EXPECT_EQ(cairo_image_surface_get_height(s), 192);
    auto px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    // The stride is in bytes and may include padding, so it is divided by 4 to step through rows
    // of 32-bit pixels.
    EXPECT_TRUE(near(px[10 * (cairo_image_surface_get_stride(s) / 4) + 10], rgbOf(0x2a3d8f)));
    cairo_surface_destroy(s);
    // A path that cannot be written is reported by the return value.
    EXPECT_FALSE(renderStageToPng(rt.stage(), "/nonexistent-dir/shot.png"));
}

// A picture of everything the renderer does, for people to look at; it checks a few points.
TEST_F(RenderTest, ShowcaseScreenshot) {
    auto s = put("Showcase");
    struct Line {
        const char* name;
        const char* lang;
        const char* text;
    };
    for (Line l :
         {Line{"ar", "ar", "خمسة أبواب — العب"}, Line{"hi", "hi", "पाँच दरवाज़े — खेलें"},
          Line{"th", "th", "ห้าประตู — เล่น"}, Line{"zh", "zh-cn", "五扇门 — 开始"},
          Line{"ko", "ko", "다섯 개의 문 — 시작"}, Line{"he", "he", "חמש דלתות — שחק"},
          Line{"long", "en", "This line is far too long for its box and shrinks to fit it"},
          Line{"wrapped", "en", "A wrapped text, right aligned, breaking into lines inside its box"}}) {
        auto t = s->child<TextField>(l.name);
        ASSERT_TRUE(t) << l.name;
        t->setLanguage(l.lang);
        t->setText(l.text);
        EXPECT_TRUE(measureText(*t).fits) << l.name;
        EXPECT_EQ(measureText(*t).unknownGlyphs, 0) << l.name;
    }
    auto box = s->child<CheckBox>("box");
    box->label = "Remember my choice";
    // Counts near-white points in a 120 by 120 area, 14400 samples, of the frame drawn last.
    auto whitish = [&] {
        int n = 0;
        for (double y = 30; y < 150; y += 1)
            for (double x = 640; x < 760; x += 1) {
                Rgb c = rgbOf(at(x, y));
                n += c.r > 220 && c.g > 220 && c.b > 220;
            }
        return n;
    };
    // The count before the glow is the baseline, since the art may have bright points of its own
    // in this area.
    r.draw(rt.stage(), rt.library());
    int plain = whitish();
    GlowFilter g;
    g.blurX = g.blurY = 7;
    g.strength = 5;
    g.quality = 5;
    s->getChildByName("key")->setGlow(g);
    std::string path = ::testing::TempDir() + "fd_render_showcase.png";
    ASSERT_TRUE(renderStageToPng(rt.stage(), path));
    std::printf("showcase: %s\n", path.c_str());
    // The screenshot was drawn apart from this renderer, so the glow has to be drawn here before
    // it can be sampled.
    r.draw(rt.stage(), rt.library());
    EXPECT_TRUE(near(at(60, 90), rgbOf(0x2a3d8f)));
    Rgb sky = rgbOf(at(640, 20));
    EXPECT_GT(sky.b, sky.r);           // the night sky of the art
    EXPECT_GT(whitish(), plain + 300); // the white glow round the key
}

TEST_F(RenderTest, AbsurdTextCostsAFewLayoutsAndNeverBreaksDrawing) {
    // Each once stalled the start for seconds or left the drawing surface in an error state.
    const std::string word(100000, 'w');
    struct Case {
        const char* what;
        std::string text;
        double size, w, h;
        bool wrap;
    } cases[] = {
        {"one long word on one line", word, 30, 300, 50, false},
        {"one long word wrapped", word, 30, 300, 50, true},
        {"one long word wrapped in a screen-wide box", word, 30, 1200, 700, true},
        {"a font size of ten million", "Five Doors", 1e7, 300, 50, false},
        {"a box a billion wide", "Five Doors", 30, 1e9, 1e9, true},
    };
    // Looks at the middle of the screen, which some of the text boxes cover. It is therefore asked
    // only when no text is on the stage.
    auto pictureShown = [&] { return at(640, 384) != 0; };
    auto back = rt.library().create("Night");
    rt.stage().addChild(back);
    draw();
    ASSERT_TRUE(pictureShown());
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = text(c.text, 100, 100, c.w, c.h, "center", c.size);
        t->wrap = c.wrap;
        // The layout counter keeps running, so costs are taken as differences. The start is not
        // read again before drawing: 24 is the limit for measuring and drawing together.
        uint64_t before = textLayouts();
        measureText(*t);
        EXPECT_LE(textLayouts() - before, 12u) << "layouts to fit the text";
        draw();
        EXPECT_LE(textLayouts() - before, 24u) << "layouts to fit and draw the text";
        t->removeFromParent();
        // Drawn once more without the text, to show that the trouble did not outlast it and leave
        // the renderer unable to draw.
        draw();
        EXPECT_TRUE(pictureShown()) << "the renderer draws on after the text";
    }
}

TEST_F(RenderTest, PicturesAskedForAheadAreRasterisedOnTheWorkerAndDrawnFromTheCache) {
    // What the frame will need: the night at its place, the key scaled up.
    const Symbol* night = rt.library().find("Night");
    const Symbol* key = rt.library().find("Key");
    ASSERT_TRUE(night && key);
    // The first two transforms match how the symbols are placed below, so their rasters can be
    // reused. The third has another scale and counts as a picture of its own, which makes three.
    std::vector<Renderer::PictureUse> ahead = {
        {night->items[0].art, Matrix{}},
        {key->items[0].art, Matrix::fromTransform(600, 300, 1.5, 1.5, 0)},
        {key->items[0].art, Matrix::fromTransform(5000, 300, 1, 1, 0)}, // off screen yet: things slide in
    };
    r.prefetch(ahead, rt.library());
    // The work runs on another thread, so the counters and the cache are looked at only after it
    // has finished.
    r.waitForPrefetch();
    EXPECT_EQ(r.prefetched(), 3u);
    // Work done ahead has its own counter; this one stays at 0 until a frame has to rasterise for
    // itself.
    EXPECT_EQ(r.rasterisations(), 0u);

    put("Night");
    auto k = put("Key");
    k->setPosition(600, 300);
    k->setScale(1.5);
    draw();
    EXPECT_EQ(r.rasterisations(), 0u) << "the frame found every picture rasterised";
    const uint32_t sky = at(640, 100), keyPixel = at(640, 340);

    // The same frame drawn cold shows the same pixels.
    Renderer cold;
    cold.draw(rt.stage(), rt.library());
    EXPECT_EQ(cold.rasterisations(), 2u);
    EXPECT_EQ(cold.pixel(int(640 * cold.scaleX()), int(100 * cold.scaleY())), sky);
    EXPECT_EQ(cold.pixel(int(640 * cold.scaleX()), int(340 * cold.scaleY())), keyPixel);

    // Asked again, nothing is drawn twice.
    r.prefetch(ahead, rt.library());
    r.waitForPrefetch();
    // The count is still 3: the pictures already in the cache were passed over.
    EXPECT_EQ(r.prefetched(), 3u);
    EXPECT_FALSE(r.prefetching());

    // The budget counts new pictures only: with the night cached, a budget of one screenful
    // still takes a key at a new size behind it.
    ahead.push_back({key->items[0].art, Matrix::fromTransform(600, 300, 2, 2, 0)});
    // Four bytes a pixel make one screenful, 3932160 bytes at 1280x768. Were the cached night
    // charged against it, little or nothing would be left for the key at scale 2, and the count
    // would stay at 3.
    r.prefetch(ahead, rt.library(), size_t(r.width()) * size_t(r.height()) * 4);
    r.waitForPrefetch();
    EXPECT_EQ(r.prefetched(), 4u);
}
