// The device back key and Enter on the game screen, played through the real game: each case
// brings a fresh game to a moment of a walkthrough, presses the key and checks what the screen
// itself would have done there.
#include "../support/GameFixture.h"

namespace {

// One row of a table-driven test. TheBackKeyDoesWhatTheScreensOwnWayBackDoes hands walkthrough,
// until and nth to startAt, then plays the script in then, so a new situation needs only a new
// row.
struct KeyCase {
    const char* name;
    const char* walkthrough;
    const char* until; // the walkthrough is played up to this line
    // Which occurrence of the until line to stop at, counted from 1. That line itself is not
    // played: the row stopping at "tap back_btn" still expects zoom4 and lets the key do the step
    // to bg1.
    int nth;
    // Adjacent literals join into one string, so each command needs its own \n or it would run
    // into the next.
    const char* then; // keys and checks from there
};

// Most rows expect gamesClose_mc hidden, since a key press that the view does not use up would
// raise the quit question. Where the key must do nothing, the row shows that play goes on: in the
// ghost's row the scene stays bg1, stop_mc is gone after 3000 more, and hit12 then opens zoom38.
const KeyCase BACK_KEY_CASES[] = {
    {"a close-up steps back to its parent", "level3.txt", "tap back_btn", 1,
     "expect scene zoom4\nkey back\nexpect scene bg1\nexpect hidden gamesClose_mc\n"},
    {"an open panel closes, the scene stays", "level3.txt", "tap close1", 1,
     "key back\nwait 800\nexpect flag panelvar1 false\nexpect hidden gamesClose_mc\n"
     "tap zss1\nexpect scene zoom19\n"},
    {"a nested close-up steps back one level", "level3.txt", "tap back_btn", 12,
     "expect scene zoom20\nkey back\nexpect scene zoom19\nkey back\nexpect scene bg1\n"},
    {"the ghost's animation holds the key", "level3.txt", "wait 3000", 1,
     "key back\nexpect scene bg1\nexpect hidden gamesClose_mc\nwait 3000\nexpect hidden stop_mc\n"
     "tap hit12\nexpect scene zoom38\n"},
    {"the main view asks to quit; back again answers no", "level3.txt", "tap hit1", 1,
     "key back\nexpect visible gamesClose_mc\nkey back\nwait 800\nexpect hidden gamesClose_mc\n"
     "expect screen addlevel\ntap hit1\nexpect scene zoom4\n"},
    {"the options panel closes as closeOp", "level3.txt", "tap hit1", 1,
     "tap options\nwait 600\nkey back\nwait 600\nexpect hidden stopPanel\n"
     "expect prop optionsPanel y -540.15\nexpect hidden gamesClose_mc\ntap hit1\nexpect scene zoom4\n"},
    {"the leave question answers no", "level3.txt", "tap hit4", 1,
     "tap options\nwait 600\ntap optionsPanel.restart_mc\nexpect visible leaveAsk_mc\nkey back\n"
     "expect hidden leaveAsk_mc\nexpect visible stopPanel\nexpect screen addlevel\n"
     "tap optionsPanel.closeOp\nwait 600\ntap hit4\nexpect scene zoom14\n"},
    {"level 1's bck_btn", "level1.txt", "tap p1_mc", 1,
     "expect scene s5\nkey back\nexpect scene s1\nexpect hidden gamesClose_mc\n"},
    {"level 1's close-up closes as its close control", "level1.txt", "tap pan_mc.close_mc", 1,
     "key back\nwait 600\nexpect prop pan_mc y 1000\nexpect hidden gamesClose_mc\ntap prev_btn\n"
     "expect scene s1\n"},
    {"level 2's hidden back button keeps the view", "level2.txt", "tap zs17", 1,
     "key back\nexpect scene zoom37\nexpect hidden gamesClose_mc\ntap zs17\n"},
    {"level 5's loss panel holds the key", "level5-lose.txt", "tap lose_mc", 1,
     "key back\nwait 800\nexpect screen addlevel\nexpect hidden gamesClose_mc\n"
     "expect prop lose_mc y 220\ntap lose_mc\nwait 700\nexpect screen levelpage\n"},
};

class KeyTest : public GameTest {};

} // namespace

TEST_F(KeyTest, TheBackKeyDoesWhatTheScreensOwnWayBackDoes) {
    for (const KeyCase& c : BACK_KEY_CASES) {
        SCOPED_TRACE(c.name);
        // A fatal failure inside startAt returns only from startAt; the wrapper ends the test
        // here, so the keys are not played from the wrong moment.
        ASSERT_NO_FATAL_FAILURE(startAt(c.walkthrough, c.until, c.nth));
        play(c.then);
        EXPECT_FALSE(services().app->exitRequested());
    }
}

TEST_F(KeyTest, EnterAnswersYesToTheLeaveAndQuitQuestionsAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(startAt("level3.txt", "tap hit4", 1));
    // The tap on hit4 moves to zoom14 first, so ending on bg1 shows that Enter's yes took effect.
    play("key enter\nexpect hidden gamesClose_mc\nexpect screen addlevel\ntap hit4\nexpect scene zoom14\n"
         "tap options\nwait 600\ntap optionsPanel.restart_mc\nexpect visible leaveAsk_mc\n"
         "key enter\nwait 600\nexpect hidden leaveAsk_mc\nexpect screen addlevel\nexpect scene bg1\n");
    EXPECT_FALSE(services().app->exitRequested());
    // The leave question has just been answered, so a further Enter must not answer it again.
    play("key enter\nexpect screen addlevel\nexpect hidden gamesClose_mc\n");
    EXPECT_FALSE(services().app->exitRequested()) << "no question on view: Enter does nothing";
    // This comes last because the checks above need exitRequested to be still false.
    play("key back\nexpect visible gamesClose_mc\nkey enter\n");
    EXPECT_TRUE(services().app->exitRequested());
}
