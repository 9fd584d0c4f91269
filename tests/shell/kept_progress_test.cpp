// A level keeps its progress: each level's walkthrough played part-way, the game ended (a
// normal exit, or killed with the store as it stood after an input), started again on the same
// store and the level entered: its scene, inventory, flags, clips and level time are as they
// were, and played on to its end it scores and records as a level never left.
#include "app/Monkey.h"
#include "app/ScriptRunner.h"
#include "platform/MovieClip.h"
#include "platform/desktop/FileStore.h"
#include "support/GameFixture.h"
#include "support/TestFiles.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace fd;

namespace {

std::string join(const std::vector<std::string>& ls, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to && i < ls.size(); ++i)
        s += ls[i] + "\n";
    return s;
}

// The start of the section (a "# " comment line) at or after `from`.
size_t sectionAt(const std::vector<std::string>& ls, size_t from) {
    while (from < ls.size() && ls[from].rfind("# ", 0) != 0)
        ++from;
    return from;
}

void describe(const DisplayObject& o, const std::string& path, std::ostringstream& out) {
    out << path << (o.visible() ? " shown" : " hidden") << " at " << std::lround(o.x() * 2) << ","
        << std::lround(o.y() * 2) << " alpha " << std::lround(o.alpha() * 100);
    // A clip that plays on by itself stands on no particular frame.
    if (auto* c = dynamic_cast<const MovieClip*>(&o); c && !c->isPlaying())
        out << " frame " << c->currentFrame();
    out << "\n";
    for (auto& ch : o.children())
        if (!ch->name.empty()) describe(*ch, path + "." + ch->name, out);
}

} // namespace

class KeptProgressTest : public GameTest {
  protected:
    struct Walk {
        const char* script;
        int level;
        bool seeded; // from the store of four levels done beside the walkthroughs
        double cut;  // where, through the script, the game is ended
    };

    void load() {
        std::string text = testfiles::readText(std::string(FD_TEST_DIR) + "/walkthroughs/" + walk.script);
        script = testfiles::lines(text);
    }

    void seed() {
        if (walk.seeded)
            seedStore(nlohmann::json::parse(
                std::ifstream(std::string(FD_TEST_DIR) + "/walkthroughs/level5.store.json")));
    }

    void bootNoAds() {
        GameOptions opt;
        opt.ads = "none";
        boot(opt);
    }

    void play(size_t from, size_t to) {
        std::ostringstream out;
        auto r = runScript(*game, join(script, from, to), walk.script, out);
        ASSERT_EQ(r.code, 0) << r.message;
    }

    // Up to the level, as the walkthrough goes there: its lines through "tap levlN" and the
    // wait after it.
    size_t entryEnd() const {
        std::string tap = "tap levl" + std::to_string(walk.level);
        for (size_t i = 0; i < script.size(); ++i)
            if (script[i] == tap) return i + 2;
        return 0;
    }

    // Everything of the level that play can change, but its time.
    std::string state() {
        std::ostringstream out;
        auto level = game->level();
        if (!level) return "no level";
        out << drv->levelState();
        describe(*level, "level", out);
        return out.str();
    }
    int levelTime() {
        return std::stoi(drv->flag("shell.timeCount" + std::to_string(walk.level)).value_or("-1"));
    }

    Walk walk{};
    std::vector<std::string> script;
};

TEST_F(KeptProgressTest, EveryLevelComesBackAsItStoodAfterAnExitOrAKillAndPlaysOnToItsEnd) {
    const Walk walks[] = {
        {"level1.txt", 1, false, 0.55}, {"level2.txt", 2, false, 0.6},     {"level3.txt", 3, false, 0.5},
        {"level4.txt", 4, false, 0.7},  {"level5-win.txt", 5, true, 0.35},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.script);
        walk = w;
        load();
        std::filesystem::remove_all(storeDir);
        std::filesystem::create_directories(storeDir);

        // Straight through, for the time a level never left takes.
        seed();
        bootNoAds();
        play(0, script.size());
        int straight = std::stoi(drv->flag("shell.timeCount" + std::to_string(w.level)).value_or("-1"));
        std::filesystem::remove_all(storeDir);
        std::filesystem::create_directories(storeDir);

        seed();
        bootNoAds();
        size_t entry = entryEnd();
        ASSERT_GT(entry, 0u);
        size_t killAt = sectionAt(script, entry + size_t((script.size() - entry) * w.cut / 2));
        size_t cut = sectionAt(script, entry + size_t((script.size() - entry) * w.cut));
        ASSERT_LT(killAt, cut);
        play(0, killAt);
        // Killed right after this input: the store file as it stands now.
        std::string killed = storeDir + "-killed";
        std::filesystem::remove_all(killed);
        std::filesystem::create_directories(killed);
        std::filesystem::copy_file(storeDir + "/Keydra.json", killed + "/Keydra.json");
        wait(3000);
        std::string atKill = state();
        int timeAtKill = levelTime();
        play(killAt, cut);
        wait(3000);
        std::string atExit = state();
        int timeAtExit = levelTime();
        ASSERT_EQ(drv->screen(), "addlevel");

        struct Again {
            const char* what;
            std::string dir, state;
            int time;
        } agains[] = {{"killed", killed, atKill, timeAtKill}, {"exit", storeDir, atExit, timeAtExit}};
        for (auto& a : agains) {
            SCOPED_TRACE(a.what);
            drv.reset();
            game.reset(); // the end of the process
            GameOptions opt;
            opt.ads = "none";
            opt.storeDir = a.dir;
            game = std::make_unique<Game>(opt);
            game->start();
            drv = std::make_unique<Driver>(*game);
            play(0, entry);
            wait(3000);
            EXPECT_EQ(state(), a.state);
            // The time as it stood at the last input, and on from there.
            EXPECT_NEAR(levelTime(), a.time, 4);
        }
        std::filesystem::remove_all(killed);

        // The rest of the walkthrough wins the resumed level; its time and score are recorded
        // as for a level never left, and its kept progress is gone.
        // The totals screen's figures hold the straight run's time; the checks below follow.
        for (size_t i = cut; i < script.size(); ++i)
            if (script[i].rfind("expect text total", 0) == 0) script[i] = "# " + script[i];
        play(cut, script.size());
        std::string n = std::to_string(w.level);
        int time = std::stoi(drv->flag("shell.timeCount" + n).value_or("-1"));
        int score = std::stoi(drv->flag("shell.gameScore" + n).value_or("-1"));
        EXPECT_NEAR(time, straight + 6, 4) << "the straight run took " << straight;
        EXPECT_EQ(score, int(50000.0 / time * 100));
        auto st = openFileStore(storeDir, "Keydra");
        if (w.level < 5) {
            EXPECT_EQ(st->get("timeCount" + n), time) << "recorded as any first completion";
        }
        EXPECT_FALSE(st->has("keep" + std::to_string(w.level)));
    }
}

