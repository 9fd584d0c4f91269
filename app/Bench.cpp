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
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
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

// 12.3456 becomes 1234.56, rounds to 1235 and comes back as 12.35.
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
    // The program name in parentheses may hold spaces or a parenthesis itself, so fields are
    // counted from after the last one.
    auto close = all.rfind(')');
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    if (close == std::string::npos || !(up >> uptime)) return 0;
    std::istringstream ss(all.substr(close + 2));
    std::string f;
    unsigned long long start = 0;
    // The text left after the name begins with field 3, the process state; field 22 is the start
    // time in ticks.
    for (int i = 3; i <= 22 && ss >> f; ++i)
        if (i == 22) start = std::stoull(f);
    // With 100 ticks a second, a start of 5000 and an uptime of 52.5 s give 52.5 - 50 = 2.5 s, or
    // 2500 ms. The floor of 0 covers an uptime rounded below the start time.
    return std::max(0.0, (uptime - double(start) / double(sysconf(_SC_CLK_TCK))) * 1000);
}

struct Figures {
    double median = 0, worst = 0, first = 0, idle = 0;
    uint64_t firstRasters = 0;
    int idleDraws = 0; // frames drawn during a still second
    // Of the frames that drew in that second: the median cost and share of the screen.
    double animated = 0, share = 0;
};

double medianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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
    // Left alone: every frame of a second, drawing what changed on screen.
    Driver drv(g);
    double idleMs = 0;
    std::vector<double> drawn, shares;
    for (int i = 0; i < 30; ++i) {
        drv.wait(Scheduler::FRAME_MS);
        auto t = Clock::now();
        bool did = r.render(stage, lib);
        double ms = msSince(t);
        idleMs += ms;
        if (!did) continue;
        ++f.idleDraws;
        drawn.push_back(ms);
        shares.push_back(r.damagedShare());
    }
    f.idle = idleMs;
    f.animated = medianOf(drawn);
    f.share = medianOf(shares);
    return f;
}

json figuresJson(const Figures& f) {
    return {{"redraw_ms_median", round2(f.median)},
            {"redraw_ms_worst", round2(f.worst)},
            {"first_visit_ms", round2(f.first)},
            {"first_visit_rasterised", f.firstRasters},
            {"idle_ms_per_s", round2(f.idle)},
            {"idle_frames_per_s", f.idleDraws},
            {"animated_frame_ms", std::round(f.animated * 1000) / 1000},
            {"damaged_share", std::round(f.share * 1000) / 1000}};
}

// Gives up at the time limit and returns the game on whatever screen it has reached, so a caller
// cannot take the title for granted.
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

