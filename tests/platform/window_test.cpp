// The real window under a private X server: clicks and keys sent by xdotool must reach the stage
// at design coordinates, whatever size the window has.
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/desktop/Window.h"
#include "support/TestFiles.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace fd;
using testfiles::readText;

namespace {

const std::string kDir = std::string(FD_TEST_DIR) + "/fixtures/render";

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "");
    std::string dir;
    while (std::getline(ss, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

std::string run(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

bool waitFor(const std::function<bool()>& done, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// A private X server on a display number it picks itself.
struct Xvfb {
    pid_t pid = -1;
    std::string display;
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                   "tcp", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string num;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            num += c;
        }
        close(fds[0]);
        if (num.empty()) return false;
        display = ":" + num;
        return true;
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The game side, in its own process: a scene, a door to tap, and a log of what arrived.
int windowChild(const std::string& log, const std::string& title) {
    setLogQuiet(true);
    Runtime rt;
    rt.library().setArtDirectory(kDir + "/art");
    rt.library().loadFile(kDir + "/render.json");
    rt.stage().addChild(rt.library().create("Night"));
    ArtPiece p;
    p.shape = "roundrect";
    p.rect = {0, 0, 80, 140};
    p.fill = 0x4b2c1e;
    auto door = std::make_shared<MovieClip>();
    door->name = "door";
    door->addChild(std::make_shared<Shape>(p));
    door->setPosition(600, 340);
    door->setHandCursor(true);
    rt.stage().addChild(door);
    FILE* out = std::fopen(log.c_str(), "a");
    if (!out) return 10;
    auto note = [out](const std::string& s) {
        std::fprintf(out, "%s\n", s.c_str());
        std::fflush(out);
    };
    rt.stage().addEventListener(EventType::PointerDown, HandlerKey::named(&rt, "down"), [note](Event& e) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "stage-down %.1f %.1f %s", e.stageX, e.stageY,
                      e.target ? e.target->name.c_str() : "-");
        note(buf);
    });
    int backs = 0;
    rt.stage().addEventListener(EventType::KeyDown, HandlerKey::named(&rt, "key"), [note, &backs](Event& e) {
        if (e.keyCode != KEY_BACK) return;
        // The first back key is taken, as a quit confirmation would; the second quits.
        if (++backs == 1) e.preventDefault();
        note("back " + std::to_string(backs));
    });
    WindowOptions o;
    o.windowed = true;
    o.width = 640;
    o.height = 384;
    o.title = title;
    o.onInput = [note](const std::string& kind, double x, double y, int key, double) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "input %s %.1f %.1f %d", kind.c_str(), x, y, key);
        note(buf);
    };
    int rc = runWindow(rt, o);
    note("exit " + std::to_string(rc));
    std::fclose(out);
    return rc;
}

