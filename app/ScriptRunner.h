#pragma once
#include "app/Game.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace fd {

// How a script run ended: 0 every expectation held, 1 one failed, 2 a script or asset error.
// `message` says why (with "FILE:LINE: " in front) when the code is not 0.
struct ScriptResult {
    int code = 0;
    std::string message;
};

// One command of a script, checked when the script is read.
struct ScriptCommand {
    int line = 0;
    std::string verb;              // tap, down, move, up, key, wait, (de)activate, expect, ...
    std::string what;              // for expect: screen, scene, visible, hidden, text, ...
    std::vector<std::string> args; // the rest, unquoted
    std::optional<double> x, y;    // for pointer commands at a point
    double number = 0;             // wait MS, frame N, prop value
    bool literal = false;          // expect store: the value was quoted, so it is text
};

// Reads a whole script before anything runs, so that a typo near the end is reported before
// minutes of play. Returns false with `error` ("FILE:LINE: ...") on the first bad line.
bool parseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>& out,
                 std::string& error);

// Splits one line into words: '#' outside quotes ends it, "..." is one word with \" and \\.
// Returns false with `error` on an unterminated quote or a bad escape.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted,
                     std::string& error);

// What a run calls as it plays (the benchmark draws the screen there): after each command that
// passed, and after each frame of a wait (which then advances the clock a frame at a time).
struct ScriptHooks {
    std::function<void(const ScriptCommand&)> afterCommand;
    std::function<void(const ScriptCommand&)> afterFrame;
    // When given, a wait is this instead of advancing the virtual clock (the window plays the
    // time for real); false ends the run, as a quit game does.
    std::function<bool(double ms)> wait;
};

// Plays the script on a started game; `out` receives what `where` prints.
ScriptResult runScript(Game& game, const std::string& text, const std::string& fileName, std::ostream& out,
                       const ScriptHooks& hooks = {});

// Reads a script file whole; false with `error` naming the file and the reason.
bool readScriptFile(const std::string& path, std::string& text, std::string& error);

// Reads FILE and plays it (code 2 when it cannot be read).
ScriptResult runScriptFile(Game& game, const std::string& path, std::ostream& out,
                           const ScriptHooks& hooks = {});

// Renders the stage to a PNG; returns false with `error` when it cannot.
bool takeScreenshot(Game& game, const std::string& path, std::string& error);

} // namespace fd
