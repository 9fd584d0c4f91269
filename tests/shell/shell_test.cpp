// The shell through the real game: start-up, screens, the level host, music and the back key.
#include "platform/HouseAds.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Tweens.h"
#include "shell_support.h"

#include <filesystem>

using namespace fd;

namespace {

// Drives the shell in two ways: taps and key presses go through the driver and the stage, while
// gotoScreen and direct writes to fields such as lev jump straight to a state. Results are read
// back from the display tree, the shell's fields and the headless services. Two clips defined here
// take the place of level 9 or of its ghost through Library::replaceClass, and report into the
// globals seenByGhost and heard. A test that uses them therefore clears its global before the
// level starts and puts the previous class back once the level has been built.
constexpr int ENDLESS = 2147483647;

// A level without code of its own: a symbol "level9" with a child clip, so that timers can
// be started by the level and by one of the clips its first frame created.
// A plain level 9 whose first frame holds one clip; no real level uses that number.
std::string fixtureLevelDir() { return std::string(FD_TEST_DIR) + "/fixtures/shell"; }

// A clip of the fixture level's first frame that notes what it finds when its own first frame
// runs: clips reach the level through bgClip and the shell as the root of the tree.
struct SeenByGhost {
    // All start false, so a frame script that never ran fails the test just as one that found the
    // wrong tree does.
    bool levelIsBgClip = false, onStage = false, shellIsRoot = false;
};
// Global because the library's factory builds the clip, and the test has no handle on the instance
// to ask.
SeenByGhost seenByGhost;
class Ghost : public MovieClip {
  public:
    Ghost() {
        addFrameScript(1, [this] {
            auto* s = ShellContract::of(this);
            // The ghost is a direct child of the level, so parent() is the level itself. The null
            // check on s keeps a missing shell a failed expectation instead of a crash.
            seenByGhost.levelIsBgClip = s && s->bgClip.get() == parent();
            seenByGhost.onStage = onStage();
            seenByGhost.shellIsRoot = dynamic_cast<ShellContract*>(root()) != nullptr;
        });
    }
};

// A level that drags its ghost with screen-wide handlers, as levels drag items: pointer-down
// on the ghost starts the drag, pointer-up anywhere ends it, and it also listens on the
// shell's options button. It returns to the level select on its own after 500 ms.
struct Heard {
    // Each count must still be 0 after the level has gone: any other value means that a handler
    // outlived its level.
    int ups = 0, outs = 0, optionClicks = 0;
};
Heard heard;
class DraggingLevel : public MovieClip {
  public:
    DraggingLevel() {
        addFrameScript(1, [this] {
            stop();
            if (auto g = getChildByName("ghost")) {
                // Handlers are registered with the level as their owner, even those on objects
                // that are not part of it, such as the stage and the options button. That
                // ownership is what lets them be removed together with the level.
                g->on(EventType::PointerDown, this, &DraggingLevel::grab);
                g->on(EventType::PointerOut, this, &DraggingLevel::out);
            }
            auto* s = ShellContract::of(this);
            if (auto o = s->options()) o->on(EventType::Click, this, &DraggingLevel::optionClick);
            // Captures the shell and not the level, because gotoScreen drops the level that owns
            // this timer while the callback is still running.
            after(500, [s] { s->gotoScreen("levelpage"); });
        });
    }
    void grab(Event&) {
        auto& st = Runtime::get().stage();
        st.startDrag(getChildByName("ghost"));
        // Added to the stage, which outlives the level, so removing the level's own clips would
        // not be enough to silence this listener.
        st.on(EventType::PointerUp, this, &DraggingLevel::up);
    }
    void up(Event&) { ++heard.ups; }
    void out(Event&) { ++heard.outs; }
    void optionClick(Event&) { ++heard.optionClicks; }
};

} // namespace

