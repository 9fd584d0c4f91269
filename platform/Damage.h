#pragma once
// What a frame draws, as a flat list in stacking order, and the screen areas whose pixels changed
// between two frames: the renderers redraw and present only those.
#include "platform/DisplayObject.h"
#include "platform/DrawRules.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

namespace fd {

// One step of drawing a frame, in device pixels (the design area stretched to the screen).
struct DrawItem {
    enum class Kind : uint8_t { Piece, Text, CheckBox, GroupBegin, GroupEnd };
    Kind kind = Kind::Piece;
    const DisplayObject* node = nullptr; // valid while the tree stays as it was listed
    int piece = -1;                      // Piece: its index in node->art()
    Matrix matrix;                       // the node's coordinates to device pixels
    // What its paint is multiplied by; GroupBegin: the fade of the group as a whole.
    double alpha = 1;
    // GroupBegin: the device area the group is drawn in off screen (glow margin included),
    // before any clip.
    IntRect area;
    // The pixels it may change, within the screen (a group: the whole group).
    IntRect bounds;
    // A digest of everything that decides those pixels (a group: all that is inside it).
    uint64_t look = 0;
    // The index after this item and everything inside it (GroupBegin: after its GroupEnd).
    int next = 0;
    // Nesting in groups; damage compares the items at depth 0.
    int depth = 0;
};

// What an item looks like and where: two items with the same key draw the same pixels.
uint64_t drawKey(const DrawItem& item);

// The items of a frame, following the drawing rules of DrawRules: invisible, fully transparent
// and squashed nodes draw nothing; a glowed node, and a faded node that is not drawn in one
// stroke, is a group drawn off screen and put back as a whole; other alphas go to the paint.
class DrawList {
  public:
    void build(const DisplayObject& root, int width, int height);
    const std::vector<DrawItem>& items() const { return items_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void clear() { items_.clear(); }

  private:
    void visit(const DisplayObject& node, const Matrix& parent, const IntRect& limit, int depth);
    void content(const DisplayObject& node, const Matrix& m, double alpha, const IntRect& limit, int depth);
    void leaf(DrawItem item, const Rect& local, const IntRect& limit);
    std::vector<DrawItem> items_;
    int width_ = 0, height_ = 0;
    double baseX_ = 1, baseY_ = 1;
};

// What changed on screen since the last frame, found by comparing the frames' lists: the bounds
// of every item added, removed, changed or moved in the stacking order, merged into a few
// rectangles. A clip that arrives on a frame that looks the same damages nothing.
class Damage {
  public:
    static constexpr int MAX_RECTS = 8;
    // Lists the frame and compares it with the last one. Nothing touched since the last call
    // (the tree's change counter) costs nothing and damages nothing; the first call, a new
    // size or a call after invalidate() damages the whole screen.
    const std::vector<IntRect>& update(const DisplayObject& root, int width, int height);
    // The next update damages the whole screen (pictures or fonts changed under the tree).
    void invalidate() { whole_ = true; }
    // The rectangles of the last update: on screen, at most MAX_RECTS.
    const std::vector<IntRect>& rects() const { return rects_; }
    // The part of the screen they cover, 0 to 1.
    double share() const;
    // The frame listed last.
    const DrawList& list() const { return list_; }

  private:
    DrawList list_, previous_;
    std::vector<IntRect> rects_;
    uint64_t counter_ = 0;
    bool whole_ = true;
};

// The rectangles changed between two lists (stacking order included), before merging.
std::vector<IntRect> listDifference(const DrawList& before, const DrawList& after);

// Joins rectangles whose union wastes little, then the least wasteful pairs until at most
// `maxCount` are left; empty ones are dropped. Many or large rectangles become their union.
std::vector<IntRect> mergeRects(std::vector<IntRect> rects, int maxCount, const IntRect& screen);

IntRect intersection(const IntRect& a, const IntRect& b);
IntRect unionOf(const IntRect& a, const IntRect& b);
inline long long areaOf(const IntRect& r) { return r.empty() ? 0 : (long long)r.w * r.h; }

} // namespace fd
