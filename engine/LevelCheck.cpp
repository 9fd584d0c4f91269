// The names of a level's tables (use rules, hint chain, containers, counted items, pick-up
// hooks, hotspots) checked against its flags and its symbol when the level is made.
#include "engine/LevelBase.h"
#include "platform/Runtime.h"
#include "shell/NameCheck.h"

namespace fd {

namespace {

// Only the names are looked up; whether the condition holds at present plays no part, and an empty
// condition passes. The text in where tells the reader of an error which table entry is wrong.
void condition(NameCheck& c, const Condition& cond, const std::string& where) {
    c.flags(cond.flags, where);
    for (auto& p : cond.paths)
        c.path(p, where);
    for (auto& l : cond.labels)
        c.label(l, where);
}

} // namespace

// Misses are gathered as the tables are walked and reported together by finish(), so a new check
// must come before that call and no early return may skip it.
void LevelBase::checkNames(const Library& lib) const {
    const Symbol* me = symbol();
    // A level on a symbol of another name (a test's bare level) is not what its tables describe.
    if (!me || me->name != k_.className) return;
    NameCheck c(lib, *me, flags_);
    // The engine adds the item clips to the storage device unless the level placed them.
    for (auto& sd : c.symbolsAt("storagedevice"))
        for (int n = 1; n <= k_.itemCount; ++n)
            if (lib.find(itemClass(n))) c.addChild(sd, "stobj" + std::to_string(n), itemClass(n));
    // The range is tested first because clips were added above only for items 1 to itemCount. With
    // 12 items, a rule naming item 13 is reported by its number instead of as a missing path.
    auto item = [&](int n, const std::string& where) {
        if (n < 1 || n > k_.itemCount)
            c.fail(where + ": no item " + std::to_string(n) + " (items 1 ... " +
                   std::to_string(k_.itemCount) + ")");
        else
            c.path("storagedevice.stobj" + std::to_string(n), where);
    };
    auto panelOf = [&](int k, const std::string& where) { c.path("panel" + std::to_string(k), where); };

    // Entry i belongs to hotspot hit<i>, so index 0 is skipped, and an empty entry names no scene
    // to check.
    for (size_t i = 1; i < k_.bg1array.size(); ++i)
        if (!k_.bg1array[i].empty()) c.label(k_.bg1array[i], "hotspot hit" + std::to_string(i));
    for (int i = 1; i <= k_.mainHotspots; ++i)
        c.path("hit" + std::to_string(i), "the main view's hotspots");

    const auto& rules = useRules();
    for (size_t i = 0; i < rules.size(); ++i) {
        const UseRule& r = rules[i];
        std::string where =
            "use rule " + std::to_string(i + 1) + " (target " + std::to_string(r.target) + ")";
        for (int n : r.items)
            item(n, where);
        // hitobject() reads the target number from the name after its first eight letters, so a
        // rule for target 12 needs a clip called "hitstobj12".
        c.path("hitstobj" + std::to_string(r.target), where);
        if (!r.setFlag.empty()) c.flag(r.setFlag, where);
        if (!r.host.empty()) c.path(r.host, where);
        for (auto& h : r.hide)
            c.path(h, where);
        condition(c, r.when, where);
    }

    const auto& chain = hintChain();
    for (size_t i = 0; i < chain.size(); ++i) {
        const HintStep& s = chain[i];
        std::string where =
            "hint step " + std::to_string(i + 1) + (s.done.empty() ? "" : " (" + s.done + ")");
        // A step may leave out its done flag and rely on doneWhen; an empty name must not reach
        // the flag check.
        if (!s.done.empty()) c.flag(s.done, where);
        condition(c, s.doneWhen, where);
        for (auto& [label, taps] : s.way) {
            c.label(label, where);
            c.path(taps, where);
        }
        // Panel 0 means that the step takes place outside any panel. Otherwise the panel, the
        // thing inside it and a container item that opens it must all exist.
        if (s.panel) {
            panelOf(s.panel, where);
            c.path(s.inPanel, where);
            if (!k_.containerOfPanel(s.panel))
                c.fail(where + ": no container item opens panel" + std::to_string(s.panel));
        }
        for (int n : s.items)
            item(n, where);
    }

    for (auto& ct : k_.containers) {
        std::string where = "container item " + std::to_string(ct.item);
        item(ct.item, where);
        panelOf(ct.panel, where);
        // needs and guard are optional, so an empty one is passed over.
        if (!ct.needs.empty()) c.flag(ct.needs, where);
        c.flags(ct.leaveWhen, where);
        if (!ct.guard.empty()) c.flag(ct.guard, where);
    }
    // A level without a counted item leaves its number at 0. The count text is looked up inside
    // the item's clip: item 7 with the text "t" is checked as "stobj7.t".
    for (auto* ci : {&k_.counted1, &k_.counted2})
        if (ci->item > 0) {
            std::string where = "counted item " + std::to_string(ci->item);
            item(ci->item, where);
            if (!ci->countText.empty())
                c.path("stobj" + std::to_string(ci->item) + "." + ci->countText, where);
        }
    for (size_t i = 0; i < k_.pickupHooks.size(); ++i) {
        std::string where = "pick-up hook " + std::to_string(i + 1);
        c.flags(k_.pickupHooks[i].needs, where);
        if (!k_.pickupHooks[i].guard.empty()) c.flag(k_.pickupHooks[i].guard, where);
    }
    // Has to stay last, since this is where the gathered misses are thrown as one LibraryError.
    c.finish();
}

} // namespace fd
