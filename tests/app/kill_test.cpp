// The game killed (SIGKILL) at random moments while a level is played in the real window, on
// the real clock: started again on the store the kill left, the level comes back as it stood at
// the last input that store holds. The same inputs played headless are the reference. Every
// level, each from its walkthrough.
#include "app/Driver.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/Log.h"
#include "platform/desktop/FileStore.h"
#include "shell/KeptProgress.h"
#include "support/TestFiles.h"
#include "support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <thread>

using namespace fd;
namespace fs = std::filesystem;

namespace {

const std::string WALKS = std::string(FD_TEST_DIR) + "/walkthroughs/";

// A level's walkthrough, and the moments (script time) of its first tap in the level and of
// its winning tap: a kill between the two finds the level kept.
struct Walk {
    std::string file;
    int level;
    bool seeded; // from the store of four levels done beside the walkthroughs
    std::vector<std::string> lines;
    double firstTap = 0, winTap = 0;
};

Walk walk(const std::string& file, int level, bool seeded) {
    Walk w{file, level, seeded, testfiles::lines(testfiles::readText(WALKS + file))};
    double t = 0, lastTap = 0;
    bool inLevel = false;
    for (const std::string& l : w.lines) {
        std::istringstream words(l);
        std::string cmd, arg;
        words >> cmd >> arg;
        if (cmd == "wait") t += std::stod(arg);
        if (cmd == "tap" && arg == "levl" + std::to_string(level)) {
            inLevel = true;
        } else if (inLevel && cmd == "tap") {
            if (w.firstTap == 0) w.firstTap = t;
            lastTap = t;
        }
        if (inLevel && (l == "expect screen escapepage" || l == "expect screen scorepage")) break;
    }
    w.winTap = lastTap;
    return w;
}

void seedInto(const Walk& w, const std::string& dir) {
    fs::create_directories(dir);
    if (w.seeded) fs::copy_file(WALKS + "level5.store.json", dir + "/Keydra.json");
}

// What the store in `dir` holds of level n; the warnings of reading it go to `warned`.
std::optional<KeptLevel> keptIn(const std::string& dir, int n, std::string& warned) {
    setLogSink([&](const std::string& level, const std::string& msg) {
        if (level != "info") warned += msg + "; ";
    });
    FileStore store(dir, "Keydra");
    setLogSink({});
    auto v = store.get(keptKey(n));
    std::string why;
    auto k = v ? keptFromJson(*v, why) : std::nullopt;
    if (v && !k) warned += keptKey(n) + ": " + why + "; ";
    return k;
}

struct Headless {
    explicit Headless(const std::string& dir) {
        GameOptions o;
        o.ads = "none";
        o.storeDir = dir;
        game = std::make_unique<Game>(o);
        game->start();
        drv = std::make_unique<Driver>(*game);
    }
    bool play(const std::string& text, std::string& why) {
        std::ostringstream out;
        auto r = runScript(*game, text, "kill test", out);
        why = r.message;
        return r.code == 0;
    }
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> drv;
};

// The walkthrough headless, line by line, up to the line after which the level has kept `inputs`
// inputs: the level's state there, or "" when no line ends exactly there (a kill between the
// two halves of a tap).
std::string referenceState(const Walk& w, size_t inputs, const std::string& dir) {
    seedInto(w, dir);
    Headless ref(dir);
    std::string why;
    for (const std::string& line : w.lines) {
        if (!ref.play(line + "\n", why)) return "the walkthrough failed: " + why;
        std::string warned;
        auto k = keptIn(dir, w.level, warned);
        size_t n = k ? k->inputs.size() : 0;
        if (n == inputs) return ref.drv->levelState();
        if (n > inputs) return "";
    }
    return "";
}

pid_t startWindow(const std::string& display, const std::string& dir, const std::string& demo) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (FILE* log = std::fopen((dir + ".log").c_str(), "w")) dup2(fileno(log), 2);
        execl(FD_BINARY, "fivedoors", "--windowed", "--ads", "none", "--store", dir.c_str(), "--demo",
              demo.c_str(), (char*)nullptr);
        _exit(127);
    }
    return pid;
}

} // namespace