// With nothing stored, selectCnt is 4, and that one value decides both the page the strip opens on
// and which doors are open.
TEST_F(ShellTest, FirstStartWithAnEmptyStoreShowsTheEnglishTitleWithMusicAndOpensLevelSelectOnPage2) {
    bootToTitle();
    auto& sh = shell();
    EXPECT_EQ(sh.selectCnt, 4);
    EXPECT_EQ(sh.strloc, 1);
    EXPECT_FALSE(sh.pauseSoundVar);
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(sh.gameScore[n] + sh.timeCount[n], 0) << n;
    wait(50); // the labels fill themselves once the screen's scripts have run
    EXPECT_EQ(textOf("play_btn.txt"), "play");
    EXPECT_EQ(textOf("title1.txt"), "Five Doors");
    EXPECT_EQ(textOf("gamesClose_mc.aru.txt"), "are you sure");
    EXPECT_EQ(frameOf("Rate_mc.Rate"), 1);
    ASSERT_EQ(sound().activeCount(), 1);
    EXPECT_EQ(sound().plays.back().asset, "bgSound");
    EXPECT_EQ(sound().plays.back().loops, ENDLESS);
    EXPECT_FALSE(find("stopPanel")->visible());

    tap("play_btn");
    ASSERT_EQ(drv->screen(), "levelpage");
    // The strip's x tells the page: -1000 here for page 2, against 60 for page 1 in the replay
    // test.
    EXPECT_DOUBLE_EQ(find("coml.comlevel")->x(), -1000);
    EXPECT_DOUBLE_EQ(find("coml.comlevel")->y(), -24.9);
    EXPECT_TRUE(find("nextlevel")->visible());
    EXPECT_TRUE(find("prevlevel")->visible());
    // Doors up to selectCnt are open, on frame 2 with a hand cursor; the rest stay on frame 1
    // without one. With selectCnt at 4, door 4 is the last open one and door 5 the first closed.
    for (int k = 1; k <= 8; ++k) {
        std::string b = "comlevel.levl" + std::to_string(k);
        EXPECT_EQ(frameOf(b), k <= 4 ? 2 : 1) << b;
        EXPECT_EQ(find(b)->handCursor(), k <= 4) << b;
    }
}

TEST_F(ShellTest, TheBannerIsRequestedBeforeTheStoreIsOpened) {
    // Built by hand instead of through boot(), because openStore has to be wrapped after the game
    // exists but before start() uses it. No driver is made, so tap() and wait() cannot be used in
    // this test.
    game = std::make_unique<Game>(GameOptions{.storeDir = storeDir});
    auto& sv = game->runtime().services();
    // -1 tells a store that was never opened from one opened before any banner request, which
    // would give 0.
    int bannersWhenStoreOpened = -1;
    auto open = sv.openStore;
    // Holds its own copy of the earlier function; calling sv.openStore from in here would call
    // this wrapper again without end.
    sv.openStore = [&, open](const std::string& name) {
        bannersWhenStoreOpened = game->runtime().services().ads->bannerRequests;
        return open(name);
    };
    game->start();
    EXPECT_EQ(bannersWhenStoreOpened, 1);
    EXPECT_EQ(sv.ads->bannerRequests, 1);
}

TEST_F(ShellTest, TheGameScreenHostsAFreshLevelOnEveryVisitAndDropsEverythingItOwns) {
    GameOptions opt;
    opt.extraLibraryDirs = {fixtureLevelDir()};
    bootToTitle(opt);
    auto& sh = shell();
    sh.lev = 9;
    sh.gotoScreen("addlevel");
    EXPECT_FALSE(game->level() && game->level()->onStage()) << "the level comes 10 ms after the screen";
    wait(20);
    // Holding the shared pointer keeps the first level's address in use, so the later check that
    // the second visit got another object cannot be fooled by reused memory.
    auto first = game->level();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->onStage());
    EXPECT_TRUE(find("options")->visible());
    EXPECT_TRUE(find("options")->handCursor());

    // Timers and tweens of the level and of a clip its first frame made.
    int fired = 0;
    // Due at 2000 ms, well after the level is dropped and well within the 3000 ms waited below, so
    // a timer that survived would certainly have fired.
    first->after(2000, [&] { ++fired; });
    auto ghost = first->getChildByName("ghost");
    ASSERT_TRUE(ghost);
    ghost->after(2000, [&] { ++fired; });
    Runtime::get().tweens().to(ghost, 2.0, TweenTo{.x = 0.0});
    // The shell's own timers go on.
    int shellFired = 0;
    // The control case: it has the same delay but belongs to the shell, so it shows that the clock
    // did pass 2000 ms and that only the level's timers were cancelled.
    Runtime::get().scheduler().setTimeout(sh.shellOwner(), 2000, [&] { ++shellFired; });

    sh.gotoScreen("levelpage");
    wait(3000);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(shellFired, 1);
    // The tween was heading for x = 0 over two seconds. Had it run on during the wait, the ghost
    // would be at 0 instead of near 600.
    EXPECT_NEAR(ghost->x(), 600, 40) << "the tween stopped when the level was dropped";
    EXPECT_EQ(Runtime::get().tweens().countOf(ghost.get()), 0u);

    sh.gotoScreen("addlevel");
    wait(20);
    ASSERT_TRUE(game->level());
    EXPECT_NE(game->level(), first);
    EXPECT_TRUE(game->level()->onStage());
    EXPECT_EQ(game->level()->currentFrame(), 1);
}

