/*
 * Turns names and coordinates into pointer, key and clock calls on the running game, and reads the
 * game's state back as text. Paths are resolved by find(), and both where() and tap() aim at the
 * visible centre of what it returns. The only state is the reference to the Game, so each call
 * looks at the display list as it is at that moment, and the Game has to outlive the Driver.
 */
#include "app/Driver.h"
#include "engine/LevelBase.h"
#include "levels/level1/level1.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "platform/Text.h"
#include "shell/contract.h"

#include <sstream>
#include <vector>

namespace fd {

DisplayObject::Ptr Driver::find(const std::string& path) const {
    auto parts = splitOn(path, '.');
    if (parts.empty() || parts[0].empty()) return nullptr;
    DisplayObject::Ptr cur = game_.stage().findDescendant(parts[0]);
    // Stops at the first name that has no such child, which makes the whole path null rather than
    // returning the part that was found.
    for (size_t i = 1; cur && i < parts.size(); ++i)
        cur = cur->getChildByName(parts[i]);
    return cur;
}

std::string Driver::describe(const DisplayObject* o) {
    if (!o) return "nothing";
    if (dynamic_cast<const Stage*>(o)) return "the stage";
    std::string out;
    for (auto* p = o; p && !dynamic_cast<const Stage*>(p); p = p->parent()) {
        // Paths start below the shell; layers beside it (the ads) keep their own name.
        bool top = !p->parent() || dynamic_cast<const Stage*>(p->parent());
        // The shell is left out so that the result reads like a path for find(): a sound clip in
        // optionsPanel gives "optionsPanel.sound". For the shell itself nothing is collected, and
        // the fallback at the end names it.
        if (top && (p->name.empty() || dynamic_cast<const ShellContract*>(p))) break;
        std::string n = p->name.empty() ? "(unnamed)" : p->name;
        out = out.empty() ? n : n + "." + out;
    }
    return out.empty() ? "the shell" : out;
}

std::optional<Point> Driver::where(const std::string& path) const {
    auto obj = find(path);
    if (!obj) return std::nullopt;
    return obj->visibleCentre();
}

namespace {
// Whether `a` is drawn above `b` (neither inside the other).
bool drawnAbove(const DisplayObject* a, const DisplayObject* b) {
    std::vector<const DisplayObject*> ca, cb;
    for (auto* p = a; p; p = p->parent())
        ca.insert(ca.begin(), p);
    for (auto* p = b; p; p = p->parent())
        cb.insert(cb.begin(), p);
    size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i])
        ++i;
    // No common root, or one object holding the other, leaves nothing to compare. Otherwise i is
    // where the two chains part: for stage, shell, panel, ok against stage, shell, door it is 2,
    // and the shell's child indexes of panel and door decide.
    if (i == 0 || i >= ca.size() || i >= cb.size()) return false;
    return ca[i - 1]->childIndex(ca[i]) > ca[i - 1]->childIndex(cb[i]);
}

std::string at(Point c) { return " at (" + std::to_string(int(c.x)) + ", " + std::to_string(int(c.y)) + ")"; }
} // namespace

// The checks go from the plainest cause to the most specific, and no pointer event is sent until
// the hit test shows that the tap would arrive.
std::string Driver::tap(const std::string& path) {
    auto obj = find(path);
    if (!obj) return path + " is not on display";
    if (!obj->shownOnStage()) return path + " is hidden";
    auto c = obj->visibleCentre();
    if (!c) return path + " shows nothing that can be tapped";
    if (c->x < 0 || c->y < 0 || c->x > Stage::WIDTH || c->y > Stage::HEIGHT)
        return path + " lies off the screen" + at(*c);
    DisplayObject* target = game_.stage().hitTarget(*c);
    // The tap reaches the object when it lands on it or inside it, or on a clip holding it that
    // takes its children's taps as its own (a button with a label).
    bool stage = target == &game_.stage();
    // The stage is excluded because it holds everything on display, so a tap that misses would
    // otherwise count as a hit.
    bool reaches = obj->contains(target) || (!stage && target->contains(obj.get()));
    if (reaches) {
        tapAt(c->x, c->y);
        return {};
    }
    if (stage) return path + " takes no taps: the tap" + at(*c) + " goes to the stage";
    if (drawnAbove(target, obj.get())) return path + " is covered by " + describe(target) + at(*c);
    return path + " takes no taps: the tap" + at(*c) + " goes to " + describe(target) + " below it";
}

// Sends the events without the checks of tap(), and no game time passes between down and up.
void Driver::tapAt(double x, double y) {
    game_.stage().pointerDown(x, y);
    game_.stage().pointerUp(x, y);
}
void Driver::down(double x, double y) { game_.stage().pointerDown(x, y); }
void Driver::move(double x, double y) { game_.stage().pointerMove(x, y); }
void Driver::up(double x, double y) { game_.stage().pointerUp(x, y); }
bool Driver::key(int code) { return game_.stage().keyDown(code); }
void Driver::wait(double ms) {
    // Time away from a deactivated game is not the game's time.
    if (game_.stage().active()) game_.scheduler().advance(ms);
}

void Driver::setActive(bool on) {
    if (on)
        game_.stage().activate();
    else
        game_.stage().deactivate();
}

std::string Driver::screen() const {
    auto s = game_.shellClip();
    return s ? s->currentLabel() : std::string();
}

std::string Driver::scene() const {
    auto l = game_.level();
    return l ? l->currentLabel() : std::string();
}

std::optional<std::string> Driver::flag(const std::string& name) const {
    const std::string prefix = "shell.";
    if (name.rfind(prefix, 0) == 0) {
        auto s = game_.shellClip();
        return s ? s->field(name.substr(prefix.size())) : std::nullopt;
    }
    auto l = game_.level();
    return l ? l->field(name) : std::nullopt;
}

std::string Driver::levelState() const {
    auto level = game_.level();
    if (!level) return "no level";
    std::string out = "scene " + level->currentLabel() + "\n";
    const LevelFlags* flags = nullptr;
    if (auto* l = dynamic_cast<LevelBase*>(level.get())) flags = &l->flags();
    // Tried after LevelBase, so level1's own flags are used if both casts succeed. With neither,
    // flags stays null and the text is the scene line alone.
    if (auto* l = dynamic_cast<level1*>(level.get())) flags = &l->flags();
    if (flags)
        for (auto& n : flags->names())
            out += n + "=" + flags->text(n).value_or("?") + "\n";
    return out;
}

} // namespace fd
