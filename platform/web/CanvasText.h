#pragma once
#include "platform/TextLayout.h"

namespace fd {

// A text laid out by the canvas in its box: the size it is drawn at and where it goes.
struct CanvasFit {
    TextBox box;
    double size = 0;
    double width = 0, height = 0;
    double originX = 0, originY = 0;
    double wrapWidth = -1; // the width lines wrap at, below 0 for none
    bool fits = true;
};

CanvasFit fitCanvasText(const TextBox& box);

} // namespace fd
