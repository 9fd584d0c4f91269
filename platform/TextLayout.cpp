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
    return std::isfinite(box.format.size) ? std::max(MIN_TEXT_SIZE, box.format.size) : 24;
}

bool textInside(const TextExtents& e, const TextBox& s) {
    const double eps = 0.01;
    return e.w <= s.boxW + eps && e.h <= s.boxH + eps;
}

double fitTextSize(const TextBox& s, const std::function<TextExtents(double)>& layAt, TextExtents& e) {
    double size = startTextSize(s);
    e = layAt(size);
    if (textInside(e, s) || !s.shrink || !s.bounded()) return size;
    if (!s.wrap) {
        // Unwrapped text scales almost linearly: start from the estimate and step down.
        double t =
            std::min(size, size * std::min(s.boxW / std::max(e.w, 1e-6), s.boxH / std::max(e.h, 1e-6)));
        for (int i = 0; i < 60; ++i) {
            t = std::max(MIN_TEXT_SIZE, t);
            e = layAt(t);
            if (textInside(e, s) || t <= MIN_TEXT_SIZE) break;
            t *= 0.97;
        }
        return t;
    }
    double lo = MIN_TEXT_SIZE, hi = size;
    for (int i = 0; i < 14 && hi - lo > 0.05; ++i) {
        double mid = (lo + hi) / 2;
        if (textInside(layAt(mid), s))
            lo = mid;
        else
            hi = mid;
    }
    e = layAt(lo);
    return lo;
}

Point textOrigin(const TextBox& s, const TextExtents& e, bool rightToLeft) {
    Point o;
    bool ok = s.bounded();
    if (!(s.wrap && ok)) {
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
