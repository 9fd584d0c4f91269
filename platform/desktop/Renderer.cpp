/*
 * Keeps a pixel surface in step with a stage, repainting only the areas that changed. A frame runs
 * from the damage tracker, which flattens the stage into a list of items and gives the changed
 * rectangles, through the ready layer, which supplies the bottom items as one finished picture, to
 * the items above it, drawn one by one under a clip. Groups are drawn off screen first, then faded
 * or given their glow. Rasters, laid-out texts, the layer and the frame's scale live in Impl and
 * are shared by these steps, so the damage list must be updated before painting starts.
 */
#include "platform/desktop/Renderer.h"
#include "platform/Damage.h"
#include "platform/DrawRules.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/desktop/RasterCache.h"
#include "platform/desktop/RenderText.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <set>
#include <vector>

namespace fd {

namespace {

// Both sides hold the six numbers in the same order: x' = a*x + c*y + tx and y' = b*x + d*y + ty.
// Swapping the middle two would mirror rotations.
Matrix toMatrix(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }
cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}
Matrix ctmOf(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return toMatrix(m);
}
// The colour is packed as 0xRRGGBB, with opacity passed apart: 0xFF8000 gives red 1.0, green
// 128/255 = 0.502 and blue 0. Bits above the lowest 24 are ignored.
void setColour(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

// The device area a drawing may reach: the clip, or the target surface.
IntRect deviceLimit(cairo_t* cr) {
    double x1, y1, x2, y2;
    cairo_save(cr);
    // Cairo reports clip extents in user space, so the matrix is reset for the question and
    // restored after it. The result is rounded outwards: a clip from 10.2 to 20.5 gives x = 10 and
    // a width of 21 - 10 = 11, so no partly covered pixel is lost.
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    return {int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2) - std::floor(x1)),
            int(std::ceil(y2) - std::floor(y1))};
}

} // namespace

// ---------------------------------------------------------------------------------------------

struct Renderer::Impl {
    RasterCache cache;
    TextCache<FittedText> texts;
    // Number of the frame being painted. Texts are fetched and swept with it, so it must advance
    // before the first text of a frame is asked for.
    uint64_t serial = 0;
    // Pixels per design unit on each axis, copied from the renderer at the start of a paint.
    // Raster sizes and glow margins are derived from them.
    double baseX = 1, baseY = 1;
    bool cairoErrorReported = false;
    Damage damage;
    std::vector<IntRect> drawn; // what the last frame drew
    // The ready layer: the bottom items of the screen composited once, so that a frame draws
    // only what lies above them. `layerKeys` are the items it holds; `layerFrames` how many
    // frames it served since it was made.
    cairo_surface_t* layer = nullptr;
    // One key per top-level item, bottom first, a whole group counting as one. An empty
    // `layerKeys` beside a non-null `layer` means the surface is kept for reuse but its pixels
    // stand for nothing.
    std::vector<uint64_t> layerKeys, lastKeys;
    int layerFrames = 0;
    bool layered = true;
    // The library the layer was drawn from: pictures are looked up in it.
    const Library* layerLibrary = nullptr;
    // Compared along with the library's address, because the same library object can be pointed at
    // another art directory, and the layer's pictures would then be out of date.
    std::string layerArt;

    ~Impl() { dropLayer(); }

    void clear() {
        cache.clear();
        texts.clear();
        dropLayer();
        damage.invalidate();
    }

    void dropLayer() {
        if (layer) cairo_surface_destroy(layer);
        layer = nullptr;
        layerKeys.clear();
    }