TEST_F(ShellTest, TheLevelsFirstFrameRunsInPlaceUnderTheShellAsBgClip) {
    // The registry is static and so shared by the tests of this process; the returned factory is
    // kept to be put back once the level has been built.
    auto previous = Library::replaceClass("level9_ghost", [] { return std::make_shared<Ghost>(); });
    GameOptions opt;
    opt.extraLibraryDirs = {fixtureLevelDir()};
    bootToTitle(opt);
    seenByGhost = {};
    shell().lev = 9;
    shell().gotoScreen("addlevel");
    wait(20);
    Library::replaceClass("level9_ghost", std::move(previous));
    EXPECT_TRUE(seenByGhost.levelIsBgClip);
    EXPECT_TRUE(seenByGhost.onStage);
    EXPECT_TRUE(seenByGhost.shellIsRoot);
    EXPECT_EQ(game->level()->parent(), find("cont_mc").get());
}

TEST_F(ShellTest, ALevelWithoutAClassLeavesTheGameScreenWithItsOptionsButton) {
    bootToTitle();
    auto& sh = shell();
    sh.lev = 8; // no level 8 anywhere
    sh.gotoScreen("addlevel");
    wait(20);
    EXPECT_EQ(drv->screen(), "addlevel");
    EXPECT_TRUE(find("options")->shownOnStage());
    ASSERT_TRUE(find("cont_mc"));
    EXPECT_EQ(find("cont_mc")->numChildren(), 0);

    // Found by the monkey: a count started there (closing the options panel starts one) ran on
    // over the level select screen.
    sh.startTimeCount(4);
    wait(1500);
    EXPECT_EQ(sh.timeCount[4], 1);
    openOptions();
    tap("optionsPanel.levelSelectBtn");
    wait(600);
    ASSERT_EQ(drv->screen(), "levelpage");
    // Taken only after the level select screen is up, because the count rightly goes on while the
    // options panel opens and closes. A count still running would add about 3 in the next 3000 ms.
    int counted = sh.timeCount[4];
    wait(3000);
    EXPECT_EQ(sh.timeCount[4], counted) << "no level's time counts on the level select screen";
}

TEST_F(ShellTest, TheBackKeyShowsTheQuitPanelOnEveryScreenAndNoFadesItOut) {
    bootToTitle();
    auto& sh = shell();
    for (const char* screen : {"playPage", "levelpage", "addlevel", "escapepage", "scorepage", "compage"}) {
        SCOPED_TRACE(screen);
        sh.gotoScreen(screen);
        wait(50);
        EXPECT_TRUE(game->stage().keyDown(KEY_BACK)) << "the system must not close the game itself";
        auto panel = find("gamesClose_mc");
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->shownOnStage());
        EXPECT_DOUBLE_EQ(panel->x(), 631);
        EXPECT_DOUBLE_EQ(panel->y(), 384);
        EXPECT_DOUBLE_EQ(panel->alpha(), 1);
        tap("gamesClose_mc.no_btn");
        // Samples the fade midway: at 350 ms the panel is still visible and partly transparent,
        // and by 750 ms it is hidden and parked at y = 1500. The wide alpha range leaves room for
        // easing and frame steps.
        wait(350);
        EXPECT_TRUE(panel->visible());
        EXPECT_GT(panel->alpha(), 0.2);
        EXPECT_LT(panel->alpha(), 0.8);
        wait(400);
        EXPECT_FALSE(panel->visible());
        EXPECT_DOUBLE_EQ(panel->y(), 1500);
    }
    // keyDown returns whether the game handled the key; false leaves it to the system.
    EXPECT_FALSE(game->stage().keyDown(' ')) << "other keys keep their default";
    EXPECT_FALSE(find("gamesClose_mc")->visible());
}

