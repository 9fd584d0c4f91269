#pragma once
// Text measuring, answered by the backend's own text layout (the one that draws), so that
// "fits" means what the player sees on that backend.
#include "platform/TextField.h"

#include <string>

namespace fd {

struct TextMeasure {
    double width = 0, height = 0; // logical size of the laid-out text, in the field's units
    int unknownGlyphs = 0;        // glyphs no installed font could show
    double fittedSize = 0;        // the font size drawn (below the format's size when shrunk)
    bool fits = true;             // the text at fittedSize lies inside the box
};

TextMeasure measureText(const TextField& field);
// Measures as the check box's label is drawn (the label's box is beside the tick box).
TextMeasure measureCheckBoxLabel(const CheckBox& box);
// Glyphs of `text` that no installed font can show, with `lang` (BCP 47) set on the layout.
int unknownGlyphCount(const std::string& text, const std::string& lang,
                      const std::string& font = "DejaVu Sans", double size = 24);

} // namespace fd
