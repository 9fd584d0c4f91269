// The options panel of the game screen: pause and resume, sound, walkthrough, and the ways
// out to the level select and the title screen.
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Tweens.h"
#include "shell/LevelAids.h"
#include "shell/Levels.h"
#include "shell/Mainclass.h"
#include "shell/OutboundLinks.h"
#include "shell/PausableLevel.h"

#include <utility>

namespace fd {

namespace {

constexpr double PANEL_X = 554, OPEN_Y = 300, CLOSED_Y = -540.15;
constexpr double SLIDE_SECONDS = 0.5;

bool playableLevel(int n) { return levelEntry(n) != nullptr; }

// Only level 1 is paused by hand; the other levels keep nothing that a pause must stop.
PausableLevel* pausable(const Mainclass& m) {
    return m.lev == 1 ? dynamic_cast<PausableLevel*>(m.bgClip.get()) : nullptr;
}

LevelAids* aids(const Mainclass& m) {
    return playableLevel(m.lev) ? dynamic_cast<LevelAids*>(m.bgClip.get()) : nullptr;
}

void slidePanel(const DisplayObject::Ptr& panel, double y) {
    if (panel) Runtime::get().tweens().to(panel, SLIDE_SECONDS, {.x = PANEL_X, .y = y});
}

} // namespace

void Mainclass::optionsFunc(Event&) {
    interAdFun();
    auto panel = getChildByName("optionsPanel");
    // Without the panel there would be no close button: covering and pausing the level would
    // leave the player stuck behind the cover, so play simply goes on.
    if (!panel) {
        logError("shell: the game screen has no options panel 'optionsPanel'");
        return;
    }
    // The level is paused: neither the cover nor the panel lets a tap through to a level's
    // screen-wide listeners, even one whose play began after the panel opened.
    auto sp = getChildByName("stopPanel");
    if (sp) sp->show();
    holdPointer(sp);
    holdPointer(panel);
    slidePanel(panel, OPEN_Y);
    optionsOpen = true;
    if (auto c = panel->getChildByName("closeOp"))
        c->on(EventType::Click, this, &Mainclass::closeOptionsPanel);

    if (playableLevel(lev)) stopTimeCount(lev);
    if (auto* level = pausable(*this)) level->clearListener();

    wireButton(panel->getChildByName("menuBtn"), EventType::Click, &Mainclass::menuFunc);
    auto sound = std::dynamic_pointer_cast<MovieClip>(panel->getChildByName("sound"));
    wireButton(sound, EventType::Click, &Mainclass::muteFunc);
    if (auto b = panel->getChildByName("walk_mc")) b->on(EventType::Click, this, &Mainclass::walkFun);
    wireButton(panel->getChildByName("levelSelectBtn"), EventType::Click, &Mainclass::optionsLevSel);
    wireButton(panel->getChildByName("hint_mc"), EventType::Click, &Mainclass::hintFun);
    wireButton(panel->getChildByName("restart_mc"), EventType::Click, &Mainclass::restartFun);
    if (sound) sound->gotoAndStop(soundVar ? 2 : 1);
}

void Mainclass::closeOptionsPanel(Event&) {
    // A second tap while the panel slides away must not resume the level twice.
    if (!optionsOpen) return;
    optionsOpen = false;
    // The ending hides the options button: a level whose ending has begun stays stopped.
    auto opt = options();
    bool ending = !opt || !opt->visible();
    if (!ending && playableLevel(lev)) {
        if (auto* level = pausable(*this)) level->startGame();
        startTimeCount(lev);
    }
    hideStopPanel();
    slidePanel(getChildByName("optionsPanel"), CLOSED_Y);
}

void Mainclass::muteFunc(Event&) {
    if (replaying_) return; // a rebuild leaves the player's sound choice as it is
    auto panel = getChildByName("optionsPanel");
    auto sound = panel ? std::dynamic_pointer_cast<MovieClip>(panel->getChildByName("sound")) : nullptr;
    auto& sv = Runtime::get().services();
    bool on = sound ? sound->currentFrame() == 1 : !soundVar;
    if (on) {
        pauseSoundVar = true;
        if (sound) sound->gotoAndStop(2);
        if (sv.sound) sv.sound->stopAll();
        soundVar = true;
    } else {
        pauseSoundVar = false;
        if (sound) sound->gotoAndStop(1);
        startMusic();
        soundVar = false;
    }
    if (store) {
        store->set(SOUND_MUTED_KEY, soundVar);
        if (!store->flush()) logWarn("shell: the sound choice could not be written");
    }
}

void Mainclass::walkFun(Event&) {
    if (replaying_) return; // a rebuild opens no page
    int n = lev;
    openConfigured([n](const Config& c) { return c.walkthrough(n); },
                   "the walkthrough of level " + std::to_string(n));
}

void Mainclass::hintFun(Event& e) {
    if (!optionsOpen) return;
    closeOptionsPanel(e);
    if (auto* level = aids(*this)) level->showHint();
}

bool Mainclass::levelCovered() const {
    auto shown = [this](const char* name) {
        auto o = getChildByName(name);
        return o && o->visible();
    };
    return optionsOpen || shown("gamesClose_mc") || shown("leaveAsk_mc");
}

// Leaving loses nothing (the level keeps its progress), so it asks nothing.
void Mainclass::optionsLevSel(Event&) { leaveLevelFor("levelpage"); }

void Mainclass::menuFunc(Event&) { leaveLevelFor("playPage"); }

// Restarting throws the level's progress away: the player is asked first, in the quit
// question's own words.
void Mainclass::restartFun(Event&) {
    if (!optionsOpen || !playableLevel(lev)) return;
    auto ask = getChildByName("leaveAsk_mc");
    if (!ask) {
        restartLevel();
        return;
    }
    ask->show();
    wireButton(ask->getChildByName("yes_btn"), EventType::Click, &Mainclass::leaveYesFun);
    wireButton(ask->getChildByName("no_btn"), EventType::Click, &Mainclass::leaveNoFun);
    holdPointer(ask);
}

void Mainclass::leaveYesFun(Event&) {
    auto ask = getChildByName("leaveAsk_mc");
    if (!ask || !ask->visible()) return;
    ask->hide();
    restartLevel();
}

void Mainclass::leaveNoFun(Event&) {
    if (auto ask = getChildByName("leaveAsk_mc")) ask->hide();
}

// The level afresh, its time count going on from where it stood (the game never resets it).
void Mainclass::restartLevel() {
    dropKeptProgress(lev);
    optionsOpen = false;
    hideStopPanel();
    startFunc();
}

void Mainclass::leaveLevelFor(const std::string& screen) {
    optionsOpen = false;
    hideStopPanel();
    if (screen == "playPage")
        if (auto& snd = Runtime::get().services().sound) snd->stopAll();
    gotoScreen(screen);
}

bool Mainclass::closeCovers() {
    Event e{EventType::Click};
    auto& tw = Runtime::get().tweens();
    bool closed = false;
    if (auto q = getChildByName("gamesClose_mc"); q && q->visible()) {
        noFunclose1(e);
        tw.killOf(q.get());
        q->hide();
        q->setY(1500);
        closed = true;
    }
    if (auto ask = getChildByName("leaveAsk_mc"); ask && ask->visible()) {
        leaveNoFun(e);
        closed = true;
    }
    if (optionsOpen) {
        closeOptionsPanel(e);
        closed = true;
    }
    if (auto panel = getChildByName("optionsPanel"); panel && (panel->x() != PANEL_X || panel->y() != CLOSED_Y)) {
        tw.killOf(panel.get());
        panel->setPosition(PANEL_X, CLOSED_Y);
        closed = true;
    }
    return closed;
}

} // namespace fd
