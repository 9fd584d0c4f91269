#include "app/Monkey.h"
#include "app/Driver.h"
#include "app/ScriptRunner.h"
#include "app/TempDir.h"
#include "engine/LevelBase.h"
#include "levels/level1/level1.h"
#include "platform/Events.h"
#include "platform/JsonStore.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "platform/desktop/FileStore.h"
#include "platform/desktop/Renderer.h"
#include "shell/KeptProgress.h"
#include "shell/Levels.h"
#include "shell/Mainclass.h"
#include "shell/contract.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fd {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An input that takes this long on the virtual clock has hung (a sanitized build is slow).
constexpr unsigned HANG_SECONDS = 60;
// A prefix is a whole walkthrough at most.
constexpr unsigned PREFIX_HANG_SECONDS = 600;
// Every so many inputs the screen is drawn, so that drawing faults show too.
constexpr long DRAW_EVERY = 8;

// What the alarm prints when an input hangs: set before each input, written from the handler.
char g_hangNote[512];
size_t g_hangLen = 0;

// Runs as a signal handler, where formatting or allocating could deadlock, so it just writes the
// text prepared by input() and leaves with _exit, which runs no destructors. The process ends with
// status 3.
extern "C" void onHang(int) {
    ssize_t n = ::write(2, g_hangNote, g_hangLen);
    (void)n;
    _exit(3);
}

std::string ms(double v) { return std::to_string(long(std::lround(v))); }

// Where a pointer lands: whole design units, so that the replay taps the very same point.
struct Spot {
    int x = 0, y = 0;
};

// Rounds first and clamps after, with both edges included: x = 12.6 becomes 13 and x = -4 becomes
// 0. The script line and the live tap then use the same whole numbers.
Spot clampSpot(double x, double y) {
    return {std::clamp(int(std::lround(x)), 0, int(Stage::WIDTH)),
            std::clamp(int(std::lround(y)), 0, int(Stage::HEIGHT))};
}

std::string at(Spot s) { return std::to_string(s.x) + " " + std::to_string(s.y); }

// Whether the pointer can reach the object: it and every holder take the pointer.
bool reachable(const DisplayObject& o) {
    // An object's own flag decides for itself, while each holder decides through mouseChildren, so
    // one closed holder anywhere above is enough to rule it out.
    if (!o.mouseEnabled) return false;
    for (auto* p = o.parent(); p; p = p->parent())
        if (!p->mouseChildren) return false;
    return true;
}

bool answersThePointer(const DisplayObject& o) {
    return o.handCursor() || o.hasEventListener(EventType::PointerDown) ||
           o.hasEventListener(EventType::Click) || o.hasEventListener(EventType::PointerUp);
}

void collect(const DisplayObject::Ptr& o, std::vector<DisplayObject::Ptr>& out) {
    // A hidden object ends the walk for its whole subtree, since its children are not shown
    // either.
    if (!o->visible()) return;
    if (answersThePointer(*o) && reachable(*o) && !dynamic_cast<Stage*>(o.get())) out.push_back(o);
    for (auto& c : o->children())
        collect(c, out);
}

class Monkey {
  public:
    // The same seed gives the same random sequence. The options are kept by reference and must
    // outlive this object.
    explicit Monkey(const MonkeyOptions& o) : opt_(o), rng_(o.seed) {
        script_ =
            opt_.scriptPath.empty()
                ? (fs::temp_directory_path() / ("monkey-" + std::to_string(opt_.seed) + ".txt")).string()
                : opt_.scriptPath;
    }

    MonkeyResult run() {
        MonkeyResult r;
        r.scriptPath = script_;
        r.replay = replayCommand();
        auto t0 = Clock::now();
        std::signal(SIGALRM, onHang);
        try {
            if (!prepare()) {
                r.code = 2;
                r.failure = setupError_;
                return r;
            }
            while (done_ < opt_.inputs && failure_.empty()) {
                newGame();
                if (!setupError_.empty()) break;
                ++r.games;
                while (done_ < opt_.inputs && failure_.empty() && !quit()) {
                    count();
                    step();
                    ++done_;
                    if (failure_.empty() && !quit() && restartable() && uniform() < opt_.restartChance)
                        restart(uniform() < 0.5);
                }
                gameMs_ += game_->scheduler().now();
                if (failure_.empty()) endGame();
            }
        } catch (const LibraryError& e) {
            alarm(0);
            r.code = 2;
            r.failure = e.what();
            return r;
        }
        alarm(0);
        if (!setupError_.empty()) {
            endGame();
            r.code = 2;
            r.failure = setupError_;
            return r;
        }
        r.inputs = done_;
        r.restarts = restarts_;
        r.replay = replayCommand(); // a restart replays on its store
        r.gameSeconds = gameMs_ / 1000;
        r.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        r.perScreen = perScreen_;
        r.perLevel = perLevel_;
        if (!failure_.empty()) {
            r.code = 1;
            r.failure = failure_;
            writeScript("# " + failure_ + "\n" + expectation_);
        }
        return r;
    }

