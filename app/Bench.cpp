#include "app/Bench.h"
#include "app/Driver.h"
#include "app/Lookahead.h"
#include "app/ScriptRunner.h"
#include "app/TempDir.h"
#include "engine/LevelBase.h"
#include "platform/JsonStore.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "platform/desktop/FileStore.h"
#include "platform/desktop/Renderer.h"
#include "shell/Levels.h"
#include "shell/contract.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fd {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::string fmt(double v, int decimals = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

double round2(double v) { return std::round(v * 100) / 100; }

// The loading screen hands over to the title screen after the preloader's count; far more
// than this means the title never comes.
constexpr double TITLE_LIMIT_MS = 30000;
constexpr int REDRAWS = 15;
// Levels are found by their class names; the game has five, the search looks a little further.

// How long this process has run, from /proc (the kernel counts in clock ticks since boot).
double processAgeMs() {
    std::ifstream st("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(st)), std::istreambuf_iterator<char>());
    auto close = all.rfind(')');
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    if (close == std::string::npos || !(up >> uptime)) return 0;
    std::istringstream ss(all.substr(close + 2));
    std::string f;
    unsigned long long start = 0;
    for (int i = 3; i <= 22 && ss >> f; ++i)
        if (i == 22) start = std::stoull(f);
    return std::max(0.0, (uptime - double(start) / double(sysconf(_SC_CLK_TCK))) * 1000);
}

struct Figures {
    double median = 0, worst = 0, first = 0, idle = 0;
    uint64_t firstRasters = 0;
    int idleDraws = 0; // frames drawn during a still second
};

// The costs of what is on screen now: its first frame (with the cache as play left it), full
// redraws from the cache, and a still second on the virtual clock.
Figures measure(Game& g, Renderer& r) {
    Figures f;
    auto& stage = g.stage();
    auto& lib = g.runtime().library();
    uint64_t before = r.rasterisations();
    auto t0 = Clock::now();
    r.draw(stage, lib);
    f.first = msSince(t0);
    f.firstRasters = r.rasterisations() - before;
    std::vector<double> times;
    for (int i = 0; i < REDRAWS; ++i) {
        auto t = Clock::now();
        r.draw(stage, lib);
        times.push_back(msSince(t));
    }
    std::sort(times.begin(), times.end());
    f.median = times[times.size() / 2];
    f.worst = times.back();
    // A still scene: every frame of a second, drawn only if something changed.
    Driver drv(g);
    double idleMs = 0;
    for (int i = 0; i < 30; ++i) {
        drv.wait(Scheduler::FRAME_MS);
        auto t = Clock::now();
        if (r.render(stage, lib)) ++f.idleDraws;
        idleMs += msSince(t);
    }
    f.idle = idleMs;
    return f;
}

json figuresJson(const Figures& f) {
    return {{"redraw_ms_median", round2(f.median)}, {"redraw_ms_worst", round2(f.worst)},
            {"first_visit_ms", round2(f.first)},    {"first_visit_rasterised", f.firstRasters},
            {"idle_ms_per_s", round2(f.idle)},      {"idle_frames_per_s", f.idleDraws}};
}

std::unique_ptr<Game> freshGame(GameOptions o) {
    auto g = std::make_unique<Game>(o);
    g->start();
    Driver drv(*g);
    while (drv.screen() != "playPage" && g->scheduler().now() < TITLE_LIMIT_MS)
        drv.wait(Scheduler::FRAME_MS);
    return g;
}

uint64_t treeBytes(const fs::path& dir) {
    uint64_t n = 0;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file(ec)) n += e.file_size(ec);
    return n;
}

uint64_t strippedBytes() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return 0;
    fs::path copy = fs::temp_directory_path() / ("fivedoors-strip-" + std::to_string(getpid()));
    fs::copy_file(self, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return 0;
    std::string cmd = "strip '" + copy.string() + "' 2>/dev/null";
    uint64_t size = std::system(cmd.c_str()) == 0 ? fs::file_size(copy, ec) : 0;
    fs::remove(copy, ec);
    return size;
}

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

