// Level 1's object: its flags by name, its start and pause, and the hand-off at its end.
#include "levels/level1/level1.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Text.h"
#include "shell/TapFeedback.h"
#include "shell/contract.h"

#include <cctype>

namespace fd {

FD_REGISTER_CLASS("level1", level1);

// hints_ is the last member declared, so the flags and the other fields exist by the time
// hintSource runs. The names added here are the ones isSet and field can look up.
level1::level1() : hints_(*this, hintSource()) {
    for (auto* fam : {&t, &h, &hivar})
        flags_.add(*fam);
    const std::pair<const char*, bool*> singles[] = {
        {"hh4", &hh4},
        {"pomx", &pomx},
        {"tear1", &tear1},
        {"tear2", &tear2},
        {"candy", &candy},
        {"spoon", &spoon},
        {"cloth", &cloth},
        {"ka", &ka},
        {"open1", &open1},
        {"close1", &close1},
        {"acc", &acc},
        {"nu", &nu},
        {"gameStart", &gameStart},
    };
    for (auto& [name, f] : singles)
        flags_.add(name, *f);
}
level1::~level1() = default;

// The walk starts at the object itself. The shell's bgClip serves objects outside the level's own
// tree, and the cast gives null when another kind of clip is there.
level1* level1::of(const DisplayObject* obj) {
    for (auto* p = obj; p; p = p->parent())
        if (auto* l = dynamic_cast<const level1*>(p)) return const_cast<level1*>(l);
    if (auto* s = ShellContract::of(obj)) return dynamic_cast<level1*>(s->bgClip.get());
    return nullptr;
}

ShellContract* level1::shell() const { return ShellContract::of(this); }

// "sobj12" with a stem of 4 reads 1, then 1 * 10 + 2 = 12. A bare stem, a non-digit or more than
// four digits gives 0, so the result stays within 9999 and cannot overflow. Callers treat 0 as no
// item.
int level1::numberAfter(const std::string& name, size_t stemLength) {
    if (name.size() <= stemLength || name.size() - stemLength > 4) return 0;
    int n = 0;
    for (size_t i = stemLength; i < name.size(); ++i) {
        // isdigit is undefined for negative values, which a plain char may hold, hence the cast.
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

void level1::created() {
    // Frame 1 has no scene: it plays on into "s1".
    addFrameScript(1, [this] { play(); });
    setupScenes();
    if (Runtime::exists()) checkNames(Runtime::get().library());
}

// --- flags and fields

std::optional<std::string> level1::field(const std::string& name) const {
    // Flags are asked first, then the level's own fields, and what is left goes to MovieClip.
    if (auto f = flags_.text(name)) return f;
    // With nothing selected the answer is the text "null", not an empty optional, so the field
    // still counts as known.
    if (name == "dummyObject") return dummyObject ? dummyObject->name : std::string("null");
    if (name == "backArray") {
        std::string s;
        for (auto& b : backArray)
            s += (s.empty() ? "" : ",") + b;
        return s;
    }
    // Splits names such as "pos3.free": the part after the dot must equal the suffix, and the part
    // before it gives 3. A mismatch gives 0, which the range checks below reject.
    auto member = [&](const char* stem, const char* suffix) {
        size_t len = std::char_traits<char>::length(stem);
        size_t dot = name.find('.');
        if (dot == std::string::npos || name.compare(0, len, stem) != 0 || name.substr(dot + 1) != suffix)
            return 0;
        return numberAfter(name.substr(0, dot), len);
    };
    if (int k = member("pos", "free"); k >= 1 && k <= slotCount) return std::to_string(pos[k].free);
    if (int k = member("pos", "objectId"); k >= 1 && k <= slotCount) return std::to_string(pos[k].objectId);
    if (int n = member("obj", "refId"); n >= 1 && n <= totalObjects) return std::to_string(icon[n].refId);
    if (int n = member("obj", "id"); n >= 1 && n <= totalObjects) return std::to_string(icon[n].id);
    return MovieClip::field(name);
}

// --- children

DisplayObject::Ptr level1::find(const std::string& path) const {
    // "pan_mc.book.secret" is followed one child at a time, and the walk stops with null at the
    // first name not found.
    auto parts = splitOn(path, '.');
    if (parts.empty()) return nullptr;
    DisplayObject::Ptr cur = getChildByName(parts[0]);
    for (size_t i = 1; cur && i < parts.size(); ++i)
        cur = cur->getChildByName(parts[i]);
    return cur;
}

MovieClip::Ptr level1::findClip(const std::string& path) const {
    return std::dynamic_pointer_cast<MovieClip>(find(path));
}

DisplayObject::Ptr level1::panel_mc() const { return getChildByName("panel_mc"); }

MovieClip::Ptr level1::iconOf(int n) const {
    auto p = panel_mc();
    return p ? p->child<MovieClip>("obj" + std::to_string(n)) : nullptr;
}

DisplayObject::Ptr level1::slot(int k) const {
    auto p = panel_mc();
    return p ? p->getChildByName("pos" + std::to_string(k)) : nullptr;
}

// --- start and pause

void level1::startGame() {
    auto* sh = shell();
    if (sh)
        if (auto o = sh->ophide()) o->hide();
    // The setup in this block runs once; a later call, after a pause, must not empty the slots or
    // wire the icons again.
    if (!gameStart) {
        // The shell's one place to start a level clock: a running one is cancelled first,
        // so an options tap before this first start never leaves two clocks.
        if (sh)
            sh->startTimeCount(1);
        else
            logError("level 1 has no shell: the level time does not run");
        for (const char* c : {"bh_mc", "homepanel_mc", "stopAction_mc", "panelStop_mc"})
            if (auto b = getChildByName(c)) b->hide();
        gameStart = true;
        for (int n = 1; n <= totalObjects; ++n)
            if (auto ic = iconOf(n)) {
                ic->setHandCursor(true);
                ic->on(EventType::PointerDown, this, &level1::takeObject);
                if (opensCloseUp(n)) TapFeedback::badge(*ic);
            }
        for (int k = 1; k <= slotCount; ++k)
            pos[k] = {};
        // The slots are empty now, so no selection may be left pointing at an icon.
        dummyObject.reset();
        dummyLit = false;
    }
    // Outside the first-start block because clearListener takes these handlers off, and the next
    // start has to bring them back.
    if (Runtime::exists()) {
        auto& st = Runtime::get().stage();
        st.on(EventType::PointerUp, this, &level1::leaveObject);
        st.on(EventType::PointerDown, this, &level1::refuseItem);
        upListening_ = true;
    }
}

void level1::clearListener() {
    clearArmed();
    removeStageListeners();
}

// Takes off objvarfun as well, whether or not it is pending, and resets both marks so that they
// match what is registered.
void level1::removeStageListeners() {
    if (!Runtime::exists()) return;
    auto& st = Runtime::get().stage();
    st.off(EventType::PointerUp, this, &level1::leaveObject);
    st.off(EventType::PointerDown, this, &level1::objvarfun);
    st.off(EventType::PointerDown, this, &level1::refuseItem);
    upListening_ = false;
    objvarPending_ = false;
}

void level1::onRemovedFromStage() {
    // A dropped level must not arm targets or clear flags on the screens after it.
    removeStageListeners();
    hints_.end();
    MovieClip::onRemovedFromStage();
}

// --- the end

void level1::tweeningFunc() {
    auto* sh = shell();
    if (!sh) {
        logError("level 1 has no shell to hand over to");
        return;
    }
    // The clock stops at once, so the delay before the escape screen does not count as level time.
    sh->stopTimeCount(1);
    sh->leaveLevelAfter(this, 500, "escapepage");
}

void level1::endCall() {
    // Once per level object: a second arrival on the ending must not score twice.
    if (ended_) return;
    // Set before the calls below, so a call that came back here from one of them would do nothing.
    ended_ = true;
    // The hand-off is delayed, so the score and progress calls below run while the level is still
    // in place.
    tweeningFunc();
    if (auto* sh = shell()) {
        sh->scoreFunc(1);
        sh->incFunc();
    }
}

} // namespace fd