// Level 5 lost: "try again" brings the level back as it stood one tap before the countdown,
// with the level time going on; the loss itself keeps nothing, so level select leads to a
// level afresh.
TEST_F(KeptProgressTest, Level5sTryAgainReturnsOneTapBeforeTheCountdownAndALossKeepsNothing) {
    walk = {"level5-lose.txt", 5, true, 0};
    load();
    auto lineOf = [this](const std::string& l) {
        size_t i = script.size();
        while (i-- > 0 && script[i] != l) {
        }
        return i;
    };
    size_t entry = entryEnd(), close = lineOf("tap close2"), lost = lineOf("expect prop lose_mc y 220") + 1,
           left = lineOf("expect screen levelpage") + 1;
    ASSERT_LT(close, lost);
    seed();
    bootNoAds();
    play(0, entry);
    wait(1500);
    const std::string fresh = state();
    play(entry, close);
    wait(1500);
    const std::string beforeCount = state();

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("loss " + std::to_string(round));
        play(close, lost);
        EXPECT_FALSE(openFileStore(storeDir, "Keydra")->has("keep5")) << "a loss keeps nothing";
        if (round == 2) break;
        int time = levelTime();
        tap("lose_mc.retry_mc");
        wait(1500);
        ASSERT_EQ(drv->screen(), "addlevel");
        EXPECT_EQ(state(), beforeCount);
        EXPECT_TRUE(shown("options"));
        EXPECT_GE(levelTime(), time + 1) << "the level time was reset or stands";
    }
    // Level select, and level 5 again: afresh.
    play(lost, left);
    tap("levl5");
    wait(2000 + 1500);
    EXPECT_EQ(state(), fresh);
}

// Random play does what no walkthrough does: restarts and taps while the options panel slides,
// a level left with its panel open and rebuilt, taps mid-animation, levels entered at any
// moment between two frames. Ended and started again now and then, every level it was in
// must come back as it stood (the monkey compares scene, flags, fields and time).
TEST(KeptProgressRandomTest, RandomPlayEndedAtRandomMomentsComesBackEachTime) {
    for (uint64_t seed : {4, 22}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        MonkeyOptions opt;
        opt.seed = seed;
        opt.inputs = 1000;
        opt.restartChance = 0.2;
        opt.game.ads = "none";
        opt.scriptPath = (std::filesystem::temp_directory_path() /
                          ("fivedoors-kept-monkey-" + std::to_string(seed) + ".txt"))
                             .string();
        MonkeyResult r = runMonkey(opt);
        EXPECT_EQ(r.code, 0) << r.failure << "\nreplay: " << r.replay;
        EXPECT_GE(r.restarts, 3);
        std::filesystem::remove(opt.scriptPath);
    }
}

// A store grown past the game's budget (written by something else): the levels' kept progress
// is given up, level by level as far as needed, never the language, the unlock count or the
// scores, and the store is back within its budget.
TEST_F(KeptProgressTest, AStoreOverItsBudgetGivesUpKeptProgressFirst) {
    nlohmann::json big = {{"strloc", 9}, {"selectCnt", 4}, {"gameScore1", 12345}, {"timeCount1", 99}};
    for (int n : {2, 3})
        big["keep" + std::to_string(n)] = {
            {"digest", "kept-2:0"}, {"time", 5}, {"phase", 0}, {"inputs", std::string(3 * 1024 * 1024, 'x')}};
    std::filesystem::create_directories(storeDir);
    std::ofstream(storeDir + "/Keydra.json") << big.dump();
    bootNoAds();
    EXPECT_EQ(drv->flag("shell.strloc"), std::optional<std::string>("9"));
    EXPECT_EQ(drv->flag("shell.selectCnt"), std::optional<std::string>("4"));
    EXPECT_EQ(drv->flag("shell.gameScore1"), std::optional<std::string>("12345"));
    EXPECT_EQ(drv->flag("shell.timeCount1"), std::optional<std::string>("99"));
    auto st = openFileStore(storeDir, "Keydra");
    EXPECT_FALSE(st->has("keep2"));
    EXPECT_TRUE(st->has("keep3")) << "more kept progress went than the budget needed";
    EXPECT_EQ(st->get("strloc"), nlohmann::json(9));
    EXPECT_LT(std::filesystem::file_size(storeDir + "/Keydra.json"), STORE_BUDGET_BYTES);
}
