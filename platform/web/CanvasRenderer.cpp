#include "platform/web/CanvasRenderer.h"
#include "platform/Damage.h"
#include "platform/DisplayObject.h"
#include "platform/DrawRules.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/web/CanvasText.h"
#include "platform/web/Page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace fd {

namespace {

// Alignment codes as fd_text_draw takes them; any other string counts as left.
int alignCode(const std::string& a) { return a == "center" ? 1 : a == "right" ? 2 : 0; }

// The canvas's smoothing and edge antialiasing touch pixels up to this far past an item's exact
// edges: damage is drawn that much wider, and an item that near it is drawn into it.
constexpr int CANVAS_BLEED = 2;

IntRect grownBy(const IntRect& r, int by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

bool reaches(const IntRect& b, const IntRect& limit, const std::vector<IntRect>* rects) {
    if (intersection(b, limit).empty()) return false;
    if (!rects) return true;
    IntRect wide = grownBy(b, CANVAS_BLEED);
    for (auto& r : *rects)
        if (!intersection(wide, r).empty()) return true;
    return false;
}

bool contains(const IntRect& outer, const IntRect& r) {
    return outer.x <= r.x && outer.y <= r.y && r.x + r.w <= outer.x + outer.w &&
           r.y + r.h <= outer.y + outer.h;
}

// The canvas antialiases a path a step differently where a clip cuts it: ellipses, round
// corners, strokes and turned shapes. Plain rectangles and pictures come out the same.
bool cutShows(const DrawItem& it) {
    if (it.kind == DrawItem::Kind::CheckBox) return true;
    if (it.kind != DrawItem::Kind::Piece || !it.node->art()) return false;
    const ArtPiece& p = (*it.node->art())[size_t(it.piece)];
    if (!p.picture.empty()) return false;
    return p.shape != "rect" || p.strokeWidth > 0 || it.matrix.b != 0 || it.matrix.c != 0;
}

// Each damaged rectangle grown until no such path on the screen is cut by it, so that the
// damage looks exactly as a whole redraw.
void takeInWholePaths(std::vector<IntRect>& rects, const std::vector<DrawItem>& items,
                      const IntRect& screen) {
    for (auto& r : rects) {
        for (bool grew = true; grew;) {
            grew = false;
            for (int i = 0; i < int(items.size()); i = items[size_t(i)].next) {
                const DrawItem& it = items[size_t(i)];
                if (!cutShows(it)) continue;
                IntRect b = intersection(grownBy(it.bounds, CANVAS_BLEED), screen);
                if (intersection(b, r).empty() || contains(r, b)) continue;
                r = unionOf(r, b);
                grew = true;
            }
        }
    }
}

} // namespace

struct CanvasRenderer::Impl {
    PictureFiles files;
    TextCache<CanvasFit> texts;
    Damage damage;
    uint64_t serial = 0;
    double baseX = 1, baseY = 1;
    bool pending = false; // a picture was still loading
    bool matrixSet = false;
    Matrix current;

    const CanvasFit& text(const void* node, TextBox box) {
        return texts.get(node, std::move(box), serial, [](const TextBox& b) { return fitCanvasText(b); });
    }

    void setTransform(const Matrix& m) {
        if (matrixSet && m.a == current.a && m.b == current.b && m.c == current.c && m.d == current.d &&
            m.tx == current.tx && m.ty == current.ty)
            return;
        fd_draw_transform(m.a, m.b, m.c, m.d, m.tx, m.ty);
        current = m;
        matrixSet = true;
    }

    // Draws items[from, to) into the top layer; `limit` is the device area that layer covers.
    // Items outside it, or outside every one of `rects` when given, are skipped.
    void drawRange(const std::vector<DrawItem>& items, int from, int to, const IntRect& limit,
                   const std::vector<IntRect>* rects, const Library& lib) {
        for (int i = from; i < to; i = items[size_t(i)].next) {
            const DrawItem& it = items[size_t(i)];
            if (!reaches(it.bounds, limit, rects)) continue;
            if (it.kind == DrawItem::Kind::GroupBegin)
                drawGroup(items, i, limit, lib);
            else if (it.kind != DrawItem::Kind::GroupEnd)
                drawOwn(it, limit, lib);
        }
    }

