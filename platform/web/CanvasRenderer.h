#pragma once
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>

namespace fd {

class Stage;
class Library;

// Draws a stage on the page's canvas, stretched by exact fit (both axes), as the desktop's
// renderer draws it: pictures rasterised once per scale into off-screen bitmaps, faded groups
// and glows drawn off screen, text laid out by the canvas. A frame draws only the damaged
// rectangles (platform/Damage), clipped to them, and nothing when the screen looks the same.
class CanvasRenderer {
  public:
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // The canvas size in pixels; the design area is stretched to it.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    bool needsRedraw() const;
    // Draws what changed on the stage; returns whether it drew anything.
    bool render(Stage& stage, const Library& library);
    // Draws the whole stage.
    void draw(Stage& stage, const Library& library);
    // A picture that was still loading has arrived: the next render draws it.
    void pictureArrived();

    // Drawing figures, for the benchmark.
    uint64_t draws() const { return draws_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 1280, height_ = 768;
    uint64_t drawnCounter_ = 0, draws_ = 0;
    bool dirty_ = true;
};

} // namespace fd