    // How many of the screen's bottom items the layer gives, making it anew when it no longer
    // matches and `mayBuild` (a large part of the screen is drawn anyway).
    size_t useLayer(const std::vector<DrawItem>& items, const std::vector<uint64_t>& keys,
                    const std::vector<int>& units, bool mayBuild, int w, int h, const Library& lib) {
        // The layer is usable only if its whole list is a prefix of the new one: a layer of A, B
        // serves A, B, C, but not A, C, since B is already baked into its pixels.
        size_t valid = 0;
        while (valid < layerKeys.size() && valid < keys.size() && keys[valid] == layerKeys[valid])
            ++valid;
        if (layer && !layerKeys.empty() && valid == layerKeys.size()) {
            ++layerFrames;
            return valid;
        }
        if (!layered || !mayBuild) return 0;
        // What stayed the same since the last frame; on a new screen, optimistically all of it,
        // unless the last layer did not outlive its first frame (the screen moves as a whole).
        size_t stable = 0;
        // With A, B, C last frame and A, B, D now, the stable part is 2: the layer is made from A
        // and B, and D is drawn above it. That layer goes on serving while only D changes.
        while (stable < lastKeys.size() && stable < keys.size() && keys[stable] == lastKeys[stable])
            ++stable;
        // With nothing stable, a layer that was never reused is not replaced at once. The frame
        // then goes without one, and as the keys are cleared below, the next large frame that
        // finds no match may try again.
        size_t k = stable > 0 ? stable : (layerKeys.empty() || layerFrames > 0) ? keys.size() : 0;
        layerFrames = 0;
        // Cleared before drawing and filled only on success, so that each early return from here
        // on leaves a layer that cannot match a later frame.
        layerKeys.clear();
        if (k == 0) return 0;
        if (!layer || cairo_image_surface_get_width(layer) != w ||
            cairo_image_surface_get_height(layer) != h) {
            if (layer) cairo_surface_destroy(layer);
            layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            if (cairo_surface_status(layer) != CAIRO_STATUS_SUCCESS) {
                dropLayer();
                return 0;
            }
        }
        cairo_t* lc = cairo_create(layer);
        // The black ground makes the layer opaque, and also wipes what a reused surface held
        // before.
        cairo_set_source_rgb(lc, 0, 0, 0);
        cairo_paint(lc);
        int end = k < units.size() ? units[k] : int(items.size());
        // Drawn over the full screen with no damage rectangles, even when this frame repaints only
        // part of it, because later frames may copy any other part of the layer.
        drawRange(lc, 0, 0, items, 0, end, IntRect{0, 0, w, h}, nullptr, lib);
        bool ok = cairo_status(lc) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(lc);
        cairo_surface_flush(layer);
        if (!ok) return 0;
        layerKeys.assign(keys.begin(), keys.begin() + long(k));
        return k;
    }

    const FittedText& text(const void* node, TextBox box) {
        return texts.get(node, std::move(box), serial, [](const TextBox& b) { return fitText(b); });
    }

    // --- drawing

    // Draws items[from, to) into `cr`, whose surface starts at device pixel (ox, oy). Items
    // outside `limit` (device pixels the drawing may reach), or outside every one of `rects`
    // when given, are skipped.
    void drawRange(cairo_t* cr, int ox, int oy, const std::vector<DrawItem>& items, int from, int to,
                   const IntRect& limit, const std::vector<IntRect>* rects, const Library& lib) {
        // `next` leads past a whole group, so a group that is out of reach is skipped together
        // with its contents, and its inner items are visited only by the group's own drawing.
        for (int i = from; i < to; i = items[size_t(i)].next) {
            const DrawItem& it = items[size_t(i)];
            if (!reaches(it.bounds, limit, rects)) continue;
            switch (it.kind) {
            case DrawItem::Kind::GroupBegin:
                if (it.node->glow())
                    drawGlowed(cr, ox, oy, items, i, limit, lib);
                else
                    drawFaded(cr, ox, oy, items, i, limit, lib);
                break;
            case DrawItem::Kind::GroupEnd:
                break;
            default:
                // Item matrices are absolute, so each replaces the one left by the item before.
                // Taking off the surface's origin puts an item at device x 110 at x 10 on a
                // surface that starts at 100.
                setMatrix(cr, it.matrix, ox, oy);
                drawOwn(cr, it, lib);
                break;
            }
        }
    }

