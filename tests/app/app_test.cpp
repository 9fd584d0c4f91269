// The command line, the wiring of a run's services, the benchmark, and the real executable's
// exit codes and output.
#include "app/App.h"
#include "app/Bench.h"
#include "app/CommandLine.h"
#include "platform/BoundedRead.h"
#include "platform/HeadlessServices.h"
#include "platform/HouseAds.h"
#include "platform/Services.h"
#include "platform/SystemUrls.h"
#include "platform/desktop/SdlAppHost.h"
#include "platform/desktop/SdlSound.h"
#include "shell/Levels.h"
#include "support/ScriptGame.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

using namespace fd;
using scriptgame::TempDir;
using testfiles::readText;
using testfiles::writeText;

namespace {

struct Outcome {
    int code = -1;
    std::string out, err;
};

// Runs the command line inside the test process. Output is caught through the two streams handed
// to runApp, so text written straight to the process's own stdout or stderr does not show up in
// the outcome; tests that need that use binary().
Outcome app(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Outcome o;
    o.code = runApp(args, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

// Makes one shell word of a text. Inside single quotes the shell reads nothing specially except
// the closing quote, so a quote in the text ends the quoted part, is added escaped, and starts a
// new one: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The built executable, run as a person runs it.
Outcome binary(const std::vector<std::string>& args, const TempDir& tmp) {
    std::string cmd = shellQuote(FD_BINARY);
    for (auto& a : args)
        cmd += " " + shellQuote(a);
    std::string out = tmp.file("stdout.txt"), err = tmp.file("stderr.txt");
    // Standard input is the null device, so a program that reads it meets the end of input at once
    // instead of holding up the tests.
    cmd += " >" + shellQuote(out) + " 2>" + shellQuote(err) + " </dev/null";
    int status = std::system(cmd.c_str());
    Outcome o;
    // std::system returns a wait status, not the exit code: on Linux exit code 2 arrives as 512.
    // The code may be taken out of it only when WIFEXITED holds; otherwise, as when the shell
    // itself was ended by a signal, -1 stands for no code.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = readText(out);
    o.err = readText(err);
    return o;
}

} // namespace

// The cases cover wrong options, missing or surplus values, options that exclude each other, and
// files or folders that cannot be used. Code 2 marks them, apart from code 1 for a script that ran
// and failed an expectation.
TEST(CommandLine, UnusableCommandLinesExitWithCode2AndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "fivedoors: unknown option '--bogus'\nTry 'fivedoors --help' for the options.\n"},
        {{"extra"}, "fivedoors: unknown option 'extra'\n"},
        {{"--script"}, "fivedoors: --script needs a value\n"},
        {{"--script", "--headless"}, "fivedoors: --script needs a value\n"},
        {{"--store="}, "fivedoors: --store needs a value\n"},
        {{"--record"}, "fivedoors: --record needs a value\n"},
        {{"--assets"}, "fivedoors: --assets needs a value\n"},
        {{"--ads"}, "fivedoors: --ads needs none or house\n"},
        {{"--ads", "fancy"}, "fivedoors: --ads takes none or house, not 'fancy'\n"},
        {{"--headless=yes"}, "fivedoors: --headless takes no value\n"},
        {{"--headless"}, "fivedoors: --headless needs --script FILE or --screenshot FILE\n"},
        {{"--windowed", "--script", "a.script"}, "fivedoors: --script and --screenshot run headless"},
        {{"--record", "r.script", "--headless", "--screenshot", "a.png"},
         "fivedoors: --record records play in the window"},
        {{"--bench", "--script", "a.script"}, "fivedoors: --bench runs on its own"},
        {{"--demo"}, "fivedoors: --demo needs a value\n"},
        {{"--demo", "d.script", "--headless"}, "fivedoors: --demo plays in the window"},
        {{"--demo", "d.script", "--script", "a.script"}, "fivedoors: --demo plays in the window"},
        // Read and checked before a window opens.
        {{"--demo", "/nonexistent.script"},
         "fivedoors: script /nonexistent.script cannot be read: no such file\n"},
        {{"--assets", "/nonexistent-assets", "--screenshot", "a.png"},
         "fivedoors: --assets /nonexistent-assets: no such folder\n"},
        {{"--store", "/dev/null", "--screenshot", "a.png"}, "fivedoors: --store /dev/null: not a folder\n"},
        {{"--headless", "--script", "/nonexistent.script"},
         "fivedoors: script /nonexistent.script cannot be read: no such file\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        auto o = app(c.args);
        EXPECT_EQ(o.code, 2);
        EXPECT_EQ(o.err.substr(0, std::string(c.message).size()), c.message) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

TEST(CommandLine, HelpAndVersion) {
    // The third list shows that a request for help wins over an unknown option in front of it:
    // code 0 and no error text, where --bogus on its own gives code 2.
    for (auto args : {std::vector<std::string>{"--help"}, {"-h"}, {"--bogus", "--help"}}) {
        auto o = app(args);
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.out, helpText());
        EXPECT_EQ(o.err, "");
    }
    // Every option the parser takes is in the help.
    for (const char* opt : {"--windowed",
                            "--record FILE",
                            "--demo FILE",
                            "--headless",
                            "--script FILE",
                            "--screenshot FILE",
                            "--store DIR",
                            "--ads none|house",
                            "--assets DIR",
                            "--shell CLASS",
                            "--bench",
                            "--bench-json FILE",
                            "--monkey INPUTS",
                            "--seed N",
                            "--monkey-script FILE",
                            "--monkey-store FILE",
                            "--monkey-prefix FILE",
                            "--monkey-restarts N",
                            "--help",
                            "--version"})
        EXPECT_NE(helpText().find(std::string("  ") + opt + " "), std::string::npos) << opt;
    auto v = app({"--version"});
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out, "fivedoors 0.1.0\n");
}

TEST(CommandLine, ReadsEveryOption) {
    // Mixes both ways to give a value: --store=/tmp/s in one word, --ads none in two. The ads and
    // shell values differ from the defaults checked further down, so an option parsed but not
    // stored would show.
    auto p = parseCommandLine({"--script", "a.script", "--store=/tmp/s", "--ads", "none", "--assets", "/a",
                               "--shell", "Other", "--screenshot", "b.png"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.headless); // a script or a screenshot runs headless by itself
    EXPECT_EQ(p.options.script, "a.script");
    EXPECT_EQ(p.options.storeDir, "/tmp/s");
    EXPECT_EQ(p.options.ads, "none");
    EXPECT_EQ(p.options.assetDir, "/a");
    EXPECT_EQ(p.options.shellClass, "Other");
    EXPECT_EQ(p.options.screenshot, "b.png");
    // Leaves --ads and --shell out, which makes the last two checks a test of their defaults.
    auto w = parseCommandLine({"--windowed", "--record", "r.script"});
    ASSERT_EQ(w.error, "");
    EXPECT_FALSE(w.options.headless);
    EXPECT_TRUE(w.options.windowed);
    EXPECT_EQ(w.options.record, "r.script");
    EXPECT_EQ(w.options.ads, "house");
    EXPECT_EQ(w.options.shellClass, "Mainclass");
}

// Builds games without playing them and looks at which class stands behind the services. These are
// held through base pointers, so a dynamic_cast gives null when another class was put in.
TEST(GameWiring, ServicesFollowTheModeAndTheAdsTheOption) {
    setLogQuiet(true);
    TempDir store;
    for (const char* ads : {"house", "none"}) {
        GameOptions o;
        o.assetDir = scriptgame::fixtureDir();
        o.storeDir = store.path;
        o.shellClass = "ScriptShell";
        o.ads = ads;
        // headless is left untouched above, so these checks also rely on its default in
        // GameOptions being a headless run.
        Game g(o);
        auto& sv = g.runtime().services();
        EXPECT_NE(dynamic_cast<RecordingSound*>(sv.sound.get()), nullptr);
        EXPECT_NE(dynamic_cast<RecordingUrlOpener*>(sv.urls.get()), nullptr);
        EXPECT_NE(dynamic_cast<HeadlessAppHost*>(sv.app.get()), nullptr);
        if (std::string(ads) == "house")
            EXPECT_NE(dynamic_cast<HouseAdBridge*>(sv.ads.get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<NoFillAdBridge*>(sv.ads.get()), nullptr);
        EXPECT_EQ(g.storeDir(), store.path);
    }
    // The window's services reach outside; the player's choice of a window holds against the
    // game's request for full screen.
    for (bool windowed : {true, false}) {
        GameOptions o;
        o.assetDir = scriptgame::fixtureDir();
        o.storeDir = store.path;
        o.shellClass = "ScriptShell";
        o.headless = false;
        o.windowed = windowed;
        Game g(o);
        auto& sv = g.runtime().services();
        EXPECT_NE(dynamic_cast<SdlSound*>(sv.sound.get()), nullptr);
        EXPECT_NE(dynamic_cast<SystemUrlOpener*>(sv.urls.get()), nullptr);
        auto* host = dynamic_cast<SdlAppHost*>(sv.app.get());
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->allowFullScreen, !windowed);
    }
}

TEST(Bench, PrintsAndWritesTheFiguresOfEveryScreen) {
    setLogQuiet(true);
    GameOptions o;
    o.assetDir = scriptgame::fixtureDir();
    o.shellClass = "ScriptShell";
    TempDir tmp;
    std::ostringstream out, err;
    EXPECT_EQ(runBench(o, tmp.file("bench.json"), out, err), 0) << err.str();
    for (const char* figure :
         {"first ms", "startup: first frame ", "memory: peak ", "size: stripped binary "})
        EXPECT_NE(out.str().find(figure), std::string::npos) << figure << " in\n" << out.str();
    // The fixture has no title screen; the figure says so rather than time a screen that never came.
    EXPECT_NE(out.str().find("title not reached"), std::string::npos) << out.str();
    auto doc = nlohmann::json::parse(testfiles::readText(tmp.file("bench.json")));
    for (const char* key : {"scenes", "screens", "startup", "peak_rss_mib", "walkthroughs", "size_bytes",
                            "peak_rss_mib_per_level"})
        EXPECT_TRUE(doc.contains(key)) << key;
    EXPECT_TRUE(doc["startup"]["title_ms"].is_null());
    EXPECT_GT(doc["size_bytes"]["assets"].get<double>(), 0);
    o.assetDir = "/nonexistent-assets";
    std::ostringstream out2, err2;
    EXPECT_EQ(runBench(o, {}, out2, err2), 2);
    // rfind with start position 0 can match at the very beginning alone, so this asks whether the
    // text starts with the prefix.
    EXPECT_EQ(err2.str().rfind("fivedoors: ", 0), 0u) << err2.str();
}

// Runs the real program on small scripts and pins the three exit codes: 0 when the script holds, 1
// when an expectation fails in play, 2 when the script cannot be read as a script.
TEST(Executable, ExitCodesAndOutputOfScriptedRuns) {
    TempDir tmp;
    const std::string fx = scriptgame::fixtureDir();
    auto script = [&](const std::string& name, const std::string& text) {
        writeText(tmp.file(name), text);
        return tmp.file(name);
    };
    // The common arguments. The store folder is the test's own folder, so the scripts, the caught
    // output and the progress file lie side by side, and a later run would see what an earlier one
    // stored there.
    std::vector<std::string> base = {"--headless",  "--assets", fx,      "--shell",
                                     "ScriptShell", "--store",  tmp.path};
    auto with = [&](std::vector<std::string> more) {
        auto a = base;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };

    auto ok = binary(
        with({"--script", script("ok.script", "expect screen \"\"\nwhere play_btn\nwhere dial\n")}), tmp);
    EXPECT_EQ(ok.code, 0) << ok.err;
    // The output is compared whole: the two where lines are printed in script order, and the
    // expect line that holds prints nothing.
    EXPECT_EQ(ok.out, "play_btn 640 380\ndial 1053.03 491.86\n");

    std::string failing = script("fail.script", "# first\ntap play_btn\nexpect visible ghost_btn\n");
    auto fail = binary(with({"--script", failing}), tmp);
    EXPECT_EQ(fail.code, 1);
    EXPECT_NE(fail.err.find(failing + ":3: expected ghost_btn visible, found it hidden\n"), std::string::npos)
        << fail.err;

    // The second line has tap without its target. This is found as a fault of the script, not of
    // the play, hence code 2 rather than 1.
    auto bad = binary(with({"--script", script("bad.script", "wait 10\ntap\n")}), tmp);
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("bad.script:2: missing argument"), std::string::npos) << bad.err;

    // A prepared store is what `expect store` reads.
    writeText(tmp.file("Keydra.json"), R"({"selectCnt": 5, "loc1": "Français"})");
    auto store =
        binary(with({"--script",
                     script("store.script", "expect store selectCnt 5\nexpect store loc1 \"Français\"\n")}),
               tmp);
    EXPECT_EQ(store.code, 0) << store.err;
}

TEST(Executable, TheBenchsOwnWalkReportsItsPeakOrItsFailure) {
    // What the bench's fresh process per walkthrough runs: the script as drawn, then its peak.
    TempDir tmp;
    const std::string fx = scriptgame::fixtureDir();
    auto walk = [&](const std::string& text) {
        writeText(tmp.file("walk.script"), text);
        return binary({"--bench-walk", tmp.file("walk.script"), "--assets", fx, "--shell", "ScriptShell",
                       "--store", tmp.path},
                      tmp);
    };
    auto ok = walk("tap play_btn\nwait 500\n");
    ASSERT_EQ(ok.code, 0) << ok.err;
    // The last argument turns exceptions off: unreadable output gives a discarded value, which is
    // no object, and the assertion below then prints the output itself.
    auto doc = nlohmann::json::parse(ok.out, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << ok.out;
    EXPECT_GT(doc.value("peak_rss_mib", 0.0), 1.0) << ok.out;
    EXPECT_TRUE(doc.contains("rasters_ready_mib") && doc.contains("rasters_packed_mib")) << ok.out;
    auto failed = walk("expect visible ghost_btn\n");
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, "") << "a failed walk reports no figure";
}

// Gives the program a data folder prepared by the test and no --store. The prepared values must
// neither be seen by the script nor be changed by it, and the first run must leave nothing the
// second can see.
TEST(Executable, AScriptedRunWithoutAStoreFolderPlaysOnAFreshStoreAndLeavesThePlayersAlone) {
    TempDir tmp;
    // The player's data folder, where a run with no --store used to play.
    std::string home = tmp.file("data");
    const std::string player = home + "/FiveDoors/fivedoors/Keydra.json";
    std::filesystem::create_directories(home + "/FiveDoors/fivedoors");
    writeText(player, R"({"strloc": 12, "selectCnt": 5})");
    std::string script = tmp.file("pick.script");
    // Fails if the prepared store is read, since strloc would then be 12 and selectCnt 5 instead
    // of absent. A language taken from the system does not count as stored, so strloc stays absent
    // until the tap on lb8 writes 8.
    writeText(script, "wait 11000\nexpect store strloc absent\nexpect store selectCnt absent\n"
                      "tap combobox\ntap langbox.lb8\nexpect store strloc 8\n");
    // Built by hand, as binary() has no place for an environment variable: the assignment in front
    // sets XDG_DATA_HOME for this one command and leaves the test process's own environment alone.
    std::string cmd = "XDG_DATA_HOME=" + shellQuote(home) + " " + shellQuote(FD_BINARY) +
                      " --headless --ads none --script " + shellQuote(script) + " >/dev/null 2>" +
                      shellQuote(tmp.file("err.txt"));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run)); // the second finds no trace of the first
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readText(tmp.file("err.txt"));
    }
    // Compared as parsed JSON, so the contents count and not spacing or key order.
    EXPECT_EQ(nlohmann::json::parse(readText(player)),
              nlohmann::json::parse(R"({"strloc": 12, "selectCnt": 5})"));
}

