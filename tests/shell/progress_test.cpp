// Scores, the unlock count, the store "Keydra" and the totals, driven as a level's ending
// drives them: lev set, seconds counted, then scoreFunc and incFunc.
#include "platform/Log.h"
#include "shell_support.h"
#include "support/TestFiles.h"

using namespace fd;

namespace {

// One ending of a level, as the level hands over to the shell.
void complete(Mainclass& sh, int level, int addSeconds, bool record = true) {
    sh.lev = level;
    // The seconds are added to what the level already has, so a second ending starts from the
    // earlier total: 300 and then 200 give 500.
    sh.timeCount[level] += addSeconds;
    // The score has to be worked out first, because incFunc records what gameScore and timeCount
    // hold at that moment.
    sh.scoreFunc(level);
    if (record) sh.incFunc();
}

} // namespace

TEST_F(ShellTest, TheScoreIsFiveMillionOverTheSecondsAndZeroForNoTime) {
    bootToTitle();
    auto& sh = shell();
    // The division drops the fraction: 5000000 / 7 is 714285.7 and gives 714285, where rounding
    // would give 714286. Zero seconds must give 0 and not divide.
    struct Case {
        int seconds, score;
    } cases[] = {{300, 16666}, {61, 81967}, {1, 5000000}, {7, 714285}, {0, 0}};
    for (auto c : cases) {
        sh.timeCount[1] = c.seconds;
        sh.scoreFunc(1);
        EXPECT_EQ(sh.gameScore[1], c.score) << c.seconds << " s";
    }
}

TEST_F(ShellTest, ScoreFuncStopsTheLevelTimeCount) {
    bootToTitle();
    auto& sh = shell();
    sh.startTimeCount(3);
    // 2500 ms hold two whole seconds, and the spare half keeps the check away from the edge of a
    // tick. The score is then 5000000 / 2.
    wait(2500);
    EXPECT_EQ(sh.timeCount[3], 2);
    sh.scoreFunc(3);
    wait(3000);
    EXPECT_EQ(sh.timeCount[3], 2);
    EXPECT_EQ(sh.gameScore[3], 2500000);
}

TEST_F(ShellTest, TheFirstRecordedScoreAndTimeStayOnALaterCompletion) {
    bootToTitle();
    auto& sh = shell();
    complete(sh, 2, 300);
    EXPECT_EQ(stored("gameScore2"), 16666);
    EXPECT_EQ(stored("timeCount2"), 300);
    EXPECT_EQ(stored("selectCnt"), 4) << "levels 1 to 3 leave the count at 4";

    // In memory this ending first makes 500 seconds and a score of 10000; incFunc then puts the
    // stored 300 and 16666 back over both.
    complete(sh, 2, 200);
    EXPECT_EQ(sh.gameScore[2], 16666) << "5000000 / 500 = 10000 is replaced by the stored score";
    EXPECT_EQ(sh.timeCount[2], 300);
    EXPECT_EQ(stored("gameScore2"), 16666);
    EXPECT_EQ(stored("timeCount2"), 300);
    sh.gotoScreen("escapepage");
    EXPECT_EQ(textOf("levelscore_txt"), "16666");
}

TEST_F(ShellTest, Level4RaisesTheUnlockCountTo5AndOpensTheDoorOfLevel5) {
    bootToTitle();
    auto& sh = shell();
    // 5000000 / 120 is 41666.7, so 41666 is the score expected after the restart further down.
    complete(sh, 4, 120);
    EXPECT_EQ(sh.selectCnt, 5);
    EXPECT_EQ(stored("selectCnt"), 5);
    sh.gotoScreen("levelpage");
    EXPECT_EQ(frameOf("comlevel.levl5"), 2);
    EXPECT_DOUBLE_EQ(find("coml.comlevel")->x(), -2000) << "a count of 5 opens on page 3";

    // A stored count is never lowered, and survives a restart.
    complete(sh, 1, 50);
    EXPECT_EQ(stored("selectCnt"), 5);
    // The second boot uses the same store directory, so the values checked next have come back
    // from disk.
    bootToTitle();
    EXPECT_EQ(shell().selectCnt, 5);
    EXPECT_EQ(shell().gameScore[4], 41666);
    EXPECT_EQ(shell().timeCount[1], 50);
}

