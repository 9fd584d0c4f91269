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
#include "support/Xvfb.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// A square that jumps twice over a plain backdrop: the window must show it only where it is.
int presentChild(const std::string& log, const std::string& title) {
    setLogQuiet(true);
    Runtime rt;
    ArtPiece back;
    back.shape = "rect";
    back.rect = {0, 0, 1280, 768};
    back.fill = 0x204060;
    rt.stage().addChild(std::make_shared<Shape>(back));
    ArtPiece red = back;
    red.rect = {0, 0, 100, 100};
    red.fill = 0xFF0000;
    auto square = std::make_shared<Shape>(red);
    square->setPosition(200, 200);
    rt.stage().addChild(square);
    FILE* out = std::fopen(log.c_str(), "a");
    if (!out) return 10;
    auto note = [out](const std::string& s) {
        std::fprintf(out, "%s\n", s.c_str());
        std::fflush(out);
    };
    auto& sch = rt.scheduler();
    sch.setTimeout(rt.defaultOwner(), 1500, [&] {
        square->setPosition(800, 400);
        note("moved 1");
    });
    sch.setTimeout(rt.defaultOwner(), 3000, [&] {
        square->setPosition(400, 500);
        note("moved 2");
    });
    WindowOptions o;
    o.windowed = true;
    o.width = 640;
    o.height = 384;
    o.title = title;
    o.play = [&](const std::function<bool(double)>& runFor) {
        runFor(4500);
        return 0;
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
    if (m == "present")
        _exit(presentChild(std::getenv("FD_WINDOW_TEST_LOG"), std::getenv("FD_WINDOW_TEST_TITLE")));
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

// The screen's pixel at (x, y) as 0xRRGGBB, read from Xvfb's XWD file; -1 when unreadable.
long screenPixel(const std::string& fbdir, int x, int y) {
    std::string f = readText(fbdir + "/Xvfb_screen0");
    auto word = [&](size_t i) -> uint32_t {
        if (f.size() < (i + 1) * 4) return 0;
        auto b = reinterpret_cast<const unsigned char*>(f.data()) + i * 4;
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    };
    uint32_t header = word(0), width = word(4), height = word(5), bpp = word(11), line = word(12),
             colours = word(19);
    if (bpp != 32 || x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height) return -1;
    size_t at = header + colours * 12 + size_t(y) * line + size_t(x) * 4;
    if (f.size() < at + 4) return -1;
    auto p = reinterpret_cast<const unsigned char*>(f.data()) + at; // little-endian 0x00RRGGBB
    return long(p[2]) << 16 | long(p[1]) << 8 | p[0];
}

// What the window shows follows what is drawn, only the damaged parts being sent, through the
// window's surface and through a renderer's texture alike.
TEST(WindowTest, TheWindowShowsWhatMovedWhereItIsNowAndNotWhereItWas) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(onPath("xdotool")) << "xdotool is needed with Xvfb";
    for (const char* present : {"surface", "texture"}) {
        SCOPED_TRACE(present);
        struct Folder {
            std::string path = ::testing::TempDir() + "fd_fb_" + std::to_string(getpid());
            Folder() { std::filesystem::create_directories(path); }
            ~Folder() {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        } fb; // outlives the server, which removes its file as it ends
        Xvfb x;
        x.fbdir = fb.path;
        ASSERT_TRUE(x.start()) << "Xvfb did not start";
        std::string log = ::testing::TempDir() + "fd_present_" + std::to_string(getpid()) + ".log";
        std::remove(log.c_str());
        std::string title = "fd-present-test-" + std::to_string(getpid());
        setenv("FD_PRESENT", present, 1);
        pid_t child = spawn(x.display, "present", log, title);
        unsetenv("FD_PRESENT");
        ASSERT_GT(child, 0);
        std::string wid =
            run("DISPLAY=" + x.display + " timeout 20 xdotool search --sync --name '^" + title + "$'");
        wid = wid.substr(0, wid.find('\n'));
        ASSERT_FALSE(wid.empty()) << readText(log);
        std::string geo = run("DISPLAY=" + x.display + " xdotool getwindowgeometry --shell " + wid);
        auto field = [&](const std::string& k) {
            auto i = geo.find(k + "=");
            return i == std::string::npos ? 0 : std::atoi(geo.c_str() + i + k.size() + 1);
        };
        int wx = field("X"), wy = field("Y");
        // Design points in a 640x384 window are halved.
        auto shows = [&](double dx, double dy, long rgb) {
            return waitFor([&] { return screenPixel(x.fbdir, wx + int(dx / 2), wy + int(dy / 2)) == rgb; },
                           3000);
        };
        const long BACK = 0x204060, RED = 0xFF0000;
        EXPECT_TRUE(shows(250, 250, RED));
        EXPECT_TRUE(shows(850, 450, BACK));
        ASSERT_TRUE(waitFor([&] { return readText(log).find("moved 1") != std::string::npos; }, 5000));
        EXPECT_TRUE(shows(850, 450, RED));
        EXPECT_TRUE(shows(250, 250, BACK)) << "the old place still shows the square";
        EXPECT_TRUE(shows(202, 202, BACK)) << "its corner";
        ASSERT_TRUE(waitFor([&] { return readText(log).find("moved 2") != std::string::npos; }, 5000));
        EXPECT_TRUE(shows(450, 550, RED));
        EXPECT_TRUE(shows(850, 450, BACK));
        EXPECT_TRUE(shows(898, 498, BACK));
        EXPECT_EQ(reap(child, 10000), 0) << readText(log);
        std::remove(log.c_str());
    }
}

TEST(WindowTest, WithoutADisplayTheWindowReportsAnErrorInsteadOfCrashing) {
    pid_t child = spawn(":4097", "nodisplay");
    ASSERT_GT(child, 0);
    int rc = reap(child, 20000);
    EXPECT_GT(rc, 0);
    EXPECT_LT(rc, 128) << "the window crashed";
}
