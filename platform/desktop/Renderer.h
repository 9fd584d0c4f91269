#pragma once
#include "platform/DisplayObject.h"
#include "platform/DrawRules.h"
#include "platform/TextField.h"
#include "platform/TextMeasure.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace fd {

class Stage;
class Library;

// Draws a stage into a cairo image surface of any size, stretched by exact fit (both axes).
// Pictures are rasterised once per (picture, scale) and kept; a redraw is only needed when the
// display tree changed since the last draw.
class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Output size in pixels; the design area is stretched to it.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    double scaleX() const { return width_ / 1280.0; }
    double scaleY() const { return height_ / 768.0; }
    // Window pixels to design coordinates (undoes the exact fit).
    Point toDesign(double px, double py) const { return {px / scaleX(), py / scaleY()}; }

    // Whether the tree changed since the last draw (or the size did).
    bool needsRedraw() const;
    // Draws what changed on screen since the last frame (see platform/Damage.h): only inside
    // the damaged rectangles, nothing when nothing changed. Returns whether it drew.
    bool render(Stage& stage, const Library& library);
    // Draws the whole screen, unconditionally.
    void draw(Stage& stage, const Library& library);
    // The device rectangles the last render() or draw() drew (empty when it drew nothing),
    // and the part of the screen they cover (0 to 1).
    const std::vector<IntRect>& damaged() const;
    double damagedShare() const;
    // The still bottom of the screen is kept composited in one screen-sized layer, so that a
    // frame draws only what lies above it (on by default; off draws every item every time).
    void setReadyLayer(bool on);

    // Premultiplied ARGB32, `stride()` bytes per row; valid until the next resize.
    cairo_surface_t* surface() const { return surface_; }
    const unsigned char* pixels() const;
    int stride() const;
    // Pixel at (x, y) as 0xAARRGGBB, un-premultiplied; 0 outside.
    uint32_t pixel(int x, int y) const;
    bool savePng(const std::string& path) const;

    // Cache figures, for tests and benchmarks.
    size_t cachedPictures() const;
    size_t cachedBytes() const;
    uint64_t rasterisations() const;
    void clearCache();

    // Pictures that may soon be drawn (the scenes one tap away), each placed by its design
    // transform, on screen or not yet (things fly and slide in; only their size counts):
    // those not yet in the cache are rasterised on a worker thread, which waits
    // without cost while there is nothing to do. The next frames take them from there; one
    // that is needed before the worker reached it is drawn at once as usual.
    struct PictureUse {
        ArtPiece piece;
        Matrix matrix; // design coordinates of the piece's owner
    };
    // It stops, nearest first, at `budget` bytes of new pictures (and half the cache's budget).
    void prefetch(const std::vector<PictureUse>& uses, const Library& library, size_t budget = SIZE_MAX);
    // Whether the worker has pictures still to draw or to hand over.
    bool prefetching() const;
    // Blocks until the worker has drawn everything asked for, and takes it in (benchmarks).
    void waitForPrefetch();
    // Pictures taken from the worker so far.
    uint64_t prefetched() const;
    // Rasters beyond this many bytes are dropped, least recently drawn first.
    void setCacheBudget(size_t bytes);

  private:
    void paint(const Library& library, const std::vector<IntRect>& rects);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0, height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    uint64_t drawnCounter_ = 0;
    bool sizeChanged_ = true;
};

// Renders the stage (with the running runtime's library) to a PNG file of the given size.
// Returns false, with a message on the log, when the file cannot be written.
bool renderStageToPng(Stage& stage, const std::string& path, int width = 1280, int height = 768);

} // namespace fd