TEST_F(ShellTest, TheBackKeyOnTheLoadingScreenShowsThePanelWhichStaysOverTheTitle) {
    // Uses boot() and not bootToTitle(), so that 100 ms in the loading screen is still up and the
    // driver reports an empty screen name.
    boot();
    wait(100);
    ASSERT_EQ(drv->screen(), "");
    EXPECT_TRUE(game->stage().keyDown(KEY_BACK));
    auto panel = find("gamesClose_mc");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->shownOnStage());
    EXPECT_DOUBLE_EQ(panel->y(), 384);
    wait(LOADING_MS);
    ASSERT_EQ(drv->screen(), "playPage");
    EXPECT_EQ(find("gamesClose_mc"), panel) << "one panel for every screen";
    EXPECT_TRUE(panel->shownOnStage());
    tap("gamesClose_mc.yes_btn");
    EXPECT_TRUE(services().app->exitRequested());
}

TEST_F(ShellTest, TheBackKeyDuringTheFadeBringsThePanelBackForGood) {
    bootToTitle();
    game->stage().keyDown(KEY_BACK);
    tap("gamesClose_mc.no_btn");
    // The fade is still running at 400 ms. The next back key must cancel it, or its end would hide
    // the panel and move it to y = 1500 during the 1000 ms that follow.
    wait(400);
    game->stage().keyDown(KEY_BACK);
    wait(1000);
    auto panel = find("gamesClose_mc");
    EXPECT_TRUE(panel->shownOnStage());
    EXPECT_DOUBLE_EQ(panel->alpha(), 1);
    EXPECT_DOUBLE_EQ(panel->y(), 384);
}

TEST_F(ShellTest, YesStopsAllSoundAndExitsWhileTheLevelTimeRunsOnUnderThePanel) {
    bootToTitle();
    auto& sh = shell();
    sh.startTimeCount(2);
    game->stage().keyDown(KEY_BACK);
    wait(3000);
    EXPECT_EQ(sh.timeCount[2], 3);
    ASSERT_EQ(sound().activeCount(), 1);
    tap("gamesClose_mc.yes_btn");
    EXPECT_EQ(sound().activeCount(), 0);
    EXPECT_TRUE(services().app->exitRequested());
}

TEST_F(ShellTest, MusicStartsOnlyFromSilence) {
    bootToTitle();
    auto& st = game->stage();
    // The list of plays only grows, so it tells a loop that went on from one that was stopped and
    // started again; activeCount() is 1 in both cases.
    size_t plays = sound().plays.size();
    st.activate(); // while it plays: no second loop
    EXPECT_EQ(sound().activeCount(), 1);
    EXPECT_EQ(sound().plays.size(), plays);
    st.deactivate();
    EXPECT_EQ(sound().activeCount(), 0);
    st.activate();
    EXPECT_EQ(sound().activeCount(), 1);
    EXPECT_EQ(sound().plays.size(), plays + 1);

    shell().pauseSoundVar = shell().soundVar = true;
    st.deactivate();
    st.activate();
    EXPECT_EQ(sound().activeCount(), 0) << "muted: coming back stays silent";
}

TEST_F(ShellTest, OnTheTotalsAndFinalScreensLeavingTheAppLeavesTheMusicAlone) {
    bootToTitle();
    shell().gotoScreen("scorepage");
    wait(50);
    ASSERT_EQ(sound().activeCount(), 1);
    // No activate() follows before the check, so a count of 1 means the music was never stopped,
    // not that it was resumed.
    game->stage().deactivate();
    EXPECT_EQ(sound().activeCount(), 1);
    shell().gotoScreen("compage");
    game->stage().deactivate();
    game->stage().activate();
    EXPECT_EQ(sound().activeCount(), 1);
}