TEST_F(ShellTest, AnEndingRecordsWhatOtherLevelsHeldOnlyInMemory) {
    bootToTitle();
    auto& sh = shell();
    complete(sh, 5, 100, false); // level 5 does not record
    // This tests for a missing entry, not for a zero: a stored 0 would be a filled optional and
    // fail the check.
    EXPECT_FALSE(stored("gameScore5"));
    sh.timeCount[3] = 40; // left before its end
    // The single incFunc call for level 1 also writes what levels 3 and 5 hold. Level 5 has
    // 5000000 / 100 = 50000 points, while level 3 has a time but a score of 0, so just its time is
    // written.
    complete(sh, 1, 10);
    EXPECT_EQ(stored("gameScore5"), 50000);
    EXPECT_EQ(stored("timeCount5"), 100);
    EXPECT_EQ(stored("timeCount3"), 40);
    EXPECT_FALSE(stored("gameScore3")) << "no score without an ending";
    EXPECT_FALSE(stored("gameScore6"));
    EXPECT_FALSE(stored("timeCount7"));
}

TEST_F(ShellTest, TheTotalsScreenShowsMinutesAndSecondsAndTheSumOfScores) {
    bootToTitle();
    auto& sh = shell();
    // Minutes do not roll over into hours: 3725 = 62 * 60 + 5 shows as 62:05, and 6000 seconds
    // need three digits.
    struct Case {
        int seconds;
        const char* shown;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {3725, "62:05"}, {6000, "100:00"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.shown);
        for (int n = 1; n <= 7; ++n)
            sh.timeCount[n] = sh.gameScore[n] = 0;
        // spread over the five levels; levels 6 and 7 are not counted
        sh.timeCount[1] = c.seconds / 2;
        // The remainder goes here so that halving loses no second: 59 is split into 29 and 30.
        sh.timeCount[5] = c.seconds - c.seconds / 2;
        sh.timeCount[6] = 1000;
        sh.gameScore[2] = 100;
        sh.gameScore[5] = 23;
        // With this score counted the total would read 128 instead of 100 + 23 = 123.
        sh.gameScore[7] = 5;
        // From the second case on the shell already stands on the totals screen, so it leaves
        // first and enters again with the new numbers.
        sh.gotoScreen("levelpage");
        sh.gotoScreen("scorepage");
        EXPECT_EQ(textOf("totaltime_mc"), c.shown);
        EXPECT_EQ(textOf("totalscore_mc"), "123");
        EXPECT_EQ(sh.overallTime, c.seconds);
    }
}

