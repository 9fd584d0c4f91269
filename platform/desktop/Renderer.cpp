#include "platform/desktop/Renderer.h"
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
void setColour(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

// The device area a drawing may reach: the clip, or the target surface.
IntRect deviceLimit(cairo_t* cr) {
    double x1, y1, x2, y2;
    cairo_save(cr);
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
    uint64_t serial = 0;
    double baseX = 1, baseY = 1;
    bool cairoErrorReported = false;

    void clear() {
        cache.clear();
        texts.clear();
    }

    const FittedText& text(const void* node, TextBox box) {
        return texts.get(node, std::move(box), serial, [](const TextBox& b) { return fitText(b); });
    }

    // --- drawing

    void drawNode(cairo_t* cr, const DisplayObject& node, const Library& lib) {
        if (!node.visible() || node.alpha() <= 0) return;
        Matrix local = node.localMatrix();
        if (!finiteMatrix(local) || !local.invertible()) return; // a squashed object shows nothing
        cairo_save(cr);
        cairo_matrix_t m = toCairo(local);
        cairo_transform(cr, &m);
        double alpha = node.alpha();
        if (node.glow()) {
            drawGlowed(cr, node, lib, alpha, *node.glow());
        } else if (alpha < 1 && !drawnInOneStroke(node)) {
            // Faded as a whole, so a fading panel does not show its own layers through each other.
            IntRect area = outward(node.boundsUnder(ctmOf(cr)), 1, deviceLimit(cr));
            if (!area.empty()) {
                cairo_save(cr);
                cairo_identity_matrix(cr);
                cairo_rectangle(cr, area.x, area.y, area.w, area.h);
                cairo_clip(cr);
                cairo_restore(cr);
                cairo_push_group(cr);
                drawContent(cr, node, lib, 1);
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, alpha);
            }
        } else {
            drawContent(cr, node, lib, alpha);
        }
        cairo_restore(cr);
    }

    void drawContent(cairo_t* cr, const DisplayObject& node, const Library& lib, double alpha) {
        drawOwn(cr, node, lib, alpha);
        // A handler run during drawing cannot change the list, but hold the children anyway.
        for (auto& c : node.children())
            drawNode(cr, *c, lib);
    }

    void drawOwn(cairo_t* cr, const DisplayObject& node, const Library& lib, double alpha) {
        if (auto* tf = dynamic_cast<const TextField*>(&node)) {
            const FittedText& f = text(&node, textBoxOf(*tf));
            drawFitted(cr, f, tf->format().color, alpha, tf->width, tf->height);
            return;
        }
        if (auto* cb = dynamic_cast<const CheckBox*>(&node)) {
            drawCheckBox(cr, *cb, alpha);
            return;
        }
        if (auto* art = node.art())
            for (auto& piece : *art)
                drawPiece(cr, piece, lib, alpha);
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
            cairo_save(cr);
            cairo_translate(cr, r.x + r.w / 2, r.y + r.h / 2);
            cairo_scale(cr, r.w / 2, r.h / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
        } else if (p.shape == "roundrect" && p.radius > 0) {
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
        if (!p.picture.empty()) {
            drawPicture(cr, p, lib, alpha);
            return;
        }
        if (p.shape.empty()) return;
        bool fill = p.fillAlpha > 0, stroke = p.strokeWidth > 0;
        if (!fill && !stroke) return; // an invisible hit area
        shapePath(cr, p);
        if (fill) {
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
        int pw = 0, ph = 0;
        if (!rasterSize(m, p, baseX, baseY, pw, ph)) return;
        cairo_surface_t* img = cache.raster(path, pw, ph, p.rect.w, p.rect.h);
        if (!img) return;
        cairo_save(cr);
        cairo_rectangle(cr, p.rect.x, p.rect.y, p.rect.w, p.rect.h);
        cairo_clip(cr);
        cairo_translate(cr, p.rect.x, p.rect.y);
        cairo_scale(cr, p.rect.w / pw, p.rect.h / ph);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        if (alpha >= 1)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    // The node drawn off screen, its glow made from its coverage, and both put back.
    void drawGlowed(cairo_t* cr, const DisplayObject& node, const Library& lib, double alpha,
                    const GlowFilter& g) {
        Matrix m = ctmOf(cr);
        GlowSpread sp = glowSpread(g, baseX, baseY);
        int margin = sp.margin;
        IntRect lim = deviceLimit(cr);
        lim = {lim.x - margin, lim.y - margin, lim.w + 2 * margin, lim.h + 2 * margin};
        IntRect area = outward(node.boundsUnder(m), margin, lim);
        if (area.empty()) return;
        cairo_surface_t* off = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.w, area.h);
        if (cairo_surface_status(off) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(off);
            return;
        }
        cairo_t* c2 = cairo_create(off);
        Matrix shifted = m;
        shifted.tx -= area.x;
        shifted.ty -= area.y;
        cairo_matrix_t cm = toCairo(shifted);
        cairo_set_matrix(c2, &cm);
        drawContent(c2, node, lib, 1);
        cairo_destroy(c2);
        cairo_surface_flush(off);

        applyGlow(cairo_image_surface_get_data(off), area.w, area.h, cairo_image_surface_get_stride(off), g,
                  sp);
        cairo_surface_mark_dirty(off);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, off, area.x, area.y);
        if (alpha >= 1)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        cairo_surface_destroy(off);
    }
};

// ---------------------------------------------------------------------------------------------

Renderer::Renderer() : impl_(std::make_unique<Impl>()) { resize(1280, 768); }

Renderer::~Renderer() {
    if (surface_) cairo_surface_destroy(surface_);
}

void Renderer::resize(int width, int height) {
    width = std::clamp(width, 1, MAX_RASTER_SIDE);
    height = std::clamp(height, 1, MAX_RASTER_SIDE);
    if (surface_ && width == width_ && height == height_) return;
    if (surface_) cairo_surface_destroy(surface_);
    width_ = width;
    height_ = height;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    sizeChanged_ = true;
    impl_->cache.setScreen(width_, height_);
}

bool Renderer::needsRedraw() const { return sizeChanged_ || drawnCounter_ != DisplayObject::changeCounter(); }

bool Renderer::render(Stage& stage, const Library& library) {
    if (!needsRedraw()) return false;
    draw(stage, library);
    return true;
}

void Renderer::draw(Stage& stage, const Library& library) {
    drawnCounter_ = DisplayObject::changeCounter();
    sizeChanged_ = false;
    Impl& im = *impl_;
    ++im.serial;
    im.cache.beginFrame();
    im.baseX = scaleX();
    im.baseY = scaleY();
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, scaleX(), scaleY());
    im.drawNode(cr, stage, library);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS && !im.cairoErrorReported) {
        im.cairoErrorReported = true;
        logError(std::string("drawing the screen failed: ") + cairo_status_to_string(cairo_status(cr)));
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        // A surface in an error state draws nothing ever again: start the next frame on a new one.
        logError(std::string("the drawing surface failed: ") +
                 cairo_status_to_string(cairo_surface_status(surface_)));
        cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
        sizeChanged_ = true;
    }
    im.texts.sweep(im.serial);
    im.cache.evict();
}

