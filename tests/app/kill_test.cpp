// The game killed (SIGKILL) at random moments while a level is played in the real window, on
// the real clock: started again on the store the kill left, the level comes back as it stood at
// the last input that store holds. The same inputs played headless are the reference.
#include "app/Driver.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/Log.h"
#include "platform/desktop/FileStore.h"
#include "shell/KeptProgress.h"
#include "support/TestFiles.h"
#include "support/Xvfb.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <thread>

using namespace fd;
namespace fs = std::filesystem;

namespace {

const std::string WALK = std::string(FD_TEST_DIR) + "/walkthroughs/level2.txt";
constexpr int LEVEL = 2;

std::vector<std::string> scriptLines() {
    std::vector<std::string> out;
    std::istringstream in(testfiles::readText(WALK));
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// What the store in `dir` holds of the level; the warnings of reading it go to `warned`.
std::optional<KeptLevel> keptIn(const std::string& dir, std::string& warned) {
    setLogSink([&](const std::string& level, const std::string& msg) {
        if (level != "info") warned += msg + "; ";
    });
    FileStore store(dir, "Keydra");
    setLogSink({});
    auto v = store.get(keptKey(LEVEL));
    std::string why;
    auto k = v ? keptFromJson(*v, why) : std::nullopt;
    if (v && !k) warned += "keep" + std::to_string(LEVEL) + ": " + why + "; ";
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
std::string referenceState(size_t inputs, const std::string& dir) {
    Headless ref(dir);
    std::string why;
    for (const std::string& line : scriptLines()) {
        if (!ref.play(line + "\n", why)) return "the walkthrough failed: " + why;
        std::string warned;
        auto k = keptIn(dir, warned);
        size_t n = k ? k->inputs.size() : 0;
        if (n == inputs) return ref.drv->levelState();
        if (n > inputs) return "";
    }
    return "";
}

} // namespace

TEST(KillTest, ALevelKilledAtRandomMomentsInTheWindowComesBackAsItStood) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path root = fs::temp_directory_path() / ("fivedoors-kill-" + std::to_string(getpid()));
    fs::remove_all(root);

    // The walkthrough's first tap in the level comes about 14 s after the start, its winning
    // tap at about 50 s.
    std::mt19937 rng(20270103);
    std::uniform_int_distribution<int> when(16000, 45000);
    struct Run {
        std::string dir;
        int killAtMs;
        pid_t pid;
    };
    // Each window on a display of its own: a window without the focus is a game sent away,
    // whose clock stands still.
    std::vector<std::unique_ptr<Xvfb>> displays;
    std::vector<Run> runs;
    for (int i = 0; i < 6; ++i) {
        displays.push_back(std::make_unique<Xvfb>());
        ASSERT_TRUE(displays.back()->start()) << "Xvfb did not start";
        const std::string display = displays.back()->display;
        Run r{(root / ("run" + std::to_string(i))).string(), when(rng), -1};
        fs::create_directories(r.dir);
        r.pid = fork();
        if (r.pid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (FILE* log = std::fopen((r.dir + ".log").c_str(), "w")) dup2(fileno(log), 2);
            execl(FD_BINARY, "fivedoors", "--windowed", "--ads", "none", "--store", r.dir.c_str(), "--demo",
                  WALK.c_str(), (char*)nullptr);
            _exit(127);
        }
        runs.push_back(r);
    }
    auto start = std::chrono::steady_clock::now();
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.killAtMs < b.killAtMs; });
    for (Run& r : runs) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(r.killAtMs));
        int status = 0;
        EXPECT_EQ(waitpid(r.pid, &status, WNOHANG), 0) << "the game in the window ended before its kill";
        kill(r.pid, SIGKILL);
        waitpid(r.pid, &status, 0);
    }

    int compared = 0;
    for (const Run& r : runs) {
        SCOPED_TRACE("killed at " + std::to_string(r.killAtMs) + " ms");
        std::string warned;
        auto kept = keptIn(r.dir, warned);
        EXPECT_EQ(warned, "") << "the store the kill left does not read back whole";
        ASSERT_TRUE(kept) << "nothing of the level was kept";
        ASSERT_FALSE(kept->inputs.empty());

        // The same inputs, headless.
        const std::string refDir = r.dir + "-reference";
        fs::create_directories(refDir);
        const std::string want = referenceState(kept->inputs.size(), refDir);

        // Started again on the store the kill left, the level entered.
        std::string dropped;
        setLogSink([&](const std::string& level, const std::string& msg) {
            if (level != "info") dropped += msg + "; ";
        });
        {
            Headless again(r.dir);
            std::string why;
            ASSERT_TRUE(again.play("wait 10000\nlevel " + std::to_string(LEVEL) + "\nwait 10\n", why)) << why;
            setLogSink({});
            EXPECT_EQ(dropped, "") << "the rebuild strayed";
            EXPECT_EQ(again.drv->flag("shell.timeCount" + std::to_string(LEVEL)),
                      std::optional<std::string>(std::to_string(kept->time)));
            std::string got = again.drv->levelState();
            EXPECT_EQ(got.substr(0, got.find('\n')), "scene " + kept->inputs.back().scene);
            if (!want.empty()) {
                EXPECT_EQ(got, want) << "not as the same " << kept->inputs.size() << " inputs played headless";
                ++compared;
            }
        }
        setLogSink({});
    }
    // A kill between the two halves of a tap has no line of the walkthrough to compare with.
    EXPECT_GE(compared, 3) << "too few kills fell between two lines of the walkthrough";
    fs::remove_all(root);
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
    for (const std::string& l : scriptLines()) {
        script += l + "\n";
        if (l == "expect scene bg1") break;
    }
    script += "tap hit1\nwait 60000\n";
    const std::string file = (dir / "demo.txt").string();
    std::ofstream(file) << script;
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", x.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (FILE* log = std::fopen((dir / "log.txt").c_str(), "w")) dup2(fileno(log), 2);
        execl(FD_BINARY, "fivedoors", "--windowed", "--ads", "none", "--store", dir.c_str(), "--demo",
              file.c_str(), (char*)nullptr);
        _exit(127);
    }
    // The tap comes about 14 s in; the close 10 s after it.
    std::this_thread::sleep_for(std::chrono::seconds(24));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string warned;
    auto kept = keptIn(dir.string(), warned);
    EXPECT_EQ(warned, "");
    ASSERT_TRUE(kept);
    EXPECT_GE(kept->time, 8) << "the level time stopped at the last input";
    fs::remove_all(dir);
}
