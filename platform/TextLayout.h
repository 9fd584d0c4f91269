#pragma once
// How a text is placed in its box, the same for every backend: which box, the size it is
// shrunk to, and where the laid-out text goes. The backend's text engine only measures.
#include "platform/Geometry.h"
#include "platform/TextField.h"

#include <functional>
#include <string>

namespace fd {

struct TextBox {
    std::string text;
    TextFormat format;
    std::string language;
    double boxW = 0, boxH = 0;
    bool wrap = false, shrink = true;
    bool operator==(const TextBox&) const = default;
    // A box with a finite, positive size (text in any other is laid out unbounded).
    bool bounded() const;
};

// The logical rectangle of a laid-out text, in the box's units.
struct TextExtents {
    double x = 0, y = 0, w = 0, h = 0;
};

constexpr double MIN_TEXT_SIZE = 2;
// Far above any text on screen; text engines keep sizes as integers of small units.
constexpr double MAX_TEXT_SIZE = 2000;
// A screen holds a few thousand letters at a readable size; a longer text is laid out cut,
// since the cost of laying out a long word grows faster than its length.
constexpr long MAX_TEXT_CHARS = 4096;

TextBox textBoxOf(const TextField& field);
TextBox checkBoxLabelBox(const CheckBox& box);
// Where a check box's label box starts, right of the tick box.
double checkBoxLabelX(const CheckBox& box);

// The format's size, made drawable (MIN_TEXT_SIZE to MAX_TEXT_SIZE, 24 when not a number).
double startTextSize(const TextBox& box);
bool textInside(const TextExtents& e, const TextBox& box);
// The size the text is drawn at: the format's, or below it until the text fits the box when
// the box shrinks its text. `layAt` lays the text out at a size, on one line or wrapped at the
// box width, and gives its extents; `e` receives the extents of the last layout, which is the
// one to draw, and `wrapped` whether it was wrapped. A wrapped text that fits at no size is
// laid out on one line. It costs a handful of layouts whatever the text, and wraps only at
// sizes where the text may fit (wrapping a long word breaks it letter by letter, at a cost
// growing with the square of its length).
double fitTextSize(const TextBox& box, const std::function<TextExtents(double size, bool wrapped)>& layAt,
                   TextExtents& e, bool& wrapped);
// Where the layout's origin goes in the box: aligned (an unwrapped right-to-left text puts
// "left" at its start, on the right, as wrapped text does) and centred vertically. A wrapped
// text is aligned by the layout itself inside the box width.
Point textOrigin(const TextBox& box, const TextExtents& e, bool rightToLeft, bool wrapped);

} // namespace fd