const unsigned char* Renderer::pixels() const { return cairo_image_surface_get_data(surface_); }
int Renderer::stride() const { return cairo_image_surface_get_stride(surface_); }

uint32_t Renderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    uint32_t p = reinterpret_cast<const uint32_t*>(pixels() + size_t(y) * size_t(stride()))[x];
    uint32_t a = p >> 24;
    if (a == 0) return 0;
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
size_t Renderer::packedBytes() const { return impl_->cache.packedBytes(); }
uint64_t Renderer::rasterisations() const { return impl_->cache.rasterisations(); }
uint64_t Renderer::prefetched() const { return impl_->cache.prefetched(); }

void Renderer::prefetch(const std::vector<PictureUse>& uses, const Library& library, size_t budget) {
    RasterCache& cache = impl_->cache;
    const Matrix device{scaleX(), 0, 0, scaleY(), 0, 0};
    std::vector<RasterCache::Ask> asks;
    for (const PictureUse& u : uses) {
        if (u.piece.picture.empty() || u.piece.rect.empty()) continue;
        Matrix m = device * u.matrix;
        if (!finiteMatrix(m)) continue;
        int pw = 0, ph = 0;
        if (!rasterSize(m, u.piece, scaleX(), scaleY(), pw, ph)) continue;
        std::string path = cache.files().resolve(library, u.piece.picture);
        if (path.empty()) continue;
        asks.push_back({RasterCache::keyOf(path, pw, ph, u.piece.rect.w, u.piece.rect.h), u.piece.rect.w,
                        u.piece.rect.h});
    }
    cache.prefetch(asks, budget);
}

bool Renderer::prefetching() const { return impl_->cache.prefetching(); }
void Renderer::waitForPrefetch() { impl_->cache.waitForPrefetch(); }
void Renderer::clearCache() {
    impl_->clear();
    sizeChanged_ = true;
}
void Renderer::setCacheBudget(size_t bytes) { impl_->cache.setBudget(bytes); }

bool renderStageToPng(Stage& stage, const std::string& path, int width, int height) {
    // Kept between calls so that a script's many screenshots rasterise each picture once.
    static Renderer renderer;
    static Library noLibrary;
    renderer.resize(width, height);
    renderer.draw(stage, Runtime::exists() ? Runtime::get().library() : noLibrary);
    return renderer.savePng(path);
}

} // namespace fd
