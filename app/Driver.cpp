#include "app/Driver.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "shell/contract.h"

#include <sstream>
#include <vector>

namespace fd {

namespace {
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    std::string p;
    while (std::getline(ss, p, '.')) parts.push_back(p);
    return parts;
}
} // namespace

DisplayObject::Ptr Driver::find(const std::string& path) const {
    auto parts = splitPath(path);
    if (parts.empty() || parts[0].empty()) return nullptr;
    DisplayObject::Ptr cur = game_.stage().findDescendant(parts[0]);
    for (size_t i = 1; cur && i < parts.size(); ++i) cur = cur->getChildByName(parts[i]);
    return cur;
}

std::string Driver::describe(const DisplayObject* o) {
    if (!o) return "nothing";
    if (dynamic_cast<const Stage*>(o)) return "the stage";
    std::string out;
    for (auto* p = o; p && !dynamic_cast<const Stage*>(p); p = p->parent()) {
        std::string n = p->name.empty() ? "(unnamed)" : p->name;
        if (!p->parent() || dynamic_cast<const Stage*>(p->parent())) break; // the shell itself
        out = out.empty() ? n : n + "." + out;
    }
    return out.empty() ? (o->name.empty() ? "the shell" : o->name) : out;
}

std::optional<Point> Driver::where(const std::string& path) const {
    auto obj = find(path);
    if (!obj) return std::nullopt;
    return obj->visibleCentre();
}

std::string Driver::tap(const std::string& path) {
    auto obj = find(path);
    if (!obj) return path + " is not on display";
    if (!obj->shownOnStage()) return path + " is hidden";
    auto c = obj->visibleCentre();
    if (!c) return path + " shows nothing that can be tapped";
    DisplayObject* target = game_.stage().hitTarget(*c);
    bool reaches = obj->contains(target);
    if (!reaches && target->contains(obj.get())) {
        // The tap goes to an ancestor that keeps its children's input to itself.
        for (auto* p = obj->parent(); p; p = p->parent()) {
            if (!p->mouseChildren) {
                reaches = true;
                break;
            }
            if (p == target) break;
        }
    }
    if (!reaches)
        return path + " is covered by " + describe(target) + " at (" + std::to_string(int(c->x)) + ", " +
               std::to_string(int(c->y)) + ")";
    tapAt(c->x, c->y);
    return {};
}

void Driver::tapAt(double x, double y) {
    game_.stage().pointerDown(x, y);
    game_.stage().pointerUp(x, y);
}
void Driver::down(double x, double y) { game_.stage().pointerDown(x, y); }
void Driver::move(double x, double y) { game_.stage().pointerMove(x, y); }
void Driver::up(double x, double y) { game_.stage().pointerUp(x, y); }
void Driver::key(int code) { game_.stage().keyDown(code); }
void Driver::wait(double ms) { game_.scheduler().advance(ms); }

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

} // namespace fd