TEST_F(ShellTest, BadStoredValuesAreIgnoredWithAWarning) {
    struct Case {
        const char* key;
        nlohmann::json value;
    } cases[] = {
        {"strloc", 0},         {"strloc", 34},
        {"strloc", 2.5},       {"strloc", "12"},
        {"loc2", 99},          {"loc1", "Klingon"},
        {"loc1", 7},           {"selectCnt", 9},
        {"selectCnt", 0},      {"selectCnt", -3},
        {"selectCnt", 3.5},    {"selectCnt", "5"},
        {"gameScore1", -5},    {"gameScore2", 1e12},
        {"timeCount3", "ten"}, {"timeCount4", nlohmann::json::array()},
        {"gameScore5", 12.25}, {"timeCount1", nullptr},
    };
    std::vector<std::string> warnings;
    // The sink refers to the local list, so it has to be taken out again before the test returns.
    setLogSink([&](const std::string& level, const std::string& msg) {
        if (level == "warn" || level == "warning") warnings.push_back(msg);
    });
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        // Each case starts from an empty directory; otherwise the bad value of the case before
        // would still be there.
        std::filesystem::remove_all(storeDir);
        std::filesystem::create_directories(storeDir);
        // loc1 and loc2 are read with a valid language only
        seedStore({{"strloc", 3}, {"loc1", "русский"}, {"loc2", 3}});
        // This goes over the good values and replaces one key, so a bad loc2 still meets a valid
        // strloc and loc1.
        seedStore({{c.key, c.value}});
        // Cleared after the seeding, so that the warnings counted below come from the start-up.
        warnings.clear();
        bootToTitle();
        auto& sh = shell();
        std::string k = c.key;
        if (k == "strloc") {
            EXPECT_EQ(sh.strloc, 1);
            EXPECT_FALSE(sh.loc1) << "a name without its language means nothing";
        } else if (k == "loc1") {
            EXPECT_FALSE(sh.loc1);
            EXPECT_EQ(sh.strloc, 3);
        } else if (k == "loc2") {
            EXPECT_FALSE(sh.loc2);
            EXPECT_EQ(sh.loc1, "русский");
        } else if (k == "selectCnt") {
            EXPECT_EQ(sh.selectCnt, 4);
        } else {
            // The level number is the key's last character, "timeCount4" giving 4, which works for
            // one-digit levels.
            int n = k.back() - '0';
            // rfind from position 0 is a test for the prefix; it picks the array that the key
            // belongs to.
            EXPECT_EQ(k.rfind("gameScore", 0) == 0 ? sh.gameScore[n] : sh.timeCount[n], 0);
        }
        EXPECT_FALSE(warnings.empty()) << "a bad value is reported on the log";
        // the game plays on: level select works with what it has
        tap("play_btn");
        EXPECT_EQ(drv->screen(), "levelpage");
    }
    setLogSink({});
}

TEST_F(ShellTest, GoodStoredValuesComeBackAtStartUp) {
    // A stored count of 2 is taken although it is below the default of 4, and level 7 is restored
    // although the totals leave it out.
    seedStore({{"strloc", 12},
               {"loc1", "Español"},
               {"loc2", 12},
               {"selectCnt", 2},
               {"gameScore1", 16666},
               {"timeCount1", 300},
               {"gameScore7", 3},
               {"timeCount7", 4}});
    bootToTitle();
    auto& sh = shell();
    EXPECT_EQ(sh.strloc, 12);
    EXPECT_EQ(sh.loc1, "Español");
    EXPECT_EQ(sh.loc2, 12);
    EXPECT_EQ(sh.selectCnt, 2);
    EXPECT_EQ(sh.gameScore[1], 16666);
    EXPECT_EQ(sh.timeCount[1], 300);
    EXPECT_EQ(sh.gameScore[7], 3);
    EXPECT_EQ(sh.timeCount[7], 4);
}

TEST_F(ShellTest, AStoredUnlockCountThatIsBadIsNotTakenByIncFunc) {
    bootToTitle();
    auto& sh = shell();
    // Set through the running shell's store after start-up has read it, so it is incFunc that
    // meets the bad count. It keeps the 4 in memory and writes that back.
    sh.store->set("selectCnt", 40);
    complete(sh, 1, 10);
    EXPECT_EQ(sh.selectCnt, 4);
    EXPECT_EQ(stored("selectCnt"), 4);
}

TEST_F(ShellTest, AStoreNestedTooDeepStartsFromTheDefaultsAndSavesAgain) {
    // 200 kB, under the store's size limit, once crashed every start and the first save.
    const size_t deep = 100000;
    // Written as raw text, so that the nesting reaches the loader without a json value of that
    // depth being built here.
    testfiles::writeText(storeDir + "/Keydra.json",
                         "{\"selectCnt\": " + std::string(deep, '[') + std::string(deep, ']') + "}");
    bootToTitle();
    EXPECT_EQ(shell().selectCnt, 4);
    complete(shell(), 4, 120);
    EXPECT_EQ(stored("selectCnt"), 5) << "the first save replaces the damaged file";
    EXPECT_EQ(stored("timeCount4"), 120);
}