    static bool reaches(const IntRect& b, const IntRect& limit, const std::vector<IntRect>* rects) {
        if (intersection(b, limit).empty()) return false;
        if (!rects) return true;
        for (auto& r : *rects)
            if (!intersection(b, r).empty()) return true;
        return false;
    }

    static void setMatrix(cairo_t* cr, const Matrix& m, int ox, int oy) {
        Matrix shifted = m;
        shifted.tx -= ox;
        shifted.ty -= oy;
        cairo_matrix_t c = toCairo(shifted);
        cairo_set_matrix(cr, &c);
    }

    // Faded as a whole, so a fading panel does not show its own layers through each other.
    void drawFaded(cairo_t* cr, int ox, int oy, const std::vector<DrawItem>& items, int at,
                   const IntRect& limit, const Library& lib) {
        const DrawItem& g = items[size_t(at)];
        IntRect area = intersection(g.area, limit);
        if (area.empty()) return;
        cairo_save(cr);
        // The area is in device pixels, while the context may still hold the matrix of the last
        // item drawn, so it is reset before the clip is set.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, area.x - ox, area.y - oy, area.w, area.h);
        cairo_clip(cr);
        // Two opaque children overlapping in a group at alpha 0.5 come out at 0.5 all over; faded
        // one by one, the overlap would reach 0.75. The clip is set first so that the group's
        // temporary surface is no larger than the area.
        cairo_push_group(cr);
        drawRange(cr, ox, oy, items, at + 1, g.next - 1, area, nullptr, lib);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, g.alpha);
        cairo_restore(cr);
    }

    void drawOwn(cairo_t* cr, const DrawItem& it, const Library& lib) {
        const DisplayObject& node = *it.node;
        if (it.kind == DrawItem::Kind::Text) {
            auto& tf = static_cast<const TextField&>(node);
            const FittedText& f = text(&node, textBoxOf(tf));
            drawFitted(cr, f, tf.format().color, it.alpha, tf.width, tf.height);
        } else if (it.kind == DrawItem::Kind::CheckBox) {
            drawCheckBox(cr, static_cast<const CheckBox&>(node), it.alpha);
        } else if (auto* art = node.art(); art && it.piece >= 0 && size_t(it.piece) < art->size()) {
            drawPiece(cr, (*art)[size_t(it.piece)], lib, it.alpha);
        }
    }

    void drawFitted(cairo_t* cr, const FittedText& f, uint32_t colour, double alpha, double boxW,
                    double boxH) {
        if (!f.layout) return;
        cairo_save(cr);
        if (!f.fits) {
            // Text that cannot fit stays inside its box, as the player's screen shows it.
            cairo_rectangle(cr, 0, 0, boxW, boxH);
            cairo_clip(cr);
        }
        setColour(cr, colour, alpha);
        showFitted(cr, f);
        cairo_restore(cr);
    }

    void drawCheckBox(cairo_t* cr, const CheckBox& cb, double alpha) {
        double s = cb.boxSize, inset = std::max(1.0, s * 0.06), r = s * 0.18;
        double x0 = inset, y0 = inset, x1 = s - inset, y1 = s - inset;
        cairo_new_path(cr);
        cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
        cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        setColour(cr, CHECKBOX_FILL, alpha);
        // The path is kept for the outline; a plain fill would clear it and the stroke would draw
        // nothing.
        cairo_fill_preserve(cr);
        setColour(cr, CHECKBOX_LINE, alpha);
        cairo_set_line_width(cr, std::max(1.0, s * 0.08));
        cairo_stroke(cr);
        if (cb.selected()) {
            cairo_move_to(cr, s * 0.24, s * 0.52);
            cairo_line_to(cr, s * 0.43, s * 0.72);
            cairo_line_to(cr, s * 0.78, s * 0.28);
            cairo_set_line_width(cr, s * 0.13);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setColour(cr, CHECKBOX_TICK, alpha);
            cairo_stroke(cr);
        }
        TextBox box = checkBoxLabelBox(cb);
        if (box.text.empty()) return;
        cairo_save(cr);
        cairo_translate(cr, checkBoxLabelX(cb), 0);
        drawFitted(cr, text(&cb, std::move(box)), cb.labelFormat().color, alpha,
                   cb.width - checkBoxLabelX(cb), cb.boxSize);
        cairo_restore(cr);
    }

    void shapePath(cairo_t* cr, const ArtPiece& p) {
        const Rect& r = p.rect;
        cairo_new_path(cr);
        if (p.shape == "ellipse") {
            // A unit circle is stretched to the rectangle, then the matrix is restored before any
            // stroke. The path keeps its shape, while the pen stays round instead of being
            // stretched with it.
            cairo_save(cr);
            cairo_translate(cr, r.x + r.w / 2, r.y + r.h / 2);
            cairo_scale(cr, r.w / 2, r.h / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
        } else if (p.shape == "roundrect" && p.radius > 0) {
            // A corner cannot be larger than half of either side, or the arcs would cross: radius
            // 8 in a 20 x 10 rectangle becomes 5.
            double rad = std::min({p.radius, r.w / 2, r.h / 2});
            cairo_arc(cr, r.x + r.w - rad, r.y + rad, rad, -M_PI / 2, 0);
            cairo_arc(cr, r.x + r.w - rad, r.y + r.h - rad, rad, 0, M_PI / 2);
            cairo_arc(cr, r.x + rad, r.y + r.h - rad, rad, M_PI / 2, M_PI);
            cairo_arc(cr, r.x + rad, r.y + rad, rad, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr);
        } else {
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        }
    }

    void drawPiece(cairo_t* cr, const ArtPiece& p, const Library& lib, double alpha) {
        if (p.rect.empty()) return;
        // A picture takes precedence: a piece that has one ignores its shape, fill and stroke.
        if (!p.picture.empty()) {
            drawPicture(cr, p, lib, alpha);
            return;
        }
        if (p.shape.empty()) return;
        bool fill = p.fillAlpha > 0, stroke = p.strokeWidth > 0;
        if (!fill && !stroke) return; // an invisible hit area
        shapePath(cr, p);
        if (fill) {
            // The piece's own fill opacity is multiplied by the item's, so 0.5 in an item at 0.5
            // fills at 0.25. The stroke has no opacity of its own and takes the item's alone.
            setColour(cr, p.fill, p.fillAlpha * alpha);
            if (stroke)
                cairo_fill_preserve(cr);
            else
                cairo_fill(cr);
        }
        if (stroke) {
            setColour(cr, p.stroke, alpha);
            cairo_set_line_width(cr, p.strokeWidth);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
    }

    void drawPicture(cairo_t* cr, const ArtPiece& p, const Library& lib, double alpha) {
        const std::string& path = cache.files().resolveForDrawing(lib, p.picture);
        if (path.empty()) return;
        Matrix m = ctmOf(cr);
        // Pieces outside the visible area are neither rasterised nor drawn.
        Rect dev = m.mapRect(p.rect);
        IntRect lim = deviceLimit(cr);
        if (!dev.intersects(Rect{double(lim.x), double(lim.y), double(lim.w), double(lim.h)})) return;
        // The raster is sized for the matrix in force, so it depends on how large the piece
        // appears and not only on the file. A size that cannot be worked out leaves the piece
        // undrawn.
        int pw = 0, ph = 0;
        if (!rasterSize(m, p, baseX, baseY, pw, ph)) return;
        cairo_surface_t* img = cache.raster(path, pw, ph, p.rect.w, p.rect.h);
        if (!img) return;
        cairo_save(cr);
        // The clip is needed because the padded pattern below has no edge of its own: painting it
        // unclipped would smear the picture's border pixels over everything around the piece.
        cairo_rectangle(cr, p.rect.x, p.rect.y, p.rect.w, p.rect.h);
        cairo_clip(cr);
        cairo_translate(cr, p.rect.x, p.rect.y);
        // Maps raster pixels back to design units: a piece 100 wide with a raster of 150 pixels
        // gets 0.667 units per pixel, which a matrix scale of 1.5 turns into one device pixel
        // each. The matrix must be set before the source, which takes its placement from it.
        cairo_scale(cr, p.rect.w / pw, p.rect.h / ph);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Filtering at the border then reads repeated edge pixels instead of transparent ones, so
        // that adjoining pieces show no faint seam.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        if (alpha >= 1)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    // The group drawn off screen, its glow made from its coverage, and both put back.
    void drawGlowed(cairo_t* cr, int ox, int oy, const std::vector<DrawItem>& items, int at,
                    const IntRect& limit, const Library& lib) {
        const DrawItem& it = items[size_t(at)];
        const GlowFilter& g = *it.node->glow();
        GlowSpread sp = glowSpread(g, baseX, baseY);
        int margin = sp.margin;
        // Content just outside the limit can still throw its glow into it, so the limit grows by
        // the margin on each side: x 100, width 200 and margin 12 become x 88 and width 224.
        IntRect reach = {limit.x - margin, limit.y - margin, limit.w + 2 * margin, limit.h + 2 * margin};
        IntRect area = intersection(it.area, reach);
        if (area.empty()) return;
        cairo_surface_t* off = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.w, area.h);
        if (cairo_surface_status(off) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(off);
            return;
        }
        cairo_t* c2 = cairo_create(off);
        drawRange(c2, area.x, area.y, items, at + 1, it.next - 1, area, nullptr, lib);
        cairo_destroy(c2);
        // The glow works on the raw bytes, so cairo must finish its pending drawing first, and be
        // told afterwards that the pixels changed under it.
        cairo_surface_flush(off);

        applyGlow(cairo_image_surface_get_data(off), area.w, area.h, cairo_image_surface_get_stride(off), g,
                  sp);
        cairo_surface_mark_dirty(off);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, off, area.x - ox, area.y - oy);
        if (it.alpha >= 1)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, it.alpha);
        cairo_restore(cr);
        cairo_surface_destroy(off);
    }
};

