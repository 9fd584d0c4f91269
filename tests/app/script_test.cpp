// Every command of the script language through the real runner on the script game: what
// passes, what fails (exit code 1 with FILE:LINE and what was expected and found) and what is
// refused before anything runs (exit code 2).
#include "platform/Library.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "support/ScriptGame.h"

#include <cstdint>
#include <fstream>

using namespace fd;

namespace {

// The two tables of failing scripts share this row. A row that gives three values keeps the
// default shell, and only the rows about a shell without code name another. The message is
// compared as a prefix, so a row may stop where the rest of the text does not matter, but it must
// not be empty, since an empty prefix would match any message.
struct Case {
    std::string script;
    int code;
    const char* message; // the start of the message; empty for success
    // Must be the name of a shell the script game can start. "ScriptShell" is the other one used
    // here: a plain clip that hosts no level and has no fields of its own, which makes it the way
    // to reach the messages about a missing level host and a back key nobody takes.
    const char* shell = "ScriptTestShell";
};

// Reaches the level's second scene: the loading screen ends at 1000 ms, play_btn opens the
// game screen, hit1 shows zoom3.
const std::string TO_ZOOM3 = "wait 1000\ntap play_btn\ntap hit1\n";

} // namespace

// The scripts depend on each run starting with a new game and an empty store. One of them saves
// selectCnt as 5, yet the last one expects selectCnt to be absent, so state leaking from one run
// to the next would break it.
TEST_F(ScriptGameTest, CommandsThatHold) {
    // The times add up to the loading screen's 1000 ms: in the second script 500 + 499 + 1 count
    // and the 5000 spent away do not. Values compare as numbers where both sides are numbers, so a
    // stored 5 matches 5 and 5.0. Properties also allow a small difference: 400.009 passes for y
    // here, while 1000.02 fails against an x of 1000 in the table of failures. Tightening or
    // widening that tolerance moves one of these two.
    const std::vector<std::string> scripts = {
        // screens and waits: frame 1 has no label
        "wait 999\nexpect screen \"\"\nwait 1\nexpect screen playPage",
        // while the game is away a wait passes no game time
        "wait 500\ndeactivate\nwait 5000\nexpect screen \"\"\nactivate\nwait 499\nexpect screen \"\"\n"
        "wait 1\nexpect screen playPage",
        // comments, blank lines and trailing comments
        "# a comment\n\n   \t\nwait 1000   # the loading screen ends\nexpect screen playPage # there",
        // tap by path and at a point, scenes and flags of the level and the shell
        TO_ZOOM3 +
            "expect screen addlevel\nexpect scene zoom3\nexpect flag th1 true\nexpect flag count 1\n"
            "expect flag csidf \"a b\"\nexpect flag shell.selectCnt 4.0\nexpect flag shell.currentFrame 3",
        "wait 1000\ntap 640 380\nexpect scene bg1\nexpect flag th1 false",
        // a tap through a pointer-transparent cover and onto a button's own label
        "wait 1000\ntap play_btn.txt\nexpect screen addlevel",
        // texts with escapes, visibility, frames and properties
        "wait 1000\nexpect text title1 \"Say \\\"boo\\\" \\\\ run\"\nexpect text play_btn.txt \"Play\"\n"
        "expect text menu.other_btn.txt \"Play\"",
        "wait 1000\nexpect visible play_btn\nexpect hidden ghost_btn\nexpect hidden box.inner\n"
        "expect hidden no_such_thing\nexpect hidden late_btn\nexpect visible menu.dial",
        "wait 1000\nexpect frame dial 1\nexpect prop dial x 1000\nexpect prop dial y 400.009\n"
        "expect prop dial rotation 15\nexpect prop dial alpha 0.5\nexpect prop dial scaleX 1.5\n"
        "expect prop dial scaleY 1.49\nexpect prop dial visible true\nexpect prop dial handCursor true\n"
        "expect prop ghost_btn visible false\nexpect prop play_btn handCursor false",
        // a drag by raw pointer input
        TO_ZOOM3 + "down drag_mc\nmove 300 200\nmove 400 300\nup 400 300\nexpect prop drag_mc x 400\n"
                   "expect prop drag_mc y 300\nmove 600 600\nexpect prop drag_mc x 400",
        "wait 1000\ndown play_btn\nup play_btn\nexpect screen addlevel",
        "wait 1000\ndown 640 380\nup 640 380\nexpect screen addlevel",
        // the store as written on disk, and web addresses
        "expect store selectCnt absent\nexpect store loc1 absent\n" + TO_ZOOM3 +
            "tap save_btn\nexpect store selectCnt 5\nexpect store selectCnt 5.0\nexpect store loc1 English\n"
            "expect store loc1 \"English\"\nexpect store loc1 present\nexpect store strloc absent",
        TO_ZOOM3 + "tap link_btn\nexpect url example.com/walkthrough\nexpect url \"level2\"",
        // the back key the game takes, then quitting; the store can still be read after
        "wait 1000\nkey back\nexpect visible quit_mc\ntap yes_btn\nexpect store selectCnt absent",
    };
    // The checks in the loop are EXPECTs, so one broken script does not hide the results of those
    // after it. The trace prints the script itself, because the rows carry no names.
    for (auto& s : scripts) {
        SCOPED_TRACE(s);
        auto r = run(s);
        EXPECT_EQ(r.code, 0) << r.message;
        // Success must also leave the message empty; a run that returned 0 with some text left
        // over would fail here.
        EXPECT_EQ(r.message, "");
    }
}