int runBench(GameOptions options, const std::string& jsonPath, std::ostream& out, std::ostream& err) {
    const double ageAtStart = processAgeMs();
    auto t0 = Clock::now();
    // Never touch the player's own progress.
    TempDir temp("fivedoors-bench-");
    const std::string& tempStore = temp.path();
    options.headless = true;
    options.storeDir = tempStore;
    setLogQuiet(true);

    json doc;
    try {
        // Start-up: the game made, its loading screen drawn, then worked to the title screen
        // on the virtual clock (waiting is not start-up work).
        auto game = std::make_unique<Game>(options);
        game->start();
        Renderer r;
        r.draw(game->stage(), game->runtime().library());
        double firstFrame = ageAtStart + msSince(t0);
        Driver drv(*game);
        while (drv.screen() != "playPage" && game->scheduler().now() < TITLE_LIMIT_MS)
            drv.wait(Scheduler::FRAME_MS);
        r.draw(game->stage(), game->runtime().library());
        double title = ageAtStart + msSince(t0);
        doc["startup"] = {{"first_frame_ms", round2(firstFrame)}};
        // A title that never comes is said, not timed.
        if (drv.screen() == "playPage") {
            doc["startup"]["title_ms"] = round2(title);
            doc["startup"]["title_game_ms"] = round2(game->scheduler().now());
        } else {
            doc["startup"]["title_ms"] = nullptr;
        }

        // Every screen of the shell and every scene of every level there is, twice: cold (each
        // level from a fresh cache, nothing rasterised ahead) and as the game plays, looking
        // ahead after each frame while the player looks at it.
        std::map<std::string, json> rows;
        std::vector<std::string> order;
        auto record = [&](const std::string& key, json row, bool ahead, Figures f) {
            if (!rows.count(key)) {
                order.push_back(key);
                rows[key] = std::move(row);
            }
            if (ahead) {
                json fig = figuresJson(f);
                for (auto& [k, v] : fig.items())
                    rows[key][k] = v;
            } else {
                rows[key]["first_visit_cold_ms"] = round2(f.first);
                rows[key]["first_visit_cold_rasterised"] = f.firstRasters;
            }
        };
        for (bool ahead : {false, true}) {
            game.reset(); // one runtime at a time
            game = freshGame(options);
            auto* shell = game->shell();
            auto shellClip = game->shellClip();
            if (!shell || !shellClip->symbol()) break;
            Renderer sr;
            Lookahead look;
            Driver d(*game);
            auto settle = [&](Renderer& rr) {
                if (!ahead) return;
                look.update(*game, rr);
                rr.waitForPrefetch();
            };
            sr.draw(game->stage(), game->runtime().library());
            settle(sr);
            for (int f = 1; f <= shellClip->totalFrames(); ++f) {
                std::string label = shellClip->symbol()->labelAt(f);
                if (label.empty()) continue;
                if (label == "addlevel") shell->lev = 0; // the game screen around no level
                shell->gotoScreen(label);
                d.wait(1000);
                Figures fig = measure(*game, sr);
                settle(sr);
                record("screen " + label, {{"screen", label}}, ahead, fig);
            }
            for (const LevelEntry& entry : levels()) {
                const int n = entry.number;
                const std::string& cls = entry.className;
                if (!game->runtime().library().find(cls) || !Library::hasClass(cls)) continue;
                game.reset();
                game = freshGame(options);
                const Symbol* sym = game->runtime().library().find(cls);
                shell = game->shell();
                Driver ld(*game);
                Renderer lr;
                // Entered from the level select screen, as a player does.
                shell->gotoScreen("levelpage");
                ld.wait(1000);
                lr.draw(game->stage(), game->runtime().library());
                settle(lr);
                shell->lev = n;
                shell->gotoScreen("addlevel");
                ld.wait(3000);
                auto level = game->level();
                if (!level) continue;
                for (int f = 1; f < int(sym->frameLabels.size()); ++f) {
                    const std::string& label = sym->frameLabels[size_t(f)];
                    if (label.empty()) continue;
                    if (auto* lb = dynamic_cast<LevelBase*>(level.get()))
                        lb->showScene(label);
                    else
                        level->gotoAndStop(label);
                    ld.wait(50);
                    Figures fig = measure(*game, lr);
                    settle(lr);
                    record("level " + std::to_string(n) + " " + label, {{"level", n}, {"scene", label}},
                           ahead, fig);
                }
            }
        }
        json scenes = json::array(), screens = json::array();
        for (auto& key : order)
            (rows[key].contains("screen") ? screens : scenes).push_back(rows[key]);
        doc["scenes"] = scenes;
        doc["screens"] = screens;

        game.reset();
        // Each level's walkthrough, headless: game time against wall time.
        json walks = json::array();
        fs::path walkDir = fs::path(options.assetDir.empty() ? defaultAssetDir() : options.assetDir) / ".." /
                           "tests" / "walkthroughs";
        // Every walkthrough of every level (level 5 has one for each of its endings).
        std::vector<std::pair<int, fs::path>> scripts;
        for (const LevelEntry& lv : levels())
            for (const std::string& w : lv.walkthroughs)
                if (fs::exists(walkDir / w)) scripts.push_back({lv.number, walkDir / w});
        for (auto& entry : scripts) {
            const int n = entry.first;
            const fs::path& script = entry.second; // captured below: no structured binding
            GameOptions wo = options;
            wo.ads = "none"; // as the walkthrough tests play them: no interstitial over the scene
            // Each run on a store of its own, from levelN.store.json beside the script when the
            // level needs earlier progress.
            const std::string& seedName = levelEntry(n)->walkthroughStore;
            fs::path seedFile = seedName.empty() ? fs::path() : walkDir / seedName;
            int runs = 0;
            std::string seedError;
            auto freshRun = [&] {
                wo.storeDir = tempStore + "/" + script.stem().string() + "-" + std::to_string(++runs);
                fs::create_directories(wo.storeDir);
                if (fs::exists(seedFile)) {
                    auto st = openFileStore(wo.storeDir, "Keydra");
                    seedStore(*st, seedFile.string(), seedError);
                }
                auto g = std::make_unique<Game>(wo);
                g->start();
                return g;
            };
            // Headless speed: nothing drawn.
            auto g = freshRun();
            std::ostringstream sink;
            auto w0 = Clock::now();
            ScriptResult res = runScriptFile(*g, script.string(), sink);
            double wall = msSince(w0) / 1000, gameS = g->scheduler().now() / 1000;
            g.reset();
            // As a player sees it: the screen drawn at every frame, looking ahead after each,
            // so a frame that still has to rasterise is a stall.
            auto pg = freshRun();
            Renderer pr;
            Lookahead look;
            auto& lib = pg->runtime().library();
            pr.render(pg->stage(), lib);
            look.update(*pg, pr);
            pr.waitForPrefetch();
            double worst = 0;
            int worstLine = 0, frames = 0, slow = 0;
            uint64_t rastered = 0;
            auto frame = [&](const ScriptCommand& c) {
                uint64_t before = pr.rasterisations();
                auto t = Clock::now();
                bool drawn = pr.render(pg->stage(), lib);
                double ms = msSince(t);
                if (drawn) ++frames;
                rastered += pr.rasterisations() - before;
                if (ms > 1000.0 / 60) ++slow;
                if (ms > worst) {
                    worst = ms;
                    worstLine = c.line;
                }
                look.update(*pg, pr);
                pr.waitForPrefetch();
            };
            ScriptResult played = runScriptFile(*pg, script.string(), sink, {frame, frame});
            json row = {{"level", n},
                        {"script", script.filename().string()},
                        {"game_s", round2(gameS)},
                        {"wall_s", round2(wall)},
                        {"ratio", wall > 0 ? round2(gameS / wall) : 0.0},
                        {"played_frames", frames},
                        {"played_worst_frame_ms", round2(worst)},
                        {"played_worst_line", worstLine},
                        {"played_frames_over_16ms", slow},
                        {"played_rasterised", rastered}};
            if (!seedError.empty())
                row["failed"] = seedError;
            else if (res.code)
                row["failed"] = res.message;
            else if (played.code)
                row["failed"] = played.message;
            walks.push_back(row);
        }
        doc["walkthroughs"] = walks;
    } catch (const LibraryError& e) {
        err << "fivedoors: " << e.what() << "\n";
        return 2;
    }
    doc["peak_rss_mib"] = round2(peakRssKiB() / 1024.0);
    doc["size_bytes"] = {
        {"binary_stripped", strippedBytes()},
        {"assets", treeBytes(options.assetDir.empty() ? defaultAssetDir() : options.assetDir)}};

    // The table, the worst first visit first.
    struct Row {
        std::string what;
        json j;
    };
    std::vector<Row> rows;
    for (auto& s : doc["scenes"])
        rows.push_back(
            {"level " + std::to_string(s["level"].get<int>()) + " " + s["scene"].get<std::string>(), s});
    for (auto& s : doc["screens"])
        rows.push_back({"screen " + s["screen"].get<std::string>(), s});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.j["first_visit_ms"].get<double>() > b.j["first_visit_ms"].get<double>();
    });
    char line[160];
    std::snprintf(line, sizeof line, "%-22s %10s %8s %10s %8s %10s %8s %10s %8s\n", "scene", "cold ms",
                  "rasters", "first ms", "rasters", "redraw ms", "worst", "idle ms/s", "idle fr");
    out << line;
    for (auto& row : rows) {
        std::snprintf(line, sizeof line, "%-22s %10.2f %8llu %10.2f %8llu %10.2f %8.2f %10.3f %8d\n",
                      row.what.c_str(), row.j.value("first_visit_cold_ms", 0.0),
                      (unsigned long long)row.j.value("first_visit_cold_rasterised", uint64_t(0)),
                      row.j["first_visit_ms"].get<double>(),
                      (unsigned long long)row.j["first_visit_rasterised"].get<uint64_t>(),
                      row.j["redraw_ms_median"].get<double>(), row.j["redraw_ms_worst"].get<double>(),
                      row.j["idle_ms_per_s"].get<double>(), row.j["idle_frames_per_s"].get<int>());
        out << line;
    }
    const json& st = doc["startup"];
    out << "startup: first frame " << fmt(st["first_frame_ms"].get<double>()) << " ms, ";
    if (st["title_ms"].is_null())
        out << "title not reached within " << fmt(TITLE_LIMIT_MS, 0) << " ms of game time\n";
    else
        out << "title " << fmt(st["title_ms"].get<double>()) << " ms (after "
            << fmt(st["title_game_ms"].get<double>(), 0) << " ms of game time)\n";
    for (auto& w : doc["walkthroughs"])
        out << "walkthrough " << w["script"].get<std::string>() << ": " << w["game_s"]
            << " s of game time in " << w["wall_s"] << " s, " << w["ratio"]
            << "x; drawn as played: " << w["played_frames"] << " frames, worst " << w["played_worst_frame_ms"]
            << " ms (line " << w["played_worst_line"] << "), " << w["played_frames_over_16ms"]
            << " over 16 ms, " << w["played_rasterised"] << " pictures rasterised on a frame"
            << (w.contains("failed") ? " (FAILED: " + w["failed"].get<std::string>() + ")" : "") << "\n";
    out << "memory: peak " << fmt(doc["peak_rss_mib"].get<double>()) << " MiB resident\n";
    out << "size: stripped binary " << doc["size_bytes"]["binary_stripped"] << " bytes, assets "
        << doc["size_bytes"]["assets"] << " bytes\n";
    if (!jsonPath.empty()) {
        std::ofstream j(jsonPath, std::ios::trunc);
        j << doc.dump(1) << "\n";
        if (!j) {
            err << "fivedoors: cannot write " << jsonPath << "\n";
            return 2;
        }
        out << "figures written to " << jsonPath << "\n";
    }
    return 0;
}

} // namespace fd
