/*
 * Turns a display tree into a flat list of drawn items, each with a digest of its look and its
 * pixel bounds, and compares two such lists to find the rectangles to redraw. Damage::update
 * drives it: it sets the last list aside, lets DrawList::build walk the tree through visit,
 * content and leaf, then passes both lists to listDifference and the result to mergeRects. Digests
 * stand in for the nodes in that comparison, so whatever affects an item's pixels has to be added
 * to its digest, or the change goes unseen.
 */
#include "platform/Damage.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

namespace fd {

namespace {

// Digest of what decides an item's pixels; a collision would only miss a change, at odds far
// below anything else that can go wrong on a screen.
struct Digest {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    Digest& add(uint64_t v) {
        // The running value is mixed into each step, so the order of the adds counts: the same
        // fields added in another order give another digest.
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        return *this;
    }
    Digest& add(double v) {
        if (v == 0) v = 0; // -0 looks the same
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return add(bits);
    }
    Digest& add(const std::string& s) {
        // std::hash promises equal results only within one run of the program, so digests serve to
        // compare live frames and are not fit to be stored.
        return add(uint64_t(std::hash<std::string>{}(s))).add(uint64_t(s.size()));
    }
    Digest& add(const Matrix& m) { return add(m.a).add(m.b).add(m.c).add(m.d).add(m.tx).add(m.ty); }
    Digest& add(const IntRect& r) {
        // The cast through uint32_t keeps a negative y from spreading its sign bits over the half
        // that holds x: x = 1, y = -1 packs to 0x00000001FFFFFFFF.
        return add((uint64_t(uint32_t(r.x)) << 32) | uint32_t(r.y))
            .add((uint64_t(uint32_t(r.w)) << 32) | uint32_t(r.h));
    }
    Digest& add(const TextFormat& f) {
        return add(f.size).add(uint64_t(f.color)).add(uint64_t(f.bold)).add(f.font).add(f.align);
    }
    Digest& add(const TextBox& b) {
        return add(b.text)
            .add(b.format)
            .add(b.language)
            .add(b.boxW)
            .add(b.boxH)
            .add(uint64_t(b.wrap) * 2 + b.shrink);
    }
};

// Filtering and antialiasing reach a pixel beyond a shape's exact edge.
constexpr double EDGE_PX = 1;
// How far the ink of a laid-out text may pass its box, in font sizes (accents, overhangs).
constexpr double TEXT_INK = 0.5;
// Larger than any screen, smaller than int overflow when grown by a margin.
constexpr IntRect UNBOUNDED{INT_MIN / 4, INT_MIN / 4, INT_MAX / 2, INT_MAX / 2};

Rect normalised(double x, double y, double w, double h) {
    // A negative size means the box extends to the left or upwards: x = 10, w = -4 becomes x = 6,
    // w = 4.
    return {std::min(x, x + w), std::min(y, y + h), std::fabs(w), std::fabs(h)};
}

Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

bool finiteRect(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// A text box's area with room for its ink; null when the box is not a finite one.
bool textArea(const TextBox& box, double x, Rect& out) {
    if (!std::isfinite(box.boxW) || !std::isfinite(box.boxH)) return false;
    // The room for ink follows the text size: a start size of 20 widens the box by 10 on every
    // side.
    out = grown(normalised(x, 0, box.boxW, box.boxH), TEXT_INK * startTextSize(box));
    return true;
}

} // namespace

IntRect intersection(const IntRect& a, const IntRect& b) {
    int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    int r = std::min(a.x + a.w, b.x + b.w), bt = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that merely touch share no pixel, so equal edges count as no overlap and give the
    // default rectangle.
    if (r <= l || bt <= t) return {};
    return {l, t, r - l, bt - t};
}

IntRect unionOf(const IntRect& a, const IntRect& b) {
    // An empty rectangle must not take part, since its position would stretch the result; this
    // also lets mergeRects start its union from a default one.
    if (a.empty()) return b;
    if (b.empty()) return a;
    int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    int r = std::max(a.x + a.w, b.x + b.w), bt = std::max(a.y + a.h, b.y + b.h);
    return {l, t, r - l, bt - t};
}

// --- the list

void DrawList::build(const DisplayObject& root, int width, int height) {
    items_.clear();
    width_ = width;
    height_ = height;
    baseX_ = width / Stage::WIDTH;
    baseY_ = height / Stage::HEIGHT;
    // The first matrix only stretches the design area to the screen; visit multiplies the root's
    // own transform onto it.
    visit(root, Matrix{baseX_, 0, 0, baseY_, 0, 0}, IntRect{0, 0, width, height}, 0);
}

void DrawList::visit(const DisplayObject& node, const Matrix& parent, const IntRect& limit, int depth) {
    // Returning here drops the whole subtree, since children are reached only through content.
    if (!node.visible() || node.alpha() <= 0) return;
    Matrix local = node.localMatrix();
    if (!finiteMatrix(local) || !local.invertible()) return;
    Matrix m = parent * local;
    double alpha = node.alpha();
    bool glowed = bool(node.glow());
    // The direct path multiplies alpha into the paint of the node's own items. Overlapping parts
    // cannot be faded that way: two opaque shapes at 0.5 each would cover 0.75 where they overlap,
    // so such a node becomes a group. content does not hand this alpha on to children, so the path
    // relies on drawnInOneStroke to turn down faded nodes whose children show.
    if (!glowed && (alpha >= 1 || drawnInOneStroke(node))) {
        content(node, m, alpha, limit, depth);
        return;
    }
    // Drawn off screen and put back as a whole: it changes as a whole.
    int margin = glowed ? glowSpread(*node.glow(), baseX_, baseY_).margin : 1;
    Rect b = node.boundsUnder(m);
    if (!finiteRect(b)) return;
    IntRect area = outward(b, margin, UNBOUNDED);
    // Content just outside the limit can still throw its glow into it, so a glowed group lists its
    // insides over a wider area: margin 10 turns 0,0,800,600 into -10,-10,820,620.
    IntRect reach = {limit.x - margin, limit.y - margin, limit.w + 2 * margin, limit.h + 2 * margin};
    IntRect inside = intersection(area, glowed ? reach : limit);
    if (inside.empty()) return;
    // The group's start is kept as an index because later push_backs may move the items in memory.
    size_t begin = items_.size();
    DrawItem g;
    g.kind = DrawItem::Kind::GroupBegin;
    g.node = &node;
    g.matrix = m;
    g.alpha = alpha;
    g.area = area;
    g.depth = depth;
    items_.push_back(g);
    // The insides are listed at alpha 1: the group's fade is applied once, when it is put back.
    content(node, m, 1, inside, depth + 1);
    if (items_.size() == begin + 1) {
        items_.pop_back(); // nothing inside shows
        return;
    }
    DrawItem e;
    e.kind = DrawItem::Kind::GroupEnd;
    e.node = &node;
    e.depth = depth;
    items_.push_back(e);
    Digest d;
    // The leading number keeps the kinds apart: groups start with 100, texts with 1, check boxes
    // with 2 and pieces with 3, so equal fields in different kinds do not give equal digests.
    d.add(uint64_t(100)).add(m).add(alpha).add(area);
    if (glowed) {
        const GlowFilter& f = *node.glow();
        d.add(uint64_t(f.color)).add(f.alpha).add(f.blurX).add(f.blurY).add(f.strength);
        // Three settings share one number without overlapping: quality 1 with inner set and
        // knockout clear gives 6.
        d.add(uint64_t(f.quality) * 4 + f.inner * 2 + f.knockout);
    }
    // Everything between the two markers counts, nested groups included, so a change at any depth
    // alters the head's digest. The loop stops short of the GroupEnd just added.
    for (size_t i = begin + 1; i + 1 < items_.size(); ++i)
        d.add(items_[i].look).add(items_[i].bounds);
    // Taking a reference is fine from here on, as no item is added after this point.
    DrawItem& head = items_[begin];
    head.look = d.h;
    head.bounds = intersection(intersection(area, limit), {0, 0, width_, height_});
    // next jumps over the whole group: a GroupBegin at index 3 with two items inside has its
    // GroupEnd at 6 and next = 7.
    head.next = int(items_.size());
    items_.back().next = int(items_.size());
    if (head.bounds.empty()) items_.resize(begin); // only its glow's hidden edge was left
}

void DrawList::content(const DisplayObject& node, const Matrix& m, double alpha, const IntRect& limit,
                       int depth) {
    DrawItem it;
    it.node = &node;
    it.matrix = m;
    it.alpha = alpha;
    it.depth = depth;
    if (auto* tf = dynamic_cast<const TextField*>(&node)) {
        it.kind = DrawItem::Kind::Text;
        TextBox box = textBoxOf(*tf);
        Rect area;
        // A box without a finite size falls back to a rectangle of 2e7 units a side, so at
        // ordinary scales the text claims all of the limit instead of being lost. An empty text
        // yields no item.
        bool finite = textArea(box, 0, area);
        if (!box.text.empty()) {
            it.look = Digest().add(uint64_t(1)).add(box).add(m).add(alpha).h;
            leaf(it, finite ? area : Rect{-1e7, -1e7, 2e7, 2e7}, limit);
        }
    } else if (auto* cb = dynamic_cast<const CheckBox*>(&node)) {
        it.kind = DrawItem::Kind::CheckBox;
        TextBox box = checkBoxLabelBox(*cb);
        // The margin around the square is 8% of its size but at least 1: size 20 gives 1.6, size
        // 10 gives 1.
        double s = cb->boxSize, lw = std::max(1.0, s * 0.08);
        Rect area = grown(normalised(0, 0, s, s), lw);
        Rect label;
        if (!box.text.empty()) {
            if (textArea(box, checkBoxLabelX(*cb), label))
                area = area.united(label);
            else
                area = {-1e7, -1e7, 2e7, 2e7};
        }
        // selected() belongs in the digest because ticking the box can change pixels without
        // moving its bounds.
        it.look = Digest()
                      .add(uint64_t(2))
                      .add(box)
                      .add(s)
                      .add(double(cb->width))
                      .add(uint64_t(cb->selected()))
                      .add(m)
                      .add(alpha)
                      .h;
        leaf(it, area, limit);
    } else if (auto* art = node.art()) {
        it.kind = DrawItem::Kind::Piece;
        for (size_t i = 0; i < art->size(); ++i) {
            const ArtPiece& p = (*art)[i];
            if (p.rect.empty()) continue;
            Rect area = p.rect;
            if (p.picture.empty()) {
                // A piece without a picture needs a named shape and some paint to be listed.
                // ArtPiece::contains never looks at the paint, so a skipped piece can still catch
                // the pointer.
                bool fill = p.fillAlpha > 0, stroke = p.strokeWidth > 0;
                if (p.shape.empty() || (!fill && !stroke)) continue; // an invisible hit area
                // Half of a stroke lies outside the shape's edge, so a width of 4 grows the area
                // by 2.
                if (stroke) area = grown(area, p.strokeWidth / 2);
            }
            // One DrawItem serves all pieces of the node; leaf takes it by value, so what it fills
            // in stays with the stored copy.
            it.piece = int(i);
            Digest d;
            d.add(uint64_t(3)).add(p.picture).add(p.shape).add(uint64_t(p.fill)).add(p.fillAlpha);
            d.add(uint64_t(p.stroke)).add(p.strokeWidth).add(p.radius);
            d.add(p.rect.x).add(p.rect.y).add(p.rect.w).add(p.rect.h).add(m).add(alpha);
            it.look = d.h;
            leaf(it, area, limit);
        }
    }
    // Children come after the node's own items and so lie above them.
    for (auto& c : node.children())
        visit(*c, m, limit, depth);
}

void DrawList::leaf(DrawItem item, const Rect& local, const IntRect& limit) {
    Rect dev = item.matrix.mapRect(local);
    if (!finiteRect(dev)) return;
    item.bounds = outward(dev, EDGE_PX, limit);
    if (item.bounds.empty()) return;
    // A leaf has nothing inside it, so next is simply the index after its own. Read before the
    // push, size() is that own index.
    item.next = int(items_.size()) + 1;
    items_.push_back(item);
}

// --- comparing two frames

uint64_t drawKey(const DrawItem& it) { return Digest().add(it.look).add(it.bounds).h; }

// Matches the top-level items of both frames by key, then reports the unmatched ones of either
// frame and the matched ones that changed stacking order. Only look, bounds and next are read,
// never the node pointers, because nodes of the old frame may be gone by now.
std::vector<IntRect> listDifference(const DrawList& before, const DrawList& after) {
    auto key = drawKey;
    // The items at depth 0 of the last frame, by what they look like and where.
    std::unordered_map<uint64_t, std::vector<int>> old;
    const auto& a = before.items();
    const auto& b = after.items();
    // Stepping by next passes over the insides of groups, whose changes already show in the head's
    // key.
    for (int i = 0; i < int(a.size()); i = a[size_t(i)].next)
        old[key(a[size_t(i)])].push_back(i);
    std::unordered_map<uint64_t, size_t> taken;
    std::vector<IntRect> out;
    std::vector<bool> kept(a.size(), false);
    // Matched items in the new order, with their old places.
    std::vector<int> newIdx, oldIdx;
    for (int i = 0; i < int(b.size()); i = b[size_t(i)].next) {
        uint64_t k = key(b[size_t(i)]);
        auto it = old.find(k);
        // Equal items are paired off one by one: with two old items under a key and three new
        // ones, the third new one counts as added.
        size_t& t = taken[k];
        if (it == old.end() || t >= it->second.size()) {
            out.push_back(b[size_t(i)].bounds); // new or changed
            continue;
        }
        int j = it->second[t++];
        kept[size_t(j)] = true;
        newIdx.push_back(i);
        oldIdx.push_back(j);
    }
    // An item that changed is reported twice, above with its new bounds and here with its old
    // ones, so the pixels it left are redrawn too.
    for (int i = 0; i < int(a.size()); i = a[size_t(i)].next)
        if (!kept[size_t(i)]) out.push_back(a[size_t(i)].bounds); // gone or changed
    // The longest run that kept its stacking order stays; the others moved past something.
    std::vector<int> tails, tailAt, prev(oldIdx.size(), -1);
    // Finds the longest increasing run of old places. If the last of four items went to the
    // bottom, oldIdx is 3,0,1,2: the 0 replaces the 3 in tails, 1 and 2 extend it, and the run is
    // 0,1,2. Only the moved item is then damaged.
    for (size_t i = 0; i < oldIdx.size(); ++i) {
        size_t pos = size_t(std::lower_bound(tails.begin(), tails.end(), oldIdx[i]) - tails.begin());
        if (pos == tails.size()) {
            tails.push_back(oldIdx[i]);
            tailAt.push_back(int(i));
        } else {
            tails[pos] = oldIdx[i];
            tailAt[pos] = int(i);
        }
        // The link is stored now because tailAt may be overwritten by later items, while the chain
        // must keep the predecessor of this moment.
        prev[i] = pos > 0 ? tailAt[pos - 1] : -1;
    }
    std::vector<bool> inOrder(oldIdx.size(), false);
    for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = prev[size_t(i)])
        inOrder[size_t(i)] = true;
    // In any pair that swapped order at least one item is outside the run, and the pixels affected
    // lie within its bounds, so the items in the run need no redraw.
    for (size_t i = 0; i < oldIdx.size(); ++i)
        if (!inOrder[i]) out.push_back(b[size_t(newIdx[i])].bounds);
    return out;
}

std::vector<IntRect> mergeRects(std::vector<IntRect> rects, int maxCount, const IntRect& screen) {
    // Clipping comes first so that areas off the screen do not weigh in the totals below.
    for (auto& r : rects)
        r = intersection(r, screen);
    std::erase_if(rects, [](const IntRect& r) { return r.empty(); });
    if (rects.empty()) return rects;
    long long total = 0;
    IntRect all;
    for (auto& r : rects)
        total += areaOf(r), all = unionOf(all, r);
    // Past this, a few rectangles cost more to find than to draw.
    if (rects.size() > 64 || total * 2 > areaOf(screen)) return {all};
    // What drawing the union costs beyond the two: pixels drawn for nothing.
    auto waste = [](const IntRect& p, const IntRect& q) {
        // The overlap is added back because both areas count it. Two 10x10 squares with a gap of
        // 10 have a union of 300, so the waste is 300 - 200 = 100.
        return areaOf(unionOf(p, q)) - areaOf(p) - areaOf(q) + areaOf(intersection(p, q));
    };
    // A small waste is cheaper than another rectangle to clip, upload and present.
    constexpr long long SLACK = 64 * 64;
    bool joined = true;
    while (joined) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i)
            for (size_t j = i + 1; j < rects.size() && !joined; ++j) {
                long long w = waste(rects[i], rects[j]);
                // Larger pairs may waste up to a quarter of their summed area: two 200x200 squares
                // 40 apart waste 8000, above SLACK, but 32000 <= 80000 joins them.
                if (w <= SLACK || w * 4 <= areaOf(rects[i]) + areaOf(rects[j])) {
                    rects[i] = unionOf(rects[i], rects[j]);
                    rects.erase(rects.begin() + long(j));
                    // The scan starts over after a join, since the grown rectangle may now suit
                    // one that was turned down before. Each join removes a rectangle, so the loop
                    // ends.
                    joined = true;
                }
            }
    }
    // The lower bound of 1 ensures at least two rectangles inside the loop; with a single one, the
    // erase of index 1 would run past the end.
    while (int(rects.size()) > std::max(1, maxCount)) {
        size_t bi = 0, bj = 1;
        long long best = LLONG_MAX;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (long long w = waste(rects[i], rects[j]); w < best) best = w, bi = i, bj = j;
        rects[bi] = unionOf(rects[bi], rects[bj]);
        rects.erase(rects.begin() + long(bj));
    }
    return rects;
}

