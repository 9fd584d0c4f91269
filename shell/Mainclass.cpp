#include "shell/Mainclass.h"
#include "platform/BoundedRead.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Text.h"
#include "platform/Tweens.h"
#include "shell/LevelAids.h"
#include "shell/Levels.h"

#include <cmath>
#include <cstdio>

namespace fd {

FD_REGISTER_CLASS("Mainclass", Mainclass);

namespace {

constexpr int MUSIC_LOOPS = 2147483647;

Services& services() { return Runtime::get().services(); }

std::string number(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

Mainclass::Mainclass() = default;
Mainclass::~Mainclass() = default;

// The construction steps run once the shell exists as a shared object with its symbol, just
// before its first frame, so that handlers can track it.
void Mainclass::created() {
    // 1. The banner comes before everything else, even the screens' scripts.
    requestBanner();

    // 2. The screens' frame scripts.
    addFrameScript(1, [this] { loadingEntry(); });
    addFrameScript(3, [this] { titleEntry(); });
    addFrameScript(4, [this] { levelPageEntry(); });
    addFrameScript(5, [this] { gameEntry(); });
    addFrameScript(6, [this] { levelCompleteEntry(); });
    addFrameScript(7, [this] { totalsEntry(); });
    addFrameScript(8, [this] { finalEntry(); });

    // 3. Display set-up, now or once on the display.
    if (onStage())
        initFun2();
    else
        addEventListener(EventType::AddedToStage, HandlerKey::named(this, "initFun2"), [this](Event& e) {
            if (e.target != this) return;
            removeEventListener(EventType::AddedToStage, HandlerKey::named(this, "initFun2"));
            initFun2();
        });

    // 4. Keep awake; the back key on every screen.
    if (auto* app = services().app.get()) app->keepAwake();
    Runtime::get().stage().on(EventType::KeyDown, this, &Mainclass::handleKeys);
    Runtime::get().stage().on(EventType::PointerUp, this, &Mainclass::rippleFun);

    // 5. stopPanel is hidden on arrival at frame 1, once it exists.

    // 6. The local store.
    if (services().openStore) store = services().openStore("Keydra");
    if (!store) logError("shell: the local store \"Keydra\" could not be opened; progress is not kept");

    // 7. The 33 string tables, as raw bytes.
    tables.load(services().assetDir + "/strings");

    // 8. What the store holds.
    restoreStored();
    if (store && fitStoreBudget()) {
        logWarn("shell: the store is larger than " + byteSize(STORE_BUDGET_BYTES) +
                "; the levels' kept progress is dropped to make room");
        if (!store->flush()) logWarn("shell: the store could not be written");
    }

    // The running level's input is kept as it is played.
    std::weak_ptr<DisplayObject> weak = self();
    Runtime::get().stage().setInputHooks(
        [weak] {
            auto me = std::dynamic_pointer_cast<Mainclass>(weak.lock());
            auto* ads = me ? Runtime::get().services().ads.get() : nullptr;
            if (!me) return;
            me->inputToAd_ = ads && ads->interstitialShown();
            me->inputLevel_ = me->bgClip;
        },
        [weak](const StageInput& in) {
            if (auto me = std::dynamic_pointer_cast<Mainclass>(weak.lock())) me->keepInput(in);
        });

    chooser.attach({&strloc, &loc1, &loc2, store.get(), [this] { getLanguage(); },
                    [this](const std::string& n) { return getChildByName(n); }});
}

void Mainclass::initFun2() {
    // Exact-fit scaling to the top-left is how the window presents the design area.
    if (auto* app = services().app.get()) {
        app->keepAwake();
        app->setFullScreen(true);
    }
}

// --- screens

void Mainclass::hideStopPanel() {
    if (auto p = getChildByName("stopPanel")) p->hide();
}

void Mainclass::loadingEntry() {
    stop();
    hideStopPanel();
}

void Mainclass::titleEntry() {
    leaveGameScreen();
    resetfun();
    chooser.startfunloc();
    stop();
    hideStopPanel();
    wireButton(getChildByName("play_btn"), EventType::PointerDown, &Mainclass::playfun);
    if (auto* snd = services().sound.get()) snd->stopAll();
    if (!pauseSoundVar) startMusic();
    on(EventType::Activate, this, &Mainclass::onActivate);
    on(EventType::Deactivate, this, &Mainclass::onDeactivate);
    listeningActivation = true;
    rateCallFun();
}

void Mainclass::gameEntry() {
    referstring();
    stop();
    cancelStartTimer();
    startTimer_ = Runtime::get().scheduler().setTimeout(owner(), 10, [this] {
        startTimer_ = 0;
        startFunc();
    });
    auto o = options();
    if (o) o->show();
    wireButton(o, EventType::Click, &Mainclass::optionsFunc);
    hideStopPanel();
}

void Mainclass::levelCompleteEntry() {
    referstring();
    leaveGameScreen();
    stop();
    wireButton(getChildByName("nextbtnn"), EventType::PointerDown, &Mainclass::nextfunc);
    if (auto t = child<TextField>("levelscore_txt"))
        t->setText(std::to_string(lev >= 1 && lev <= 7 ? gameScore[lev] : 0));
    wireRate();
}

void Mainclass::totalsEntry() {
    referstring();
    leaveGameScreen();
    stop();
    totalScrCalculation();
    wireButton(getChildByName("nextbtnn1"), EventType::PointerDown, &Mainclass::nextfunc1);
    after(10, [this] { rateCallFun(); });
    removeEventFun();
    wireButton(getChildByName("more_btn"), EventType::Click, &Mainclass::decorefun);
    showRateFrame();
}

void Mainclass::finalEntry() {
    referstring();
    leaveGameScreen();
    stop();
    styleCheckBoxes();
    wireButton(getChildByName("Again_btn"), EventType::PointerDown, &Mainclass::againfunc);
    wireButton(getChildByName("more_btn"), EventType::Click, &Mainclass::decorefun);
    for (const char* n : {"try_btn", "try_btn2"})
        wireButton(getChildByName(n), EventType::Click, &Mainclass::tryFun);
    wireButton(getChildByName("level_btn"), EventType::Click, &Mainclass::levelFun);
    wireRate();
}

void Mainclass::wireButton(const DisplayObject::Ptr& b, EventType t, void (Mainclass::*fn)(Event&)) {
    if (!b) return;
    b->setHandCursor(true);
    b->on(t, this, fn);
}

void Mainclass::wireRate() {
    rateCallFun();
    showRateFrame();
}

void Mainclass::showRateFrame() {
    if (auto r = getChildByName("Rate_mc"))
        if (auto badge = r->child<MovieClip>("Rate")) badge->gotoAndStop(strloc);
}

void Mainclass::playfun(Event&) { gotoAndStop("levelpage"); }
void Mainclass::nextfunc(Event&) { gotoAndStop("levelpage"); }
void Mainclass::nextfunc1(Event&) { gotoAndStop("compage"); }
void Mainclass::levelFun(Event&) { gotoAndStop("levelpage"); }

void Mainclass::againfunc(Event&) {
    hfj1 = true;
    hfj2 = hfj3 = false;
    selvar = true;
    final_refresh();
    gotoAndStop("playPage");
}

void Mainclass::gotoScreen(const std::string& label) {
    if (frameOf(label) == 0) {
        logError("shell: no screen labelled '" + label + "'");
        return;
    }
    gotoAndStop(label);
}

DisplayObject::Ptr Mainclass::options() const { return getChildByName("options"); }
DisplayObject::Ptr Mainclass::ophide() const { return getChildByName("ophide"); }
DisplayObject::Ptr Mainclass::gamesPanel_mc() const { return getChildByName("gamesPanel_mc"); }

// --- the level host

void Mainclass::startFunc() {
    if (currentFrameLabel() != "addlevel") return;
    dropLevel();
    closeCovers();
    StoredKept kept = storedKept();
    double madeAt = keptMadeTime(kept.level);
    std::string cls = levelClass(lev);
    auto& lib = Runtime::get().library();
    if (!lib.find(cls)) {
        logError("shell: no level class '" + cls + "' in the library; the game screen stays empty");
        return;
    }
    if (!Library::hasClass(cls))
        logWarn("shell: the level symbol '" + cls + "' has no code; it shows as a plain clip");
    auto holder = getChildByName("cont_mc");
    if (!holder) {
        logError("shell: the game screen has no content holder 'cont_mc'; no level is started");
        return;
    }
    auto level = lib.instantiateClip(cls);
    if (!level) return;
    // Everything the level and its clips start belongs to this group, so leaving the game
    // screen can cancel all of it; it must be set before the level's first frame runs.
    levelOwner_ = std::make_shared<OwnerGroup>(cls);
    level->setOwner(levelOwner_);
    bgClip = level;
    level->setPosition(0, 0);
    holder->addChild(level);
    // Its first frame runs once it is in place, as for any placed clip: the clips of that
    // frame already find the level through bgClip and the shell as their root.
    level->initTimeline();
    // Where the player left it, when its progress was kept.
    rebuildLevel(madeAt, std::move(kept));
}

void Mainclass::cancelStartTimer() {
    if (startTimer_) Runtime::get().scheduler().clear(startTimer_);
    startTimer_ = 0;
}

void Mainclass::leaveGameScreen() {
    dropLevel();
    // The options panel and its cover belong to the game screen. A level can leave while the
    // panel is open (a countdown runs out): the cover must not stay over the next screen.
    hideStopPanel();
    optionsOpen = false;
    // A question left open is not answered on the next screen (by Enter, say).
    if (auto ask = getChildByName("leaveAsk_mc")) ask->hide();
}

void Mainclass::dropLevel() {
    cancelStartTimer();
    // The level time as it stands when the level is left goes with its kept progress.
    keepTime();
    keptLevel_ = 0;
    keptClip_.reset();
    // No count runs on over other screens (the level may have started its own under the
    // options panel, or be left mid-play), or the next completion would record those seconds.
    // That holds too when no level object was made (its class missing): closing the options
    // panel still starts the count.
    for (int n = 1; n <= LEVEL_SLOTS; ++n)
        stopTimeCount(n);
    if (!levelOwner_) return;
    auto& rt = Runtime::get();
    if (auto* st = bgClip ? &rt.stage() : nullptr)
        if (st->dragging() && bgClip->contains(st->dragging())) st->stopDrag();
    rt.cancelOwner(levelOwner_);
    levelOwner_.reset();
    // Off the display too: a level made in its place (a restart, a try again) would otherwise
    // lie over it, and a tap where the new one takes none would reach the old one.
    if (bgClip) bgClip->removeFromParent();
    bgClip.reset();
    hideHourglass();
}

// --- music, activation and the back key

void Mainclass::startMusic() {
    auto* snd = services().sound.get();
    if (!snd) return;
    if (bgSoundChannel && snd->playing(bgSoundChannel)) return;
    bgSoundChannel = snd->play("bgSound", MUSIC_LOOPS);
}

void Mainclass::onActivate(Event&) {
    if (!pauseSoundVar) startMusic();
}

void Mainclass::onDeactivate(Event&) {
    keepTime(); // a game sent away may never come back
    if (auto* snd = services().sound.get()) snd->stopAll();
}

bool Mainclass::leaveAsked() const {
    auto ask = getChildByName("leaveAsk_mc");
    return ask && ask->visible();
}

bool Mainclass::quitAsked() const {
    auto panel = getChildByName("gamesClose_mc");
    // One fading out after "no" is answered already.
    return panel && panel->visible() && panel->y() < Stage::HEIGHT &&
           Runtime::get().tweens().countOf(panel.get()) == 0;
}

void Mainclass::handleKeys(Event& e) {
    if (e.keyCode == KEY_ENTER) {
        // Enter answers "yes" to the question on view, and does nothing else.
        if (leaveAsked()) {
            e.preventDefault();
            leaveYesFun(e);
        } else if (quitAsked()) {
            e.preventDefault();
            yesFunclose1(e);
        }
        return;
    }
    if (e.keyCode != KEY_BACK) return;
    e.preventDefault();
    // A full-screen ad takes the back key first, as it would on a phone.
    if (auto* ads = services().ads.get(); ads && ads->closeOnBack()) return;
    // On the game screen the key steps back the way the screen itself does.
    if (bgClip && levelOwner_) {
        if (leaveAsked()) return leaveNoFun(e);
        if (quitAsked()) return noFunclose1(e);
        if (optionsOpen) return closeOptionsPanel(e);
        auto* level = dynamic_cast<LevelAids*>(bgClip.get());
        if (level && level->backKey() == LevelAids::BackKey::Taken) return;
    }
    askToQuit();
}

void Mainclass::askToQuit() {
    auto panel = getChildByName("gamesClose_mc");
    if (panel) {
        // A press while the panel fades out brings it back for good.
        Runtime::get().tweens().killOf(panel.get());
        panel->setAlpha(1);
        panel->show();
        panel->setPosition(631, 384);
        wireButton(panel->getChildByName("yes_btn"), EventType::PointerDown, &Mainclass::yesFunclose1);
        wireButton(panel->getChildByName("no_btn"), EventType::PointerDown, &Mainclass::noFunclose1);
        // Modal: its veil takes every tap, and none goes on to the screen-wide listeners.
        holdPointer(panel);
    } else {
        logError("shell: no quit confirmation panel 'gamesClose_mc' on this screen");
    }
}

void Mainclass::holdPointer(const DisplayObject::Ptr& cover) {
    if (!cover) return;
    for (EventType t :
         {EventType::PointerDown, EventType::PointerUp, EventType::Click, EventType::PointerMove})
        cover->on(t, this, &Mainclass::stopAtCover);
}

void Mainclass::stopAtCover(Event& e) { e.stopPropagation(); }

void Mainclass::yesFunclose1(Event&) {
    if (auto* snd = services().sound.get()) snd->stopAll();
    if (auto* app = services().app.get()) app->exit();
}

void Mainclass::noFunclose1(Event&) {
    auto panel = getChildByName("gamesClose_mc");
    if (!panel) return;
    std::weak_ptr<DisplayObject> weak = panel;
    TweenOptions opt;
    opt.onComplete = [weak] {
        if (auto p = weak.lock()) {
            p->hide();
            p->setY(1500);
        }
    };
    Runtime::get().tweens().to(panel, 0.7, TweenTo{.alpha = 0.0}, opt);
}

// --- localisation

void Mainclass::getLanguage() {
    auto look = [this](const std::string& key) { return tables.lookup(strloc, key); };
    auto textOf = [this](const char* holder, const char* inner) -> DisplayObject::Ptr {
        auto h = getChildByName(holder);
        if (!h) return nullptr;
        if (!inner) return h->getChildByName("txt");
        auto i = h->getChildByName(inner);
        return i ? i->getChildByName("txt") : nullptr;
    };
    if (getstring1)
        if (auto v = look(*getstring1)) locText(textOf("play_btn", nullptr), *v);
    if (auto v = look(getstring3)) locText(textOf("gamesClose_mc", "aru"), *v);
    if (auto v = look(getstring4)) locText(textOf("gamesClose_mc", "yes_btn"), *v);
    if (auto v = look(getstring5)) locText(textOf("gamesClose_mc", "no_btn"), *v);
    if (getstring7)
        if (auto v = look(*getstring7)) locText(textOf("title1", nullptr), *v);
    if (commanString1) commanString2 = look(*commanString1);
}

void Mainclass::locText(const DisplayObject::Ptr& field, const std::string& text) {
    auto tf = std::dynamic_pointer_cast<TextField>(field);
    if (!tf) return;
    tf->setText(text);
    tf->setLanguage(textLanguage());
}

std::string Mainclass::textLanguage() const { return languageInfo(strloc).bcp47; }

void Mainclass::resetfun() {
    getstring1 = "IDS_TR_PLAY=";
    getstring7 = "IDS_TR_Title=";
}

void Mainclass::referstring() {
    getstring1.reset();
    getstring7.reset();
}

// --- fields by their game names

std::optional<std::string> Mainclass::field(const std::string& n) const {
    auto indexed = [&n](const char* stem) -> int {
        size_t len = std::char_traits<char>::length(stem);
        if (n.size() != len + 1 || n.compare(0, len, stem) != 0) return 0;
        char c = n[len];
        return c >= '1' && c <= '7' ? c - '0' : 0;
    };
    if (int i = indexed("timeCount")) return std::to_string(timeCount[i]);
    if (int i = indexed("gameScore")) return std::to_string(gameScore[i]);
    if (int i = indexed("tId")) return std::to_string(tId[i]);
    if (int i = indexed("hfj"); i >= 1 && i <= 3) return boolText(i == 1 ? hfj1 : i == 2 ? hfj2 : hfj3);
    if (n == "selectCnt") return number(selectCnt);
    if (n == "lev") return std::to_string(lev);
    if (n == "strloc") return std::to_string(strloc);
    if (n == "loc1") return loc1;
    if (n == "loc2") return loc2 ? std::optional<std::string>(std::to_string(*loc2)) : std::nullopt;
    if (n == "selvar") return boolText(selvar);
    if (n == "s") return std::to_string(s);
    if (n == "pauseSoundVar") return boolText(pauseSoundVar);
    if (n == "soundVar") return boolText(soundVar);
    if (n == "overallScore") return std::to_string(overallScore);
    if (n == "overallTime") return std::to_string(overallTime);
    if (n == "mint") return mint;
    if (n == "sec") return sec;
    if (n == "bgSoundChannel") return std::to_string(bgSoundChannel);
    if (n == "listeningActivation") return boolText(listeningActivation);
    if (n == "optionsOpen") return boolText(optionsOpen);
    if (n == "getstring1") return getstring1;
    if (n == "getstring3") return getstring3;
    if (n == "getstring4") return getstring4;
    if (n == "getstring5") return getstring5;
    if (n == "getstring7") return getstring7;
    if (n == "commanString1") return commanString1;
    if (n == "commanString2") return commanString2;
    return MovieClip::field(n);
}

} // namespace fd
