#pragma once
// Drawing decisions every backend's renderer shares, so that the screens look the same.
#include "platform/DisplayObject.h"
#include "platform/Geometry.h"
#include "platform/TextLayout.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace fd {

class Library;

// No raster is larger than this: a piece scaled beyond it is drawn from a smaller raster.
constexpr int MAX_RASTER_SIDE = 8192;
constexpr double MAX_RASTER_PIXELS = 32.0 * 1024 * 1024;

// A device-pixel rectangle.
struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// `r` grown by `margin` to whole pixels, within `limit`.
IntRect outward(const Rect& r, double margin, const IntRect& limit);

// The raster size of a picture piece under a device transform, for a device scale of baseX by
// baseY; false when it shows nothing.
bool rasterSize(const Matrix& m, const ArtPiece& p, double baseX, double baseY, int& pw, int& ph);

// Picture names resolved to their files once, and each drawing fault said once.
class PictureFiles {
  public:
    // The file of `picture`, or empty.
    const std::string& resolve(const Library& lib, const std::string& picture);
    // The same, saying once that a picture is missing.
    const std::string& resolveForDrawing(const Library& lib, const std::string& picture);
    void reportOnce(const std::string& key, const std::string& message);

  private:
    std::map<std::string, std::string> paths_;    // artDir/picture -> file, or empty
    std::map<std::string, std::string> problems_; // artDir/picture -> why it has no file
    std::set<std::string> reported_;
};

// Texts laid out once for as long as their box stays the same; a text not drawn in a frame is
// forgotten after it.
template <class Fit> class TextCache {
  public:
    template <class FitFn> const Fit& get(const void* node, TextBox box, uint64_t frame, FitFn fit) {
        auto it = entries_.find(node);
        if (it == entries_.end() || !(it->second.box == box)) {
            Fit f = fit(box);
            it = entries_.insert_or_assign(node, Entry{std::move(box), std::move(f), frame}).first;
        }
        it->second.lastUse = frame;
        return it->second.fit;
    }
    void sweep(uint64_t frame) {
        for (auto it = entries_.begin(); it != entries_.end();)
            it = it->second.lastUse != frame ? entries_.erase(it) : std::next(it);
    }
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        TextBox box;
        Fit fit;
        uint64_t lastUse = 0;
    };
    std::unordered_map<const void*, Entry> entries_; // node -> laid-out text
};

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