TEST_F(ShellTest, ReplayFromTheFinalScreenShowsTheTitleWithExactlyOneLoopAndPage1) {
    // Must come before the boot: it writes the store on disk, which the game then reads as an
    // earlier run's progress.
    seedStore({{"gameScore3", 40000}, {"timeCount3", 125}});
    bootToTitle();
    auto& sh = shell();
    // Changed in memory only. Seeing 40000 and 125 again after the replay, instead of 99 and 999,
    // proves that the progress was read back from the store.
    sh.gameScore[3] = 99;
    sh.timeCount[3] = 999;
    sh.gotoScreen("scorepage");
    wait(50);
    tap("nextbtnn1");
    ASSERT_EQ(drv->screen(), "compage");
    ASSERT_EQ(sound().activeCount(), 1);
    tap("Again_btn");
    ASSERT_EQ(drv->screen(), "playPage");
    EXPECT_EQ(sound().activeCount(), 1);
    EXPECT_EQ(sh.gameScore[3], 40000);
    EXPECT_EQ(sh.timeCount[3], 125);
    EXPECT_TRUE(sh.selvar);
    tap("play_btn");
    // selvar, true after a replay, makes the strip open on page 1, at x = 60, where only the arrow
    // back to page 2 is left showing.
    EXPECT_DOUBLE_EQ(find("coml.comlevel")->x(), 60);
    EXPECT_FALSE(find("nextlevel")->visible());
    EXPECT_TRUE(find("prevlevel")->visible());
}

TEST_F(ShellTest, TheLevelCompleteScreenShowsTheScoreAndLeadsToLevelSelect) {
    bootToTitle();
    auto& sh = shell();
    // lev selects which entry of gameScore the screen shows, so both are set before gotoScreen.
    sh.lev = 3;
    sh.gameScore[3] = 81967;
    sh.gotoScreen("escapepage");
    EXPECT_EQ(textOf("levelscore_txt"), "81967");
    tap("nextbtnn");
    EXPECT_EQ(drv->screen(), "levelpage");
    sh.gotoScreen("compage");
    tap("level_btn");
    EXPECT_EQ(drv->screen(), "levelpage");
}

TEST_F(ShellTest, FieldsAreReadByTheirGameNames) {
    bootToTitle();
    auto& sh = shell();
    sh.timeCount[2] = 61;
    sh.hfj2 = true;
    EXPECT_EQ(drv->flag("shell.selectCnt"), "4");
    // An array entry is addressed by its name with the index attached: timeCount2 reads
    // timeCount[2]. Values come back as text, and std::nullopt means there is nothing to read
    // under that name.
    EXPECT_EQ(drv->flag("shell.timeCount2"), "61");
    EXPECT_EQ(drv->flag("shell.gameScore3"), "0");
    EXPECT_EQ(drv->flag("shell.lev"), "2");
    EXPECT_EQ(drv->flag("shell.strloc"), "1");
    EXPECT_EQ(drv->flag("shell.hfj2"), "true");
    EXPECT_EQ(drv->flag("shell.selvar"), "false");
    EXPECT_EQ(drv->flag("shell.pauseSoundVar"), "false");
    EXPECT_EQ(drv->flag("shell.loc1"), std::nullopt);
    EXPECT_EQ(drv->flag("shell.getstring1"), "IDS_TR_PLAY=");
    tap("play_btn");
    // This field has a value only while the title is up; leaving for level select clears it.
    EXPECT_EQ(drv->flag("shell.getstring1"), std::nullopt);
}

TEST_F(ShellTest, ALevelLeavingWhileTheOptionsPanelIsOpenLeavesNoCoverOverTheNextScreen) {
    bootToTitle();
    auto& sh = shell();
    tap("play_btn");
    tap("comlevel.levl3");
    wait(100);
    openOptions();
    ASSERT_TRUE(find("stopPanel")->visible());
    // Leaves without going through the panel's own buttons, so the shell itself has to take the
    // cover down and reset optionsOpen.
    sh.gotoScreen("levelpage"); // a level's countdown ran out meanwhile
    EXPECT_FALSE(find("stopPanel")->visible());
    EXPECT_FALSE(sh.optionsOpen);
    // A cover left behind would make the driver refuse this tap, so it checks real use and not
    // just the flag.
    tap("comlevel.levl4");
    EXPECT_EQ(drv->screen(), "addlevel");
}

