#include "app/App.h"
#include "app/Bench.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Lookahead.h"
#include "app/Monkey.h"
#include "app/Recorder.h"
#include "app/ScriptRunner.h"
#include "app/TempDir.h"
#include "platform/Log.h"
#include "platform/desktop/Window.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>

namespace fd {

namespace {

// Returns the usage code 2 so that a caller can report and leave in one statement.
int usage(std::ostream& err, const std::string& why) {
    err << "fivedoors: " << why << "\nTry 'fivedoors --help' for the options.\n";
    return 2;
}

// An option the game itself needs has to be copied here; one left out keeps its GameOptions
// default.
GameOptions gameOptions(const AppOptions& o) {
    GameOptions g;
    g.headless = o.headless;
    g.windowed = o.windowed;
    g.assetDir = o.assetDir;
    g.storeDir = o.storeDir;
    g.ads = o.ads;
    g.shellClass = o.shellClass;
    return g;
}

int runHeadless(const AppOptions& o, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!o.script.empty()) {
        // The script is read and checked before the game starts, so a typo costs no play.
        std::string why;
        if (!readScriptFile(o.script, text, why)) {
            err << "fivedoors: " << why << "\n";
            return 2;
        }
        std::vector<ScriptCommand> cmds;
        if (!parseScript(text, o.script, cmds, why)) {
            err << why << "\n";
            return 2;
        }
    }
    try {
        // A scripted run never plays on the player's own store: without --store it has a
        // fresh one of its own.
        std::unique_ptr<TempDir> fresh;
        GameOptions g = gameOptions(o);
        if (g.storeDir.empty()) {
            fresh = std::make_unique<TempDir>("fivedoors-run-");
            g.storeDir = fresh->path();
        }
        Game game(g);
        game.start();
        ScriptResult r;
        if (!o.script.empty()) {
            r = runScript(game, text, o.script, out);
            if (r.code) err << r.message << "\n";
            if (r.code == 2) return 2;
        }
        // After a failed expectation the picture shows what went wrong.
        if (!o.screenshot.empty()) {
            std::string why;
            if (!takeScreenshot(game, o.screenshot, why)) {
                err << "fivedoors: " << why << "\n";
                return 2;
            }
        }
        return r.code;
    } catch (const std::exception& e) {
        // Asset errors (LibraryError) above all; never an abort without a word.
        err << "fivedoors: " << e.what() << "\n";
        return 2;
    }
}

// Where the monkey writes its replay: a regular file (or none yet) that can be written. A FIFO
// is refused before it is opened, as opening it would wait for a reader.
bool writableReplay(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (fs::is_directory(st)) {
        why = "--monkey-script " + path + ": a folder, not a file";
        return false;
    }
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        why = "--monkey-script " + path + ": not a regular file";
        return false;
    }
    bool existed = fs::exists(st);
    errno = 0;
    if (!std::ofstream(path, std::ios::binary | std::ios::app)) {
        why = "--monkey-script " + path + ": cannot be written (" +
              (errno ? std::strerror(errno) : "no such folder") + ")";
        return false;
    }
    if (!existed) fs::remove(path, ec);
    return true;
}