  private:
    // The prefix is read and checked, and the store file seeded once into the replay's store,
    // before any game: an error in either costs no play.
    bool prepare() {
        if (!opt_.prefixPath.empty()) {
            std::vector<ScriptCommand> cmds;
            if (!readScriptFile(opt_.prefixPath, prefix_, setupError_) ||
                !parseScript(prefix_, opt_.prefixPath, cmds, setupError_))
                return false;
            if (!prefix_.empty() && prefix_.back() != '\n') prefix_ += '\n';
        }
        return opt_.storeFile.empty() || seedInto(replayStore());
    }

    std::string replayStore() const { return script_ + ".store"; }

    // The replay plays in the same mode as the monkey.
    std::string replayCommand() const {
        std::string c = "fivedoors --headless";
        if (!opt_.game.assetDir.empty()) c += " --assets " + opt_.game.assetDir;
        if (opt_.game.ads != "house") c += " --ads " + opt_.game.ads;
        if (opt_.game.shellClass != "Mainclass") c += " --shell " + opt_.game.shellClass;
        if (!opt_.storeFile.empty() || restarted_) c += " --store " + replayStore();
        return c + " --script " + script_;
    }

    // A store folder holding only the store file's values.
    bool seedInto(const std::string& dir) {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        FileStore st(dir, "Keydra");
        std::string why;
        if (seedStore(st, opt_.storeFile, why)) return true;
        setupError_ = "--monkey-store: " + why;
        return false;
    }

    // A game, headless, on the store of the moment.
    void startGame() {
        GameOptions g = opt_.game;
        g.headless = true;
        g.storeDir = store_->path();
        game_ = std::make_unique<Game>(g);
        game_->start();
        drv_ = std::make_unique<Driver>(*game_);
    }

    void newGame() {
        endGame();
        store_ = std::make_unique<TempDir>("fivedoors-monkey-");
        // Each game's replay starts from the values again, as the game does.
        if (!opt_.storeFile.empty() && !(seedInto(store_->path()) && seedInto(replayStore()))) return;
        startGame();
        lines_ = "# monkey, seed " + std::to_string(opt_.seed) + ", game " + std::to_string(++games_) +
                 ", from " +
                 (opt_.storeFile.empty() ? "a fresh store" : "the stored values of " + opt_.storeFile) +
                 "\n# replay: " + replayCommand() + "\n";
        if (!prefix_.empty()) {
            lines_ += "# the prefix " + opt_.prefixPath + "\n" + prefix_ + "# the random inputs\n";
            writeScript({});
            g_hangLen = size_t(std::snprintf(g_hangNote, sizeof g_hangNote,
                                             "monkey: seed %llu, the prefix hung; the replay is %s\n",
                                             (unsigned long long)opt_.seed, script_.c_str()));
            g_hangLen = std::min(g_hangLen, sizeof g_hangNote - 1);
            alarm(PREFIX_HANG_SECONDS);
            std::ostringstream printed;
            ScriptResult res = runScript(*game_, prefix_, opt_.prefixPath, printed);
            alarm(0);
            if (res.code) {
                setupError_ = "the prefix failed: " + res.message;
                return;
            }
        }
        if (quit())
            setupError_ = "the prefix " + opt_.prefixPath + " ends the game: no random input can follow";
        lastCounts_ = counts();
        lastScreen_ = drv_->screen();
    }

    void endGame() {
        drv_.reset();
        game_.reset();
        store_.reset();
    }

    bool quit() const {
        auto& app = game_->runtime().services().app;
        return app && app->exitRequested();
    }

    // --- a restart

    // A level is played and its progress is kept: entered again, it must come back. Right
    // after an input in it: the rebuild returns the level to that moment, and what a wait lets
    // run after it would run again after the rebuild, not before.
    bool restartable() {
        auto* shell = dynamic_cast<Mainclass*>(game_->shell());
        return shell && !lastWasWait_ && drv_->screen() == "addlevel" && shell->store && shell->bgClip &&
               shell->bgClip == inputLevel_.lock() &&
               shell->store->has(keptKey(shell->lev)) &&
               drv_->flag("gamestart") == std::optional<std::string>("true");
    }