TEST_F(ScriptGameTest, FailuresNameTheLineWhatWasExpectedAndWhatWasFound) {
    // The rows separate cases that look alike to a player: an instance that is hidden, one hidden
    // by a parent, one not on display, one covered by another, and one that lets taps through.
    // Each has its own wording, so a change to hit testing or to the path lookup that merges two
    // of them shows up here.
    const Case cases[] = {
        {"wait 1000\nexpect screen levelpage", 1,
         "test.script:2: expected screen \"levelpage\", found \"playPage\" (frame 2)"},
        {"expect screen playPage", 1,
         "test.script:1: expected screen \"playPage\", found no label (frame 1)"},
        {"expect scene bg1", 1,
         "test.script:1: expected scene \"bg1\", found no running level (the shell is on frame 1)"},
        {"wait 1000\nexpect flag th1 true", 1,
         "test.script:2: expected flag th1 true, found no running level (the shell is on frame 2, "
         "\"playPage\")"},
        {"expect scene bg1", 1,
         "test.script:1: expected scene \"bg1\", found no running level (the shell 'ScriptShell' is a plain "
         "clip "
         "without code, so it hosts no level)",
         "ScriptShell"},
        {"expect flag shell.selectCnt 4", 1,
         "test.script:1: expected flag shell.selectCnt 4, found no field 'selectCnt' on the shell",
         "ScriptShell"},
        {"wait 1000\ntap play_btn\nexpect scene zoom3", 1,
         "test.script:3: expected scene \"zoom3\", found \"bg1\" (frame 1)"},
        {"wait 1000\ntap play_btn\nexpect flag th1 true", 1,
         "test.script:3: expected flag th1 true, found false"},
        {"wait 1000\ntap play_btn\nexpect flag th2 true", 1,
         "test.script:3: expected flag th2 true, found no field 'th2' on the running level "
         "'ScriptTestLevel'"},
        {"expect flag shell.nope 1", 1,
         "test.script:1: expected flag shell.nope 1, found no field 'nope' on the shell"},
        // taps go through hit testing
        {"wait 1000\ntap other_btn", 1,
         "test.script:2: tap other_btn failed: other_btn is covered by menu.cover at (640, 540)"},
        {"wait 1000\ntap ghost_btn", 1, "test.script:2: tap ghost_btn failed: ghost_btn is hidden"},
        {"wait 1000\ntap box.inner", 1, "test.script:2: tap box.inner failed: box.inner is hidden"},
        {"wait 1000\ntap late_btn", 1, "test.script:2: tap late_btn failed: late_btn is not on display"},
        {"wait 1000\ntap play_btn.nope", 1,
         "test.script:2: tap play_btn.nope failed: play_btn.nope is not on display"},
        {"wait 1000\ntap caption", 1,
         "test.script:2: tap caption failed: caption takes no taps: the tap at (250, 220) goes to the stage"},
        {"wait 1000\ntap glass", 1,
         "test.script:2: tap glass failed: glass takes no taps: the tap at (640, 380) goes to menu.play_btn "
         "below it"},
        {"wait 1000\nkey back\ntap play_btn", 1,
         "test.script:3: tap play_btn failed: play_btn is covered by quit_mc at (640, 380)"},
        {"wait 1000\ndown ghost_btn", 1, "test.script:2: down ghost_btn failed: ghost_btn is hidden"},
        {"move nothing", 1, "test.script:1: move nothing failed: nothing is not on display"},
        {"wait 1000\nwhere ghost_btn", 1, "test.script:2: where ghost_btn failed: ghost_btn is hidden"},
        // visibility, texts, frames, properties
        {"wait 1000\nexpect visible box.inner", 1,
         "test.script:2: expected box.inner visible, found it hidden (menu.box above it is hidden)"},
        {"wait 1000\nexpect visible ghost_btn", 1,
         "test.script:2: expected ghost_btn visible, found it hidden"},
        {"wait 1000\nexpect visible late_btn", 1,
         "test.script:2: expected late_btn visible, found it not on display"},
        {"wait 1000\nexpect hidden play_btn", 1, "test.script:2: expected play_btn hidden, found it visible"},
        {"wait 1000\nexpect text play_btn.txt \"Go\"", 1,
         "test.script:2: expected text \"Go\" in play_btn.txt, found \"Play\""},
        {"wait 1000\nexpect text play_btn \"Play\"", 1,
         "test.script:2: expected text \"Play\" in play_btn, found no text field there"},
        {"expect text title1 \"x\"", 1,
         "test.script:1: expected text \"x\" in title1, found title1 not on display"},
        {"wait 1000\nexpect frame dial 2", 1, "test.script:2: expected frame 2 of dial, found frame 1"},
        {"wait 1000\nexpect frame title1 1", 1,
         "test.script:2: expected frame 1 of title1, found no clip there (it has no timeline)"},
        {"wait 1000\nexpect prop dial x 1000.02", 1, "test.script:2: expected x of dial 1000.02, found 1000"},
        {"wait 1000\nexpect prop dial rotation 14.9", 1,
         "test.script:2: expected rotation of dial 14.9, found 15"},
        {"wait 1000\nexpect prop ghost_btn visible true", 1,
         "test.script:2: expected visible of ghost_btn true, found false"},
        {"wait 1000\nexpect prop nope alpha 1", 1,
         "test.script:2: expected alpha of nope 1, found nope not on display"},
        // the store and web addresses
        {"expect store loc1 present", 1, "test.script:1: expected store loc1 present, found absent"},
        {"expect store selectCnt 5", 1, "test.script:1: expected store selectCnt 5, found absent"},
        {TO_ZOOM3 + "tap save_btn\nexpect store selectCnt 4", 1,
         "test.script:5: expected store selectCnt 4, found 5"},
        {TO_ZOOM3 + "tap save_btn\nexpect store selectCnt absent", 1,
         "test.script:5: expected store selectCnt absent, found 5"},
        // a text found is quoted, so a stored "absent" never reads as no value
        {TO_ZOOM3 + "tap save_btn\nexpect store loc1 absent", 1,
         "test.script:5: expected store loc1 absent, found \"English\""},
        {TO_ZOOM3 + "tap save_btn\nexpect store loc1 english", 1,
         "test.script:5: expected store loc1 english, found \"English\""},
        {TO_ZOOM3 + "tap save_btn\nexpect store loc1 \"absent\"", 1,
         "test.script:5: expected store loc1 absent, found \"English\""},
        {"expect url example", 1,
         "test.script:1: expected a web address containing \"example\", found none opened"},
        {TO_ZOOM3 + "tap link_btn\nexpect url level3", 1,
         "test.script:5: expected the last web address to contain \"level3\", found "
         "\"https://example.com/walkthrough/level2\""},
        // after quitting only the store and the addresses can be read
        {"wait 1000\nkey back\ntap yes_btn\n\nwait 10", 1,
         "test.script:5: the game has quit (at line 3); nothing is left to wait"},
        {"key back\nexpect screen \"\"", 1,
         "test.script:2: the game has quit (at line 1); nothing is left to expect", "ScriptShell"},
        // the first failure ends the run
        {"expect screen a\nexpect screen b", 1, "test.script:1: expected screen \"a\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The shell is passed on from the row, as a few rows need the one without code.
        auto r = run(c.script, c.shell);
        EXPECT_EQ(r.code, c.code);
        // Cutting the found message to the expected length makes this a test of how it starts. A
        // found message shorter than the expected one is left whole by substr and so fails the
        // comparison instead of throwing. The full text is printed on failure, since the cut one
        // may lack the part that explains it.
        EXPECT_EQ(r.message.substr(0, std::string(c.message).size()), c.message)
            << "whole message: " << r.message;
    }
}

// What counts as an error here is what the text alone can show, plus a screenshot folder that does
// not exist. A well-formed path to an instance that is not there is no script error: "move
// nothing" gets code 1 when its line runs, while "tap a..b" gets code 2.
TEST_F(ScriptGameTest, ScriptErrorsAreFoundBeforeAnythingRuns) {
    // Several rows sit just past a limit. A day is 24 * 60 * 60 * 1000 = 86400000 ms, so 86400001
    // is refused; x may reach 1280, so 1281 is refused; frames count from 1, so 0 is refused. The
    // number of arguments decides how tap is read: one is a path, two must both be numbers, which
    // is why "10 abc" is not tried as a path.
    const Case cases[] = {
        {"tapp play_btn", 2,
         "test.script:1: unknown command 'tapp'; known: tap, down, move, up, key, wait, deactivate, "
         "activate"},
        {"tap", 2, "test.script:1: missing argument; expected: tap PATH or tap X Y"},
        {"down 1 2 3", 2, "test.script:1: too many arguments; expected: down PATH or down X Y"},
        {"tap 10 abc", 2, "test.script:1: expected two numbers: tap PATH or tap X Y"},
        {"up 0x10 5", 2, "test.script:1: expected two numbers"},
        {"tap 1281 10", 2, "test.script:1: the point (1281, 10) lies outside the screen, 0..1280 by 0..768"},
        {"move 10 -1", 2, "test.script:1: the point (10, -1) lies outside the screen"},
        {"tap a..b", 2,
         "test.script:1: 'a..b' is not a path of instance names; expected: tap PATH or tap X Y"},
        {"where .a", 2, "test.script:1: '.a' is not a path of instance names"},
        {"tap \"play_btn\"", 2, "test.script:1: 'play_btn' is not a path of instance names"},
        {"key home", 2, "test.script:1: unknown key 'home'; the keys are back and enter"},
        {"key", 2, "test.script:1: missing argument; expected: key back|enter"},
        {"wait -5", 2, "test.script:1: wait needs a number of milliseconds, 0 or more, not '-5'"},
        {"wait soon", 2, "test.script:1: wait needs a number of milliseconds"},
        {"wait nan", 2, "test.script:1: wait needs a number of milliseconds"},
        {"wait 86400001", 2, "test.script:1: wait 86400001 is longer than a day of play"},
        {"expect", 2, "test.script:1: expect needs what to check"},
        {"expect colour x", 2, "test.script:1: unknown expectation 'colour'"},
        {"expect screen", 2, "test.script:1: missing argument; expected: expect screen LABEL"},
        {"expect scene a b", 2, "test.script:1: too many arguments; expected: expect scene LABEL"},
        {"expect visible", 2, "test.script:1: missing argument; expected: expect visible PATH"},
        {"expect text title1 Play", 2,
         "test.script:1: the text must be in double quotes; expected: expect text PATH \"TEXT\""},
        {"expect text title1 \"Play", 2, "test.script:1: unterminated quoted text"},
        {"expect text title1 \"a\\nb\"", 2, "test.script:1: bad escape \\n in quoted text"},
        {"expect text title1 \"a\"b", 2, "test.script:1: quoted text must be followed by a space"},
        {"expect text ti\"tle \"a\"", 2, "test.script:1: a quote inside a word"},
        {"expect frame dial 0", 2, "test.script:1: a frame number is a whole number from 1, not '0'"},
        {"expect frame dial 1.5", 2, "test.script:1: a frame number is a whole number from 1, not '1.5'"},
        {"expect flag th1", 2, "test.script:1: missing argument; expected: expect flag NAME VALUE"},
        {"expect flag shell. 1", 2, "test.script:1: 'shell.' is not a field name"},
        {"expect prop dial width 3", 2, "test.script:1: unknown property 'width'; known: x, y, alpha"},
        {"expect prop dial visible yes", 2, "test.script:1: visible is true or false, not 'yes'"},
        {"expect prop dial x left", 2, "test.script:1: x is a number, not 'left'"},
        {"expect store selectCnt", 2, "test.script:1: missing argument; expected: expect store KEY VALUE"},
        {"expect url", 2, "test.script:1: missing argument; expected: expect url TEXT"},
        {"screenshot", 2, "test.script:1: missing argument; expected: screenshot FILE"},
        {"deactivate now", 2, "test.script:1: too many arguments; expected: deactivate"},
        {"where a b", 2, "test.script:1: too many arguments; expected: where PATH"},
        {"\"tap\" 1 1", 2, "test.script:1: a command cannot be quoted"},
        {"screenshot /nonexistent-folder/shot.png", 2,
         "test.script:1: cannot write screenshot /nonexistent-folder/shot.png: no folder "
         "/nonexistent-folder"},
    };
    // These rows go through the same run call as the failing scripts, so code 2 is checked at the
    // point where a caller would see it, not in the parser alone.
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto r = run(c.script, c.shell);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.message.substr(0, std::string(c.message).size()), c.message)
            << "whole message: " << r.message;
    }
    // A bad line late in the script stops it before the first line runs.
    auto r = run("wait 1000\ntap play_btn\n# fine so far\nbogus");
    EXPECT_EQ(r.code, 2);
    // rfind with position 0 looks at the start of the text only, so a result of 0 means that the
    // message begins with this text.
    EXPECT_EQ(r.message.rfind("test.script:4: unknown command 'bogus'", 0), 0u) << r.message;
    // The clock is the proof that nothing ran: had the first line been carried out before the last
    // was parsed, it would stand at 1000.
    EXPECT_EQ(game->scheduler().now(), 0);
    // An empty label is frame 1, the loading screen. Carrying out the first two lines would have
    // led to addlevel.
    EXPECT_EQ(drv->screen(), "");
}