TEST(KillTest, EveryLevelKilledAtRandomMomentsInTheWindowComesBackAsItStood) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path root = fs::temp_directory_path() / ("fivedoors-kill-" + std::to_string(getpid()));
    fs::remove_all(root);
    const Walk walks[] = {walk("level1.txt", 1, false), walk("level2.txt", 2, false),
                          walk("level3.txt", 3, false), walk("level4.txt", 4, false),
                          walk("level5-win.txt", 5, true)};
    constexpr int KILLS_PER_LEVEL = 2;

    using Clock = std::chrono::steady_clock;
    struct Run {
        const Walk* walk;
        std::string dir;
        int killAtMs; // after its own start
        pid_t pid;
        Clock::time_point started;
    };
    // Each window on a display of its own: a window without the focus is a game sent away,
    // whose clock stands still.
    std::vector<std::unique_ptr<Xvfb>> displays;
    std::vector<Run> runs;
    std::mt19937 rng(20270103);
    for (const Walk& w : walks) {
        ASSERT_GT(w.winTap, w.firstTap + 4000) << w.file;
        // Past the first tap, with time for the window's start; before the winning tap, which
        // the window reaches later than the script's clock says.
        std::uniform_int_distribution<int> when(int(w.firstTap) + 2500, int(w.winTap) - 1000);
        for (int i = 0; i < KILLS_PER_LEVEL; ++i) {
            displays.push_back(std::make_unique<Xvfb>());
            ASSERT_TRUE(displays.back()->start()) << "Xvfb did not start";
            Run r{&w, (root / ("level" + std::to_string(w.level) + "-" + std::to_string(i))).string(), when(rng), -1,
                  {}};
            seedInto(w, r.dir);
            r.started = Clock::now();
            r.pid = startWindow(displays.back()->display, r.dir, WALKS + w.file);
            runs.push_back(r);
        }
    }
    auto killAt = [](const Run* r) { return r->started + std::chrono::milliseconds(r->killAtMs); };
    std::vector<Run*> byTime;
    for (Run& r : runs)
        byTime.push_back(&r);
    std::sort(byTime.begin(), byTime.end(), [&](const Run* a, const Run* b) { return killAt(a) < killAt(b); });
    for (Run* r : byTime) {
        std::this_thread::sleep_until(killAt(r));
        int status = 0;
        EXPECT_EQ(waitpid(r->pid, &status, WNOHANG), 0) << r->dir << ": the game in the window ended before its kill";
        kill(r->pid, SIGKILL);
        waitpid(r->pid, &status, 0);
    }
    displays.clear();

    int compared = 0;
    for (const Run& r : runs) {
        const int n = r.walk->level;
        SCOPED_TRACE(r.walk->file + " killed at " + std::to_string(r.killAtMs) + " ms");
        std::string warned;
        auto kept = keptIn(r.dir, n, warned);
        EXPECT_EQ(warned, "") << "the store the kill left does not read back whole";
        if (!kept || kept->inputs.empty()) {
            ADD_FAILURE() << "nothing of the level was kept";
            continue;
        }

        // The same inputs, headless.
        const std::string want = referenceState(*r.walk, kept->inputs.size(), r.dir + "-reference");

        // Started again on the store the kill left, the level entered.
        std::string dropped;
        setLogSink([&](const std::string& level, const std::string& msg) {
            if (level != "info") dropped += msg + "; ";
        });
        Headless again(r.dir);
        std::string why;
        bool entered = again.play("wait 10000\nlevel " + std::to_string(n) + "\nwait 10\n", why);
        setLogSink({});
        EXPECT_TRUE(entered) << why;
        EXPECT_EQ(dropped, "") << "the rebuild strayed";
        EXPECT_EQ(again.drv->flag("shell.timeCount" + std::to_string(n)),
                  std::optional<std::string>(std::to_string(kept->time)));
        std::string got = again.drv->levelState();
        EXPECT_EQ(got.substr(0, got.find('\n')), "scene " + kept->inputs.back().scene);
        if (!want.empty()) {
            EXPECT_EQ(got, want) << "not as the same " << kept->inputs.size() << " inputs played headless";
            ++compared;
        }
    }
    // A kill between the two halves of a tap has no line of the walkthrough to compare with.
    EXPECT_GE(compared, int(runs.size()) / 2) << "too few kills fell between two lines of the walkthroughs";
    // The windows' logs stay for a failure to be looked into.
    if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

// The window closed (SIGTERM arrives as the window's close) a while after the last input: the
// level time kept runs up to the close, not to that input.
TEST(KillTest, ClosingTheWindowKeepsTheLevelTimeUpToTheClose) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb x;
    ASSERT_TRUE(x.start()) << "Xvfb did not start";
    const fs::path dir = fs::temp_directory_path() / ("fivedoors-close-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Into level 2 as its walkthrough goes, one tap, then no input for a long while.
    std::string script;
    for (const std::string& l : walk("level2.txt", 2, false).lines) {
        script += l + "\n";
        if (l == "expect scene bg1") break;
    }
    script += "tap hit1\nwait 60000\n";
    const std::string file = (dir / "demo.txt").string();
    std::ofstream(file) << script;
    pid_t pid = startWindow(x.display, dir.string(), file);
    // The tap comes about 14 s in; the close 10 s after it.
    std::this_thread::sleep_for(std::chrono::seconds(24));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string warned;
    auto kept = keptIn(dir.string(), 2, warned);
    EXPECT_EQ(warned, "");
    ASSERT_TRUE(kept);
    EXPECT_GE(kept->time, 8) << "the level time stopped at the last input";
    fs::remove_all(dir);
}
