// Level 1's winning chain, step by step as its walkthrough plays it, and the hint that points
// at the next thing to tap on the way to the first step not yet done.
#include "levels/level1/level1.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "shell/NameCheck.h"

#include <functional>
#include <utility>
#include <vector>

namespace fd {

namespace {

using Way = std::vector<std::pair<std::string, std::string>>;

// Where a way ends in a tile picture: the next tile to tap.
const std::string TILES = "tiles";

struct Step {
    // Done once this flag (by its game name) is set, or once `doneWhen` says so.
    std::string done;
    std::function<bool(const level1&)> doneWhen;
    // From the study: in each scene the thing that leads on, the step's own scene last with
    // the thing to tap there. A scene may appear once only.
    Way way;
    // Inside the close-up of this item instead, and the thing to tap in it.
    int closeUp = 0;
    std::string inCloseUp;
    // The item to select before the last tap; 0 for none.
    int item = 0;
};

Step pick(std::string done, Way way) { return {std::move(done), {}, std::move(way)}; }
Step use(std::string done, int item, Way way) {
    Step s = pick(std::move(done), std::move(way));
    s.item = item;
    return s;
}
Step inCloseUp(std::string done, int closeUp, std::string tap, int item = 0) {
    Step s;
    s.done = std::move(done);
    s.closeUp = closeUp;
    s.inCloseUp = std::move(tap);
    s.item = item;
    return s;
}
Step when(Step s, std::function<bool(const level1&)> f) {
    s.doneWhen = std::move(f);
    return s;
}

std::function<bool(const level1&)> frameAtLeast(std::string path, int frame) {
    return [path = std::move(path), frame](const level1& l) {
        auto c = l.findClip(path);
        return c && c->currentFrame() >= frame;
    };
}

const std::vector<Step>& chain() {
    static const std::vector<Step> c = [] {
        const std::pair<std::string, std::string> drawers{"s1", "hit1"}, mantel{"s1", "hit2"},
            gems{"s1", "hit4"}, hall{"s1", "door_mc.door3_mc"}, globe{"s4", "hits"}, room{"s1", "forw_btn"},
            hearth{"s1", "hit3"}, fire{"s17", "vow_mc"};
        return std::vector<Step>{
            pick("pomx", {drawers, {"s5", "p1_mc"}, {"s6", TILES}}),
            pick("t1", {drawers, {"s5", "vo_mc"}, {"s7", "sobj1_mc"}}),
            pick("tear1", {drawers, {"s5", "p2_mc"}, {"s9", TILES}}),
            pick("t2", {drawers, {"s5", "vo1_mc"}, {"s10", "sobj2_mc"}}),
            pick("tear2", {mantel, {"s14", "puz_mc"}, {"s12", TILES}}),
            pick("t3", {mantel, {"s14", "vo2_mc"}, {"s13", "sobj3_mc"}}),
            use("h1", 1, {gems, {"s15", "diamond_mc.dia1_mc"}}),
            use("h2", 2, {gems, {"s15", "diamond_mc.dia2_mc"}}),
            use("h3", 3, {gems, {"s15", "diamond_mc.dia3_mc"}}),
            pick("ka", {{"s1", "door_mc.door1_mc"}}),
            pick("t4", {hall, {"s4", "sobj4_mc"}}),
            pick("t5", {hall, {"s4", "rock_mc"}, {"s21", "ro1_mc"}, {"s22", "sobj5_mc"}}),
            pick("t6", {room, {"s3", "hit5"}, {"s16", "hold6_mc.sobj6_mc"}}),
            inCloseUp("h6", 5, "pan_mc.book", 6),
            when(inCloseUp("", 5, "pan_mc.book.secret.mul_mc"),
                 [](const level1& l) {
                     return l.t[7] || frameAtLeast("pan_mc.book.secret", 3)(l) ||
                            frameAtLeast("pan_mc", 2)(l);
                 }),
            inCloseUp("t7", 5, "pan_mc.sobj7_mc"),
            use("h7", 7, {hall, globe, {"s23", "world_mc.lock1"}}),
            when(pick("", {hall, globe, {"s23", "world_mc.key_mc"}}),
                 [](const level1& l) { return l.t[8] || l.close1; }),
            pick("t8", {hall, globe, {"s23", "world_mc.sobj8_mc"}}),
            when(inCloseUp("", 8, "pan4_mc.cap1"),
                 [](const level1& l) { return l.t[13] || frameAtLeast("pan4_mc", 2)(l); }),
            inCloseUp("t13", 8, "pan4_mc.sobj13_mc"),
            use("h13", 13, {hearth, fire, {"s18", "vom_mc"}}),
            pick("t9", {hearth, fire, {"s18", "vom_mc.hg"}, {"s19", "yt.sobj9_mc"}}),
            pick("t10", {hearth, fire, {"s18", "vom_mc.hg"}, {"s19", "yt.sobj10_mc"}}),
            use("h9", 9, {room, {"s3", "hit6"}, {"s24", "cat_mc.d1_mc"}}),
            // From the black cat the ginger one is a step away.
            use("h10", 10, {room, {"s3", "hit7"}, {"s26", "hip1"}, {"s25", "cat1_mc.d2_mc"}}),
            pick("t11", {room, {"s3", "hith"}, {"s26", "hold11_mc.sobj11_mc"}}),
            inCloseUp("h4", 11, "pan2_mc.kot_mc", 4),
            inCloseUp("t12", 11, "pan2_mc.kot_mc.sobj12_mc"),
            when(use("", 12, {room, {"s3", "hit8"}, {"s27", "maan_mc"}}),
                 [](const level1& l) { return l.endingStarted(); }),
        };
    }();
    return c;
}

bool done(const level1& l, const Step& s) {
    if (s.doneWhen) return s.doneWhen(l);
    return l.isSet(s.done);
}

// Only what answers a tap now: a thing still on its way (a drawer sliding, a clasp wired
// when its frame comes) is not shown yet.
DisplayObject::Ptr ready(DisplayObject::Ptr o) {
    return o && o->shownOnStage() && o->handCursor() ? o : nullptr;
}

} // namespace

bool level1::hasProgress() const {
    for (int n = 1; n <= totalObjects; ++n)
        if (t[n] || h[n]) return true;
    // A solved picture is lost as well.
    return pomx || tear1 || tear2;
}

// The tile whose tap brings a piece home: the pending first tap's piece goes to its own
// place; without one, the first tile out of place is picked up.
DisplayObject::Ptr level1::nextTile() const {
    auto pic = findClip("tile_mc");
    auto* tiles = dynamic_cast<TilePicture*>(pic.get());
    if (!tiles) return nullptr;
    auto tile = [&](int k) { return pic->child<MovieClip>("p" + std::to_string(k)); };
    if (int first = tiles->pendingTile()) {
        auto a = tile(first);
        if (!a) return nullptr;
        int home = a->currentFrame();
        return ready(home >= 1 && home <= 9 ? tile(home) : nullptr);
    }
    for (int k = 1; k <= 9; ++k)
        if (auto p = tile(k); p && p->currentFrame() != k) return ready(p);
    return nullptr;
}

namespace {

// The last tap of a step, in its own scene or close-up: the item first, unless it is armed.
DisplayObject::Ptr finalTap(const level1& l, const Step& s) {
    if (s.item && !l.itemArmed(s.item)) return ready(l.iconOf(s.item));
    const std::string& tap = s.closeUp ? s.inCloseUp : s.way.back().second;
    return ready(tap == TILES ? l.nextTile() : l.find(tap));
}

bool anyCloseUpOpen(const level1& l) { return l.closeUpOpen(5) || l.closeUpOpen(8) || l.closeUpOpen(11); }

} // namespace

// The first step not done; but a later one that works right where the player stands comes
// first, so the hint never sends the player away from it (a picture half solved, a gem in
// hand at the lock).
size_t level1::nextStep() const {
    const auto& c = chain();
    size_t i = 0;
    while (i < c.size() && done(*this, c[i]))
        ++i;
    if (i >= c.size() || anyCloseUpOpen(*this)) return i;
    const std::string here = sceneLabel();
    for (size_t j = i; j < c.size(); ++j) {
        const Step& s = c[j];
        if (!s.closeUp && !s.way.empty() && s.way.back().first == here && !done(*this, s) &&
            finalTap(*this, s))
            return j;
    }
    return i;
}

DisplayObject::Ptr level1::hintTarget() const {
    const auto& c = chain();
    size_t i = nextStep();
    if (i >= c.size()) return nullptr;
    const Step& s = c[i];
    // A close-up covers the scenes: one that is not the step's own is closed first.
    for (int n : {5, 8, 11})
        if (closeUpOpen(n) && n != s.closeUp) return ready(closeUpControl(n));
    if (s.closeUp) return closeUpOpen(s.closeUp) ? finalTap(*this, s) : ready(iconOf(s.closeUp));
    const std::string here = sceneLabel();
    for (size_t k = 0; k < s.way.size(); ++k)
        if (s.way[k].first == here)
            return k + 1 == s.way.size() ? finalTap(*this, s) : ready(find(s.way[k].second));
    // Off the way: back toward the study, where every way starts.
    return ready(find(here == "s3" ? "prev_btn" : "bck_btn"));
}

void level1::checkNames(const Library& lib) const {
    const Symbol* me = symbol();
    if (!me) return;
    NameCheck c(lib, *me, flags_);
    const auto& steps = chain();
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        std::string where =
            "hint step " + std::to_string(i + 1) + (s.done.empty() ? "" : " (" + s.done + ")");
        if (!s.done.empty()) c.flag(s.done, where);
        for (auto& [label, tap] : s.way) {
            c.label(label, where);
            if (tap != TILES) c.path(tap, where);
        }
        if (s.closeUp) {
            if (s.closeUp < 1 || s.closeUp > totalObjects)
                c.fail(where + ": no item " + std::to_string(s.closeUp));
            c.path(s.inCloseUp, where);
        }
        if (s.item < 0 || s.item > totalObjects)
            c.fail(where + ": no item " + std::to_string(s.item));
        else if (s.item)
            c.path("panel_mc.obj" + std::to_string(s.item), where);
    }
    c.finish();
}