    void restart(bool kill) {
        const int n = game_->shell()->lev;
        const std::string file = "/Keydra.json", how = kill ? "a kill" : "an exit";
        // Every input is flushed: the file now is what a kill -9 leaves.
        auto again = std::make_unique<TempDir>("fivedoors-monkey-");
        if (kill) fs::copy_file(game_->storeDir() + file, again->path() + file);
        const std::string want = drv_->levelState();
        // The store holds the time of the last input; an exit may keep the time up to it.
        const long sinceInput = inputCounts_[size_t(n - 1)], atEnd = counts()[size_t(n - 1)];
        gameMs_ += game_->scheduler().now();
        drv_.reset();
        game_.reset(); // the end of the process
        if (!kill) fs::copy_file(store_->path() + file, again->path() + file);
        store_ = std::move(again);
        // The replay starts on the store as it stood.
        std::error_code ec;
        fs::remove_all(replayStore(), ec);
        fs::create_directories(replayStore(), ec);
        fs::copy_file(store_->path() + file, replayStore() + file, ec);
        restarted_ = true;

        startGame();
        lines_ = "# monkey, seed " + std::to_string(opt_.seed) + ", game " + std::to_string(games_) +
                 " restarted after " + how + " in level " + std::to_string(n) + ", on the store it left\n" +
                 "# replay: " + replayCommand() + "\n";
        input("wait 10000", [&] { drv_->wait(10000); });
        input("level " + std::to_string(n), [&] {
            game_->shell()->lev = n;
            game_->shell()->gotoScreen("addlevel");
        });
        // The game screen makes its level 10 ms after it is entered.
        input("wait 10", [&] { drv_->wait(10); });
        if (!failure_.empty()) return;
        ++restarts_;
        const std::string got = drv_->levelState();
        const long gotTime = counts()[size_t(n - 1)];
        const std::string what = "level " + std::to_string(n) + " did not come back as it was after " + how;
        if (got != want) {
            // The first line that differs, as the replay's expectation.
            std::istringstream a(want), b(got);
            std::string la, lb;
            while (std::getline(a, la) && std::getline(b, lb) && la == lb) {
            }
            std::string expect;
            if (la.rfind("scene ", 0) == 0)
                expect = "expect scene " + la.substr(6);
            else if (auto eq = la.find('='); eq != std::string::npos)
                expect = "expect flag " + la.substr(0, eq) + " \"" + la.substr(eq + 1) + "\"";
            return fail(what + ": " + la + " became " + lb, expect.empty() ? std::string() : expect + "\n");
        }
        // Entering took three seconds of play.
        if (gotTime < sinceInput - 1 || gotTime > (kill ? sinceInput : atEnd) + 4)
            return fail(what + ": its time was " + std::to_string(sinceInput) +
                            " s at the last input, it came back as " + std::to_string(gotTime) + " s",
                        "expect flag shell.timeCount" + std::to_string(n) + " " + std::to_string(sinceInput) +
                            "\n");
        lastCounts_ = counts();
        lastScreen_ = drv_->screen();
    }

    // --- one input

    void count() {
        const std::string screen = drv_->screen();
        ++perScreen_[screen];
        if (screen == "addlevel")
            if (auto* shell = game_->shell()) ++perLevel_[shell->lev];
    }

    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    // Gives 0 to n - 1. The max keeps the range valid for n = 0, which then gives 0.
    int below(int n) { return int(std::uniform_int_distribution<int>(0, std::max(0, n - 1))(rng_)); }

    // A point on something that takes the pointer, or anywhere when nothing does.
    Spot target() {
        std::vector<DisplayObject::Ptr> all;
        collect(game_->runtime().stagePtr(), all);
        std::vector<std::pair<DisplayObject::Ptr, Rect>> onScreen;
        for (auto& o : all) {
            Rect b = o->stageBounds();
            // Cuts the bounds to the screen: x = -20 with width 50 becomes x = 0 with width 30. An
            // object with no area left is not a candidate.
            double l = std::max(0.0, b.x), t = std::max(0.0, b.y);
            double r = std::min(double(Stage::WIDTH), b.x + b.w),
                   bottom = std::min(double(Stage::HEIGHT), b.y + b.h);
            if (r > l && bottom > t) onScreen.push_back({o, Rect{l, t, r - l, bottom - t}});
        }
        // One pick in ten ignores the objects. Of the rest, about six in ten aim at the visible
        // centre and the others anywhere in the clipped bounds, which may miss the object's shape.
        if (onScreen.empty() || uniform() < 0.1)
            return clampSpot(uniform() * Stage::WIDTH, uniform() * Stage::HEIGHT);
        auto& [obj, b] = onScreen[size_t(below(int(onScreen.size())))];
        if (uniform() < 0.6)
            if (auto c = obj->visibleCentre()) return clampSpot(c->x, c->y);
        return clampSpot(b.x + uniform() * b.w, b.y + uniform() * b.h);
    }