    // A faded group drawn off screen and faded as a whole, so a fading panel does not show its
    // layers through each other; a glowed one with its glow made from its coverage.
    void drawGroup(const std::vector<DrawItem>& items, int at, const IntRect& limit, const Library& lib) {
        const DrawItem& g = items[size_t(at)];
        const GlowFilter* glow = g.node->glow() ? &*g.node->glow() : nullptr;
        GlowSpread sp = glow ? glowSpread(*glow, baseX, baseY) : GlowSpread{};
        int margin = glow ? sp.margin : 0;
        IntRect reach = {limit.x - margin, limit.y - margin, limit.w + 2 * margin, limit.h + 2 * margin};
        IntRect area = intersection(g.area, reach);
        if (area.empty()) return;
        fd_layer_begin(area.x, area.y, area.w, area.h);
        matrixSet = false;
        drawRange(items, at + 1, g.next - 1, area, nullptr, lib);
        if (glow) {
            std::vector<unsigned> px(size_t(area.w) * size_t(area.h));
            fd_layer_read(px.data());
            applyGlow(reinterpret_cast<unsigned char*>(px.data()), area.w, area.h, area.w * 4, *glow, sp);
            fd_layer_write(px.data());
        }
        fd_layer_end(g.alpha);
        matrixSet = false;
    }

    void drawOwn(const DrawItem& it, const IntRect& limit, const Library& lib) {
        const DisplayObject& node = *it.node;
        const Matrix& m = it.matrix;
        setTransform(m);
        if (it.kind == DrawItem::Kind::Text) {
            auto& tf = static_cast<const TextField&>(node);
            drawFitted(text(&node, textBoxOf(tf)), tf.format().color, it.alpha, tf.width, tf.height);
            return;
        }
        if (it.kind == DrawItem::Kind::CheckBox) {
            auto& cb = static_cast<const CheckBox&>(node);
            fd_draw_checkbox(cb.boxSize, cb.selected(), it.alpha, CHECKBOX_FILL, CHECKBOX_LINE,
                             CHECKBOX_TICK);
            TextBox box = checkBoxLabelBox(cb);
            if (box.text.empty()) return;
            setTransform(m * Matrix{1, 0, 0, 1, checkBoxLabelX(cb), 0});
            drawFitted(text(&cb, std::move(box)), cb.labelFormat().color, it.alpha,
                       cb.width - checkBoxLabelX(cb), cb.boxSize);
            return;
        }
        auto* art = node.art();
        if (!art || it.piece < 0 || size_t(it.piece) >= art->size()) return;
        const ArtPiece& p = (*art)[size_t(it.piece)];
        if (!p.picture.empty()) {
            drawPicture(p, m, limit, lib, it.alpha);
            return;
        }
        int kind = p.shape == "ellipse" ? 1 : p.shape == "roundrect" ? 2 : 0;
        fd_draw_shape(kind, p.rect.x, p.rect.y, p.rect.w, p.rect.h, p.radius, p.fill, p.fillAlpha, p.stroke,
                      p.strokeWidth, it.alpha);
    }

    // Expects the transform to be set already: the clip box, origin and font size are in the
    // node's units.
    void drawFitted(const CanvasFit& f, uint32_t colour, double alpha, double boxW, double boxH) {
        if (f.box.text.empty()) return;
        const TextBox& b = f.box;
        if (!f.fits) {
            // Text that cannot fit stays inside its box, as the player's screen shows it.
            fd_draw_save();
            fd_draw_clip(0, 0, boxW, boxH);
        }
        fd_text_draw(b.text.c_str(), b.format.font.c_str(), b.format.bold, f.size, f.wrapWidth,
                     alignCode(b.format.align), b.language.c_str(), f.originX, f.originY, colour, alpha);
        // Ends the clip; without it, whatever is drawn next would be cut to this text's box.
        if (!f.fits) fd_draw_restore();
    }

