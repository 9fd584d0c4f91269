#pragma once
// One rule of a level's item use: which item(s) fit which target, under which extra
// condition, and what the use does. A level's rules are an ordered list that `hitobject`
// tries one after another (LevelBase::useRules()).
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace fd {

class LevelBase;

// A condition on the level's state. The helpers below (flagIs, frameIs, ...) note the names
// they read, so that the level checks them when it is made; a plain function reads what it
// likes and is checked when it runs.
struct Condition {
    Condition() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Condition> &&
                                                std::is_invocable_r_v<bool, F&, const LevelBase&>>>
    Condition(F f) : test(std::move(f)) {}
    explicit operator bool() const { return bool(test); }
    bool operator()(const LevelBase& l) const { return test(l); }

    std::function<bool(const LevelBase&)> test;
    std::vector<std::string> flags, paths, labels;
};

struct UseRule {
    // One item number, or two that are interchangeable.
    std::vector<int> items;
    int target = 0;
    // Extra condition; empty means none. See the helpers below.
    Condition when;

    // --- effects, applied in this order
    // Runs before the standard effects (for the few rules that do something first).
    std::function<void(LevelBase&)> before;
    // Flag set by the use, by its game name ("use12"); empty for none.
    std::string setFlag;
    // The target's host, as a path from the level ("place5", "panel2.objj", "ghost1.gh").
    // The first name is looked up among the tapped target's ancestors first, then depth
    // first below the level; further names are children.
    std::string host;
    enum class Move { None, ToFrame, NextFrame, PlayFrom };
    Move move = Move::None;
    int frame = 0;
    // Objects hidden by the use, as paths from the level ("panel2.hitstobj12").
    std::vector<std::string> hide;
    // What becomes of the selected item: it leaves the inventory, or only its clip is
    // hidden (its slot stays taken), or it stays.
    enum class Item { Remove, Hide, Stay };
    Item item = Item::Remove;
    // Ask the shell for an interstitial ad.
    bool ad = false;
    // Runs after the standard effects.
    std::function<void(LevelBase&)> after;
};

// Extra conditions.
Condition flagIs(const std::string& flag);
Condition flagNot(const std::string& flag);
// The clip at `path` (from the level, e.g. "stobj21", "stobj6.obj6", "panel1.objj") shows `frame`.
Condition frameIs(const std::string& path, int frame);
// The clip at `path` shows `frame` or a later one.
Condition frameAtLeast(const std::string& path, int frame);
Condition allOf(std::vector<Condition> conds);
Condition anyOf(std::vector<Condition> conds);

// Building a level's table: rule() is the common use (setting `flag`, moving `host` to
// `frame`), and each wrapper adds one thing to a rule, e.g.
//   withAd(when(rule({3}, 4, "use4", "panel1.objj", 2), flagIs("use3")))
UseRule rule(std::vector<int> items, int target, std::string flag, std::string host, int frame,
             UseRule::Move move = UseRule::Move::ToFrame);
UseRule withAd(UseRule r);
UseRule when(UseRule r, Condition c);
// The host plays on from `frame` instead of stopping there.
UseRule playing(UseRule r);
UseRule hiding(UseRule r, std::vector<std::string> paths);
// The item stays in the inventory.
UseRule staying(UseRule r);

} // namespace fd
