// One visual language in every level: whatever can be tapped in a scene (hotspot, target,
// pick-up, button) shows art a player can see; nothing that reacts is invisible; and what the
// marks promise holds: a gold ring only where an item can still be used, a tap mark only on
// something that answers a tap.
#include "app/ScriptRunner.h"
#include "engine/LevelBase.h"
#include "levels/level1/level1.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "shell/Levels.h"
#include "shell/contract.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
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

// The two marks as the library draws them: an ellipse filled and outlined in one colour.
constexpr uint32_t USE_RING = 0xffd27a, TAP_MARK = 0x9fe0ff;

bool drawsMark(const DisplayObject& o, uint32_t colour) {
    if (auto* art = o.art())
        for (auto& a : *art)
            if (a.shape == "ellipse" && a.stroke == colour && a.fill == colour && a.strokeWidth > 0)
                return true;
    return false;
}

std::string pathFrom(const DisplayObject* o, const DisplayObject* level) {
    std::string p;
    for (; o && o != level; o = o->parent())
        p = p.empty() ? o->name : o->name + "." + p;
    return p;
}

// Engine levels: a ring belongs to a target hitstobj<N> (itself or an ancestor) that one of
// the level's use rules takes, or to a thing the level's own code takes items on.
std::string ringLie(const LevelBase& l, const DisplayObject* ring) {
    for (auto* o = ring; o && o != &l; o = o->parent()) {
        if (l.takesItemAt(*o)) return {};
        if (o->name.rfind("hitstobj", 0) != 0) continue;
        const int t = std::atoi(o->name.c_str() + 8);
        for (auto& r : l.useRules())
            if (r.target == t) return {};
        return "a ring on " + o->name + ", which no use rule takes";
    }
    return "a ring on no target";
}

// Level 1: a ring belongs to one of the level's use targets (itself or an ancestor).
std::string ringLie(const level1& l, const DisplayObject* ring) {
    auto& targets = level1::useTargets();
    for (auto* o = ring; o && o != &l; o = o->parent())
        if (std::find(targets.begin(), targets.end(), pathFrom(o, &l)) != targets.end()) return {};
    return "a ring on no use target";
}

bool answersTap(const DisplayObject* mark, const DisplayObject* level) {
    for (auto* o = mark; o && o != level; o = o->parent())
        if (o->hasEventListener(EventType::PointerDown) || o->hasEventListener(EventType::Click)) return true;
    return false;
}

// Every mark shown below `o` (a seen one: visible, not faded out, on screen) whose promise
// fails; tap marks only with `tapMarks`.
void markLies(const DisplayObject& level, const DisplayObject::Ptr& o, double alpha,
              std::vector<std::string>& out, bool tapMarks = true) {
    if (!o->visible()) return;
    alpha *= o->alpha();
    if (alpha < 0.05) return;
    std::string lie;
    if (!onScreen(*o)) {
    } else if (drawsMark(*o, USE_RING)) {
        if (auto* l1 = dynamic_cast<const level1*>(&level))
            lie = ringLie(*l1, o.get());
        else if (auto* lb = dynamic_cast<const LevelBase*>(&level))
            lie = ringLie(*lb, o.get());
    } else if (tapMarks && drawsMark(*o, TAP_MARK) && !answersTap(o.get(), &level)) {
        lie = "a tap mark on something that answers no tap";
    }
    if (!lie.empty()) out.push_back(pathFrom(o.get(), &level) + ": " + lie);
    for (auto& c : o->children())
        markLies(level, c, alpha, out, tapMarks);
}

std::string listed(const std::vector<std::string>& v) {
    std::ostringstream all;
    for (auto& b : v)
        all << "\n  " << b;
    return all.str();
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
            wait(150); // a dial lock wires its dials a moment after it shows
            std::vector<std::string> bad, lies;
            tappables += invisibleTappables(level, bad);
            EXPECT_TRUE(bad.empty()) << "tappable but not drawn:" << listed(bad);
            markLies(*level, level, 1, lies);
            EXPECT_TRUE(lies.empty()) << "marks that lie:" << listed(lies);
        }
        shell->gotoScreen("levelpage");
        wait(100);
    }
    EXPECT_GE(played, 1);
    EXPECT_GT(tappables, 20 * played) << "the walk found almost nothing to tap";
}

// The marks stay true while the level is played: after every step of every walkthrough, in
// the states that only play reaches (a ring that comes with a frame, a control unwired).
TEST_F(VisualLanguageTest, EveryMarkTellsTheTruthAfterEveryStepOfEveryWalkthrough) {
    const char* const scripts[] = {"level1.txt", "level2.txt", "level3.txt", "level4.txt", "level5-win.txt"};
    for (const char* name : scripts) {
        SCOPED_TRACE(name);
        const std::string dir = std::string(FD_TEST_DIR) + "/walkthroughs/";
        std::string text, err;
        ASSERT_TRUE(readScriptFile(dir + name, text, err)) << err;
        std::filesystem::remove_all(storeDir);
        std::filesystem::create_directories(storeDir);
        if (std::string(name).rfind("level5", 0) == 0) {
            std::ifstream f(dir + "level5.store.json");
            seedStore(nlohmann::json::parse(f));
        }
        GameOptions opt;
        opt.ads = "none";
        boot(opt);
        std::vector<std::string> lies;
        ScriptHooks hooks;
        hooks.afterCommand = [&](const ScriptCommand& c) {
            auto level = game->level();
            if (!level || !level->shownOnStage()) return;
            // A control that comes into view is wired within its first moments (a dial lock
            // after 100 ms): tap marks count once a wait has let the scene settle.
            const bool settled = c.verb == "wait" && c.number >= 300;
            std::vector<std::string> now;
            markLies(*level, level, 1, now, settled);
            for (auto& l : now)
                lies.push_back("line " + std::to_string(c.line) + ", " + drv->scene() + ": " + l);
        };
        std::ostringstream out;
        auto r = runScript(*game, text, name, out, hooks);
        ASSERT_EQ(r.code, 0) << r.message;
        EXPECT_TRUE(lies.empty()) << "marks that lie:" << listed(lies);
    }
}

} // namespace