// ---------------------------------------------------------------------------------------------

Renderer::Renderer() : impl_(std::make_unique<Impl>()) { resize(1280, 768); }

Renderer::~Renderer() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The size is held to at least 1 x 1, which also keeps the division in damagedShare() away from
// zero. An unchanged size keeps the surface and its pixels; a new surface starts out blank, so the
// next frame has to be painted in full.
void Renderer::resize(int width, int height) {
    width = std::clamp(width, 1, MAX_RASTER_SIDE);
    height = std::clamp(height, 1, MAX_RASTER_SIDE);
    if (surface_ && width == width_ && height == height_) return;
    if (surface_) cairo_surface_destroy(surface_);
    width_ = width;
    height_ = height;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    sizeChanged_ = true;
}

bool Renderer::needsRedraw() const { return sizeChanged_ || drawnCounter_ != DisplayObject::changeCounter(); }

bool Renderer::render(Stage& stage, const Library& library) {
    if (!needsRedraw()) {
        impl_->drawn.clear();
        return false;
    }
    if (sizeChanged_) impl_->damage.invalidate();
    // Both marks are set before the stage is read and painted, so that a change of the counter
    // meanwhile, or a failed surface that sets `sizeChanged_` again in paint(), still brings on
    // another frame.
    drawnCounter_ = DisplayObject::changeCounter();
    sizeChanged_ = false;
    std::vector<IntRect> rects = impl_->damage.update(stage, width_, height_);
    paint(library, rects);
    return !rects.empty();
}

