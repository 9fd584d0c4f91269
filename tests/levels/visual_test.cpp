// One visual language in every level: whatever can be tapped in a scene (hotspot, target,
// pick-up, button) shows art a player can see; nothing that reacts is invisible.
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "shell/Levels.h"
#include "shell/contract.h"
#include "support/GameFixture.h"

#include <sstream>

using namespace fd;

namespace {

// Something a player can see: a picture, a shape with a visible fill or outline, or text.
bool showsArt(const DisplayObject& o, double alpha) {
    if (!o.visible()) return false;
    alpha *= o.alpha();
    if (alpha < 0.05) return false;
    if (auto* art = o.art())
        for (auto& a : *art)
            if (!a.picture.empty() || a.fillAlpha * alpha >= 0.05 || a.strokeWidth > 0) return true;
    if (o.field("text").value_or("") != "") return true;
    for (auto& c : o.children())
        if (showsArt(*c, alpha)) return true;
    return false;
}

bool reachable(const DisplayObject& o) {
    if (!o.mouseEnabled) return false;
    for (auto* p = o.parent(); p; p = p->parent())
        if (!p->mouseChildren) return false;
    return true;
}

// Parked off the design area (an item clip not yet taken), nothing can tap it.
bool onScreen(const DisplayObject& o) {
    auto c = o.visibleCentre();
    return c && c->x >= 0 && c->y >= 0 && c->x <= Stage::WIDTH && c->y <= Stage::HEIGHT;
}

// Every tappable thing below `root` (hand cursor, shown, reachable by the pointer) that
// shows nothing.
int invisibleTappables(const DisplayObject::Ptr& root, std::vector<std::string>& out) {
    if (!root->visible()) return 0;
    int tappables = 0;
    if (root->handCursor() && root->shownOnStage() && reachable(*root) && onScreen(*root)) {
        ++tappables;
        if (!showsArt(*root, 1)) out.push_back(Driver::describe(root.get()));
    }
    for (auto& c : root->children())
        tappables += invisibleTappables(c, out);
    return tappables;
}

class VisualLanguageTest : public GameTest {};

TEST_F(VisualLanguageTest, EveryTappableThingInEverySceneOfEveryLevelIsDrawn) {
    seedStore({{"selectCnt", levelCount()}}); // every level open
    GameOptions opt;
    opt.ads = "none";
    boot(opt);
    int played = 0, tappables = 0;
    for (const LevelEntry& e : levels()) {
        const int n = e.number;
        const std::string& cls = e.className;
        ASSERT_TRUE(Library::hasClass(cls) && game->runtime().library().find(cls)) << cls;
        ++played;
        auto* shell = game->shell();
        shell->lev = n;
        shell->gotoScreen("addlevel");
        wait(100);
        auto level = std::dynamic_pointer_cast<MovieClip>(game->level());
        ASSERT_TRUE(level) << cls << " did not start";
        for (auto& [label, frame] : level->symbol()->labels) {
            SCOPED_TRACE(cls + " " + label);
            level->gotoAndStop(label);
            wait(50);
            std::vector<std::string> bad;
            tappables += invisibleTappables(level, bad);
            std::ostringstream all;
            for (auto& b : bad)
                all << "\n  " << b;
            EXPECT_TRUE(bad.empty()) << "tappable but not drawn:" << all.str();
        }
        shell->gotoScreen("levelpage");
        wait(100);
    }
    EXPECT_GE(played, 1);
    EXPECT_GT(tappables, 20 * played) << "the walk found almost nothing to tap";
}

} // namespace