TEST(Executable, ScreenshotsHeadless) {
    TempDir tmp;
    const std::string fx = scriptgame::fixtureDir();
    auto shot = binary({"--screenshot", tmp.file("start.png"), "--assets", fx, "--shell", "ScriptShell",
                        "--store", tmp.path},
                       tmp);
    EXPECT_EQ(shot.code, 0) << shot.err;
    // A PNG file begins with the byte 0x89 and then the letters PNG, so the check starts at index
    // 1.
    EXPECT_EQ(readText(tmp.file("start.png")).substr(1, 3), "PNG");

    // After a script, even a failed one: the picture shows what went wrong.
    writeText(tmp.file("f.script"), "expect screen playPage\n");
    auto after =
        binary({"--headless", "--script", tmp.file("f.script"), "--screenshot", tmp.file("after.png"),
                "--assets", fx, "--shell", "ScriptShell", "--store", tmp.path},
               tmp);
    EXPECT_EQ(after.code, 1);
    EXPECT_EQ(readText(tmp.file("after.png")).substr(1, 3), "PNG");

    auto nowhere = binary({"--screenshot", "/nonexistent-folder/a.png", "--assets", fx, "--shell",
                           "ScriptShell", "--store", tmp.path},
                          tmp);
    EXPECT_EQ(nowhere.code, 2);
    EXPECT_NE(nowhere.err.find("cannot write screenshot /nonexistent-folder/a.png"), std::string::npos)
        << nowhere.err;
}

