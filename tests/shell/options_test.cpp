// The options panel through the real game: taps at screen coordinates, virtual time, and a
// stand-in level (class "level6", playing as level 3) that runs its time count the way every
// level does.
#include "platform/Config.h"
#include "platform/HouseAds.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "shell/PausableLevel.h"
#include "shell_support.h"

using namespace fd;

namespace {

// Starts its time count 10 ms after it is created, like the levels' first startGame, and can
// begin its ending on its own while the player sits in the options panel.
class StandInLevel : public MovieClip, public PausableLevel {
  public:
    static inline double endAfterMs = 0;
    static inline int made = 0;
    int clears = 0, starts = 0;

    StandInLevel() {
        addFrameScript(1, [this] {
            stop();
            ++made;
            after(10, [this] { begin(); });
        });
    }
    void clearListener() override { ++clears; }
    void startGame() override { ++starts; }

  private:
    void begin() {
        auto* s = ShellContract::of(this);
        s->startTimeCount(s->lev);
        if (endAfterMs > 0) after(endAfterMs, [this] { ending(); });
    }
    // A level's exit: hide the options button, stop the count, score, and move on 500 ms later.
    void ending() {
        auto* s = ShellContract::of(this);
        if (auto o = s->options()) o->hide();
        int n = s->lev;
        s->stopTimeCount(n);
        s->leaveLevelAfter(this, 500, "escapepage");
        s->scoreFunc(n);
        s->incFunc();
    }
};

} // namespace

class OptionsTest : public ShellTest {
  protected:
    void SetUp() override {
        previous_ = Library::replaceClass("level6", [] { return std::make_shared<StandInLevel>(); });
        StandInLevel::endAfterMs = 0;
        StandInLevel::made = 0;
        bootToTitle(fixtureOptions());
    }
    // The stand-in is registered for this test only.
    void TearDown() override { Library::replaceClass("level6", std::move(previous_)); }
    Library::Factory previous_;
    // No interstitial ever covers the panel unless a test asks for the house ads.
    static GameOptions fixtureOptions(const std::string& ads = "none") {
        GameOptions opt;
        opt.ads = ads;
        opt.extraLibraryDirs = {std::string(FD_TEST_DIR) + "/fixtures/options"};
        return opt;
    }
    // From the title screen into the stand-in level; its count runs from 20 ms after the tap on.
    void playStandIn() {
        tap("play_btn");
        ASSERT_EQ(drv->screen(), "levelpage");
        pickStandIn();
        ASSERT_EQ(drv->screen(), "addlevel");
        wait(50);
        ASSERT_NE(level(), nullptr);
    }
    void openPanel() {
        openOptions(); // the slide down
    }
    // The stand-in's class is "level6", a name no real level takes; the shell makes it 10 ms
    // after the screen, and the stand-in then plays as level `as` (its count starts 10 ms later).
    void pickStandIn(int as = 3) {
        shell().lev = 6;
        shell().gotoScreen("addlevel");
        wait(12);
        ASSERT_NE(level(), nullptr);
        shell().lev = as;
    }
    int count(int n = 3) { return shell().timeCount[n]; }
    bool counting(int n = 3) { return game->scheduler().isActive(shell().tId[n]); }
    StandInLevel* level() { return dynamic_cast<StandInLevel*>(game->level().get()); }
    DisplayObject::Ptr panel() { return drv->find("optionsPanel"); }
    bool stopPanelShown() { return drv->find("stopPanel")->visible(); }
};

TEST_F(OptionsTest, TheOpenPanelHoldsTheTimeCountAndClosingResumesItFromTheSameValue) {
    playStandIn();
    wait(2500);
    ASSERT_EQ(count(), 2);

    tap("options");
    EXPECT_TRUE(stopPanelShown());
    wait(500);
    EXPECT_DOUBLE_EQ(panel()->x(), 554);
    EXPECT_DOUBLE_EQ(panel()->y(), 300);
    wait(10000);
    EXPECT_EQ(count(), 2) << "seconds with the panel open are not counted";
    EXPECT_FALSE(counting());

    // The part of a second that had run before the panel opened is dropped: a full second
    // after closing passes before the next tick.
    tap("optionsPanel.closeOp");
    EXPECT_FALSE(stopPanelShown());
    wait(999);
    EXPECT_EQ(count(), 2);
    EXPECT_DOUBLE_EQ(panel()->y(), -540.15);
    wait(1);
    EXPECT_EQ(count(), 3);
    wait(3000);
    EXPECT_EQ(count(), 6);
}