TEST_F(ScriptGameTest, WherePrintsThePointATapWouldUse) {
    // The dial is turned and scaled about its origin: its centre moves with it.
    auto r = run("wait 1000\nwhere play_btn\nwhere menu.dial\nwhere caption\ntap 640 380\nwhere hit1");
    // Stops the test here, because the printed points mean nothing if the script broke off
    // halfway.
    ASSERT_EQ(r.code, 0) << r.message;
    // Each name is printed as the script wrote it, with the point to at most two decimals. For the
    // dial at (1000, 400), scaled by 1.5 and turned by 15 degrees, a centre 50 right and 50 down
    // of its origin becomes 75 and 75, then 75 * (cos 15 - sin 15) = 53.03 across and 75 * (cos 15
    // + sin 15) = 91.86 down. The tap at the button's point opens the level, so that hit1 is there
    // to be found.
    EXPECT_EQ(printed, "play_btn 640 380\nmenu.dial 1053.03 491.86\ncaption 250 220\nhit1 640 380\n");
}

TEST_F(ScriptGameTest, AScreenshotIsAPngOfTheWholeScreen) {
    // The path goes into the script without quotes, so it has to stay a single word: a space in it
    // would split it into two arguments.
    std::string shot = dir.file("title.png");
    auto r = run("wait 1000\nscreenshot " + shot);
    ASSERT_EQ(r.code, 0) << r.message;
    // Binary mode matters because the signature holds a carriage return and a line feed, which
    // text mode may change on some platforms.
    std::ifstream in(shot, std::ios::binary);
    ASSERT_TRUE(in) << "no file " << shot;
    // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of
    // chunk type, 4 of width and 4 of height. The array starts as zeros, so a file cut short fails
    // the checks below instead of comparing leftover memory.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const unsigned char magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(magic, magic + 8, head));
    // PNG stores its numbers with the highest byte first, so they are put together by hand and the
    // result does not depend on the machine's byte order. The bytes 00 00 05 00 give 5 << 8 =
    // 1280. The cast comes before the shift because a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    auto be32 = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
               head[at + 3];
    };
    // The width starts at byte 16, after the signature and the header chunk's length and type; the
    // height follows at byte 20.
    EXPECT_EQ(be32(16), 1280u);
    EXPECT_EQ(be32(20), 768u);
}

