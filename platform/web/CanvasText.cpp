#include "platform/web/CanvasText.h"
#include "platform/TextMeasure.h"
#include "platform/web/Page.h"

#include <algorithm>

namespace fd {

namespace {

// The text cut after MAX_TEXT_CHARS letters, as the desktop lays it out.
std::string cutText(const std::string& t) {
    long letters = 0;
    for (size_t i = 0; i < t.size(); ++i)
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 && ++letters > MAX_TEXT_CHARS)
            return t.substr(0, i);
    return t;
}

} // namespace

CanvasFit fitCanvasText(const TextBox& box) {
    CanvasFit out;
    out.box = box;
    out.box.text = cutText(box.text);
    const TextBox& s = out.box;
    out.size = startTextSize(s);
    if (s.text.empty()) return out;
    int align = s.format.align == "center" ? 1 : s.format.align == "right" ? 2 : 0;
    const double wrapWidth = std::min(s.boxW, 1e6);
    bool rtl = false;
    auto layAt = [&](double size, bool wrap) {
        double r[5] = {};
        fd_text_measure(s.text.c_str(), s.format.font.c_str(), s.format.bold, size, wrap ? wrapWidth : -1,
                        align, s.language.c_str(), r);
        rtl = r[4] != 0;
        return TextExtents{r[0], r[1], r[2], r[3]};
    };
    TextExtents e;
    bool wrapped = false;
    out.size = fitTextSize(s, layAt, e, wrapped);
    out.wrapWidth = wrapped ? wrapWidth : -1;
    out.width = e.w;
    out.height = e.h;
    out.fits = s.bounded() && textInside(e, s);
    Point o = textOrigin(s, e, rtl, wrapped);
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