// Swaps one file at a time for each kind of bad file in BAD_FILES and runs the program. The
// message must name the kind of file, its path, the reason and the size limit.
TEST(Executable, FilesThatCannotBeReadWholeStopTheRunAtOnceWithOneLine) {
    namespace fs = std::filesystem;
    TempDir tmp;
    // The shipped assets as links, so that one file at a time can be a bad one.
    const fs::path real = FD_ASSET_DIR, assets = tmp.file("assets");
    for (auto& e : fs::recursive_directory_iterator(real)) {
        fs::path to = assets / fs::relative(e.path(), real);
        if (e.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(e.path(), to);
    }
    writeText(tmp.file("ok.script"), "wait 10\n");
    // One file to spoil and the words its error message must contain. The script is passed on the
    // command line, while the others are found through the asset folder, hence isScript.
    struct Target {
        std::string path, kind, limit;
        bool isScript;
    } targets[] = {
        {tmp.file("bad.script"), "script", "64 MiB", true},
        {(assets / "library/level2.json").string(), "library file", "16 MiB", false},
        {(assets / "strings/Mainclass_EN.txt").string(), "string table", "1 MiB", false},
        {(assets / "config.json").string(), "configuration file", "1 MiB", false},
        {(assets / "art/shell_bg_title.svg").string(), "picture", "32 MiB", false},
    };
    // Runs parallel to targets: kinds[t] belongs to targets[t], so an entry added, removed or
    // moved in one list needs the same in the other.
    const FileKind kinds[] = {FileKind::Script, FileKind::Library, FileKind::StringTable, FileKind::Config,
                              FileKind::Picture};
    for (size_t t = 0; t < std::size(targets); ++t) {
        auto& target = targets[t];
        for (auto& c : testfiles::BAD_FILES) {
            SCOPED_TRACE(target.kind + ", " + c.name);
            // The size in bytes comes from fileLimit, while the wording in target.limit is typed
            // in by hand; a changed limit fails here until the table follows.
            testfiles::makeBadFile(target.path, c.kind, fileLimit(kinds[t]).bytes);
            auto o = binary({"--headless", "--script", target.isScript ? target.path : tmp.file("ok.script"),
                             "--assets", assets.string(), "--store", tmp.file("store")},
                            tmp);
            EXPECT_EQ(o.code, 2);
            // The first line break must be the last character. For a text of two letters and a
            // line break both sides are 2, whereas an earlier break makes the left side smaller.
            EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err; // one line
            EXPECT_NE(o.err.find(target.kind + " " + target.path), std::string::npos) << o.err;
            EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
            EXPECT_NE(o.err.find(target.limit), std::string::npos) << o.err;
        }
        // Puts the link back, so the next target is the one bad file. A bad script needs no such
        // step, because the later rounds play ok.script.
        if (!target.isScript) {
            // Removed before fs::relative is called: that call resolves links, so an entry still
            // in place could lead to a path elsewhere. remove_all also copes with a folder that
            // has contents.
            fs::remove_all(target.path);
            fs::create_symlink(real / fs::relative(target.path, assets), target.path);
        }
    }
    // With every file whole again the game runs.
    auto ok = binary({"--headless", "--script", tmp.file("ok.script"), "--assets", assets.string(), "--store",
                      tmp.file("store")},
                     tmp);
    EXPECT_EQ(ok.code, 0) << ok.err;
}

// The monkey from the stored values of every level open, after a prefix that opens level 5: its
// inputs land there, the counts add up, and the replay plays the prefix and the random inputs
// again from the same values.
TEST(Monkey, AStoreAndAPrefixStartEveryGameWhereTheyLeadAndTheReplayFollows) {
    TempDir tmp;
    const std::string walk = std::string(FD_TEST_DIR) + "/walkthroughs/";
    // The prefix ends with an expectation, so a game whose prefix does not reach the level's
    // screen fails rather than spending its inputs elsewhere.
    writeText(tmp.file("prefix.txt"), "wait 10000\ntap play_btn\nwait 1000\ntap levl5\nwait 2000\n"
                                      "expect screen addlevel");
    const std::string replay = tmp.file("replay.txt");
    auto o =
        app({"--monkey", "120", "--seed", "5", "--ads", "none", "--monkey-store", walk + "level5.store.json",
             "--monkey-prefix", tmp.file("prefix.txt"), "--monkey-script", replay});
    ASSERT_EQ(o.code, 0) << o.err << o.out;
    // Reads one summary line of the output into a map. After the heading, words are taken in
    // pairs: from 'addlevel: 80,' the name would lose its colon, and stol would stop at the comma
    // and give 80.
    auto count = [&](const std::string& what) {
        std::map<std::string, long> n;
        std::string head = "monkey: inputs per " + what + ": ";
        auto at = o.out.find(head);
        // An EXPECT and a plain return, because gtest's ASSERT macros return without a value and
        // cannot be used in a lambda that returns a map.
        EXPECT_NE(at, std::string::npos) << o.out;
        if (at == std::string::npos) return n;
        std::istringstream line(o.out.substr(at + head.size(), o.out.find('\n', at) - at - head.size()));
        std::string name, number;
        while (line >> name >> number)
            n[name.substr(0, name.find(':'))] = std::stol(number);
        return n;
    };
    auto screens = count("screen"), levels = count("level");
    long all = 0, onLevels = 0;
    for (auto& [k, v] : screens)
        all += v;
    for (auto& [k, v] : levels)
        onLevels += v;
    // 120 is the number given to --monkey: an input must be counted on exactly one screen, and the
    // prefix inputs must not be counted.
    EXPECT_EQ(all, 120) << o.out;
    // Inputs must count for a level exactly while the shell is at addlevel, so the two sums agree.
    // If that screen is missing from the line, operator[] supplies 0.
    EXPECT_EQ(onLevels, screens["addlevel"]) << o.out;
    // The first inputs of every game are on level 5; a fresh store has only level 1 open.
    EXPECT_GT(levels["5"], 0) << o.out;

    // The replay of the last game: the prefix, then the random inputs, from the values again.
    std::string text = readText(replay);
    EXPECT_NE(text.find("\ntap levl5\n"), std::string::npos) << text.substr(0, 400);
    EXPECT_LT(text.find("tap levl5"), text.find("# the random inputs"));
    // The starting values are kept in a folder beside the replay, named after it with .store
    // added, so the replay can be played from the same state.
    EXPECT_EQ(nlohmann::json::parse(readText(replay + ".store/Keydra.json"))["selectCnt"], 5);
    auto again =
        binary({"--headless", "--ads", "none", "--store", replay + ".store", "--script", replay}, tmp);
    EXPECT_EQ(again.code, 0) << again.err;
}

TEST(Monkey, ItsFilesAreCheckedBeforeAnyPlay) {
    TempDir tmp;
    std::filesystem::create_directories(tmp.file("folder"));
    // Opening a fifo for reading normally blocks until a writer comes, so a program that opened it
    // without looking at its type first would hang the test.
    testfiles::makeBadFile(tmp.file("fifo"), testfiles::BadFile::Fifo, 0);
    writeText(tmp.file("typo.txt"), "wait 10\nfrobnicate\n");
    // typo.txt has an unknown command, while wrong.txt reads well but its expectation cannot hold.
    // Both give code 2 here, though a failed expectation in a scripted run gives 1.
    writeText(tmp.file("wrong.txt"), "wait 10\nexpect screen nowhere\n");
    writeText(tmp.file("list.json"), "[1, 2]");
    const std::string ok = tmp.file("replay.txt");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--monkey-script", tmp.file("folder")}, "--monkey-script " + tmp.file("folder") + ": a folder"},
        {{"--monkey-script", tmp.file("fifo")},
         "--monkey-script " + tmp.file("fifo") + ": not a regular file"},
        {{"--monkey-script", "/nonexistent-folder/r.txt"},
         "--monkey-script /nonexistent-folder/r.txt: cannot be"},
        {{"--monkey-script", ok, "--monkey-prefix", tmp.file("typo.txt")}, tmp.file("typo.txt") + ":2: "},
        {{"--monkey-script", ok, "--monkey-prefix", tmp.file("wrong.txt")},
         "the prefix failed: " + tmp.file("wrong.txt") + ":2: "},
        {{"--monkey-script", ok, "--monkey-prefix", "/dev/zero"}, "script /dev/zero is not a regular file"},
        {{"--monkey-script", ok, "--monkey-store", tmp.file("list.json")},
         tmp.file("list.json") + ": not a JSON object of stored values"},
        {{"--monkey-script", ok, "--monkey-store", tmp.file("fifo")},
         "store " + tmp.file("fifo") + " is not"},
        {{"--monkey-store", tmp.file("list.json")}, "go with --monkey"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.says);
        auto args = c.args;
        // The last case tests the options without --monkey, so it must not have it added. It is
        // recognised by its message, and the two texts have to stay the same.
        if (c.says != "go with --monkey") args.insert(args.begin(), {"--monkey", "50"});
        auto o = app(args);
        EXPECT_EQ(o.code, 2);
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(o.err.rfind("fivedoors: ", 0), 0u) << o.err;
        EXPECT_EQ(o.out, "") << "no play";
    }
    // A folder given as the replay path must be refused, not filled with a file under a name of
    // the program's choosing.
    EXPECT_FALSE(std::filesystem::exists(tmp.file("folder/monkey.txt")));
}

