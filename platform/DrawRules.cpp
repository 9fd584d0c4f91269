/*
 * Works out raster sizes, dirty rectangles and glow pixels, and finds picture files. A picture's
 * scale goes through rasterScaleStep inside rasterSize, which then caps the result. A glow takes
 * two calls: glowSpread turns the filter into device-pixel radii and a margin, and applyGlow uses
 * those radii to blur an alpha mask with boxBlur and blend it into the same pixels. Only
 * PictureFiles keeps anything between calls: lookups, failed ones included, and the keys already
 * reported.
 */
#include "platform/DrawRules.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/TextField.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fd {

namespace {

// Box blur of one channel along rows (dx=1) or columns; `edge` is the value outside.
void boxBlur(std::vector<float>& a, int W, int H, int r, bool horizontal, float edge) {
    // A radius of 0 leaves the channel as it is, so a glow can blur along one axis only.
    if (r <= 0) return;
    int n = horizontal ? W : H, lines = horizontal ? H : W;
    // The line is padded by r on both ends, so the window never needs a bounds check.
    std::vector<float> line(size_t(n) + 2 * size_t(r)), prefix(line.size() + 1);
    float inv = 1.0f / float(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < r; ++i)
            line[size_t(i)] = line[size_t(n + r + i)] = edge;
        for (int i = 0; i < n; ++i) {
            size_t idx = horizontal ? size_t(l) * size_t(W) + size_t(i) : size_t(i) * size_t(W) + size_t(l);
            line[size_t(i + r)] = a[idx];
        }
        prefix[0] = 0;
        for (size_t i = 0; i < line.size(); ++i)
            prefix[i + 1] = prefix[i] + line[i];
        for (int i = 0; i < n; ++i) {
            // Prefix sums make the cost independent of r. The window covers padded cells i to
            // i+2r, centred on pixel i: with r=1, edge 0 and pixels 0 1 0, pixel 0 gets (0+0+1)/3.
            float s = prefix[size_t(i + 2 * r + 1)] - prefix[size_t(i)];
            size_t idx = horizontal ? size_t(l) * size_t(W) + size_t(i) : size_t(i) * size_t(W) + size_t(l);
            a[idx] = s * inv;
        }
    }
}

} // namespace

IntRect outward(const Rect& r, double margin, const IntRect& limit) {
    double l = std::floor(r.x - margin), t = std::floor(r.y - margin);
    double rr = std::ceil(r.x + r.w + margin), b = std::ceil(r.y + r.h + margin);
    // Clamping happens in double, before the casts, so a huge rectangle cannot overflow int.
    l = std::max(l, double(limit.x));
    t = std::max(t, double(limit.y));
    rr = std::min(rr, double(limit.x + limit.w));
    b = std::min(b, double(limit.y + limit.h));
    // No overlap with the limit gives the empty rectangle, not a negative size.
    if (rr <= l || b <= t) return {};
    return {int(l), int(t), int(rr - l), int(b - t)};
}

bool rasterSize(const Matrix& m, const ArtPiece& p, double baseX, double baseY, int& pw, int& ph) {
    double ax = std::hypot(m.a, m.b), ay = std::hypot(m.c, m.d);
    double qx = rasterScaleStep(ax / baseX) * baseX, qy = rasterScaleStep(ay / baseY) * baseY;
    double fw = p.rect.w * qx, fh = p.rect.h * qy;
    // Written as a negated test so that NaN is refused too; pw and ph are then left untouched.
    if (!(fw >= 0.5 && fh >= 0.5)) return false;
    double shrink = 1;
    if (fw > MAX_RASTER_SIDE || fh > MAX_RASTER_SIDE) shrink = MAX_RASTER_SIDE / std::max(fw, fh);
    // This shrink replaces the side one and is always smaller, so the side limit still holds.
    // 10000x8000 first gets 0.8192, still too many pixels, then about 0.648, giving 6476x5181.
    if (fw * fh * shrink * shrink > MAX_RASTER_PIXELS) shrink = std::sqrt(MAX_RASTER_PIXELS / (fw * fh));
    // A long thin piece can round to 0 after shrinking: 20000x1 becomes 8192x0.41, kept as 8192x1.
    pw = std::max(1, int(std::lround(fw * shrink)));
    ph = std::max(1, int(std::lround(fh * shrink)));
    return true;
}

const std::string& PictureFiles::resolve(const Library& lib, const std::string& picture) {
    std::string k = lib.artDirectory() + "\n" + picture;
    auto it = paths_.find(k);
    if (it == paths_.end()) {
        std::string why;
        // A failed lookup is stored as an empty path, so it is not retried. The returned reference
        // stays valid because map nodes do not move and nothing here erases them.
        it = paths_.emplace(k, lib.pictureFile(picture, why)).first;
        if (!why.empty()) problems_[k] = why;
    }
    return it->second;
}

