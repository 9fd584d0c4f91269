// The level select screen: a strip of level doors, two to a page, under two arrows.
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Tweens.h"
#include "shell/Levels.h"
#include "shell/Mainclass.h"

#include <charconv>
#include <climits>

namespace fd {

namespace {

constexpr double STRIP_Y = -24.9;
// Indexed by page number, so entry 0 is only filler.
constexpr double PAGE_X[] = {0, 60, -1000, -2000, -3000}; // page 1 ... 4
constexpr int SLOTS = 8;

struct Slide {
    bool next; // which arrow
    double from, to;
    // Which arrows stay on view for the page at `to`: page 1 has no next arrow, page 4 no previous
    // one.
    bool nextShown, prevShown;
};
// `nextlevel` goes toward page 1, `prevlevel` toward page 4; a strip between two pages (a
// slide under way) matches no row.
constexpr Slide SLIDES[] = {
    {true, -1000, 60, false, true}, {true, -2000, -1000, true, true},  {true, -3000, -2000, true, true},
    {false, 60, -1000, true, true}, {false, -1000, -2000, true, true}, {false, -2000, -3000, true, false},
};

// Null when either clip is missing, so callers must check.
DisplayObject::Ptr strip(const Mainclass& shell) {
    auto coml = shell.getChildByName("coml");
    return coml ? coml->getChildByName("comlevel") : nullptr;
}

void showArrows(const Mainclass& shell, bool next, bool prev) {
    if (auto n = shell.getChildByName("nextlevel")) n->setVisible(next);
    if (auto p = shell.getChildByName("prevlevel")) p->setVisible(prev);
}

// Looks for this arrow's row whose start equals the strip's x exactly: the previous arrow at 60
// tweens to -1000 and leaves both arrows shown. The arrows change at once, not when the tween
// ends. When no row matches, as in the middle of a slide, the tap does nothing.
void slide(Mainclass& shell, bool nextArrow) {
    auto st = strip(shell);
    if (!st) return;
    for (const Slide& s : SLIDES) {
        if (s.next != nextArrow || st->x() != s.from) continue;
        Runtime::get().tweens().to(st, 1.0, TweenTo{.x = s.to, .y = STRIP_Y});
        showArrows(shell, s.nextShown, s.prevShown);
        return;
    }
}

} // namespace

void Mainclass::levelPageEntry() {
    referstring();
    leaveGameScreen();
    stop();
    wireButton(getChildByName("more_btn"), EventType::Click, &Mainclass::decorefun);

    auto st = strip(*this);
    if (!st) logError("shell: the level select screen has no strip coml.comlevel");
    auto place = [&](int page) {
        if (st) st->setPosition(PAGE_X[page], STRIP_Y);
    };
    int count = int(selectCnt);
    // With selvar set, the page follows the hfj flags, which levelSelected and againfunc set;
    // otherwise it follows the count of open doors. A count outside 2 to 6 moves neither strip nor
    // arrows here.
    if (selvar) {
        if (hfj1) {
            place(1);
            showArrows(*this, false, true);
        } else if (hfj2) {
            place(2);
            showArrows(*this, true, true);
        } else if (hfj3) {
            place(3);
            showArrows(*this, true, false);
        }
    } else if (count == 2) {
        showArrows(*this, false, true);
    } else if (count == 3 || count == 4) {
        place(2);
        showArrows(*this, true, true);
    } else if (count == 5 || count == 6) {
        place(3);
        showArrows(*this, true, true);
    }

    wireButton(getChildByName("nextlevel"), EventType::PointerDown, &Mainclass::nextfunction);
    wireButton(getChildByName("prevlevel"), EventType::PointerDown, &Mainclass::prevlevelfun);

    if (!st) return;
    // A door gets its open frame and its listener together, so this screen wires no handler to a
    // door past the count.
    auto enable = [&](int level) {
        auto b = std::dynamic_pointer_cast<MovieClip>(st->getChildByName("levl" + std::to_string(level)));
        if (!b) return;
        b->gotoAndStop(2);
        wireButton(b, EventType::PointerDown, &Mainclass::levelSelected);
    };
    if (count == 1) {
        if (auto nx = getChildByName("nextlevel")) nx->hide();
        enable(1);
    } else {
        // The counter is the member s, which field() reports, so its end value stays readable: 4
        // after a count of 3. SLOTS bounds the loop when the count is larger.
        for (s = 1; s <= count && s <= SLOTS; ++s)
            enable(s);
    }
    showResults();
}

void Mainclass::showResults() {
    auto st = strip(*this);
    if (!st) return;
    for (int n = 1; n <= levelCount(); ++n) {
        auto r = st->getChildByName("result" + std::to_string(n));
        if (!r) continue;
        // What the store holds, not what this run holds in memory: a level's score that was
        // never recorded (level 5's) shows nothing.
        auto score = storedInt("gameScore" + std::to_string(n), 0, INT_MAX);
        auto time = storedInt("timeCount" + std::to_string(n), 0, INT_MAX);
        // A missing score and a stored 0 both hide the result; a missing time beside a real score
        // is shown as 0.
        const bool shown = score && *score > 0;
        r->setVisible(shown);
        if (!shown) continue;
        if (auto t = r->child<TextField>("time_txt")) t->setText(clockText(time.value_or(0)));
        if (auto t = r->child<TextField>("score_txt")) t->setText(std::to_string(*score));
    }
}

void Mainclass::nextfunction(Event&) { slide(*this, true); }
void Mainclass::prevlevelfun(Event&) { slide(*this, false); }

void Mainclass::levelSelected(Event& e) {
    if (!e.currentTarget) return;
    const std::string& n = e.currentTarget->name;
    int level = 0;
    if (n.size() > 4) {
        // The number starts after four characters, so "levl3" gives 3. The parse must also reach
        // the end of the name, which turns "levl3x" into 0, the value for no level.
        auto [end, ec] = std::from_chars(n.data() + 4, n.data() + n.size(), level);
        if (ec != std::errc() || end != n.data() + n.size()) level = 0;
    }
    if (level < 1) {
        logError("shell: '" + n + "' is no level button");
        return;
    }
    // Set before the jump, because startFunc picks the level's class from lev.
    lev = level;
    gotoAndStop("addlevel");
    // Notes the page that holds this door for a later visit: level 3 sets hfj2, which
    // levelPageEntry turns into page 2.
    hfj1 = lev == 1 || lev == 2;
    hfj2 = lev == 3 || lev == 4;
    hfj3 = lev == 5;
}

} // namespace fd