TEST(Executable, AssetErrorsExitWithCode2AndTheLibrarysMessage) {
    TempDir tmp;
    std::filesystem::create_directories(tmp.file("assets/library"));
    std::filesystem::create_directories(tmp.file("assets/art"));
    writeText(tmp.file("assets/library/broken.json"), R"({"symbols": {"ScriptShell": )");
    writeText(tmp.file("s.script"), "wait 10\n");
    auto broken = binary({"--headless", "--script", tmp.file("s.script"), "--assets", tmp.file("assets"),
                          "--shell", "ScriptShell", "--store", tmp.path},
                         tmp);
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.err.find("/library/broken.json: not valid JSON"), std::string::npos) << broken.err;

    auto noShell = binary({"--headless", "--script", tmp.file("s.script"), "--assets",
                           scriptgame::fixtureDir(), "--shell", "Nope", "--store", tmp.path},
                          tmp);
    EXPECT_EQ(noShell.code, 2);
    EXPECT_NE(noShell.err.find("the library has no shell symbol 'Nope'"), std::string::npos) << noShell.err;

    // A configuration without the walkthrough video of one of the levels.
    std::filesystem::copy(scriptgame::fixtureDir(), tmp.file("short"),
                          std::filesystem::copy_options::recursive);
    auto cfg = nlohmann::json::parse(readText(tmp.file("short/config.json")));
    // The key is made from levelCount(), so it is the last level's entry that goes, and the test
    // follows when levels are added. The change is made in the copy, which leaves the fixture
    // whole for other tests.
    cfg["walkthroughs"].erase(std::to_string(levelCount()));
    writeText(tmp.file("short/config.json"), cfg.dump());
    auto noVideo = binary({"--headless", "--script", tmp.file("s.script"), "--assets", tmp.file("short"),
                           "--shell", "ScriptShell", "--store", tmp.path},
                          tmp);
    EXPECT_EQ(noVideo.code, 2);
    EXPECT_NE(
        noVideo.err.find("config.json: field 'walkthroughs." + std::to_string(levelCount()) + "': missing"),
        std::string::npos)
        << noVideo.err;

    auto usage = binary({"--frobnicate"}, tmp);
    EXPECT_EQ(usage.code, 2);
    EXPECT_EQ(usage.err,
              "fivedoors: unknown option '--frobnicate'\nTry 'fivedoors --help' for the options.\n");
    auto help = binary({"--help"}, tmp);
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out, helpText());
}