TEST_F(OptionsTest, QuickOpenCloseCyclesAndADoubleTapOnCloseNeverAdvanceTheCount) {
    playStandIn();
    wait(1500);
    ASSERT_EQ(count(), 1);
    for (int i = 0; i < 8; ++i) {
        openOptions();
        tap("optionsPanel.closeOp");
        wait(350);
    }
    EXPECT_EQ(count(), 1) << "each resumed second was cut short by the next opening";

    // A second tap on the close button while the panel starts to slide away resumes nothing
    // again: the count ticks one second after the first tap, not after the second.
    openPanel();
    tap("optionsPanel.closeOp");
    wait(10);
    tap("optionsPanel.closeOp");
    wait(989);
    EXPECT_EQ(count(), 1);
    wait(1);
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(shell().optionsOpen);
    EXPECT_FALSE(stopPanelShown());
}

TEST_F(OptionsTest, OpeningAsksForAnInterstitialThatShowsOverThePanelOnceLoaded) {
    bootToTitle(fixtureOptions("house"));
    playStandIn();
    auto& ads = *services().ads;
    int loads = ads.loadRequests;
    openPanel();
    EXPECT_EQ(ads.loadRequests, loads + 1) << "the first opening only starts loading";
    EXPECT_EQ(ads.shows, 0);
    tap("optionsPanel.closeOp");
    wait(HouseAdBridge::READY_AFTER_MS);

    int before = count();
    openPanel();
    EXPECT_EQ(ads.shows, 1);
    EXPECT_NE(drv->tap("optionsPanel.closeOp"), "") << "the ad lies over the panel";
    wait(4000);
    EXPECT_EQ(count(), before) << "the level stays paused under the ad";
    tap("adClose");
    tap("optionsPanel.closeOp");
    wait(1000);
    EXPECT_EQ(count(), before + 1);
}

// Level 1 keeps screen-wide listeners that the panel clears and restores; the shell calls
// nothing on the other levels.
TEST_F(OptionsTest, ThePanelPausesTheLevelInPlayAndShowsItsWalkthrough) {
    for (int n : {3, 1}) {
        SCOPED_TRACE("level " + std::to_string(n));
        bootToTitle(fixtureOptions());
        tap("play_btn");
        pickStandIn(n);
        wait(2000);
        ASSERT_EQ(count(n), 1);

        openPanel();
        EXPECT_EQ(level()->clears, n == 1 ? 1 : 0);
        EXPECT_FALSE(counting(n));

        tap("optionsPanel.walk_mc");
        auto& opened = services().urls->opened;
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), config().walkthrough(n));
        wait(3000);
        EXPECT_TRUE(shell().optionsOpen) << "the walkthrough keeps the panel open";
        EXPECT_DOUBLE_EQ(panel()->y(), 300);
        EXPECT_EQ(count(n), 1);

        tap("optionsPanel.closeOp");
        EXPECT_EQ(level()->starts, n == 1 ? 1 : 0);
        wait(1000);
        EXPECT_EQ(count(n), 2);
    }
}

TEST_F(OptionsTest, ClosingThePanelAfterTheEndingBeganLeavesTheCountStopped) {
    StandInLevel::endAfterMs = 3000; // the exit's last step runs while the panel is open
    playStandIn();
    wait(1000);
    ASSERT_EQ(count(), 1);
    openPanel();
    wait(1500);
    ASSERT_FALSE(drv->find("options")->visible()) << "the ending has begun";
    ASSERT_EQ(drv->screen(), "addlevel");

    tap("optionsPanel.closeOp");
    EXPECT_FALSE(stopPanelShown());
    wait(600);
    EXPECT_EQ(drv->screen(), "escapepage");
    wait(10000);
    EXPECT_EQ(count(), 1) << "a finished level counts no further";
    EXPECT_FALSE(counting());
}

