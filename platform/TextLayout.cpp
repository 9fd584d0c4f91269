#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace fd {

bool TextBox::bounded() const { return boxW > 0 && boxH > 0 && std::isfinite(boxW) && std::isfinite(boxH); }

TextBox textBoxOf(const TextField& t) {
    return {t.text(), t.format(), t.language, t.width, t.height, t.wrap, t.shrinkToFit};
}

double checkBoxLabelX(const CheckBox& b) { return b.boxSize * 1.25; }

TextBox checkBoxLabelBox(const CheckBox& b) {
    return {b.label, b.labelFormat(), b.language, b.width - checkBoxLabelX(b), b.boxSize, false, true};
}

double startTextSize(const TextBox& box) {
    return std::isfinite(box.format.size) ? std::clamp(box.format.size, MIN_TEXT_SIZE, MAX_TEXT_SIZE) : 24;
}

bool textInside(const TextExtents& e, const TextBox& s) {
    const double eps = 0.01;
    return e.w <= s.boxW + eps && e.h <= s.boxH + eps;
}

namespace {
constexpr int MAX_SHRINK_STEPS = 6, MAX_SEARCH_STEPS = 8;
}

double fitTextSize(const TextBox& s, const std::function<TextExtents(double, bool)>& layAt, TextExtents& e,
                   bool& wrapped) {
    double size = startTextSize(s);
    wrapped = false;
    // One line first: that layout costs little whatever the text.
    e = layAt(size, false);
    bool wrap = s.wrap && s.bounded();
    if (wrap && (textInside(e, s) || !s.shrink)) {
        wrapped = true;
        e = layAt(size, true);
        return size;
    }
    if (textInside(e, s) || !s.shrink || !s.bounded()) return size;
    if (!s.wrap) {
        // Unwrapped text scales almost linearly: jump to the estimate and correct it.
        double t = size;
        for (int i = 0; i < MAX_SHRINK_STEPS && !textInside(e, s) && t > MIN_TEXT_SIZE; ++i) {
            double k = std::min(s.boxW / std::max(e.w, 1e-6), s.boxH / std::max(e.h, 1e-6));
            t = std::max(MIN_TEXT_SIZE, t * std::min(0.97, k * 0.995));
            e = layAt(t, false);
        }
        return t;
    }
    // Wrapped lines cover at least the area of the one long line, so the text cannot fit above
    // the size where that area fills the box.
    double perUnit = (e.w / size) * (e.h / size);
    double hi = perUnit > 0 ? std::min(size, std::sqrt(s.boxW * s.boxH / perUnit) * 1.05) : size;
    if (hi < MIN_TEXT_SIZE) {
        // It fits at no size: shown on one line, cut off at its box.
        e = layAt(MIN_TEXT_SIZE, false);
        return MIN_TEXT_SIZE;
    }
    wrapped = true;
    double lo = MIN_TEXT_SIZE;
    if (textInside(layAt(hi, true), s)) lo = hi;
    for (int i = 0; i < MAX_SEARCH_STEPS && hi - lo > 0.05; ++i) {
        double mid = (lo + hi) / 2;
        if (textInside(layAt(mid, true), s))
            lo = mid;
        else
            hi = mid;
    }
    e = layAt(lo, true);
    return lo;
}

Point textOrigin(const TextBox& s, const TextExtents& e, bool rightToLeft, bool wrapped) {
    Point o;
    bool ok = s.bounded();
    if (!wrapped) {
        std::string a = s.format.align;
        if (a != "center" && a != "right") a = "left";
        if (rightToLeft && a != "center") a = a == "left" ? "right" : "left";
        double free = (ok ? s.boxW : e.w) - e.w;
        double off = a == "center" ? free / 2 : a == "right" ? free : 0;
        o.x = off - e.x;
    }
    o.y = ((ok ? s.boxH : e.h) - e.h) / 2 - e.y;
    return o;
}

} // namespace fd
