// Frame costs of the renderer, and (with --idle-seconds=N, under a display) the CPU that a still
// window uses while it waits.
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/desktop/Renderer.h"
#include "platform/Runtime.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/desktop/Window.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace fd;

namespace {

const std::string kFixtures = std::string(FD_ASSET_DIR) + "/../tests/fixtures/render";

// A full screen like a level's: a painted scene, an inventory of items, one of them glowing,
// and a few labels.
struct Scene {
    // Declared before key, so it is destroyed after key has released its clip.
    Runtime rt;
    std::shared_ptr<MovieClip> key;
    // Without content only the "Night" backdrop is on the stage and key stays null, so a caller
    // that uses key needs the default.
    explicit Scene(bool withContent = true) {
        setLogQuiet(true);
        rt.library().setArtDirectory(kFixtures + "/art");
        rt.library().loadFile(kFixtures + "/render.json");
        rt.stage().addChild(rt.library().create("Night"));
        if (!withContent) return;
        for (int i = 0; i < 8; ++i) {
            auto k = rt.library().create("Key");
            k->setPosition(200 + i * 110, 660);
            rt.stage().addChild(k);
            // The third item, at x = 200 + 2 * 110 = 420, is the one that glows and that
            // FullFrameWithCachedArt moves.
            if (i == 2) key = k;
        }
        GlowFilter g;
        g.blurX = g.blurY = 7;
        g.strength = 5;
        g.quality = 5;
        key->setGlow(g);
        // Latin, Arabic, Devanagari and Chinese text, so the frame cost covers right-to-left and
        // joined scripts too.
        const char* lines[][2] = {
            {"en", "Five Doors"}, {"ar", "خمسة أبواب"}, {"hi", "पाँच दरवाज़े"}, {"zh-cn", "五扇门"}};
        for (int i = 0; i < 4; ++i) {
            auto t = std::make_shared<TextField>();
            TextFormat f;
            f.size = 36;
            f.align = "center";
            t->setFormat(f);
            t->width = 400;
            t->height = 60;
            t->setLanguage(lines[i][0]);
            t->setText(lines[i][1]);
            t->setPosition(440, 40 + 70 * i);
            // Labels are added after everything else, so the last one is the stage's last child,
            // which idle() relies on to find its clock label.
            rt.stage().addChild(t);
        }
    }
};

void FullFrameWithCachedArt(benchmark::State& st) {
    Scene s;
    Renderer r;
    r.resize(int(st.range(0)), int(st.range(1)));
    // Drawn once outside the timed loop, so the first rasterising of the art is not counted in the
    // frame time.
    r.draw(s.rt.stage(), s.rt.library());
    double x = 0;
    for (auto _ : st) {
        // x flips between 1 and 0, so the key goes to 421, 420, 421 and so on: its position
        // differs on every pass while the picture stays nearly the same.
        s.key->setX(420 + (x = 1 - x)); // something moved: a full redraw
        r.render(s.rt.stage(), s.rt.library());
    }
    // A plain total that includes the warm-up draw. If it grows with the number of iterations, art
    // is being rasterised again during the loop.
    st.counters["rasterisations"] = double(r.rasterisations());
}
BENCHMARK(FullFrameWithCachedArt)->Args({1280, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void RasteriseFullScreenSvg(benchmark::State& st) {
    Scene s(false);
    Renderer r;
    r.resize(int(st.range(0)), int(st.range(1)));
    for (auto _ : st) {
        // Clearing inside the loop makes every draw start without cached art; the cost of clearing
        // is part of the measured time.
        r.clearCache();
        r.draw(s.rt.stage(), s.rt.library());
    }
}
BENCHMARK(RasteriseFullScreenSvg)->Args({1280, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// What the window loop does when it wakes up and nothing changed: no drawing.
void StillFrame(benchmark::State& st) {
    Scene s;
    Renderer r;
    // Draws the newly built scene before timing starts, so the timed calls see a stage that has
    // not changed since.
    r.draw(s.rt.stage(), s.rt.library());
    for (auto _ : st) {
        benchmark::DoNotOptimize(r.render(s.rt.stage(), s.rt.library()));
        benchmark::DoNotOptimize(s.rt.scheduler().nextDue());
        benchmark::DoNotOptimize(s.rt.stage().handCursorAtPointer());
    }
}
BENCHMARK(StillFrame)->Unit(benchmark::kMicrosecond);

void FitText(benchmark::State& st) {
    TextField t;
    TextFormat f;
    f.size = 40;
    t.setFormat(f);
    t.width = 300;
    t.height = 50;
    // 64 characters at size 40 are far wider than the 300 of the box, so the measurement deals
    // with text that does not fit on one line.
    t.setText("The candle burns low while the ghost waits behind the fifth door");
    for (auto _ : st)
        benchmark::DoNotOptimize(measureText(t));
}
BENCHMARK(FitText)->Unit(benchmark::kMicrosecond);

// Returns the user plus system time of a process in seconds, or -1 when its stat file yields no
// command name. The kernel counts in clock ticks: at 100 ticks a second, 150 user and 50 system
// ticks give 2.0.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself contain spaces or ")", so fields can
    // be split reliably only after the last one.
    auto close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream ss(all.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    // Skipping ") " lands on field 3, so i matches the field numbers of the stat format, where 14
    // is user time and 15 is system time.
    for (int i = 3; i <= 15 && ss >> f; ++i) {
        if (i == 14) utime = std::stoull(f);
        if (i == 15) stime = std::stoull(f);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Runs the real window on a still screen and reports the share of one core it used.
// With `clock`, a label changes once a second, as a level's timer does.
int idle(double seconds, bool clock) {
    // The window runs in a child process, so its CPU time can be read apart from that of the
    // measuring parent. The scene is built after the fork and exists only in the child.
    pid_t pid = fork();
    if (pid == 0) {
        Scene s;
        s.key->setGlow(std::nullopt);
        auto label = std::dynamic_pointer_cast<TextField>(s.rt.stage().children().back());
        int ticks = 0;
        // Capturing ticks by reference works because runWindow() is called from this same scope,
        // so the counter is alive whenever the interval fires.
        if (clock)
            s.rt.scheduler().setInterval(s.rt.defaultOwner(), 1000,
                                         [label, &ticks] { label->setText(std::to_string(++ticks) + " s"); });
        WindowOptions o;
        o.windowed = true;
        o.title = "fivedoors idle";
        // _exit ends the child here without running exit handlers or flushing stdio buffers copied
        // from the parent, and keeps it out of the measuring code below.
        _exit(runWindow(s.rt, o));
    }
    std::this_thread::sleep_for(std::chrono::seconds(2)); // start-up and first frame
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, and its pid only if it has
    // already ended. In that case it is also reaped, so nothing is left to kill.
    if (waitpid(pid, &status, WNOHANG) == pid) {
        std::fprintf(stderr, "the window did not start (is DISPLAY set?)\n");
        return 1;
    }
    double before = cpuSeconds(pid);
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double after = cpuSeconds(pid);
    // The elapsed time is measured, not taken from the argument, because a sleep can last longer
    // than asked. For example, 0.05 s of CPU over 10 s prints 0.500%.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    kill(pid, SIGTERM);
    // Collects the ended child so that it does not stay behind as a zombie.
    waitpid(pid, &status, 0);
    std::printf("%s: %.3f s of CPU in %.1f s = %.3f%% of one core\n",
                clock ? "window with a 1 s clock" : "still window", after - before, wall,
                100.0 * (after - before) / wall);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool clock = false;
    double idleSeconds = 0;
    for (int i = 1; i < argc; ++i) {
        // 15 is the length of "--idle-seconds=". atof gives 0 for text that is not a number, and
        // main then runs the benchmarks instead.
        if (!std::strncmp(argv[i], "--idle-seconds=", 15)) idleSeconds = std::atof(argv[i] + 15);
        if (!std::strcmp(argv[i], "--with-clock")) clock = true;
    }
    // Idle mode returns before the benchmark library sees the arguments; --with-clock has an
    // effect only here.
    if (idleSeconds > 0) return idle(idleSeconds, clock);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
