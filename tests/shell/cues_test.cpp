// What the game screen shows so that no moment of play looks stuck: the hourglass while an
// animation holds input, played through the real game from moments of the walkthroughs.
#include "../support/GameFixture.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Tweens.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

class CueTest : public GameTest {};

} // namespace

TEST_F(CueTest, TheHourglassShowsOnlyWhileAnAnimationHoldsInputOverASecond) {
    struct Case {
        const char* name;
        const char* walkthrough;
        const char* until;
        int nth;
        const char* then;
    } cases[] = {
        // The ghost's five seconds: stop_mc came up as the walkthrough's wait 2200 ended.
        {"the ghost holds input", "level3.txt", "wait 3000", 1,
         "expect hidden hourglass_mc\nwait 900\nexpect hidden hourglass_mc\nwait 200\n"
         "expect visible hourglass_mc\nexpect visible stop_mc\nwait 2000\nexpect hidden stop_mc\n"
         "expect hidden hourglass_mc\ntap hit12\nexpect scene zoom38\n"},
        {"a short hold shows none", "level5-lose.txt", "expect hidden panel_stop_mc", 1,
         "wait 2000\nexpect hidden hourglass_mc\n"},
        {"an open close-up is no hold", "level3.txt", "tap panel1.objj.zs1", 1,
         "expect visible panel_stop_mc\nwait 3000\nexpect hidden hourglass_mc\n"},
        {"the loss waits for a tap, not for an animation", "level5-lose.txt", "tap lose_mc", 1,
         "wait 3000\nexpect visible stop_mc\nexpect hidden hourglass_mc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(startAt(c.walkthrough, c.until, c.nth));
        play(c.then);
    }
}

TEST_F(CueTest, TheHourglassLetsTapsThroughAndGoesWithTheLevel) {
    ASSERT_NO_FATAL_FAILURE(startAt("level3.txt", "wait 3000"));
    wait(1200);
    ASSERT_TRUE(shown("hourglass_mc"));
    auto at = drv->where("hourglass_mc");
    ASSERT_TRUE(at);
    auto* hit = game->stage().hitTarget(*at);
    EXPECT_FALSE(drv->find("hourglass_mc")->contains(hit)) << "it takes no tap";
    play("tap options\nwait 600\ntap optionsPanel.levelSelectBtn\nkey enter\nwait 600\n"
         "expect screen levelpage\ntap levl3\nwait 2000\nexpect screen addlevel\n"
         "expect hidden hourglass_mc\nwait 3000\nexpect hidden hourglass_mc\n");
}

// Where a view hides its back button until a tap-only control is pressed, that control pulses
// until it is pressed; the back button then shows, still.
TEST_F(CueTest, TheWayOnPulsesUntilItIsTapped) {
    struct Case {
        const char* name;
        const char* walkthrough;
        const char* until;
        std::vector<const char*> controls; // tapped in this order
        bool backThen = true;              // the back button shows once they are tapped
    } cases[] = {
        {"level 2's candle on a circle", "level2.txt", "tap zs17", {"zs17"}},
        {"level 2's key in the inner safe", "level2.txt", "tap zs11", {"zs11"}},
        {"level 5's lit hearth", "level5-win.txt", "tap thing17", {"thing17", "thing14"}},
        {"level 5's lit cellar", "level5-win.txt", "tap thing11", {"thing11", "thing17"}},
        // The lid slides open on the next view, which waits for the grimoire.
        {"level 5's crank in the coffin", "level5-win.txt", "tap place12.zss111", {"place12.zss111"}, false},
        {"level 5's open coffin", "level5-win.txt", "tap thing2", {"thing2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(startAt(c.walkthrough, c.until));
        ASSERT_FALSE(shown("back_btn"));
        std::map<std::string, std::pair<double, double>> scale; // least and most
        for (auto* path : c.controls)
            scale[path] = {1e9, 0};
        for (int i = 0; i < 12; ++i) {
            wait(100);
            for (auto* path : c.controls) {
                auto o = drv->find(path);
                ASSERT_TRUE(o && o->shownOnStage()) << path;
                auto& [lo, hi] = scale[path];
                lo = std::min(lo, o->scaleX());
                hi = std::max(hi, o->scaleX());
            }
        }
        for (auto* path : c.controls) {
            SCOPED_TRACE(path);
            auto o = drv->find(path);
            auto [lo, hi] = scale[path];
            EXPECT_GT(hi / lo, 1.15) << "a pulse that shows";
            tap(path);
            EXPECT_FALSE(fd::Runtime::get().tweens().countOf(o.get())) << "still once tapped";
            EXPECT_DOUBLE_EQ(o->scaleX(), lo);
            EXPECT_DOUBLE_EQ(o->alpha(), 1);
        }
        wait(2500);
        if (!c.backThen) continue;
        EXPECT_TRUE(shown("back_btn")) << "the way back is open again";
        EXPECT_FALSE(fd::Runtime::get().tweens().countOf(drv->find("back_btn").get()));
    }
}

// Level 3 by hints alone reads "mirror, back, mirror": the glow on the back button carries a
// back arrow and the second glow on the mirror a tap arrow, each over its target, gone with
// the glow, and hit by no tap.
TEST_F(CueTest, TheHintNamesABackStepAndASecondVisit) {
    ASSERT_NO_FATAL_FAILURE(startAt("level3.txt", "tap hit12"));
    struct Step {
        const char* glows;
        const char* cue; // null for none
        const char* then;
    } steps[] = {
        {"hit12", nullptr, "hit12"}, {"back_btn", "hintBack", "back_btn"}, {"hit12", "hintTap", nullptr}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.glows);
        askForHint();
        wait(600);
        auto target = drv->find(s.glows);
        ASSERT_TRUE(target);
        EXPECT_EQ(glowing(), target);
        for (const char* cue : {"hintTap", "hintBack"})
            EXPECT_EQ(shown(cue), s.cue && std::string(s.cue) == cue) << cue;
        if (s.cue) {
            auto cue = drv->find(s.cue);
            fd::Rect c = cue->stageBounds(), t = target->stageBounds();
            EXPECT_LE(c.y + c.h, t.y) << "above its target";
            EXPECT_NEAR(c.x + c.w / 2, t.x + t.w / 2, 1);
            EXPECT_FALSE(cue->contains(game->stage().hitTarget(c.centre())));
        }
        wait(3000);
        EXPECT_EQ(glowing(), nullptr);
        EXPECT_FALSE(shown("hintTap") || shown("hintBack")) << "the arrow goes with the glow";
        if (s.then) tap(s.then);
    }
    EXPECT_EQ(drv->scene(), "bg1");
}

TEST_F(CueTest, ThePulseStopsWithItsLevel) {
    ASSERT_NO_FATAL_FAILURE(startAt("level2.txt", "tap zs17"));
    std::weak_ptr<fd::DisplayObject> control = drv->find("zs17");
    ASSERT_TRUE(fd::Runtime::get().tweens().countOf(control.lock().get()));
    play("tap options\nwait 600\ntap optionsPanel.levelSelectBtn\nkey enter\nwait 600\nexpect screen "
         "levelpage\n");
    auto o = control.lock();
    EXPECT_TRUE(!o || !fd::Runtime::get().tweens().countOf(o.get()));
    EXPECT_FALSE(fd::Runtime::get().tweens().anyRunning()) << "no tween runs on for a dropped control";
}

TEST_F(CueTest, LevelOnesWayBackCarriesTheBackArrow) {
    ASSERT_NO_FATAL_FAILURE(startAt("level1.txt", "tap bck_btn"));
    ASSERT_EQ(drv->scene(), "s7");
    askForHint();
    wait(600);
    EXPECT_EQ(glowing(), drv->find("bck_btn"));
    EXPECT_TRUE(shown("hintBack"));
    EXPECT_FALSE(shown("hintTap"));
    tap("bck_btn");
    wait(100);
    EXPECT_NE(glowing(), drv->find("bck_btn"));
    EXPECT_FALSE(shown("hintBack")) << "the arrow follows the glow";
}

// Level 1's hint read as a loop too: back out of a view, and the glow sends the player straight
// in again. The way into the view just left carries the tap arrow; a way into another does not.
TEST_F(CueTest, LevelOnesSecondVisitCarriesTheTapArrow) {
    struct Step {
        const char* before; // played first
        const char* glows;
        bool arrow;
    } steps[] = {
        {"", "hit1", false},
        {"tap hit1\nexpect scene s5\ntap bck_btn\nexpect scene s1\n", "hit1", true},
        {"tap hit1\ntap p1_mc\nexpect scene s6\ntap bck_btn\nexpect scene s5\n", "p1_mc", true},
    };
    ASSERT_NO_FATAL_FAILURE(startAt("level1.txt", "tap hit1"));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.glows + std::string(s.arrow ? " with" : " without") + " the arrow");
        play(s.before);
        askForHint();
        wait(600);
        ASSERT_EQ(glowing(), drv->find(s.glows));
        EXPECT_EQ(shown("hintTap"), s.arrow);
        EXPECT_FALSE(shown("hintBack"));
        wait(3000);
        EXPECT_FALSE(shown("hintTap")) << "the arrow goes with the glow";
    }
    // Left by another way back, the drawers are no second visit.
    ASSERT_NO_FATAL_FAILURE(startAt("level1.txt", "tap hit1", 2));
    ASSERT_EQ(drv->scene(), "s1");
    askForHint();
    wait(600);
    ASSERT_EQ(glowing(), drv->find("hit1"));
    EXPECT_FALSE(shown("hintTap"));
}