int runMonkeyMode(const AppOptions& o, std::ostream& out, std::ostream& err) {
    if (std::string why; !o.monkeyScript.empty() && !writableReplay(o.monkeyScript, why))
        return usage(err, why);
    // What the game logs (a missing level, say) is not what the monkey reports.
    setLogQuiet(true);
    MonkeyOptions m;
    m.seed = o.seed;
    m.inputs = o.monkey;
    m.scriptPath = o.monkeyScript;
    m.storeFile = o.monkeyStore;
    m.prefixPath = o.monkeyPrefix;
    m.restartChance = double(o.monkeyRestarts) / 1000;
    m.game = gameOptions(o);
    MonkeyResult r = runMonkey(m);
    if (r.code == 2) {
        err << "fivedoors: " << r.failure << "\n";
        return 2;
    }
    out << "monkey: seed " << o.seed << ", " << r.inputs << " inputs in " << r.games << " games, "
        << r.restarts << " restarts checked, " << r.gameSeconds << " s of game time in " << r.wallSeconds
        << " s: ";
    out << (r.code ? "FAILED\n" : "nothing found\n");
    // Where the inputs went, so that a run shows what it reached.
    std::string screens, levels;
    for (auto& [screen, n] : r.perScreen)
        screens += (screens.empty() ? " " : ", ") + (screen.empty() ? std::string("loading") : screen) + " " +
                   std::to_string(n);
    for (auto& [level, n] : r.perLevel)
        levels += (levels.empty() ? " " : ", ") + std::to_string(level) + ": " + std::to_string(n);
    out << "monkey: inputs per screen:" << (screens.empty() ? " none" : screens) << "\n";
    out << "monkey: inputs per level:" << (levels.empty() ? " none" : levels) << "\n";
    if (!r.code) return 0;
    err << "monkey: " << r.failure << "\nmonkey: replay with: " << r.replay << "\n";
    return 1;
}

int runWindowed(const AppOptions& o, std::ostream& out, std::ostream& err) {
    std::string demo;
    if (!o.demo.empty()) {
        std::string why;
        std::vector<ScriptCommand> cmds;
        if (!readScriptFile(o.demo, demo, why) || !parseScript(demo, o.demo, cmds, why)) {
            err << (why.rfind(o.demo, 0) == 0 ? "" : "fivedoors: ") << why << "\n";
            return 2;
        }
    }
    // Nothing is loaded, opened or recorded when there is nowhere to show it.
    if (!openDisplay()) return 3;
    std::unique_ptr<Recorder> rec;
    if (!o.record.empty()) {
        rec = std::make_unique<Recorder>(0);
        std::string why;
        if (!rec->open(o.record, why)) {
            err << "fivedoors: " << why << "\n";
            return 2;
        }
    }
    try {
        Game game(gameOptions(o));
        game.start();
        WindowOptions w;
        w.windowed = o.windowed;
        // What may come next is rasterised while the player looks at this screen.
        Lookahead ahead;
        w.onDrawn = [&](Renderer& r) { ahead.update(game, r); };
        if (rec)
            w.onInput = [&rec](const std::string& kind, double x, double y, int key, double atMs) {
                rec->input(kind, x, y, key, atMs);
            };
        if (!o.demo.empty())
            w.play = [&](const std::function<bool(double)>& runFor) {
                ScriptHooks hooks;
                hooks.wait = runFor;
                ScriptResult r = runScript(game, demo, o.demo, out, hooks);
                if (r.code) err << r.message << "\n";
                return r.code;
            };
        int code = runWindow(game.runtime(), w);
        if (rec) rec->finish(game.scheduler().now());
        return code;
    } catch (const std::exception& e) {
        if (rec) rec->finish(0);
        err << "fivedoors: " << e.what() << "\n";
        return 2;
    }
}

} // namespace

int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParsedArgs p = parseCommandLine(args);
    if (!p.error.empty()) return usage(err, p.error);
    const AppOptions& o = p.options;
    if (o.help) {
        out << helpText();
        return 0;
    }
    if (o.version) {
        out << versionText();
        return 0;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!o.assetDir.empty() && !fs::is_directory(o.assetDir, ec))
        return usage(err, "--assets " + o.assetDir + ": no such folder");
    if (!o.storeDir.empty() && fs::exists(o.storeDir, ec) && !fs::is_directory(o.storeDir, ec))
        return usage(err, "--store " + o.storeDir + ": not a folder");

    if (!o.benchWalk.empty()) return runBenchWalk(gameOptions(o), o.benchWalk, out, err);
    if (o.bench) return runBench(gameOptions(o), o.benchJson, out, err);
    if (o.monkey) return runMonkeyMode(o, out, err);
    if (o.headless) return runHeadless(o, out, err);
    return runWindowed(o, out, err);
}

} // namespace fd