// The game side runs in a fresh process, the test program started again: a forked copy of a
// process whose libraries have started threads (the SVG renderer's) may hang.
pid_t spawn(const std::string& display, const std::string& mode, const std::string& log = {},
            const std::string& title = {}) {
    pid_t pid = fork();
    if (pid == 0) {
        if (display.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("FD_WINDOW_TEST", mode.c_str(), 1);
        setenv("FD_WINDOW_TEST_LOG", log.c_str(), 1);
        setenv("FD_WINDOW_TEST_TITLE", title.c_str(), 1);
        execl("/proc/self/exe", "fivedoors_tests", (char*)nullptr);
        _exit(127);
    }
    return pid;
}

int noDisplayChild() {
    setLogQuiet(true);
    Runtime rt;
    WindowOptions o;
    o.windowed = true;
    return runWindow(rt, o);
}

// Started again as the game side, the program does that and nothing else.
const bool g_windowSide = [] {
    const char* mode = std::getenv("FD_WINDOW_TEST");
    if (!mode) return false;
    std::string m = mode;
    unsetenv("FD_WINDOW_TEST");
    if (m == "window")
        _exit(windowChild(std::getenv("FD_WINDOW_TEST_LOG"), std::getenv("FD_WINDOW_TEST_TITLE")));
    if (m == "nodisplay") _exit(noDisplayChild());
    _exit(126);
}();

// Exit status of the child, or -1 if it did not end in time (then it is killed).
int reap(pid_t pid, int ms) {
    int status = 0;
    bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, ms);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TEST(WindowTest, ClicksAndTheBackKeyArriveInDesignCoordinatesAtAnyWindowSize) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(onPath("xdotool")) << "xdotool is needed with Xvfb";
    Xvfb x;
    ASSERT_TRUE(x.start()) << "Xvfb did not start";
    std::string log = ::testing::TempDir() + "fd_window_" + std::to_string(getpid()) + ".log";
    std::remove(log.c_str());
    std::string title = "fd-window-test-" + std::to_string(getpid());
    pid_t child = spawn(x.display, "window", log, title);
    ASSERT_GT(child, 0);
    std::string xdo = "DISPLAY=" + x.display + " xdotool ";
    std::string wid =
        run("DISPLAY=" + x.display + " timeout 20 xdotool search --sync --name '^" + title + "$'");
    wid = wid.substr(0, wid.find('\n'));
    if (wid.empty()) {
        reap(child, 0);
        FAIL() << "the window did not appear; log:\n" << readText(log);
    }
    size_t from = 0; // what the log held before the checks began
    auto arrived = [&](const std::string& line) {
        return waitFor([&] { return readText(log).find(line, from) != std::string::npos; }, 5000);
    };
    auto click = [&](int wx, int wy) {
        run(xdo + "mousemove --window " + wid + " " + std::to_string(wx) + " " + std::to_string(wy) +
            " click 1");
    };
    // A window is mapped before it takes button presses (under load the first press was lost
    // while moves arrived): knock in a corner until a press arrives, then check.
    bool ready = false;
    for (int i = 0; i < 100 && !ready; ++i) {
        click(5, 5);
        ready = waitFor([&] { return readText(log).find("stage-down 10.0 10.0") != std::string::npos; }, 200);
    }
    ASSERT_TRUE(ready) << "the window never took a press; log:\n" << readText(log);
    from = readText(log).size();

    // 640x384 is half the design area on both axes.
    click(320, 192);
    EXPECT_TRUE(arrived("stage-down 640.0 384.0 door")) << readText(log);
    click(64, 38);
    EXPECT_TRUE(arrived("stage-down 128.0 76.0 ")) << readText(log);
    EXPECT_TRUE(arrived("input down 128.0 76.0 0")) << readText(log);
    EXPECT_TRUE(arrived("input up 128.0 76.0 0")) << readText(log);

    // Stretched unevenly: 800x600 scales x by 0.625 and y by 0.78125.
    run(xdo + "windowsize " + wid + " 800 600");
    click(400, 300);
    EXPECT_TRUE(arrived("stage-down 640.0 384.0 door")) << readText(log);
    click(200, 450);
    EXPECT_TRUE(arrived("stage-down 320.0 576.0 ")) << readText(log);

    // Escape is the back key: taken once by the game, it quits the second time.
    run(xdo + "mousemove --window " + wid + " 100 100 key Escape");
    EXPECT_TRUE(arrived("back 1")) << readText(log);
    EXPECT_TRUE(arrived("input key")) << readText(log);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the window closed on a back key that was taken";
    run(xdo + "key Escape");
    EXPECT_TRUE(arrived("back 2")) << readText(log);
    EXPECT_EQ(reap(child, 10000), 0) << readText(log);
    EXPECT_NE(readText(log).find("exit 0"), std::string::npos);
    std::remove(log.c_str());
}

TEST(WindowTest, WithoutADisplayTheWindowReportsAnErrorInsteadOfCrashing) {
    pid_t child = spawn(":4097", "nodisplay");
    ASSERT_GT(child, 0);
    int rc = reap(child, 20000);
    EXPECT_GT(rc, 0);
    EXPECT_LT(rc, 128) << "the window crashed";
}