// The two runs differ in who answers the key. The plain shell has no code to take it, so the app
// is asked to close; the default shell takes it and shows its quit question, so the app stays
// open.
TEST_F(ScriptGameTest, TheBackKeyTheGameLeavesClosesTheApp) {
    auto r = run("key back", "ScriptShell");
    EXPECT_EQ(r.code, 0) << r.message;
    // After a run, game is the one that the script was played on, which lets the test read its
    // services directly. A script that ends by quitting is still a success, with code 0.
    EXPECT_TRUE(game->runtime().services().app->exitRequested());
    r = run("wait 1000\nkey back");
    EXPECT_EQ(r.code, 0) << r.message;
    // This holds only because the second run has a game of its own: the request made in the first
    // run must not carry over.
    EXPECT_FALSE(game->runtime().services().app->exitRequested());
}

TEST_F(ScriptGameTest, WaitRunsEveryFrameAndTimerInBetween) {
    // A wait of an hour runs the clock there; the game ends up where the script says.
    auto r = run("wait 3600000\nexpect screen playPage");
    EXPECT_EQ(r.code, 0) << r.message;
    // The clock must land exactly on the end of the wait, not on the last frame or timer before
    // it; otherwise later waits in a script would start from the wrong time.
    EXPECT_DOUBLE_EQ(game->scheduler().now(), 3600000);
}