void Renderer::draw(Stage& stage, const Library& library) {
    if (sizeChanged_) impl_->damage.invalidate();
    drawnCounter_ = DisplayObject::changeCounter();
    sizeChanged_ = false;
    // The returned rectangles are not needed, as the full screen is painted, but the update
    // refreshes the item list that paint() reads and gives the next render() its basis for
    // comparison.
    impl_->damage.update(stage, width_, height_);
    paint(library, {IntRect{0, 0, width_, height_}});
}

const std::vector<IntRect>& Renderer::damaged() const { return impl_->drawn; }
double Renderer::damagedShare() const {
    long long sum = 0;
    for (auto& r : impl_->drawn)
        sum += areaOf(r);
    return std::min(1.0, double(sum) / (double(width_) * double(height_)));
}
void Renderer::setReadyLayer(bool on) {
    impl_->layered = on;
    if (!on) impl_->dropLayer();
}

void Renderer::paint(const Library& library, const std::vector<IntRect>& rects) {
    Impl& im = *impl_;
    im.drawn = rects;
    if (rects.empty()) return;
    if (im.layerLibrary != &library || im.layerArt != library.artDirectory()) {
        im.dropLayer();
        im.layerLibrary = &library;
        im.layerArt = library.artDirectory();
    }
    ++im.serial;
    im.cache.beginFrame();
    im.baseX = scaleX();
    im.baseY = scaleY();
    const std::vector<DrawItem>& items = im.damage.list().items();
    // `units[i]` is the index of the i-th top-level item and `keys[i]` its key, so a count of keys
    // from the layer can be turned back into a place in the item list.
    std::vector<int> units;
    std::vector<uint64_t> keys;
    for (int i = 0; i < int(items.size()); i = items[size_t(i)].next) {
        units.push_back(i);
        keys.push_back(drawKey(items[size_t(i)]));
    }
    IntRect all;
    long long area = 0;
    for (auto& r : rects)
        all = unionOf(all, r), area += areaOf(r);
    // A layer is worth making when much of the screen is drawn anyway.
    bool large = area * 4 >= (long long)width_ * height_;
    // A new layer is allowed from a quarter of the screen on: at 1280 x 768 that is 245760 pixels,
    // for instance one 640 x 384 rectangle. A layer that already matches is used for smaller
    // repaints too.
    size_t below = im.useLayer(items, keys, units, large, width_, height_, library);
    cairo_t* cr = cairo_create(surface_);
    for (auto& r : rects)
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    if (below > 0) {
        cairo_set_source_surface(cr, im.layer, 0, 0);
        // The opaque layer replaces the old pixels within the clip instead of blending with them;
        // the normal operator must be back before the items above are drawn.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    int from = below < units.size() ? units[below] : int(items.size());
    // `all` is one box around the damage and serves as a quick limit; the separate rectangles then
    // rule out items that lie between them.
    im.drawRange(cr, 0, 0, items, from, int(items.size()), all, &rects, library);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS && !im.cairoErrorReported) {
        im.cairoErrorReported = true;
        logError(std::string("drawing the screen failed: ") + cairo_status_to_string(cairo_status(cr)));
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    // Handed over only after useLayer() has compared against the previous frame's keys; doing it
    // earlier would make every item look stable.
    im.lastKeys = std::move(keys);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        // A surface in an error state draws nothing ever again: start the next frame on a new one.
        logError(std::string("the drawing surface failed: ") +
                 cairo_status_to_string(cairo_surface_status(surface_)));
        cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
        sizeChanged_ = true;
    }
    // Texts on screen stay laid out, drawn in this frame or not.
    for (auto& it : items)
        if (it.kind == DrawItem::Kind::Text)
            im.text(it.node, textBoxOf(static_cast<const TextField&>(*it.node)));
        else if (it.kind == DrawItem::Kind::CheckBox)
            im.text(it.node, checkBoxLabelBox(static_cast<const CheckBox&>(*it.node)));
    // Must follow the loop above, which asks for each text on screen under this frame's number,
    // including those that the layer or the clip kept from being drawn.
    im.texts.sweep(im.serial);
    im.cache.evict();
}

