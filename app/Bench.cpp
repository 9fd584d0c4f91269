#include "app/Bench.h"
#include "app/Driver.h"
#include "platform/Library.h"
#include "platform/desktop/Renderer.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sys/resource.h>
#include <vector>

namespace fd {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The loading screen hands over to the title screen after the preloader's count; far more
// than this means the title never comes.
constexpr double TITLE_LIMIT_MS = 30000;
constexpr int REDRAWS = 30;

} // namespace

long peakRssKiB() {
    std::ifstream st("/proc/self/status");
    std::string line;
    while (std::getline(st, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    rusage ru{};
    if (getrusage(RUSAGE_SELF, &ru) == 0) return ru.ru_maxrss; // KiB on Linux
    return 0;
}

int runBench(GameOptions options, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    // Never touch the player's own progress.
    std::string tempStore;
    if (options.storeDir.empty()) {
        std::random_device rd;
        tempStore = (fs::temp_directory_path() / ("fivedoors-bench-" + std::to_string(rd()))).string();
        fs::create_directories(tempStore);
        options.storeDir = tempStore;
    }
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            if (!dir.empty()) fs::remove_all(dir, ec);
        }
    } cleanup{tempStore};
    options.headless = true;

    long rssBefore = peakRssKiB();
    auto t0 = Clock::now();
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(options);
        double libraryMs = msSince(t0);
        game->start();
        double startMs = msSince(t0);
        // Work to the title screen, on the virtual clock: waiting time is not start-up work.
        Driver drv(*game);
        auto& sched = game->scheduler();
        while (drv.screen() != "playPage" && sched.now() < TITLE_LIMIT_MS)
            drv.wait(Scheduler::FRAME_MS);
        double titleMs = msSince(t0);
        bool title = drv.screen() == "playPage";

        out << "startup.library: " << fmt(libraryMs) << " ms (load and check the symbol library)\n";
        out << "startup.shell: " << fmt(startMs) << " ms (the shell created, loading screen shown)\n";
        if (title)
            out << "startup.title: " << fmt(titleMs) << " ms (the title screen shown, after "
                << fmt(sched.now()) << " ms of game time)\n";
        else
            out << "startup.title: not reached within " << fmt(TITLE_LIMIT_MS)
                << " ms of game time (screen \"" << drv.screen() << "\"); " << fmt(titleMs)
                << " ms of work so far\n";

        Renderer r;
        r.resize(int(Stage::WIDTH), int(Stage::HEIGHT));
        auto& stage = game->stage();
        auto& lib = game->runtime().library();
        auto f0 = Clock::now();
        r.draw(stage, lib);
        double firstMs = msSince(f0);
        std::vector<double> redraws;
        for (int i = 0; i < REDRAWS; ++i) {
            auto t = Clock::now();
            r.draw(stage, lib);
            redraws.push_back(msSince(t));
        }
        std::sort(redraws.begin(), redraws.end());
        double sum = 0;
        for (double v : redraws)
            sum += v;
        auto s0 = Clock::now();
        bool drewStill = r.render(stage, lib);
        double stillMs = msSince(s0);

        out << "frame.first: " << fmt(firstMs) << " ms (full screen 1280x768, rasterising "
            << r.rasterisations() << " pictures)\n";
        out << "frame.full: " << fmt(redraws[redraws.size() / 2]) << " ms median, " << fmt(sum / REDRAWS)
            << " ms mean, " << fmt(redraws.back()) << " ms max (" << REDRAWS
            << " full redraws from the cache)\n";
        out << "frame.still: " << fmt(stillMs) << " ms ("
            << (drewStill ? "drew, though nothing changed" : "nothing drawn") << ")\n";
    } catch (const LibraryError& e) {
        err << "fivedoors: " << e.what() << "\n";
        return 2;
    }
    long peak = peakRssKiB();
    out << "memory.peak: " << fmt(peak / 1024.0) << " MiB resident (" << fmt(rssBefore / 1024.0)
        << " MiB before the game was created)\n";
    return 0;
}

} // namespace fd
