#include "app/Lookahead.h"
#include "app/Driver.h"
#include "engine/LevelBase.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Shape.h"
#include "shell/Levels.h"
#include "shell/TapFeedback.h"
#include "shell/contract.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace fd {

namespace {

constexpr int MAX_DEPTH = 6, MAX_CHILD_FRAMES = 10;

// Every picture placed on `frame` of the symbol, with the clips inside on their first frames
// (enough for a puzzle's tiles and dials, which code may set to any of theirs).
void collect(const Library& lib, const Symbol& sym, int frame, const Matrix& m, int depth,
             std::vector<Renderer::PictureUse>& out) {
    for (const LibraryItem& it : sym.items) {
        if (!it.spans(frame)) continue;
        Matrix local = m * Matrix::fromTransform(it.x, it.y, it.scaleX, it.scaleY, it.rotation);
        if (it.kind == LibraryItem::Kind::Art && !it.art.picture.empty()) {
            out.push_back({it.art, local});
        } else if (it.kind == LibraryItem::Kind::Clip && depth < MAX_DEPTH) {
            if (const Symbol* child = lib.find(it.symbol))
                for (int f = 1; f <= std::min(child->frames, MAX_CHILD_FRAMES); ++f)
                    collect(lib, *child, f, local, depth + 1, out);
        }
    }
}

void badges(const DisplayObject& o, std::vector<Renderer::PictureUse>& out) {
    for (auto& c : o.children()) {
        if (auto b = std::dynamic_pointer_cast<Shape>(c); b && b->name == TapFeedback::BADGE_NAME)
            for (const ArtPiece& p : b->pieces.get())
                out.push_back({p, b->globalMatrix()});
        badges(*c, out);
    }
}

void scene(const Library& lib, const Symbol& sym, const std::string& label, const Matrix& m,
           std::vector<Renderer::PictureUse>& out) {
    if (int f = sym.frameOf(label)) collect(lib, sym, f, m, 0, out);
}

} // namespace

std::vector<Renderer::PictureUse> Lookahead::picturesAhead(Game& game) {
    std::vector<Renderer::PictureUse> out;
    const Library& lib = game.runtime().library();
    auto shell = game.shellClip();
    auto* contract = game.shell();
    if (!shell || !shell->symbol() || !contract) return out;
    Driver drv(game);
    const std::string screen = drv.screen();
    auto level = game.level();
    if (screen == "addlevel" && level && level->onStage() && level->symbol()) {
        const Symbol& sym = *level->symbol();
        Matrix m = level->globalMatrix();
        std::string now = level->currentLabel();
        std::vector<std::string> order;
        if (auto* lb = dynamic_cast<LevelBase*>(level.get())) {
            // The items, made in code: each may be picked up next, and shows its frames in
            // the inventory.
            if (auto sd = lb->storagedevice())
                for (auto& child : sd->children())
                    if (auto clip = std::dynamic_pointer_cast<MovieClip>(child); clip && clip->symbol())
                        for (int f = 1; f <= std::min(clip->symbol()->frames, MAX_CHILD_FRAMES); ++f)
                            collect(lib, *clip->symbol(), f, clip->globalMatrix(), 1, out);
            if (!lb->backarray.empty()) order.push_back(lb->backarray.back());
            if (now == "bg1") order.insert(order.end(), lb->bg1array.begin(), lb->bg1array.end());
        }
        // The close-up badges, placed in code on the items of every level.
        badges(*level, out);
        // Then the scenes nearest on the timeline: a level's close-ups of one place stand
        // together.
        std::vector<std::pair<int, std::string>> near;
        int here = level->currentFrame();
        for (int f = 1; f < int(sym.frameLabels.size()); ++f)
            if (!sym.frameLabels[size_t(f)].empty())
                near.push_back({std::abs(f - here), sym.frameLabels[size_t(f)]});
        std::stable_sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [d, label] : near)
            order.push_back(label);
        // Scenes share most of their pictures; only new ones count against the budget.
        std::set<std::string> seen{now, ""};
        for (auto& label : order)
            if (seen.insert(label).second) scene(lib, sym, label, m, out);
        // Then the shell's screens, which a level ends on.
    }
    // The shell's screens, and from the level select screen the first scene of every level.
    Matrix m = shell->globalMatrix();
    if (screen == "levelpage")
        for (const LevelEntry& lv : levels())
            if (const Symbol* sym = lib.find(lv.className))
                if (Library::hasClass(sym->name)) {
                    // Its first frame, and its first scene when that stands further on.
                    collect(lib, *sym, 1, m, 0, out);
                    for (int f = 2; f < int(sym->frameLabels.size()); ++f)
                        if (!sym->frameLabels[size_t(f)].empty()) {
                            if (sym->frameLabels[1].empty()) collect(lib, *sym, f, m, 0, out);
                            break;
                        }
                }
    const Symbol& ss = *shell->symbol();
    for (int f = 1; f < int(ss.frameLabels.size()); ++f)
        if (!ss.frameLabels[size_t(f)].empty() && ss.frameLabels[size_t(f)] != screen)
            collect(lib, ss, f, m, 0, out);
    return out;
}

void Lookahead::update(Game& game, Renderer& renderer) {
    Driver drv(game);
    auto level = game.level();
    std::string shown = drv.screen() + "/" + (level ? level->currentLabel() : std::string());
    if (shown == shown_) return;
    shown_ = shown;
    auto uses = picturesAhead(game);
    renderer.prefetch(uses, game.runtime().library(), budgetBytes(renderer.width(), renderer.height()));
}

} // namespace fd