TEST_F(OptionsTest, MutingStopsEverySoundAndUnmutingRestartsTheTrack) {
    playStandIn();
    services().sound->play("door_creak", 1); // a level sound under the music
    ASSERT_EQ(sound().activeCount(), 2);
    openPanel();
    ASSERT_EQ(frameOf("optionsPanel.sound"), 1);
    wait(50);
    EXPECT_EQ(textOf("optionsPanel.sound.label.txt"), "sound off");

    tap("optionsPanel.sound");
    wait(50);
    EXPECT_EQ(sound().activeCount(), 0);
    EXPECT_EQ(frameOf("optionsPanel.sound"), 2);
    EXPECT_EQ(textOf("optionsPanel.sound.label.txt"), "sound on");
    EXPECT_TRUE(shell().pauseSoundVar);
    EXPECT_TRUE(shell().soundVar);

    size_t plays = sound().plays.size();
    tap("optionsPanel.sound");
    wait(50);
    ASSERT_EQ(sound().plays.size(), plays + 1);
    EXPECT_EQ(sound().plays.back().asset, "bgSound");
    EXPECT_EQ(sound().plays.back().loops, 2147483647);
    EXPECT_EQ(sound().activeCount(), 1);
    EXPECT_EQ(frameOf("optionsPanel.sound"), 1);
    EXPECT_EQ(textOf("optionsPanel.sound.label.txt"), "sound off");
    EXPECT_FALSE(shell().pauseSoundVar);
    EXPECT_FALSE(shell().soundVar);

    // Reopening the panel shows the toggle as it stands and never doubles its action.
    tap("optionsPanel.sound");
    tap("optionsPanel.closeOp");
    wait(600);
    openPanel();
    EXPECT_EQ(frameOf("optionsPanel.sound"), 2);
    tap("optionsPanel.sound");
    EXPECT_EQ(frameOf("optionsPanel.sound"), 1);
    EXPECT_EQ(sound().activeCount(), 1);
}

TEST_F(OptionsTest, TheMenuWhileMutedShowsASilentTitleAndTheNextStartsKeepTheChoice) {
    playStandIn();
    openPanel();
    tap("optionsPanel.sound");
    EXPECT_EQ(stored("soundMuted"), true);
    tap("optionsPanel.menuBtn");
    EXPECT_EQ(drv->screen(), "playPage");
    EXPECT_FALSE(stopPanelShown());
    EXPECT_FALSE(shell().optionsOpen);
    wait(2000);
    EXPECT_EQ(sound().activeCount(), 0);
    game->stage().deactivate();
    game->stage().activate();
    EXPECT_EQ(sound().activeCount(), 0) << "coming back to the app stays silent";
    int stopped = count();
    wait(3000);
    EXPECT_EQ(count(), stopped);

    // The next start is silent too, and the toggle offers sound on; sound on is kept as well.
    bootToTitle(fixtureOptions());
    EXPECT_TRUE(shell().pauseSoundVar);
    EXPECT_TRUE(shell().soundVar);
    EXPECT_EQ(sound().activeCount(), 0);
    EXPECT_TRUE(sound().plays.empty());
    playStandIn();
    openPanel();
    EXPECT_EQ(frameOf("optionsPanel.sound"), 2);
    tap("optionsPanel.sound");
    EXPECT_EQ(stored("soundMuted"), false);
    bootToTitle(fixtureOptions());
    EXPECT_FALSE(shell().pauseSoundVar);
    EXPECT_EQ(sound().activeCount(), 1);
    ASSERT_FALSE(sound().plays.empty());
    EXPECT_EQ(sound().plays.back().asset, "bgSound");
}

TEST_F(OptionsTest, TheMenuWithSoundOnRestartsOneMusicLoop) {
    playStandIn();
    openPanel();
    tap("optionsPanel.menuBtn");
    EXPECT_EQ(drv->screen(), "playPage");
    EXPECT_EQ(sound().activeCount(), 1);
    EXPECT_EQ(sound().plays.back().asset, "bgSound");
}

TEST_F(OptionsTest, LevelSelectLeavesTheLevelStoppedAndPickingItAgainStartsItAfresh) {
    playStandIn();
    wait(2500);
    ASSERT_EQ(count(), 2);
    auto first = game->level();
    openPanel();
    tap("optionsPanel.levelSelectBtn");
    EXPECT_EQ(drv->screen(), "levelpage");
    EXPECT_FALSE(stopPanelShown());
    EXPECT_FALSE(shell().optionsOpen);
    wait(5000);
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(counting());

    pickStandIn();
    wait(50);
    ASSERT_NE(game->level(), nullptr);
    EXPECT_NE(game->level(), first);
    EXPECT_EQ(StandInLevel::made, 2);
    EXPECT_FALSE(first->onStage());
    EXPECT_DOUBLE_EQ(panel()->y(), -540.15) << "the game screen starts with the panel closed";
    EXPECT_FALSE(stopPanelShown());
    wait(1000);
    EXPECT_EQ(count(), 3) << "the count goes on from the value held in memory";
}

TEST_F(OptionsTest, WithoutItsPanelTheOptionsButtonNeitherCoversNorPausesTheLevel) {
    playStandIn();
    wait(1000);
    ASSERT_EQ(count(), 1);
    panel()->removeFromParent();
    ASSERT_EQ(drv->find("optionsPanel"), nullptr);

    tap("options");
    EXPECT_FALSE(stopPanelShown()) << "nothing could take the cover away again";
    EXPECT_FALSE(shell().optionsOpen);
    wait(2000);
    EXPECT_EQ(count(), 3) << "the level plays on";
    EXPECT_EQ(drv->tap("options"), "") << "the button stays free";
}

