#pragma once
// Text layout shared by drawing and measuring, so that a measured fit is what the player sees.
#include "platform/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace fd {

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

} // namespace fd
