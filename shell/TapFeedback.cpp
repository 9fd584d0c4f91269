#include "shell/TapFeedback.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/Tweens.h"
#include "shell/Mainclass.h"
#include "shell/contract.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace fd {

namespace TapFeedback {

const GlowFilter lit = [] {
    GlowFilter g;
    g.color = 0xFFD36B; // candle light
    g.blurX = g.blurY = 12;
    g.strength = 3;
    g.quality = 2;
    return g;
}();

namespace {

void play(const DisplayObject& from, const char* sound) {
    if (auto* sh = ShellContract::of(&from)) sh->playEffect(sound);
}

// A swing of the icon about its centre: the icon turns about its own origin, so it also moves
// by the difference; only that difference is added to where it is, so a re-layout of the
// strip meanwhile keeps its place.
struct Swing {
    std::weak_ptr<DisplayObject> icon;
    Point centre;
    Point home{0, 0}, applied{0, 0};

    void to(double deg) {
        auto o = icon.lock();
        if (!o) return;
        // Moved meanwhile (the strip laid out anew): the swing goes on about the new place.
        if (std::abs(o->x() - (home.x + applied.x)) > 1e-6 || std::abs(o->y() - (home.y + applied.y)) > 1e-6)
            home = {o->x() - applied.x, o->y() - applied.y};
        Point c = Matrix::fromTransform(0, 0, o->scaleX(), o->scaleY(), 0).apply(centre);
        Point r = Matrix::fromTransform(0, 0, o->scaleX(), o->scaleY(), deg).apply(centre);
        applied = {c.x - r.x, c.y - r.y};
        o->setPosition(home.x + applied.x, home.y + applied.y);
        o->setRotation(deg);
    }
};

} // namespace

void refuse(DisplayObject& owner, const DisplayObject::Ptr& icon) {
    // The shake is the tap's answer: no ring for it as well.
    if (Runtime::exists()) Runtime::get().stage().markAnswered();
    play(owner, WRONG_SOUND);
    if (!icon) return;
    Rect b = icon->boundsUnder(Matrix{});
    auto swing = std::make_shared<Swing>(Swing{icon, {b.x + b.w / 2, b.y + b.h / 2}, {icon->x(), icon->y()}});
    // A swing that dies away, a step every SHAKE_MS / 8, back at rest at SHAKE_MS.
    const double degs[] = {SHAKE_DEG, -SHAKE_DEG, 18, -18, 12, -12, 6, 0};
    const double step = SHAKE_MS / double(std::size(degs) - 1);
    swing->to(degs[0]);
    for (size_t i = 1; i < std::size(degs); ++i)
        owner.after(step * double(i), [swing, d = degs[i]] { swing->to(d); });
}

void accept(const DisplayObject& from) { play(from, RIGHT_SOUND); }

void badge(DisplayObject& icon) {
    if (icon.getChildByName(BADGE_NAME)) return;
    Rect r = icon.boundsUnder(Matrix{});
    if (r.empty()) return;
    ArtPiece art;
    art.picture = "shell_magnifier";
    const double s = std::max(26.0, std::min(r.w, r.h) * 0.4);
    art.rect = {r.x + r.w - s - 2, r.y + r.h - s - 2, s, s};
    art.hit = HitShape::None; // the item's own picture takes the tap, the badge only marks it
    auto b = std::make_shared<Shape>(art);
    b->name = BADGE_NAME;
    icon.addChild(b);
}

void ripple(DisplayObject& layer, double x, double y) {
    constexpr double R = 26;
    ArtPiece ring;
    ring.shape = "ellipse";
    ring.fillAlpha = 0;
    ring.stroke = 0xFFF1C8;
    ring.strokeWidth = 4;
    ring.rect = {-R, -R, 2 * R, 2 * R};
    ring.hit = HitShape::None;
    // The ring in a holder that takes no pointer, so that it never catches a tap itself.
    auto holder = std::make_shared<MovieClip>();
    holder->name = RIPPLE_NAME;
    holder->mouseEnabled = holder->mouseChildren = false;
    holder->addChild(std::make_shared<Shape>(ring));
    holder->setPosition(x, y);
    holder->setScale(0.4);
    layer.addChild(holder);
    std::weak_ptr<DisplayObject> weak = holder;
    Runtime::get().tweens().to(holder, RIPPLE_MS / 1000, {.scaleX = 1, .scaleY = 1, .alpha = 0},
                               {.onComplete = [weak] {
                                   if (auto h = weak.lock()) h->removeFromParent();
                               }});
}

} // namespace TapFeedback

// The shell's part: the ripple of a tap on the game screen that nothing answered, once the
// tap is over, so that every pointer-down handler has had its say.
void Mainclass::rippleFun(Event& e) {
    if (currentLabel() != "addlevel" || !bgClip || Runtime::get().stage().downAnswered()) return;
    Point p = globalToLocal({e.stageX, e.stageY});
    TapFeedback::ripple(*this, p.x, p.y);
}

} // namespace fd