// The memory belongs to the surface: the pointer is good only until the surface is replaced, by a
// resize or after a failed frame.
const unsigned char* Renderer::pixels() const { return cairo_image_surface_get_data(surface_); }
int Renderer::stride() const { return cairo_image_surface_get_stride(surface_); }

uint32_t Renderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    uint32_t p = reinterpret_cast<const uint32_t*>(pixels() + size_t(y) * size_t(stride()))[x];
    uint32_t a = p >> 24;
    if (a == 0) return 0;
    // Cairo stores colours multiplied by alpha, so they are divided back, rounded to nearest: a
    // stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. Zero alpha has returned above, as
    // there would be nothing to divide by.
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

bool Renderer::savePng(const std::string& path) const {
    cairo_status_t st = cairo_surface_write_to_png(surface_, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        logError("cannot write the screenshot " + path + ": " + cairo_status_to_string(st));
        return false;
    }
    return true;
}

size_t Renderer::cachedPictures() const { return impl_->cache.pictures(); }
size_t Renderer::cachedBytes() const { return impl_->cache.bytes(); }
uint64_t Renderer::rasterisations() const { return impl_->cache.rasterisations(); }
uint64_t Renderer::prefetched() const { return impl_->cache.prefetched(); }

void Renderer::prefetch(const std::vector<PictureUse>& uses, const Library& library, size_t budget) {
    RasterCache& cache = impl_->cache;
    // Whatever the worker finished since the last frame is taken in first.
    if (cache.working()) cache.adopt();
    const Matrix device{scaleX(), 0, 0, scaleY(), 0, 0};
    // What one look-ahead asks for fits in the cache beside the screen, so that it never
    // pushes out its own nearer pictures; of those, only new ones count against `budget`.
    std::set<RasterCache::Key> asked;
    size_t planned = 0, wanted = 0;
    uint32_t rank = 0;
    for (const PictureUse& u : uses) {
        if (u.piece.picture.empty() || u.piece.rect.empty()) continue;
        Matrix m = device * u.matrix;
        if (!finiteMatrix(m)) continue;
        int pw = 0, ph = 0;
        if (!rasterSize(m, u.piece, scaleX(), scaleY(), pw, ph)) continue;
        std::string path = cache.files().resolve(library, u.piece.picture);
        if (path.empty()) continue;
        RasterCache::Key key = RasterCache::keyOf(path, pw, ph, u.piece.rect.w, u.piece.rect.h);
        // A picture used in several places at the same size counts once, against the limits and in
        // the ranking.
        if (!asked.insert(key).second) continue;
        size_t size = size_t(pw) * size_t(ph) * 4;
        // With a budget of 24 MiB the look-ahead stops at 18 MiB, which is eighteen rasters of 512
        // x 512 at 4 bytes a pixel. It stops at the first that does not fit, so a smaller but
        // farther picture never gets ahead of a nearer one.
        if (wanted + size > cache.budget() / 4 * 3) break;
        wanted += size;
        // Ranks start at 1 because 0 marks a raster that was drawn. A picture accepted here uses
        // up none of the allowance for new pixels.
        if (cache.want(key, ++rank)) continue;
        if (planned + size > std::min(budget, cache.budget() / 2)) break;
        planned += size;
        cache.enqueue(key, u.piece.rect.w, u.piece.rect.h, rank);
    }
}

bool Renderer::prefetching() const { return impl_->cache.prefetching(); }
void Renderer::waitForPrefetch() { impl_->cache.waitForPrefetch(); }
void Renderer::clearCache() {
    impl_->clear();
    // The size is the same, but this flag makes the next render() paint everything even if the
    // stage has not changed.
    sizeChanged_ = true;
}
void Renderer::setCacheBudget(size_t bytes) { impl_->cache.setBudget(bytes); }

bool renderStageToPng(Stage& stage, const std::string& path, int width, int height) {
    // Kept between calls so that a script's many screenshots rasterise each picture once.
    static Renderer renderer;
    // Static because the renderer remembers the address of the library its layer was drawn from,
    // and that must stay distinct from one call to the next.
    static Library noLibrary;
    renderer.resize(width, height);
    // Always a full draw: the change counter is shared by all display objects, so it cannot tell
    // that this call brings a different stage from the last one.
    renderer.draw(stage, Runtime::exists() ? Runtime::get().library() : noLibrary);
    return renderer.savePng(path);
}

} // namespace fd