// The study's two ways back say so; so does a way on into the scene just left by one.
HintGlow::Cue level1::hintCue(const DisplayObject::Ptr& t) const {
    if (!t) return HintGlow::Cue::None;
    if (t == find("bck_btn") || t == find("prev_btn")) return HintGlow::Cue::Back;
    const auto& c = chain();
    size_t i = nextStep();
    if (lastLeft.empty() || i >= c.size()) return HintGlow::Cue::None;
    const std::string here = sceneLabel();
    const Way& way = c[i].way;
    for (size_t k = 0; k + 1 < way.size(); ++k)
        if (way[k].first == here && way[k + 1].first == lastLeft && find(way[k].second) == t)
            return HintGlow::Cue::Tap;
    return HintGlow::Cue::None;
}

HintGlow::Source level1::hintSource() {
    return {.step = [this] { return nextStep(); },
            .steps = [] { return chain().size(); },
            .target = [this] { return hintTarget(); },
            // An open close-up covers the options, so the player could not ask again.
            .carryOn = [this] { return anyCloseUpOpen(*this); },
            .listen =
                [this](bool on) {
                    if (!Runtime::exists()) return;
                    auto& st = Runtime::get().stage();
                    if (on)
                        st.on(EventType::PointerUp, this, &level1::hintTapped);
                    else
                        st.off(EventType::PointerUp, this, &level1::hintTapped);
                },
            .cue = [this](const DisplayObject::Ptr& t) { return hintCue(t); }};
}

void level1::showHint() {
    if (!ending_) hints_.start();
}

// After the tap has had its effect, the glow moves on to what comes next.
void level1::hintTapped(Event&) {
    after(0, [this] {
        if (ending_)
            hints_.end();
        else
            hints_.follow();
    });
}

} // namespace fd
