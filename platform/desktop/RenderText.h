#pragma once
// Text layout shared by drawing and measuring, so that a measured fit is what the player sees.
#include "platform/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace fd {

struct TextBox {
    std::string text;
    TextFormat format;
    std::string language;
    double boxW = 0, boxH = 0;
    bool wrap = false, shrink = true;
    bool operator==(const TextBox&) const = default;
};

struct FittedText {
    std::shared_ptr<PangoLayout> layout; // null for empty text
    double size = 0;                     // font size used
    double width = 0, height = 0;        // logical size of the laid-out text
    double originX = 0, originY = 0;     // where the layout goes inside the box
    int unknownGlyphs = 0;
    bool fits = true;
};

// Lays the text out in its box: aligned, vertically centred, shrunk until it fits if asked.
// Costs a handful of layouts whatever the text; one that fits at no size shows on one line,
// cut off at its box.
FittedText fitText(const TextBox& box);
// Layouts made so far (each a full shaping of a text), for tests and benchmarks.
uint64_t textLayouts();
// Draws a fitted text with the current source colour, in box coordinates.
void showFitted(cairo_t* cr, const FittedText& f);

TextBox textBoxOf(const TextField& field);
TextBox checkBoxLabelBox(const CheckBox& box);
// Where a check box's label box starts, right of the tick box.
double checkBoxLabelX(const CheckBox& box);

} // namespace fd