// The monkey ends and restarts the game while a level is played (an exit or a kill), and each
// time the level comes back as it stood; the replay of a restarted game starts on the store it
// restarted on and enters the level again.
TEST(Monkey, RestartsInALevelBringItBackAndTheReplayRepeatsThem) {
    TempDir tmp;
    const std::string replay = tmp.file("replay.txt");
    auto o = app({"--monkey", "300", "--seed", "7", "--ads", "none", "--monkey-restarts", "100",
                  "--monkey-script", replay});
    ASSERT_EQ(o.code, 0) << o.err << o.out;
    auto at = o.out.find(" restarts checked");
    ASSERT_NE(at, std::string::npos) << o.out;
    // Cuts out the number before the phrase: rfind goes back from the character before it to the
    // nearest space, so 'monkey: 12 restarts checked' would give the two characters 12.
    auto from = o.out.rfind(' ', at - 1) + 1;
    // With no restart the rest of the test would prove nothing, so there must be at least one.
    EXPECT_GT(std::stol(o.out.substr(from, at - from)), 0) << o.out;
    std::string text = readText(replay);
    ASSERT_NE(text.find("restarted after"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("\nlevel "), std::string::npos) << text.substr(0, 400);
    auto again =
        binary({"--headless", "--ads", "none", "--store", replay + ".store", "--script", replay}, tmp);
    EXPECT_EQ(again.code, 0) << again.err;
}
