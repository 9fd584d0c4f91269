// The recorder turns a player's input, as the window's hook reports it, into a script that
// replays the same play headless.
#include "app/Recorder.h"
#include "platform/Events.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "support/ScriptGame.h"
#include "support/TestFiles.h"

#include <fstream>
#include <sstream>

using namespace fd;

namespace {

// Plays input into a game the way the window does (clock first, then the stage, then the hook)
// and records it.
struct Player {
    Game& game;
    Recorder& rec;
    void at(double ms) { game.scheduler().advanceTo(ms); }
    void pointer(const std::string& kind, double ms, double x, double y) {
        at(ms);
        Stage& st = game.stage();
        if (kind == "down")
            st.pointerDown(x, y);
        else if (kind == "up")
            st.pointerUp(x, y);
        else
            st.pointerMove(x, y);
        rec.input(kind, x, y, 0, game.scheduler().now());
    }
    void key(double ms, int code) {
        at(ms);
        rec.input("key", 0, 0, code, game.scheduler().now());
        game.stage().keyDown(code);
    }
};

int countLines(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        n += line.rfind(start, 0) == 0;
    return n;
}

} // namespace

TEST_F(ScriptGameTest, ARecordingReplaysToTheSameState) {
    boot();
    std::string path = dir.file("play.script");
    Recorder rec(0);
    std::string why;
    ASSERT_TRUE(rec.open(path, why)) << why;
    Player p{*game, rec};
    p.pointer("move", 300, 100, 100); // hovering before the first press is not play
    p.pointer("down", 1200, 640, 380);
    p.pointer("move", 1230, 643, 383); // a finger's wobble keeps it a tap
    p.pointer("up", 1280, 641, 381);
    p.pointer("down", 2000, 640, 380); // hit1: on to zoom3
    p.pointer("up", 2070, 640, 380);
    p.pointer("down", 2500, 200, 600); // drag_mc, dragged in small steps
    for (int i = 1; i <= 40; ++i)
        p.pointer("move", 2500 + 5 * i, 200 + 5 * i, 600 - 7.5 * i);
    p.pointer("up", 2710, 400, 300);
    p.key(3000, 'a'); // means nothing to the game
    p.key(3100, KEY_BACK);
    p.at(3500);
    rec.finish(game->scheduler().now());
    ASSERT_EQ(drv->scene(), "zoom3");
    ASSERT_TRUE(drv->find("quit_mc")->visible());

    const std::string& text = rec.text();
    EXPECT_EQ(text.rfind("# Five Doors", 0), 0u) << text;
    EXPECT_NE(text.find("\nwait 1200\ntap 640 380\nwait 800\ntap 640 380\nwait 500\ndown 200 600\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nup 400 300\nwait 390\nkey back\nwait 400\n"), std::string::npos) << text;
    EXPECT_EQ(countLines(text, "move 100 100"), 0) << text;
    // One move a frame at most: 200 ms of dragging in 5 ms steps is six frames, not 40 moves.
    int moves = countLines(text, "move ");
    EXPECT_GE(moves, 5) << text;
    EXPECT_LE(moves, 7) << text;

    // The file holds the same lines.
    EXPECT_EQ(testfiles::readText(path), text);

    // A fresh game fed the recording ends where the player ended.
    auto r = run(text + "expect scene zoom3\nexpect flag count 1\nexpect prop drag_mc x 400\n"
                        "expect prop drag_mc y 300\nexpect visible quit_mc\n");
    EXPECT_EQ(r.code, 0) << r.message << "\n" << text;
    EXPECT_DOUBLE_EQ(game->scheduler().now(), 3500);
}

TEST(Recorder, WritesTapsDragsKeysAndWaitsAsScriptLines) {
    struct Event {
        const char* kind;
        double x, y;
        int key;
        double ms;
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
        double end;
        const char* script; // after the header line
    } cases[] = {
        {"waits are rounded against the start, so they never drift",
         {{"down", 10, 10, 0, 100.4},
          {"up", 10, 10, 0, 100.5},
          {"down", 20, 20, 0, 200.6},
          {"up", 20, 20, 0, 201}},
         300.2,
         "wait 100\ntap 10 10\nwait 101\ntap 20 20\nwait 99\n"},
        {"points keep a tenth and stay on the screen",
         {{"down", 640.25, 380.04, 0, 0}, {"move", 700, 380, 0, 50}, {"up", -20, 900, 0, 100}},
         100,
         "down 640.3 380\nwait 50\nmove 700 380\nwait 50\nup 0 768\n"},
        {"a press still held at the end is a down",
         {{"down", 5, 6, 0, 40}},
         90,
         "wait 40\ndown 5 6\nwait 50\n"},
        {"a back key while a finger is down keeps the order",
         {{"down", 5, 6, 0, 10}, {"key", 0, 0, KEY_BACK, 20}, {"up", 5, 6, 0, 30}},
         30,
         "wait 10\ndown 5 6\nwait 10\nkey back\nwait 10\nup 5 6\n"},
        {"Enter is written, other keys are not",
         {{"key", 0, 0, KEY_ENTER, 10}, {"key", 0, 0, ' ', 20}},
         30,
         "wait 10\nkey enter\nwait 20\n"},
        {"a second press without a lift turns the first into a down",
         {{"down", 5, 6, 0, 0}, {"down", 50, 60, 0, 10}, {"up", 50, 60, 0, 20}},
         20,
         "down 5 6\nwait 10\ntap 50 60\nwait 10\n"},
        {"the last move of a drag is kept when the lift is elsewhere",
         {{"down", 100, 100, 0, 0},
          {"move", 200, 100, 0, 40},
          {"move", 210, 100, 0, 50},
          {"up", 220, 100, 0, 60}},
         60,
         "down 100 100\nwait 40\nmove 200 100\nwait 10\nmove 210 100\nwait 10\nup 220 100\n"},
        {"going away and coming back, with no game time between",
         {{"down", 5, 6, 0, 10}, {"deactivate", 0, 0, 0, 20}, {"activate", 0, 0, 0, 20}, {"up", 5, 6, 0, 30}},
         30,
         "wait 10\ndown 5 6\nwait 10\ndeactivate\nactivate\nwait 10\nup 5 6\n"},
        {"other keys and hovering are left out",
         {{"move", 5, 6, 0, 10}, {"key", 0, 0, 'q', 20}, {"up", 7, 8, 0, 30}},
         40,
         "wait 30\nup 7 8\nwait 10\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder rec(0);
        for (auto& e : c.events)
            rec.input(e.kind, e.x, e.y, e.key, e.ms);
        rec.finish(c.end);
        std::string text = rec.text();
        std::string body = text.substr(text.find('\n') + 1);
        EXPECT_EQ(body, c.script);
        // Whatever was recorded is a valid script.
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_TRUE(parseScript(text, "rec", cmds, error)) << error;
    }
}

TEST(Recorder, AFileThatCannotBeWrittenIsNamed) {
    Recorder rec(0);
    std::string why;
    EXPECT_FALSE(rec.open("/nonexistent-folder/play.script", why));
    EXPECT_EQ(why.rfind("cannot write the recording /nonexistent-folder/play.script: ", 0), 0u) << why;
}