TEST_F(ShellTest, ADroppedLevelTakesItsScreenWideHandlersAndItsDragWithIt) {
    auto previous = Library::replaceClass("level9", [] { return std::make_shared<DraggingLevel>(); });
    GameOptions opt;
    opt.extraLibraryDirs = {fixtureLevelDir()};
    bootToTitle(opt);
    heard = {};
    shell().lev = 9;
    shell().gotoScreen("addlevel");
    wait(20);
    // A weak pointer, because a shared one held by the test would itself keep the level alive and
    // defeat the last check.
    std::weak_ptr<DisplayObject> level = game->level();
    ASSERT_FALSE(level.expired());
    auto at = drv->where("ghost");
    ASSERT_TRUE(at);
    drv->down(at->x, at->y); // the pointer stays over the ghost until the level has left
    ASSERT_NE(game->stage().dragging(), nullptr);

    wait(500); // the level leaves mid-drag
    Library::replaceClass("level9", std::move(previous));
    ASSERT_EQ(drv->screen(), "levelpage");
    // No pointer-up has been sent yet, so the drag can only have ended because the level was
    // removed.
    EXPECT_EQ(game->stage().dragging(), nullptr);
    EXPECT_EQ(shell().bgClip, nullptr);
    // Moving off the ghost and releasing would trigger the old level's out and up handlers if
    // either were still attached.
    drv->move(200, 200);
    drv->up(200, 200);
    // The plain class is back in place by now, so a counted option click could only come from the
    // dropped level.
    shell().gotoScreen("addlevel"); // another level's options button is the same instance
    wait(20);
    tap("options");
    EXPECT_EQ(heard.ups, 0);
    EXPECT_EQ(heard.outs, 0);
    EXPECT_EQ(heard.optionClicks, 0);
    EXPECT_TRUE(level.expired()) << "nothing holds the dropped level";
}

// While the quit question is shown, nothing under it takes a tap: not the screen's buttons,
// not the running level, not the screen-wide listeners.
TEST_F(ShellTest, TheQuitPanelIsModalOnEveryScreen) {
    bootToTitle();
    auto& sh = shell();
    struct Case {
        const char* screen;
        const char* control; // tapped at its screen coordinates under the panel
    };
    const Case cases[] = {{"playPage", "play_btn"},
                          {"levelpage", "levl3"},
                          {"addlevel", "options"},
                          {"escapepage", "nextbtnn"},
                          {"compage", "level_btn"}};
    int stageDowns = 0;
    // Counts the pointer-downs that reach the stage, which shows whether the panel stops a tap or
    // merely covers the control.
    game->stage().addEventListener(EventType::PointerDown, HandlerKey::named(this, "count"),
                                   [&](Event&) { ++stageDowns; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        sh.gotoScreen(c.screen);
        wait(50);
        // Looked up before the panel opens, so that the raw tap below lands exactly where the
        // control is.
        auto at = drv->where(c.control);
        ASSERT_TRUE(at);
        game->stage().keyDown(KEY_BACK);
        // The driver refuses to tap a covered control and names what covers it. tapAt() below
        // makes no such check and sends the pointer events anyway, which tests the game's own
        // blocking.
        std::string err = drv->tap(c.control);
        EXPECT_NE(err.find("gamesClose_mc"), std::string::npos) << err;
        int downs = stageDowns;
        drv->tapAt(at->x, at->y);
        EXPECT_EQ(drv->screen(), c.screen);
        EXPECT_FALSE(sh.optionsOpen);
        EXPECT_EQ(stageDowns, downs) << "the tap stops at the panel";
        tap("gamesClose_mc.no_btn");
        // Longer than the panel's fade, which is over within 750 ms; before that the panel could
        // still take the tap.
        wait(800);
        // An empty string means the tap went through. It has its real effect, such as opening the
        // options on addlevel, so the next round's gotoScreen also has to clean up after it.
        EXPECT_EQ(drv->tap(c.control), "") << "free again once the panel has gone";
    }
}

TEST_F(ShellTest, TheBackKeyClosesAShownInterstitialAndOnlyThenAsksToQuit) {
    bootToTitle();
    auto& sh = shell();
    // Called once to get an ad under way and again after the ready delay, since the interstitial
    // must be on display before the back key is pressed.
    sh.interAdFun();
    wait(HouseAdBridge::READY_AFTER_MS);
    sh.interAdFun();
    // interstitial() belongs to the concrete bridge, hence the cast. Another ad service would give
    // null, which the ASSERT below catches before the pointer is used.
    auto* ads = dynamic_cast<HouseAdBridge*>(services().ads.get());
    ASSERT_TRUE(ads && ads->interstitial());

    EXPECT_TRUE(game->stage().keyDown(KEY_BACK)) << "the system must not close the game itself";
    EXPECT_EQ(ads->interstitial(), nullptr);
    EXPECT_FALSE(find("gamesClose_mc")->visible()) << "no quit question hides under the ad";
    game->stage().keyDown(KEY_BACK);
    EXPECT_TRUE(find("gamesClose_mc")->shownOnStage());
}