TEST_F(ScriptGameTest, LayersBesideTheShellAreNamedFromTheStage) {
    // Ads sit on the stage above the shell: a tap they take names them in full.
    boot();
    // The loading screen must be over before the layer is added, since play_btn is only there to
    // be covered on the screen after it.
    drv->wait(1000);
    // The layer is built from a library symbol so that it has a child, inner, that takes taps. The
    // name given next is what the message and the second script's path refer to.
    auto layer = game->runtime().library().create("FixHolder");
    layer->name = "adLayer";
    // Chosen so that inner lies over (640, 380), the point where a tap on play_btn lands.
    layer->setPosition(540, 340);
    // Added to the stage after the shell, so it is above the shell and gets the tap first. For the
    // same reason its path starts at the stage and not at the shell.
    game->stage().addChild(layer);
    std::ostringstream out;
    // Calls runScript on this very game. The fixture's run would start a new one, without the
    // layer. The script name passed here is the one that the message begins with.
    auto r = runScript(*game, "tap play_btn", "ad.script", out);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.message,
              "ad.script:1: tap play_btn failed: play_btn is covered by adLayer.inner at (640, 380)");
    // Played on the same game after the failed tap. Staying on playPage shows two things: the
    // first tap was refused without reaching the button, and the tap that inner takes does not
    // pass through to the button below.
    r = runScript(*game, "tap adLayer.inner\nexpect screen playPage", "ad.script", out);
    EXPECT_EQ(r.code, 0) << r.message;
}

