#include "platform/web/CanvasText.h"
#include "platform/TextMeasure.h"
#include "platform/web/Page.h"

#include <algorithm>

namespace fd {

CanvasFit fitCanvasText(const TextBox& s) {
    CanvasFit out;
    out.box = s;
    out.size = startTextSize(s);
    if (s.text.empty()) return out;
    out.wrapWidth = s.wrap && s.bounded() ? std::min(s.boxW, 1e6) : -1;
    int align = s.format.align == "center" ? 1 : s.format.align == "right" ? 2 : 0;
    bool rtl = false;
    auto layAt = [&](double size) {
        double r[5] = {};
        fd_text_measure(s.text.c_str(), s.format.font.c_str(), s.format.bold, size, out.wrapWidth, align,
                        s.language.c_str(), r);
        rtl = r[4] != 0;
        return TextExtents{r[0], r[1], r[2], r[3]};
    };
    TextExtents e;
    out.size = fitTextSize(s, layAt, e);
    out.width = e.w;
    out.height = e.h;
    out.fits = s.bounded() && textInside(e, s);
    Point o = textOrigin(s, e, rtl);
    out.originX = o.x;
    out.originY = o.y;
    return out;
}

namespace {
TextMeasure measureOf(const CanvasFit& f) { return {f.width, f.height, 0, f.size, f.fits}; }
} // namespace

TextMeasure measureText(const TextField& field) { return measureOf(fitCanvasText(textBoxOf(field))); }
TextMeasure measureCheckBoxLabel(const CheckBox& box) {
    return measureOf(fitCanvasText(checkBoxLabelBox(box)));
}

// The canvas cannot tell a missing glyph from a drawn one; the desktop's text engine checks
// every language's glyphs, and the page serves the same fonts.
int unknownGlyphCount(const std::string&, const std::string&, const std::string&, double) { return 0; }

} // namespace fd