// The hand-off moves the shell only while the game screen still hosts the level that asked:
// whatever the player chose in those 500 ms stays.
TEST_F(OptionsTest, AHandOffMovesOnlyWhileItsLevelIsStillHosted) {
    struct Case {
        const char* name;
        const char* leaveBy; // a button of the open panel, or none
        const char* pick;    // a level button tapped then, "stand-in" for the same level, or none
        const char* screen;  // where the player is 600 ms after the hand-off was asked
    };
    const Case cases[] = {
        {"stays in the level", nullptr, nullptr, "escapepage"},
        {"to the level select", "optionsPanel.levelSelectBtn", nullptr, "levelpage"},
        {"to the title", "optionsPanel.menuBtn", nullptr, "playPage"},
        {"the same level again", "optionsPanel.levelSelectBtn", "stand-in", "addlevel"},
        {"another level", "optionsPanel.levelSelectBtn", "levl4", "addlevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootToTitle(fixtureOptions());
        StandInLevel::endAfterMs = 1000; // the ending runs under the open panel
        playStandIn();
        openPanel();
        wait(450);
        ASSERT_FALSE(drv->find("options")->visible()) << "the ending has begun";
        if (c.leaveBy) tap(c.leaveBy);
        if (c.pick && std::string(c.pick) == "stand-in")
            pickStandIn();
        else if (c.pick)
            tap(c.pick);
        wait(600);
        EXPECT_EQ(drv->screen(), c.screen);
    }
}

// A level may leave the game screen by itself with its count running (level 5's time-out).
TEST_F(OptionsTest, LeavingTheGameScreenStopsTheLevelsCount) {
    playStandIn();
    wait(1500);
    ASSERT_TRUE(counting());
    shell().gotoScreen("levelpage");
    EXPECT_FALSE(counting());
    wait(5000);
    EXPECT_EQ(count(), 1) << "no second is counted away from the level";
}

// The options panel opened before the level's play began: its count waits for the panel to close.
TEST_F(OptionsTest, ACountAskedForUnderTheOpenPanelStartsOnlyWhenItCloses) {
    tap("play_btn");
    pickStandIn(); // the level exists; its count is asked for 8 ms later, under the panel
    tap("options");
    wait(5000);
    EXPECT_FALSE(counting());
    EXPECT_EQ(count(), 0) << "no second is counted while the panel is open";
    tap("optionsPanel.closeOp");
    wait(1000);
    EXPECT_EQ(count(), 1);
    openPanel();
    tap("optionsPanel.levelSelectBtn");
    wait(3000);
    EXPECT_EQ(count(), 1);
}

// Level 1 arms its targets on a pointer-up anywhere: under the open panel no tap may reach such a
// screen-wide listener. A panel opened in the 10 ms before the level existed is closed by the
// level's arrival (a level always starts, and is rebuilt, with nothing over it); opened again,
// it holds as in play.
TEST_F(OptionsTest, TapsOnTheOpenPanelAndItsCoverReachNoScreenWideListener) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "opened before the level" : "opened in play");
        forgetKeptProgress(); // each case plays the level afresh
        bootToTitle(fixtureOptions());
        int ups = 0;
        game->stage().addEventListener(EventType::PointerUp, HandlerKey::named(this, "ups"),
                                       [&](Event&) { ++ups; });
        tap("play_btn");
        tap("nextlevel"); // level 1 is on the first page
        wait(1100);
        tap("levl1");
        if (!early) wait(100);
        openOptions();
        if (early) {
            EXPECT_FALSE(shell().optionsOpen) << "the level came under a panel opened before it";
            EXPECT_FALSE(stopPanelShown());
            openOptions();
        }
        ASSERT_NE(game->level(), nullptr);
        ASSERT_TRUE(shell().optionsOpen);
        EXPECT_TRUE(stopPanelShown()) << "the level came under the open panel's cover";
        int before = ups;
        drv->tapAt(640, 700);      // the cover over the level
        tap("optionsPanel.sound"); // a button of the panel
        tap("optionsPanel.sound");
        EXPECT_EQ(ups, before);
        EXPECT_EQ(count(1), 0);
        tap("optionsPanel.closeOp");
        wait(1000);
        EXPECT_EQ(count(1), 1);
        drv->tapAt(640, 400);
        EXPECT_GT(ups, before) << "the level hears taps again";
    }
}