    void drawPicture(const ArtPiece& p, const Matrix& m, const IntRect& limit, const Library& lib,
                     double alpha) {
        const std::string& path = files.resolveForDrawing(lib, p.picture);
        if (path.empty()) return;
        // Pieces outside the visible area are neither rasterised nor drawn.
        Rect dev = m.mapRect(p.rect);
        if (!dev.intersects(Rect{double(limit.x), double(limit.y), double(limit.w), double(limit.h)})) return;
        int pw = 0, ph = 0;
        if (!rasterSize(m, p, baseX, baseY, pw, ph)) return;
        int r = fd_draw_picture(path.c_str(), pw, ph, p.rect.x, p.rect.y, p.rect.w, p.rect.h, alpha);
        if (r == 0) pending = true;
        if (r < 0) files.reportOnce(path + "#read", "picture " + path + " cannot be drawn");
    }

    // Draws the listed frame inside the rectangles: each cleared, then every item that reaches
    // it drawn again. One rectangle at a time: the canvas blends a little differently under a
    // clip of several, and the damage must look exactly as a whole redraw.
    void paint(const Library& lib, const std::vector<IntRect>& rects, int width, int height) {
        ++serial;
        baseX = width / Stage::WIDTH;
        baseY = height / Stage::HEIGHT;
        pending = false;
        IntRect screen{0, 0, width, height};
        bool whole = rects.size() == 1 && areaOf(rects[0]) == areaOf(screen);
        const std::vector<DrawItem>& items = damage.list().items();
        fd_draw_begin();
        for (const IntRect& r : rects) {
            matrixSet = false;
            fd_draw_area_begin(r.x, r.y, r.w, r.h, whole);
            std::vector<IntRect> one{r};
            drawRange(items, 0, int(items.size()), screen, whole ? nullptr : &one, lib);
            fd_draw_area_end();
        }
        fd_draw_end();
        // Texts on screen stay laid out, drawn in this frame or not.
        for (auto& it : items)
            if (it.kind == DrawItem::Kind::Text)
                text(it.node, textBoxOf(static_cast<const TextField&>(*it.node)));
            else if (it.kind == DrawItem::Kind::CheckBox)
                text(it.node, checkBoxLabelBox(static_cast<const CheckBox&>(*it.node)));
        texts.sweep(serial);
    }
};

CanvasRenderer::CanvasRenderer() : impl_(std::make_unique<Impl>()) {}
CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::resize(int width, int height) {
    // At least one pixel per side, even when the page reports a size of 0.
    width = std::clamp(width, 1, MAX_RASTER_SIDE);
    height = std::clamp(height, 1, MAX_RASTER_SIDE);
    // An unchanged size does not mark the renderer dirty, so repeated resize events cost no
    // redraw.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    dirty_ = true;
}

bool CanvasRenderer::needsRedraw() const { return dirty_ || drawnCounter_ != DisplayObject::changeCounter(); }

void CanvasRenderer::pictureArrived() { dirty_ = true; }

bool CanvasRenderer::render(Stage& stage, const Library& library) {
    if (!needsRedraw()) return false;
    Impl& im = *impl_;
    // A resize or a picture that arrived changes pixels the tree does not know of.
    if (dirty_) im.damage.invalidate();
    dirty_ = false;
    drawnCounter_ = DisplayObject::changeCounter();
    std::vector<IntRect> rects = im.damage.update(stage, width_, height_);
    if (rects.empty()) return false; // it looks as it did
    IntRect screen{0, 0, width_, height_};
    for (auto& r : rects)
        r = intersection(grownBy(r, CANVAS_BLEED), screen);
    takeInWholePaths(rects, im.damage.list().items(), screen);
    ++draws_;
    im.paint(library, rects, width_, height_);
    return true;
}

void CanvasRenderer::draw(Stage& stage, const Library& library) {
    Impl& im = *impl_;
    if (dirty_) im.damage.invalidate();
    dirty_ = false;
    drawnCounter_ = DisplayObject::changeCounter();
    im.damage.update(stage, width_, height_);
    ++draws_;
    im.paint(library, {IntRect{0, 0, width_, height_}}, width_, height_);
}

} // namespace fd