    void step() {
        // The bands give 62% taps, 10% drags, 4% back keys and 24% waits. A drag writes several
        // script lines but counts as one input in done_.
        double p = uniform();
        if (p < 0.62) {
            Spot s = target();
            input("tap " + at(s), [&] { drv_->tapAt(s.x, s.y); });
            settle();
        } else if (p < 0.72) {
            Spot from = target(), to = target();
            input("down " + at(from), [&] { drv_->down(from.x, from.y); });
            int moves = 1 + below(5);
            for (int i = 1; i <= moves; ++i) {
                // Even steps that end exactly on the target: from 0 to 100 in four moves gives 25,
                // 50, 75 and 100.
                Spot m = clampSpot(from.x + (to.x - from.x) * double(i) / moves,
                                   from.y + (to.y - from.y) * double(i) / moves);
                input("move " + at(m), [&] { drv_->move(m.x, m.y); });
                if (uniform() < 0.5) input("wait 16", [&] { drv_->wait(16); });
            }
            input("up " + at(to), [&] { drv_->up(to.x, to.y); });
            settle();
        } else if (p < 0.76) {
            input("key back", [&] {
                // As on the device: a back key that the game does not take closes the app.
                if (!drv_->key(KEY_BACK))
                    if (auto& app = game_->runtime().services().app) app->exit();
            });
        } else {
            // One wait in ten lasts 5 to 30 seconds, the others 0.2 to 3.2 seconds, all on the
            // virtual clock.
            double w = uniform() < 0.1 ? 5000 + uniform() * 25000 : 200 + uniform() * 3000;
            input("wait " + ms(w), [&] { drv_->wait(double(std::lround(w))); });
        }
        // done_ rises after the step, so steps 0, 8, 16 and so on draw. The hang note still names
        // the latest input while drawing.
        if (done_ % DRAW_EVERY == 0 && failure_.empty() && !quit()) {
            alarm(HANG_SECONDS);
            renderer_.draw(game_->stage(), game_->runtime().library());
            alarm(0);
        }
    }

    // A short pause after a tap, as a person's hand makes: timers due soon run.
    void settle() {
        double w = uniform() * 600;
        input("wait " + ms(w), [&] { drv_->wait(double(std::lround(w))); });
    }

    // Writes the line to the replay, runs the input, then checks the game.
    template <class F> void input(const std::string& line, F&& run) {
        if (!failure_.empty() || quit()) return;
        lines_ += line + "\n";
        writeScript({});
        g_hangLen = size_t(std::snprintf(g_hangNote, sizeof g_hangNote,
                                         "monkey: seed %llu, input %ld hung; the replay is %s\n",
                                         (unsigned long long)opt_.seed, done_, script_.c_str()));
        g_hangLen = std::min(g_hangLen, sizeof g_hangNote - 1);
        alarm(HANG_SECONDS);
        try {
            run();
        } catch (const std::exception& e) {
            failure_ = "the game failed: " + std::string(e.what());
        }
        alarm(0);
        lastWasWait_ = line.rfind("wait", 0) == 0;
        if (!lastWasWait_) {
            inputCounts_ = counts();
            auto* shell = game_->shell();
            inputLevel_ = shell ? shell->bgClip : nullptr;
        }
        if (failure_.empty()) check(line);
    }

    void writeScript(const std::string& tail) {
        std::ofstream out(script_, std::ios::binary | std::ios::trunc);
        out << lines_ << tail;
    }

    // --- the checks

    std::vector<long> counts() const {
        std::vector<long> c;
        for (int n = 1; n <= LEVEL_SLOTS; ++n) {
            // A missing field counts as 0, and level n sits at index n - 1.
            auto v = drv_->flag("shell.timeCount" + std::to_string(n));
            c.push_back(v ? std::atol(v->c_str()) : 0);
        }
        return c;
    }