// Uses the shipped game in place of the small script game, so the labels, flags and waits here
// follow the real screens. Changing how long one of those takes to appear can break this test
// without any fault in the runner.
TEST(ScriptOnTheRealGame, ScenesAndFlagsOfTheShellAndTheRunningLevel) {
    setLogQuiet(true);
    // Declared before the game so that it is destroyed after it, and the folder outlives whatever
    // uses it. A folder of its own also keeps saved progress from another run out of the starting
    // state.
    scriptgame::TempDir store;
    GameOptions o;
    o.storeDir = store.path;
    // Ad layers sit above the shell and could take the taps that the script means for the game.
    o.ads = "none";
    Game game(o);
    game.start();
    std::ostringstream out;
    // Title, level select, level 2's main view, the desk drawer and the key in it.
    auto r = runScript(
        game,
        "wait 10000\nexpect screen playPage\nexpect flag shell.selectCnt 4\ntap play_btn\nwait 1000\n"
        "tap nextlevel\nwait 1100\ntap levl2\nwait 2000\nexpect screen addlevel\nexpect scene bg1\n"
        "expect flag shell.lev 2\nexpect flag th16 false\ntap hit1\nexpect scene zoom5\ntap thing16\n"
        "expect flag th16 true\nexpect flag nothing_like_this 1\n",
        "level2.script", out);
    EXPECT_EQ(r.code, 1);
    // Compared whole, not as a prefix, so the name of the running level at the end is checked too.
    EXPECT_EQ(r.message,
              "level2.script:18: expected flag nothing_like_this 1, found no field 'nothing_like_this' on "
              "the running level 'level2'");
}