// --- frame to frame

const std::vector<IntRect>& Damage::update(const DisplayObject& root, int width, int height) {
    bool resized = width != list_.width() || height != list_.height();
    // The counter is shared by all display objects, so a touch in any tree leads to a new listing.
    // A change that calls no touch() is missed here and needs invalidate().
    if (!whole_ && !resized && counter_ == DisplayObject::changeCounter()) {
        rects_.clear();
        return rects_;
    }
    counter_ = DisplayObject::changeCounter();
    // After the swap previous_ holds the last frame and list_ is free to be rebuilt; the two lists
    // trade their storage instead of copying it.
    std::swap(list_, previous_);
    list_.build(root, width, height);
    IntRect screen{0, 0, width, height};
    if (whole_ || resized)
        rects_ = {screen};
    else
        rects_ = mergeRects(listDifference(previous_, list_), MAX_RECTS, screen);
    whole_ = false;
    // The old items hold raw pointers to nodes that may since have been destroyed, so they are
    // dropped once compared.
    previous_.clear();
    return rects_;
}

double Damage::share() const {
    // Before the first update the list measures 0 by 0; the lower bound of 1 avoids dividing by
    // zero.
    long long screen = (long long)std::max(1, list_.width()) * std::max(1, list_.height()), sum = 0;
    // The rectangles may overlap a little; the share never says more than the screen.
    for (auto& r : rects_)
        sum += areaOf(r);
    return std::min(1.0, double(sum) / double(screen));
}

} // namespace fd
