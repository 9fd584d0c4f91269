/*
 * Assembles a level from its flags, input blockers, hint, inventory and panels, and answers
 * questions put to it by name. The constructor gives each helper callbacks into the level, so the
 * helpers reach its timeline and handlers without depending on the whole class, and registers the
 * level's variables in flags_. Once the object exists, created() lets the content set itself up
 * and then has its tables checked. After that, field() turns a game name into text and find()
 * turns a dotted path into a display object, both from the state of the moment.
 */
#include "engine/LevelBase.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Text.h"
#include "shell/contract.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace fd {

namespace {

// Prints at most six significant digits without padding zeros: -428.6 gives "-428.6", where
// std::to_string would give "-428.600000".
std::string numText(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

} // namespace

namespace {
std::string levelName(int n) { return "level " + std::to_string(n); }
} // namespace

// Members are built in the order the header declares them, not the order written here. The flag
// families come before k_, so they read constants.number before the move; everything after k_ must
// use k_ instead. panels_ comes last because it is handed inv_, flags_ and both blockers, so
// moving a declaration in the header can break this list.
LevelBase::LevelBase(LevelConstants constants, const EngineFlags& f)
    : th(levelName(constants.number), "th", f.th), use(levelName(constants.number), "use", f.use),
      open(levelName(constants.number), "open", f.open), fr(levelName(constants.number), "fr", f.fr),
      cl(levelName(constants.number), "cl", f.cl), g(levelName(constants.number), "g", f.g),
      gg(levelName(constants.number), "gg", f.gg), k_(std::move(constants)), flags_(levelName(k_.number)),
      panelStop_([this] { return panel_stop_mc(); }), opHide_([this] {
          // Looked up on demand, because a level still under construction has no parent through
          // which to find its shell. Without a shell there is simply no cover to show.
          auto* sh = shell();
          return sh ? sh->ophide() : nullptr;
      }),
      hints_(*this, {.step = [this] { return nextHintStep(*this); },
                     .steps = [this] { return hintChain().size(); },
                     .target = [this] { return hintTarget(); },
                     // The cover over the options keeps the player from asking again inside a close-up.
                     .carryOn = [this] { return panelvar1; },
                     .listen =
                         [this](bool on) {
                             // Without a runtime there is no stage to listen on, so the hint then
                             // works without noticing taps.
                             if (!Runtime::exists()) return;
                             auto& st = Runtime::get().stage();
                             if (on)
                                 st.on(EventType::PointerUp, this, &LevelBase::hintTapped);
                             else
                                 st.off(EventType::PointerUp, this, &LevelBase::hintTapped);
                         },
                     .cue = [this](const DisplayObject::Ptr& t) { return hintCue(*this, t); }}),
      inv_({.clip = *this,
            .k = k_,
            .th = th,
            .g = g,
            .gg = gg,
            .itemClass = [this](int n) { return itemClass(n); },
            .pickedUp = [this] { runPickupHooks(); },
            .selected = [this](int n) { itemSelected(n); },
            .selectionChanged = [this] { selectionChanged(); },
            .opensCloseUp = [this](int n) { return opensCloseUp(n); }}),
      panels_({.clip = *this,
               .k = k_,
               .flags = flags_,
               .inventory = inv_,
               .panelStop = panelStop_,
               .opHide = opHide_,
               .panelvar1 = panelvar1,
               .wireClose = [this](DisplayObject& c) { c.on(EventType::Click, this, &LevelBase::closefun); },
               .content = [this](const std::function<void(LevelBase&)>& f) { f(*this); }}) {
    bg1array = k_.bg1array;
    for (auto* fam : {&th, &use, &open, &fr, &cl, &g, &gg})
        flags_.add(*fam);
    // These names belong to single variables, some of them inside inv_, so they can be registered
    // only here, when every member has been built.
    flags_.add("gamestart", gamestart);
    flags_.add("panelvar1", panelvar1);
    flags_.add("gvarr", inv_.gvarr);
    flags_.add("ggvarr", inv_.ggvarr);
    flags_.addField("gcout", inv_.gcout);
    flags_.addField("ggcout", inv_.ggcout);
    flags_.addField("num", inv_.num);
    flags_.addField("scount1", inv_.scount1);
}

LevelBase::~LevelBase() = default;

// Runs after construction because setupLevel() is virtual and a call from the base constructor
// would not reach the content's override. The check comes second, so fields that setupLevel()
// declares are already known to it.
void LevelBase::created() {
    setupLevel();
    if (Runtime::exists()) checkNames(Runtime::get().library());
}

// The search starts at obj itself, so a level passed in returns itself. The result is null when no
// ancestor is a level and the shell's bgClip is absent or of another class.
LevelBase* LevelBase::of(const DisplayObject* obj) {
    for (auto* p = obj; p; p = p->parent())
        if (auto* l = dynamic_cast<const LevelBase*>(p)) return const_cast<LevelBase*>(l);
    if (auto* s = ShellContract::of(obj)) return dynamic_cast<LevelBase*>(s->bgClip.get());
    return nullptr;
}

ShellContract* LevelBase::shell() const { return ShellContract::of(this); }

// Only the length of the stem is skipped, not its letters compared, so callers that need a certain
// prefix test it themselves. With a stem of 3, "pos12" goes 1, then 1 * 10 + 2 = 12, while "pos1a"
// gives 0. The limit of six digits keeps n from overflowing, and a written 0 looks the same as no
// number.
int LevelBase::numberAfter(const std::string& name, size_t stemLength) {
    if (name.size() <= stemLength || name.size() - stemLength > 6) return 0;
    int n = 0;
    for (size_t i = stemLength; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// --- flags and fields

bool LevelBase::allSet(const std::vector<std::string>& names) const {
    // An empty list counts as all set.
    return std::all_of(names.begin(), names.end(), [this](const std::string& f) { return isSet(f); });
}

// Registered flags and fields win over the names computed below, and whatever matches neither goes
// on to MovieClip, including a slot or item number out of range.
std::optional<std::string> LevelBase::field(const std::string& name) const {
    if (auto f = flags_.text(name)) return f;
    if (name == "dummy") return inv_.dummy ? inv_.dummy->name : std::string("null");
    if (name == "backarray" || name == "bg1array") {
        const auto& v = name == "backarray" ? backarray : bg1array;
        std::string out;
        // Empty entries keep their place: {"", "zoom1"} gives ",zoom1".
        for (size_t i = 0; i < v.size(); ++i)
            out += (i ? "," : "") + v[i];
        return out;
    }
    if (name == "openPanel") return std::to_string(panels_.openNumber());
    auto dot = name.find('.');
    if (dot != std::string::npos) {
        std::string head = name.substr(0, dot), tail = name.substr(dot + 1);
        // For "pos3.free" the head "pos3" yields slot 3 and the tail picks the member. Index 0 of
        // the slots is a spare, hence the lower bound of 1.
        if (int s = numberAfter(head, 3); s >= 1 && s <= Inventory::SLOTS && head.rfind("pos", 0) == 0) {
            if (tail == "free") return std::to_string(inv_.slots[s].free);
            if (tail == "objectId") return std::to_string(inv_.slots[s].objectId);
        }
        if (int n = numberAfter(head, 5);
            n >= 1 && n < int(inv_.items.size()) && head.rfind("stobj", 0) == 0) {
            if (tail == "id") return std::to_string(inv_.items[size_t(n)].id);
            if (tail == "refid") return std::to_string(inv_.items[size_t(n)].refid);
        }
    }
    for (auto [stem, v] : {std::pair{"xpos", inv_.xpos}, {"ypos", inv_.ypos}})
        if (int n = numberAfter(name, 4); n >= 1 && n <= Inventory::SLOTS && name.rfind(stem, 0) == 0)
            return numText(v[n]);
    return MovieClip::field(name);
}

// --- children

DisplayObject::Ptr LevelBase::find(const std::string& path) const {
    auto parts = splitOn(path, '.');
    if (parts.empty() || parts[0].empty()) return nullptr;
    // The item clips are made lazily, so a search for one has to create them first or it would
    // find nothing on a fresh level.
    if (parts[0].rfind("stobj", 0) == 0) inv_.ensureItems();
    DisplayObject::Ptr cur = findDescendant(parts[0]);
    for (size_t i = 1; cur && i < parts.size(); ++i) {
        // A direct child is preferred; a deeper descendant of that name serves only when there is
        // none.
        auto next = cur->getChildByName(parts[i]);
        cur = next ? next : cur->findDescendant(parts[i]);
    }
    return cur;
}

MovieClip::Ptr LevelBase::findClip(const std::string& path) const {
    // Null means either that the path leads nowhere or that the object there is no movie clip.
    return std::dynamic_pointer_cast<MovieClip>(find(path));
}

DisplayObject::Ptr LevelBase::back_btn() const { return getChildByName("back_btn"); }
DisplayObject::Ptr LevelBase::panel_stop_mc() const { return getChildByName("panel_stop_mc"); }
DisplayObject::Ptr LevelBase::stop_mc() const { return getChildByName("stop_mc"); }

// The symbol's own name goes before the class name from the constants, which serves only for a
// level without a symbol.
std::string LevelBase::itemClass(int n) const {
    return (symbol() ? symbol()->name : k_.className) + "_stobj" + std::to_string(n);
}

} // namespace fd