// Strips a copy, as the running binary must stay as it is; the process id in the name keeps two
// runs at once apart. Returns 0 when the copy or the strip command fails.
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
    // The label VmHWM: is six characters long; atol starts after it, skips the blanks and stops
    // before the unit.
    while (std::getline(st, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    rusage ru{};
    if (getrusage(RUSAGE_SELF, &ru) == 0) return ru.ru_maxrss; // KiB on Linux
    return 0;
}

namespace {

// Start-up: the game made, its loading screen drawn, then worked to the title screen on the
// virtual clock (waiting is not start-up work).
json measureStartup(const GameOptions& options, double ageAtStart, Clock::time_point t0) {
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
    json st = {{"first_frame_ms", round2(firstFrame)}};
    // A title that never comes is said, not timed.
    if (drv.screen() == "playPage") {
        st["title_ms"] = round2(title);
        st["title_game_ms"] = round2(game->scheduler().now());
    } else {
        st["title_ms"] = nullptr;
    }
    return st;
}

// The rows of every screen and scene, in the order first met; each pass (cold, then looking
// ahead) adds its figures.
struct SceneRows {
    std::map<std::string, json> rows;
    std::vector<std::string> order;
    void record(const std::string& key, json row, bool ahead, const Figures& f) {
        if (!rows.count(key)) {
            order.push_back(key);
            rows[key] = std::move(row);
        }
        if (ahead) {
            json fig = figuresJson(f);
            for (auto it = fig.begin(); it != fig.end(); ++it)
                rows[key][it.key()] = it.value();
        } else {
            rows[key]["first_visit_cold_ms"] = round2(f.first);
            rows[key]["first_visit_cold_rasterised"] = f.firstRasters;
        }
    }
};

// Looking ahead after each frame while the player looks at it, when `ahead`.
void settle(bool ahead, Game& game, Lookahead& look, Renderer& r) {
    if (!ahead) return;
    look.update(game, r);
    r.waitForPrefetch();
}

// Every screen of the shell.
void measureScreens(const GameOptions& options, bool ahead, SceneRows& rows) {
    auto game = freshGame(options);
    auto* shell = game->shell();
    auto shellClip = game->shellClip();
    if (!shell || !shellClip->symbol()) return;
    Renderer sr;
    Lookahead look;
    Driver d(*game);
    sr.draw(game->stage(), game->runtime().library());
    settle(ahead, *game, look, sr);
    for (int f = 1; f <= shellClip->totalFrames(); ++f) {
        std::string label = shellClip->symbol()->labelAt(f);
        if (label.empty()) continue;
        if (label == "addlevel") shell->lev = 0; // the game screen around no level
        shell->gotoScreen(label);
        d.wait(1000);
        Figures fig = measure(*game, sr);
        settle(ahead, *game, look, sr);
        rows.record("screen " + label, {{"screen", label}}, ahead, fig);
    }
}

// Every scene of level n, entered from the level select screen as a player does.
void measureLevel(const GameOptions& options, const LevelEntry& entry, bool ahead, SceneRows& rows) {
    const int n = entry.number;
    const std::string& cls = entry.className;
    auto game = freshGame(options);
    const Symbol* sym = game->runtime().library().find(cls);
    auto* shell = game->shell();
    if (!sym || !shell) return;
    Driver ld(*game);
    Renderer lr;
    Lookahead look;
    shell->gotoScreen("levelpage");
    ld.wait(1000);
    lr.draw(game->stage(), game->runtime().library());
    settle(ahead, *game, look, lr);
    shell->lev = n;
    shell->gotoScreen("addlevel");
    ld.wait(3000);
    auto level = game->level();
    if (!level) return;
    for (int f = 1; f < int(sym->frameLabels.size()); ++f) {
        const std::string& label = sym->frameLabels[size_t(f)];
        if (label.empty()) continue;
        if (auto* lb = dynamic_cast<LevelBase*>(level.get()))
            lb->showScene(label);
        else
            level->gotoAndStop(label);
        ld.wait(50);
        Figures fig = measure(*game, lr);
        settle(ahead, *game, look, lr);
        rows.record("level " + std::to_string(n) + " " + label, {{"level", n}, {"scene", label}}, ahead, fig);
    }
}

// Every screen of the shell and every scene of every level there is, twice: cold (each level
// from a fresh cache, nothing rasterised ahead) and as the game plays, looking ahead.
void measureScenes(const GameOptions& options, json& doc) {
    SceneRows rows;
    for (bool ahead : {false, true}) {
        measureScreens(options, ahead, rows);
        for (const LevelEntry& entry : levels())
            if (Library::hasClass(entry.className)) measureLevel(options, entry, ahead, rows);
    }
    json scenes = json::array(), screens = json::array();
    for (auto& key : rows.order)
        (rows.rows[key].contains("screen") ? screens : scenes).push_back(rows.rows[key]);
    doc["scenes"] = scenes;
    doc["screens"] = screens;
}

// A fresh game for a walkthrough on a store of its own, seeded from levelN.store.json beside
// the script when the level needs earlier progress.
struct WalkRun {
    GameOptions options;
    fs::path seedFile;
    std::string tempStore, stem, seedError;
    int runs = 0;
    std::unique_ptr<Game> fresh() {
        options.storeDir = tempStore + "/" + stem + "-" + std::to_string(++runs);
        fs::create_directories(options.storeDir);
        if (!seedFile.empty() && fs::exists(seedFile)) {
            auto st = openFileStore(options.storeDir, "Keydra");
            seedStore(*st, seedFile.string(), seedError);
        }
        auto g = std::make_unique<Game>(options);
        g->start();
        return g;
    }
};

// One walkthrough headless (game time against wall time), then as a player sees it: the screen
// drawn at every frame, looking ahead after each, so a frame that still has to rasterise is a
// stall.
json playWalkthrough(WalkRun& run, int n, const fs::path& script) {
    auto g = run.fresh();
    std::ostringstream sink;
    auto w0 = Clock::now();
    ScriptResult res = runScriptFile(*g, script.string(), sink);
    double wall = msSince(w0) / 1000, gameS = g->scheduler().now() / 1000;
    g.reset();
    auto pg = run.fresh();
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
    ScriptResult played = runScriptFile(*pg, script.string(), sink, {frame, frame, {}});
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
    if (!run.seedError.empty())
        row["failed"] = run.seedError;
    else if (res.code)
        row["failed"] = res.message;
    else if (played.code)
        row["failed"] = played.message;
    return row;
}

fs::path walkthroughDir(const GameOptions& options) {
    return fs::path(options.assetDir.empty() ? defaultAssetDir() : options.assetDir) / ".." / "tests" /
           "walkthroughs";
}

// Every walkthrough of every level that is there (level 5 has one for each of its endings).
std::vector<std::pair<int, fs::path>> walkthroughScripts(const fs::path& walkDir) {
    std::vector<std::pair<int, fs::path>> scripts;
    for (const LevelEntry& lv : levels())
        for (const std::string& w : lv.walkthroughs)
            if (fs::exists(walkDir / w)) scripts.push_back({lv.number, walkDir / w});
    return scripts;
}

// The stored values that level n's walkthroughs start from, beside them; empty for none.
fs::path walkthroughSeed(const fs::path& walkDir, int n) {
    const LevelEntry* e = levelEntry(n);
    return e && !e->walkthroughStore.empty() ? walkDir / e->walkthroughStore : fs::path();
}

// Each level's walkthrough, headless and as played.
json measureWalkthroughs(const GameOptions& options, const std::string& tempStore) {
    json walks = json::array();
    const fs::path walkDir = walkthroughDir(options);
    for (auto& entry : walkthroughScripts(walkDir)) {
        WalkRun run;
        run.options = options;
        run.options.ads = "none"; // as the walkthrough tests play them: no interstitial over the scene
        run.seedFile = walkthroughSeed(walkDir, entry.first);
        run.tempStore = tempStore;
        run.stem = entry.second.stem().string();
        walks.push_back(playWalkthrough(run, entry.first, entry.second));
    }
    return walks;
}

// Copying one whole frame of the screen's size, the floor every drawing figure is compared with.
double frameCopyMs(int width, int height) {
    cairo_surface_t* from = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* to = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Painted first: cairo copies nothing from a surface it knows to be empty.
    cairo_t* fill = cairo_create(from);
    cairo_set_source_rgb(fill, 0.2, 0.1, 0.3);
    cairo_paint(fill);
    cairo_destroy(fill);
    std::vector<double> times;
    for (int i = 0; i < REDRAWS; ++i) {
        auto t = Clock::now();
        cairo_t* cr = cairo_create(to);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, from, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(to);
        times.push_back(msSince(t));
    }
    cairo_surface_destroy(from);
    cairo_surface_destroy(to);
    return medianOf(times);
}

// The table, the worst first visit first, and the rest in lines.
void printFigures(const json& doc, std::ostream& out) {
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
    char line[200];
    std::snprintf(line, sizeof line, "%-22s %10s %8s %10s %8s %10s %8s %10s %8s %9s %7s\n", "scene",
                  "cold ms", "rasters", "first ms", "rasters", "redraw ms", "worst", "idle ms/s", "idle fr",
                  "anim ms", "damage");
    out << line;
    for (auto& row : rows) {
        std::snprintf(line, sizeof line,
                      "%-22s %10.2f %8llu %10.2f %8llu %10.2f %8.2f %10.3f %8d %9.3f %7.3f\n",
                      row.what.c_str(), row.j.value("first_visit_cold_ms", 0.0),
                      (unsigned long long)row.j.value("first_visit_cold_rasterised", uint64_t(0)),
                      row.j["first_visit_ms"].get<double>(),
                      (unsigned long long)row.j["first_visit_rasterised"].get<uint64_t>(),
                      row.j["redraw_ms_median"].get<double>(), row.j["redraw_ms_worst"].get<double>(),
                      row.j["idle_ms_per_s"].get<double>(), row.j["idle_frames_per_s"].get<int>(),
                      row.j["animated_frame_ms"].get<double>(), row.j["damaged_share"].get<double>());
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
    out << "frame copy: " << fmt(doc["frame_copy_ms"].get<double>(), 3) << " ms for a whole 1280x768 frame\n";
    out << "memory: peak " << fmt(doc["peak_rss_mib"].get<double>()) << " MiB resident\n";
    out << "size: stripped binary " << doc["size_bytes"]["binary_stripped"] << " bytes, assets "
        << doc["size_bytes"]["assets"] << " bytes\n";
}

// Runs this program again with `args`, its output read back; the exit code, or -1 when it
// could not be run.
int runSelf(const std::vector<std::string>& args, std::string& output) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Only the game itself knows --bench-walk (a test program would run its tests instead).
    int fds[2];
    if (ec || self.filename() != "fivedoors" || pipe(fds) != 0) return -1;
    std::vector<std::string> all{self.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, self.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        output.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Each walkthrough played as drawn in a fresh process of its own (`--bench-walk`), with its
// resident peak as that process reports it: what one level costs from a cold start.
json peakRssPerLevel(const GameOptions& options, const std::string& tempStore) {
    json rows = json::array();
    for (auto& [n, script] : walkthroughScripts(walkthroughDir(options))) {
        std::string store = tempStore + "/peak-" + script.stem().string();
        fs::create_directories(store);
        std::vector<std::string> args{"--bench-walk", script.string(), "--store", store};
        if (!options.assetDir.empty()) args.insert(args.end(), {"--assets", options.assetDir});
        if (options.shellClass != "Mainclass") args.insert(args.end(), {"--shell", options.shellClass});
        std::string output;
        int code = runSelf(args, output);
        json row = {{"level", n}, {"script", script.filename().string()}};
        json child = json::parse(output, nullptr, false);
        if (code == 0 && child.is_object() && child.contains("peak_rss_mib"))
            row.update(child);
        else
            row["failed"] = code < 0 ? "cannot run " + script.filename().string()
                                     : "exit " + std::to_string(code) + ": " + output.substr(0, 200);
        rows.push_back(row);
    }
    return rows;
}

void printPeakPerLevel(const json& doc, std::ostream& out) {
    if (!doc.contains("peak_rss_mib_per_level")) return;
    for (auto& w : doc["peak_rss_mib_per_level"])
        out << "memory of walkthrough " << w["script"].get<std::string>() << " in a process of its own: "
            << (w.contains("failed") ? "FAILED: " + w["failed"].get<std::string>()
                                     : "peak " + fmt(w["peak_rss_mib"].get<double>()) + " MiB resident")
            << "\n";
}

} // namespace

int runBenchWalk(GameOptions options, const std::string& script, std::ostream& out, std::ostream& err) {
    options.headless = true;
    options.ads = "none"; // as the walkthrough tests play them
    setLogQuiet(true);
    try {
        WalkRun run;
        run.options = options;
        const std::string name = fs::path(script).filename().string();
        for (const LevelEntry& lv : levels())
            if (std::find(lv.walkthroughs.begin(), lv.walkthroughs.end(), name) != lv.walkthroughs.end())
                run.seedFile = walkthroughSeed(fs::path(script).parent_path(), lv.number);
        run.tempStore = options.storeDir;
        run.stem = "walk";
        auto g = run.fresh();
        if (!run.seedError.empty()) {
            err << "fivedoors: " << run.seedError << "\n";
            return 2;
        }
        // Drawn at every frame and looking ahead after each, as the window does.
        Renderer r;
        Lookahead look;
        auto& lib = g->runtime().library();
        auto frame = [&](const ScriptCommand&) {
            r.render(g->stage(), lib);
            look.update(*g, r);
            r.waitForPrefetch();
        };
        std::ostringstream sink;
        ScriptResult res = runScriptFile(*g, script, sink, {frame, frame, {}});
        if (res.code) {
            err << res.message << "\n";
            return res.code;
        }
        out << json{{"peak_rss_mib", round2(peakRssKiB() / 1024.0)},
                    {"rasters_ready_mib", round2(r.cachedBytes() / 1048576.0)},
                    {"rasters_packed_mib", round2(r.packedBytes() / 1048576.0)}}
                   .dump()
            << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "fivedoors: " << e.what() << "\n";
        return 2;
    }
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
        doc["startup"] = measureStartup(options, ageAtStart, t0);
        measureScenes(options, doc);
        doc["walkthroughs"] = measureWalkthroughs(options, tempStore);
        doc["peak_rss_mib_per_level"] = peakRssPerLevel(options, tempStore);
    } catch (const LibraryError& e) {
        err << "fivedoors: " << e.what() << "\n";
        return 2;
    }
    doc["frame_copy_ms"] = std::round(frameCopyMs(1280, 768) * 1000) / 1000;
    doc["peak_rss_mib"] = round2(peakRssKiB() / 1024.0);
    doc["size_bytes"] = {
        {"binary_stripped", strippedBytes()},
        {"assets", treeBytes(options.assetDir.empty() ? defaultAssetDir() : options.assetDir)}};
    printFigures(doc, out);
    printPeakPerLevel(doc, out);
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