const std::string& PictureFiles::resolveForDrawing(const Library& lib, const std::string& picture) {
    const std::string& path = resolve(lib, picture);
    if (path.empty()) reportOnce("missing:" + picture, problems_[lib.artDirectory() + "\n" + picture]);
    return path;
}

void PictureFiles::reportOnce(const std::string& key, const std::string& message) {
    // insert reports true only for a new key, so later messages under the same key are dropped.
    if (reported_.insert(key).second) logError(message);
}

double rasterScaleStep(double v) {
    if (v <= 0) return v;
    // Sixteen steps per doubling. 1.5 gives k of about 9.36, rounded up to 10, so the scale
    // becomes about 1.542; rounding up means the raster is not coarser than asked.
    double k = 16 * std::log2(v);
    // A scale practically on a step is returned unchanged, which keeps 1, 2 and 0.5 exact.
    if (std::fabs(k - std::round(k)) < 0.02) return v;
    return std::exp2(std::ceil(k) / 16);
}

bool finiteMatrix(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool drawnInOneStroke(const DisplayObject& node) {
    if (!node.children().empty() || dynamic_cast<const CheckBox*>(&node)) return false;
    auto* a = node.art();
    if (!a || a->empty()) return true;
    if (a->size() > 1) return false;
    const ArtPiece& p = a->front();
    // An outline and a visible fill are two paints, so a piece with both does not qualify.
    return !p.picture.empty() || p.strokeWidth <= 0 || p.fillAlpha <= 0;
}

GlowSpread glowSpread(const GlowFilter& g, double baseX, double baseY) {
    GlowSpread s;
    double bx = std::max(0.0, g.blurX) * baseX, by = std::max(0.0, g.blurY) * baseY;
    s.passes = std::clamp(g.quality, 1, 15);
    s.rx = int(std::lround(bx / 2));
    s.ry = int(std::lround(by / 2));
    // Each pass spreads the glow by one more radius. Blur 6 at base 2 with quality 3 gives radius
    // 6 and margin 6*3+2 = 20.
    s.margin = std::max(s.rx, s.ry) * s.passes + 2;
    return s;
}

void applyGlow(unsigned char* px, int W, int H, int stride, const GlowFilter& g, const GlowSpread& sp) {
    int passes = sp.passes, rx = sp.rx, ry = sp.ry;
    std::vector<float> mask(size_t(W) * size_t(H));
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(px + size_t(y) * size_t(stride));
        for (int x = 0; x < W; ++x) {
            float a = float(row[x] >> 24) / 255.0f;
            // An inner glow spreads inwards from the empty area, so its mask is the inverted
            // alpha, and pixels beyond the buffer count as empty (edge 1).
            mask[size_t(y) * size_t(W) + size_t(x)] = g.inner ? 1.0f - a : a;
        }
    }
    float edge = g.inner ? 1.0f : 0.0f;
    for (int i = 0; i < passes; ++i) {
        boxBlur(mask, W, H, rx, true, edge);
        boxBlur(mask, W, H, ry, false, edge);
    }
    float cr_ = float((g.color >> 16) & 0xFF) / 255.0f, cg = float((g.color >> 8) & 0xFF) / 255.0f,
          cb = float(g.color & 0xFF) / 255.0f;
    float ga = float(std::clamp(g.alpha, 0.0, 1.0)), strength = float(std::max(0.0, g.strength));
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(px + size_t(y) * size_t(stride));
        for (int x = 0; x < W; ++x) {
            uint32_t p = row[x];
            float a = float(p >> 24) / 255.0f, r = float((p >> 16) & 0xFF) / 255.0f,
                  gr = float((p >> 8) & 0xFF) / 255.0f, b = float(p & 0xFF) / 255.0f;
            // Strength is capped at 1 before alpha applies: mask 0.3 at strength 4 and alpha 0.5
            // gives 0.5, not 0.6.
            float k = std::min(1.0f, mask[size_t(y) * size_t(W) + size_t(x)] * strength) * ga;
            float oa, orr, og, ob;
            if (!g.inner) {
                float under = k * (1 - a); // the glow shows where the object does not
                if (g.knockout)
                    oa = under, orr = cr_ * under, og = cg * under, ob = cb * under;
                else
                    oa = a + under, orr = r + cr_ * under, og = gr + cg * under, ob = b + cb * under;
            } else {
                float in = k * a; // the glow shows only on the object
                if (g.knockout)
                    oa = in, orr = cr_ * in, og = cg * in, ob = cb * in;
                else
                    oa = a, orr = cr_ * in + r * (1 - k), og = cg * in + gr * (1 - k),
                    ob = cb * in + b * (1 - k);
            }
            auto q = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            uint32_t qa = q(oa);
            // Premultiplied colour may not exceed its alpha, so each channel is capped at qa.
            row[x] =
                (qa << 24) | (std::min(q(orr), qa) << 16) | (std::min(q(og), qa) << 8) | std::min(q(ob), qa);
        }
    }
}

} // namespace fd
