/*
 * Walks the stage's display tree depth first and turns it into the canvas calls of Page.h, when
 * the tree or the renderer's own state has changed since the last draw. draw sets the frame's
 * scale, limit and serial, then hands the stage to drawNode, which goes straight to drawContent or
 * wraps it in an off-screen layer for a glow or a group fade. drawContent recurses into the
 * children through drawNode. The limit is shared by the whole walk, so each layer narrows it and
 * puts it back.
 */
#include "platform/web/CanvasRenderer.h"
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
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace fd {

namespace {

// Alignment codes as fd_text_draw takes them; any other string counts as left.
int alignCode(const std::string& a) { return a == "center" ? 1 : a == "right" ? 2 : 0; }

} // namespace

struct CanvasRenderer::Impl {
    PictureFiles files;
    TextCache<CanvasFit> texts;
    // Goes up by one per draw; the text lookups and the closing sweep of one frame must see the
    // same value.
    uint64_t serial = 0;
    double baseX = 1, baseY = 1;
    IntRect limit;        // the device area drawing may reach: the canvas, or the layer drawn into
    bool pending = false; // a picture was still loading

    const CanvasFit& text(const void* node, TextBox box) {
        return texts.get(node, std::move(box), serial, [](const TextBox& b) { return fitCanvasText(b); });
    }

    static void setTransform(const Matrix& m) { fd_draw_transform(m.a, m.b, m.c, m.d, m.tx, m.ty); }

    void drawNode(const DisplayObject& node, const Matrix& parent, const Library& lib) {
        // Returning here drops the children as well, before any matrix work.
        if (!node.visible() || node.alpha() <= 0) return;
        Matrix local = node.localMatrix();
        if (!finiteMatrix(local) || !local.invertible()) return; // a squashed object shows nothing
        // Maps the node's own units straight to device pixels, because draw starts the walk with
        // the canvas scale.
        Matrix m = parent * local;
        double alpha = node.alpha();
        // Glow is tested first because drawGlowed applies the alpha too, so a node that both glows
        // and fades needs one layer.
        if (node.glow()) {
            drawGlowed(node, m, lib, alpha, *node.glow());
        } else if (alpha < 1 && !drawnInOneStroke(node)) {
            IntRect area = outward(node.boundsUnder(m), 1, limit);
            if (area.empty()) return;
            IntRect saved = limit;
            // Pictures inside the layer are culled against its area; the siblings drawn later need
            // the old limit back.
            limit = area;
            fd_layer_begin(area.x, area.y, area.w, area.h);
            drawContent(node, m, lib, 1);
            fd_layer_end(alpha);
            limit = saved;
        } else {
            drawContent(node, m, lib, alpha);
        }
    }

    void drawContent(const DisplayObject& node, const Matrix& m, const Library& lib, double alpha) {
        // Own art goes first, so children paint over it, later ones on top.
        drawOwn(node, m, lib, alpha);
        for (auto& c : node.children())
            drawNode(*c, m, lib);
    }

    void drawOwn(const DisplayObject& node, const Matrix& m, const Library& lib, double alpha) {
        if (auto* tf = dynamic_cast<const TextField*>(&node)) {
            setTransform(m);
            drawFitted(text(&node, textBoxOf(*tf)), tf->format().color, alpha, tf->width, tf->height);
            return;
        }
        if (auto* cb = dynamic_cast<const CheckBox*>(&node)) {
            setTransform(m);
            fd_draw_checkbox(cb->boxSize, cb->selected(), alpha, CHECKBOX_FILL, CHECKBOX_LINE, CHECKBOX_TICK);
            TextBox box = checkBoxLabelBox(*cb);
            if (box.text.empty()) return;
            // The shift is multiplied on the right, so it is in the node's units: at scale 2 a
            // label x of 30 moves the text 60 device pixels.
            Matrix shifted = m * Matrix{1, 0, 0, 1, checkBoxLabelX(*cb), 0};
            setTransform(shifted);
            drawFitted(text(cb, std::move(box)), cb->labelFormat().color, alpha,
                       cb->width - checkBoxLabelX(*cb), cb->boxSize);
            return;
        }
        if (auto* art = node.art()) {
            // Set by the first piece that really draws, so the transform is sent at most once for
            // all pieces and not at all when none draws.
            bool placed = false;
            for (auto& piece : *art)
                drawPiece(piece, m, lib, alpha, placed);
        }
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

    void drawPiece(const ArtPiece& p, const Matrix& m, const Library& lib, double alpha, bool& placed) {
        if (p.rect.empty()) return;
        // A picture wins over a shape when a piece names both.
        if (!p.picture.empty()) {
            drawPicture(p, m, lib, alpha, placed);
            return;
        }
        if (p.shape.empty()) return;
        if (p.fillAlpha <= 0 && p.strokeWidth <= 0) return; // an invisible hit area
        if (!placed) setTransform(m), placed = true;
        // Any name besides these two is drawn as kind 0.
        int kind = p.shape == "ellipse" ? 1 : p.shape == "roundrect" ? 2 : 0;
        fd_draw_shape(kind, p.rect.x, p.rect.y, p.rect.w, p.rect.h, p.radius, p.fill, p.fillAlpha, p.stroke,
                      p.strokeWidth, alpha);
    }

    void drawPicture(const ArtPiece& p, const Matrix& m, const Library& lib, double alpha, bool& placed) {
        const std::string& path = files.resolveForDrawing(lib, p.picture);
        if (path.empty()) return;
        // Pieces outside the visible area are neither rasterised nor drawn.
        Rect dev = m.mapRect(p.rect);
        if (!dev.intersects(Rect{double(limit.x), double(limit.y), double(limit.w), double(limit.h)})) return;
        int pw = 0, ph = 0;
        if (!rasterSize(m, p, baseX, baseY, pw, ph)) return;
        if (!placed) setTransform(m), placed = true;
        int r = fd_draw_picture(path.c_str(), pw, ph, p.rect.x, p.rect.y, p.rect.w, p.rect.h, alpha);
        // 0 means still loading: the piece is left out of this frame, and pictureArrived marks the
        // renderer dirty so that a later one draws it.
        if (r == 0) pending = true;
        if (r < 0) files.reportOnce(path + "#read", "picture " + path + " cannot be drawn");
    }

    // The node drawn off screen, its glow made from its coverage, and both put back.
    void drawGlowed(const DisplayObject& node, const Matrix& m, const Library& lib, double alpha,
                    const GlowFilter& g) {
        // Only the canvas scale goes in, not the node's matrix, so scaling a node up does not
        // widen its glow.
        GlowSpread sp = glowSpread(g, baseX, baseY);
        // Art just outside the limit can still throw its glow inside it, so the limit grows by the
        // margin on each side: with a margin of 10, a 1280x768 canvas becomes -10, -10, 1300x788.
        IntRect lim = {limit.x - sp.margin, limit.y - sp.margin, limit.w + 2 * sp.margin,
                       limit.h + 2 * sp.margin};
        IntRect area = outward(node.boundsUnder(m), sp.margin, lim);
        if (area.empty()) return;
        IntRect saved = limit;
        limit = area;
        fd_layer_begin(area.x, area.y, area.w, area.h);
        // Full strength here, so the glow is made from the whole coverage; art and glow then fade
        // together in fd_layer_end.
        drawContent(node, m, lib, 1);
        // One 32-bit value per pixel, which gives the row stride of area.w * 4 below; the sizes
        // are widened before multiplying so the product cannot overflow int.
        std::vector<unsigned> px(size_t(area.w) * size_t(area.h));
        fd_layer_read(px.data());
        applyGlow(reinterpret_cast<unsigned char*>(px.data()), area.w, area.h, area.w * 4, g, sp);
        fd_layer_write(px.data());
        fd_layer_end(alpha);
        limit = saved;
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
    draw(stage, library);
    return true;
}

void CanvasRenderer::draw(Stage& stage, const Library& library) {
    // The counter and the flag are taken before the walk, so a change made during it still asks
    // for another draw.
    drawnCounter_ = DisplayObject::changeCounter();
    dirty_ = false;
    ++draws_;
    Impl& im = *impl_;
    ++im.serial;
    im.baseX = width_ / Stage::WIDTH;
    im.baseY = height_ / Stage::HEIGHT;
    im.limit = {0, 0, width_, height_};
    im.pending = false;
    fd_draw_begin();
    im.drawNode(stage, Matrix{im.baseX, 0, 0, im.baseY, 0, 0}, library);
    fd_draw_end();
    // Has to follow the walk: only then has each text drawn in this frame been looked up under
    // this serial.
    im.texts.sweep(im.serial);
}

} // namespace fd
