/*
 * Scrolls a list of link buttons with two arrows and opens a configured address when a button is
 * tapped. The first frame loads the addresses into linkArray and wires the arrows, links and close
 * button. Both arrow handlers move the list through slide(), which holds movePanVar true until its
 * tween completes, so a further tap cannot start a second slide. Closing moves the panel out of
 * view.
 */
#include "shell/GamesPanel.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/Tweens.h"
#include "shell/contract.h"

namespace fd {

namespace {

// The number at the end of a link button's name: one digit for "link1" .. "link9", two
// for "link10" .. "link17". Anything else is no link at all.
int linkNumber(const std::string& name) {
    // A five-character name is read as one digit and any other length as two: "link7" gives 7, and
    // "link12" gives 1 * 10 + 2 = 12. The letters before the digits are not checked.
    size_t digits = name.size() == 5 ? 1 : 2;
    if (name.size() < digits) return 0;
    int n = 0;
    for (size_t i = name.size() - digits; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

} // namespace

GamesPanel::GamesPanel() {
    addFrameScript(1, [this] { frame1(); });
}

void GamesPanel::frame1() {
    movePanVar = false;
    linkArray[0].clear();
    try {
        // The counter is a member that field() reports: it stands at 18 after a full pass, or at
        // the number being looked up when an error was thrown.
        for (lk = 1; lk <= LINK_COUNT; ++lk)
            linkArray[size_t(lk)] = config().moreGame(lk);
    } catch (const ConfigError& e) {
        // Without its addresses the panel still scrolls; its buttons open nothing.
        logError(std::string("more-games panel: ") + e.what());
    }

    auto up = getChildByName("up_mc"), down = getChildByName("down_mc");
    if (up) up->on(EventType::PointerDown, this, &GamesPanel::upFun);
    if (down) down->on(EventType::PointerDown, this, &GamesPanel::downFun);
    auto& tw = Runtime::get().tweens();
    TweenOptions pulse;
    pulse.yoyoForever = true;
    pulse.repeatDelayMs = 200;
    for (auto& arrow : {up, down})
        if (arrow) tw.to(arrow, 0.5, {.scaleX = 1.2, .scaleY = 1.2}, pulse);
    if (down) down->hide();

    if (auto list = getChildByName("clip_mc"))
        for (int n = 1; n <= LINK_COUNT; ++n)
            if (auto b = list->getChildByName("link" + std::to_string(n)))
                b->on(EventType::PointerDown, this, &GamesPanel::linkAddFun);
    if (auto close = getChildByName("close_mc"))
        close->on(EventType::PointerDown, this, &GamesPanel::closeBtnFun);
}

void GamesPanel::slide(double by) {
    auto list = getChildByName("clip_mc");
    if (!list) return;
    // Set only once the list is known to exist, since the end of the tween is what clears it
    // again.
    movePanVar = true;
    TweenOptions opt;
    opt.onComplete = [this] { endPanFun(); };
    Runtime::get().tweens().to(list, SLIDE_SECONDS, {.y = list->y() + by}, opt);
}

void GamesPanel::upFun(Event&) {
    auto list = getChildByName("clip_mc");
    if (!list) return;
    auto up = getChildByName("up_mc"), down = getChildByName("down_mc");
    double y = list->y();
    if (y > -1000 && !movePanVar) {
        if (down) down->show();
        slide(-SLIDE);
    }
    // y was read before the slide began, so this judges the old position: at -950 the list still
    // slides to -1112, and the up arrow is hidden.
    if (y < -900) {
        if (down) down->show();
        if (up) up->hide();
    }
}

void GamesPanel::downFun(Event&) {
    auto list = getChildByName("clip_mc");
    if (!list) return;
    auto up = getChildByName("up_mc"), down = getChildByName("down_mc");
    double y = list->y();
    if (y < 1030 && !movePanVar) {
        if (up) up->show();
        slide(SLIDE);
    }
    // The same kind of test on the old position: from 1010 the list still slides to 1172.
    if (y > 1000) {
        if (down) down->hide();
        if (up) up->show();
    }
}

void GamesPanel::endPanFun() { movePanVar = false; }

void GamesPanel::linkAddFun(Event& e) {
    if (!e.currentTarget) return;
    int n = linkNumber(e.currentTarget->name);
    // The range test comes first, so linkArray is not indexed outside 1 to 17 here.
    if (n < 1 || n > LINK_COUNT || linkArray[size_t(n)].empty()) {
        logWarn("more-games panel: no store link for button '" + e.currentTarget->name + "'");
        return;
    }
    if (auto& urls = Runtime::get().services().urls) urls->open(linkArray[size_t(n)]);
}

void GamesPanel::closeBtnFun(Event&) {
    auto* shell = ShellContract::of(this);
    auto panel = shell ? shell->gamesPanel_mc() : nullptr;
    if (!panel) return;
    Runtime::get().tweens().to(panel, CLOSE_SECONDS, {.y = PARKED_Y});
}

std::optional<std::string> GamesPanel::field(const std::string& n) const {
    if (n == "movePanVar") return boolText(movePanVar);
    if (n == "lk") return std::to_string(lk);
    return MovieClip::field(n);
}

FD_REGISTER_CLASS("GamesPanel", GamesPanel);

} // namespace fd