    void fail(const std::string& why, const std::string& expectation = {}) {
        failure_ = why;
        expectation_ = expectation;
    }

    void check(const std::string& line) {
        const std::string screen = drv_->screen();
        // A level's seconds count only while it is played. The totals go back to a level's
        // first recorded time, which the store keeps.
        auto now = counts();
        auto* shell = dynamic_cast<Mainclass*>(game_->shell());
        auto recorded = [shell](int n) {
            auto v = shell && shell->store ? shell->store->get("timeCount" + std::to_string(n)) : std::nullopt;
            return v && v->is_number_integer() ? v->get<long>() : -1;
        };
        if (lastScreen_ != "addlevel" && screen != "addlevel")
            for (int n = 1; n <= LEVEL_SLOTS; ++n)
                if (now[size_t(n - 1)] != lastCounts_[size_t(n - 1)] && now[size_t(n - 1)] != recorded(n))
                    return fail("level " + std::to_string(n) + "'s time counted on the screen \"" + screen +
                                    "\" (" + std::to_string(lastCounts_[size_t(n - 1)]) + " to " +
                                    std::to_string(now[size_t(n - 1)]) + ") after: " + line,
                                "expect flag shell.timeCount" + std::to_string(n) + " " +
                                    std::to_string(lastCounts_[size_t(n - 1)]) + "\n");
        lastCounts_ = now;
        lastScreen_ = screen;

        // A blocker shown with nothing holding it locks the player out for good. Before its play
        // starts a level is covered as its library places it; its start shows what holds.
        struct Cover {
            std::string name; // its path for the script
            DisplayObject::Ptr obj;
            bool held;
        };
        std::vector<Cover> covers;
        DisplayObject::Ptr ophide = shell ? shell->ophide() : nullptr;
        auto level = game_->level();
        if (auto* lv = dynamic_cast<LevelBase*>(level.get());
            lv && lv->onStage() && drv_->flag("gamestart") == std::optional<std::string>("true")) {
            covers.push_back({"panel_stop_mc", lv->getChildByName("panel_stop_mc"), lv->panelStop().held()});
            covers.push_back({"ophide", ophide, lv->opHide().held()});
        }
        // Level 1's covers stand behind its open close-ups; the pick-up's own cover lasts no
        // longer than the pick-up.
        if (auto* l1 = dynamic_cast<level1*>(level.get()); l1 && l1->onStage() && l1->gameStart) {
            bool stop = l1->closeUpOpen(5) || l1->closeUpOpen(8), bh = l1->closeUpOpen(11);
            covers.push_back({"panelStop_mc", l1->getChildByName("panelStop_mc"), stop});
            covers.push_back({"bh_mc", l1->getChildByName("bh_mc"), bh});
            covers.push_back({"stopAction_mc", l1->getChildByName("stopAction_mc"), false});
            covers.push_back({"ophide", ophide, stop || bh});
        }
        // The options cover stands while the options panel is open, on any screen.
        if (auto* main = dynamic_cast<Mainclass*>(shell))
            covers.push_back({"stopPanel", main->getChildByName("stopPanel"), main->optionsOpen});
        for (auto& c : covers)
            if (c.obj && c.obj->shownOnStage() && !c.held)
                return fail(c.name + " is shown with nothing holding it, after: " + line,
                            "expect hidden " + c.name + "\n");

        // What the game saved reads back whole.
        std::string warned;
        setLogSink([&](const std::string& level, const std::string& msg) {
            if (level != "info") warned += msg + "; ";
        });
        { FileStore s(game_->storeDir(), "Keydra"); }
        setLogSink({});
        if (!warned.empty()) return fail("the store did not read back: " + warned + "after: " + line);
    }

    const MonkeyOptions& opt_;
    std::mt19937_64 rng_;
    std::unique_ptr<TempDir> store_;
    std::string script_, lines_, failure_, expectation_, lastScreen_, prefix_, setupError_;
    std::map<std::string, long> perScreen_;
    std::map<int, long> perLevel_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Driver> drv_;
    Renderer renderer_;
    std::vector<long> lastCounts_, inputCounts_;
    std::weak_ptr<DisplayObject> inputLevel_; // the level object the last input was taken in
    long done_ = 0, restarts_ = 0;
    bool restarted_ = false, lastWasWait_ = false;
    int games_ = 0;
    double gameMs_ = 0;
};

} // namespace

MonkeyResult runMonkey(const MonkeyOptions& options) { return Monkey(options).run(); }

} // namespace fd
