#pragma once
#include "app/Game.h"
#include "platform/desktop/Renderer.h"

#include <string>
#include <vector>

namespace fd {

// What the player may see next, so that its pictures are rasterised before the first frame
// asks for them: in a level the way back, the main view's hotspots, then every other scene,
// nearest on the timeline first (buttons lead on in code); on the level select screen the first
// scene of every level; on any other screen the shell's other screens. Their pictures come from
// the library's placements, with clips inside on their first frames, at the scale they will be
// drawn; the renderer stops at its budget of new pictures, so a level larger than that is
// covered over a few scene changes.
class Lookahead {
  public:
    // Asks the renderer for the pictures ahead when the screen or scene changed since the last
    // call; a still screen costs a string comparison.
    void update(Game& game, Renderer& renderer);
    // The pictures ahead of what is on display now.
    static std::vector<Renderer::PictureUse> picturesAhead(Game& game);
    // New pictures asked for at one time stop at this many screens' worth of pixels (the
    // worker's work per scene change); the cache keeps its own budgets beyond that.
    static constexpr size_t BUDGET_SCREENS = 32;
    static size_t budgetBytes(int width, int height) {
        return BUDGET_SCREENS * size_t(width) * size_t(height) * 4;
    }

  private:
    std::string shown_;
};

} // namespace fd
