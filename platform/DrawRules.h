#pragma once
// Drawing decisions every backend's renderer shares, so that the screens look the same.
#include "platform/DisplayObject.h"
#include "platform/Geometry.h"

#include <cstdint>

namespace fd {

// Scale steps for rasters: pictures at their own scale (and at halves and doubles) are drawn
// pixel-exact, while a picture whose scale is being tweened reuses a handful of rasters instead
// of rasterising anew on every frame.
double rasterScaleStep(double v);

bool finiteMatrix(const Matrix& m);

// A leaf drawn in one stroke of paint can take its alpha directly; anything else faded is drawn
// off screen and faded as a whole, so a fading panel does not show its layers through each other.
bool drawnInOneStroke(const DisplayObject& node);

// How far a glow spreads, in device pixels, for a device scale of baseX by baseY.
struct GlowSpread {
    int rx = 0, ry = 0, passes = 1;
    int margin = 0; // room the glow needs around the object
};
GlowSpread glowSpread(const GlowFilter& g, double baseX, double baseY);

// Adds the glow to an off-screen drawing of the object, in place. `px` holds premultiplied
// ARGB32 words (0xAARRGGBB), `stride` bytes a row.
void applyGlow(unsigned char* px, int w, int h, int stride, const GlowFilter& g, const GlowSpread& spread);

// The tick box's colours (candle-lit parchment, night outline, purple tick).
constexpr uint32_t CHECKBOX_FILL = 0xF3E9D2, CHECKBOX_LINE = 0x1B1033, CHECKBOX_TICK = 0x4A2372;

} // namespace fd
