// The level select screen: the opening page, the arrows and their slides, picking a level.
#include "platform/Stage.h"
#include "shell_support.h"

#include <filesystem>
#include <fstream>

using namespace fd;

namespace {
// The strip's x for each page, indexed by page number from 1, so entry 0 is filler. The steps are
// uneven: page 1 to page 2 is 1060 wide and the later ones 1000, so a position has to be looked up
// here and not computed from the page.
constexpr double PAGE_X[] = {0, 60, -1000, -2000, -3000};
}

TEST_F(ShellTest, TheOpeningPageFollowsTheUnlockCount) {
    struct Case {
        int count, page;
        bool next, prev;
    } cases[] = {
        {1, 1, false, true}, {2, 1, false, true}, {3, 2, true, true}, {4, 2, true, true}, {5, 3, true, true}};
    // The page is the one holding the highest unlocked door, two doors to a page: a count of 3
    // gives page 2, and so does 4. The arrows' names run against the page numbers, as nextlevel
    // leads to a lower page and is therefore hidden on page 1.
    for (auto c : cases) {
        SCOPED_TRACE("unlock count " + std::to_string(c.count));
        seedStore({{"selectCnt", c.count}});
        bootToTitle();
        tap("play_btn");
        EXPECT_DOUBLE_EQ(find("coml.comlevel")->x(), PAGE_X[c.page]);
        EXPECT_EQ(find("nextlevel")->visible(), c.next);
        EXPECT_EQ(find("prevlevel")->visible(), c.prev);
        for (int k = 1; k <= 8; ++k) {
            std::string b = "comlevel.levl" + std::to_string(k);
            // Frame 2 is an unlocked door and frame 1 a locked one: with a count of 3, doors 1 to
            // 3 stand on frame 2 and doors 4 to 8 on frame 1.
            EXPECT_EQ(frameOf(b), k <= c.count ? 2 : 1) << b;
        }
    }
}

TEST_F(ShellTest, ArrowsSlideTheStripOnePageInOneSecondAndIgnoreAPressDuringASlide) {
    bootToTitle();
    tap("play_btn"); // page 2
    auto strip = find("coml.comlevel");
    struct Step {
        const char* arrow;
        int page;
        bool next, prev;
    } steps[] = {{"prevlevel", 3, true, true}, {"prevlevel", 4, true, false}, {"nextlevel", 3, true, true},
                 {"nextlevel", 2, true, true}, {"nextlevel", 1, false, true}, {"prevlevel", 2, true, true}};
    // The steps build on each other, each starting from the page where the one before ended, so
    // their order matters.
    for (auto st : steps) {
        SCOPED_TRACE(std::string(st.arrow) + " to page " + std::to_string(st.page));
        double from = strip->x();
        tap(st.arrow);
        EXPECT_EQ(find("nextlevel")->visible(), st.next) << "the arrows change at once";
        EXPECT_EQ(find("prevlevel")->visible(), st.prev);
        wait(500);
        // Halfway through the second the strip must be clear of both ends, which a jump at the
        // start or at the end would fail.
        EXPECT_GT(std::abs(strip->x() - from), 1);
        EXPECT_GT(std::abs(strip->x() - PAGE_X[st.page]), 1);
        // At the end pages the arrow just pressed is already hidden, as prevlevel is on page 4, so
        // there is nothing to tap. Elsewhere a second press that counted would show in the final
        // position.
        if (find(st.arrow)->visible()) tap(st.arrow); // between pages: nothing
        // With the 500 ms before, this makes 1020 ms, just past the one-second slide.
        wait(520);
        EXPECT_DOUBLE_EQ(strip->x(), PAGE_X[st.page]);
        EXPECT_DOUBLE_EQ(strip->y(), -24.9);
    }
}

TEST_F(ShellTest, EachPageShowsExactlyItsTwoDoors) {
    seedStore({{"selectCnt", 5}});
    bootToTitle();
    tap("play_btn");
    auto strip = find("coml.comlevel");
    for (int page = 1; page <= 4; ++page) {
        // Setting x directly skips the slides, so this checks the layout alone.
        strip->setX(PAGE_X[page]);
        for (int k = 1; k <= 8; ++k) {
            auto door = find("comlevel.levl" + std::to_string(k));
            Rect r = door->stageBounds();
            bool inView = r.x >= 0 && r.x + r.w <= 1280;
            // The two tests leave a gap on purpose: a door cut by the edge of the 1280 wide stage
            // is neither in view nor off it, and fails on whichever page it happens.
            bool offView = r.x + r.w <= 0 || r.x >= 1280;
            // Integer division pairs the doors: 3 and 4 both give page 2, 5 and 6 page 3.
            bool onPage = (k + 1) / 2 == page;
            EXPECT_TRUE(onPage ? inView : offView) << "door " << k << " on page " << page;
        }
    }
}

TEST_F(ShellTest, PickingLevel4SetsItsLevelAndPageFlagAndAReturnOpensOnThatPageAfterAReplay) {
    bootToTitle();
    auto& sh = shell();
    // The flags of the other pages start out set, so the checks below prove that a pick clears
    // them and does not merely set its own.
    sh.hfj1 = sh.hfj3 = true;
    tap("play_btn");
    tap("comlevel.levl4");
    EXPECT_EQ(sh.lev, 4);
    EXPECT_EQ(drv->screen(), "addlevel");
    EXPECT_FALSE(sh.hfj1);
    EXPECT_TRUE(sh.hfj2);
    EXPECT_FALSE(sh.hfj3);

    // With selvar set (after a replay), the page of the last pick opens.
    sh.selvar = true;
    // Moves the flag from page 2 to page 3, as if the last pick had been made there; the strip
    // must then open at -2000.
    sh.hfj2 = false;
    sh.hfj3 = true;
    sh.gotoScreen("levelpage");
    EXPECT_DOUBLE_EQ(find("coml.comlevel")->x(), -2000);
    EXPECT_TRUE(find("nextlevel")->visible());
    // Opened this way, page 3 hides prevlevel, although the same page shows it when the unlock
    // count opens it.
    EXPECT_FALSE(find("prevlevel")->visible());
    tap("nextlevel");
    wait(1100);
    tap("prevlevel");
    wait(1100);
    EXPECT_DOUBLE_EQ(find("coml.comlevel")->x(), -2000);
    EXPECT_TRUE(find("prevlevel")->visible()) << "the slide back to page 3 shows it again";
}

TEST_F(ShellTest, LockedDoorsTakeNoPick) {
    bootToTitle();
    tap("play_btn");
    tap("prevlevel");
    wait(1100);
    // Door 5 is on page 3, one slide on from the opening page 2, so it is in view and only its
    // lock can refuse the tap.
    tap("comlevel.levl5");
    EXPECT_EQ(drv->screen(), "levelpage");
    EXPECT_EQ(shell().lev, 2);
}

// Under each door with a stored score: its stored time and score, and nothing over the door.
TEST_F(ShellTest, EachDoorWithAStoredScoreShowsItsTimeAndScoreUnderIt) {
    struct Shows {
        const char* time;
        const char* score; // null: no result
    };
    struct Case {
        const char* what;
        nlohmann::json store;
        // Entry n - 1 belongs to level n. Where the score is null the time is not compared.
        Shows levels[5];
    } cases[] = {
        {"levels 1 to 4 done",
         nlohmann::json::parse(std::ifstream(std::string(FD_TEST_DIR) + "/walkthroughs/level5.store.json")),
         {{"04:10", "20000"}, {"05:00", "16666"}, {"06:40", "12500"}, {"08:20", "10000"}, {"", nullptr}}},
        {"a score of 0, a score that is no number, a long time",
         {{"selectCnt", 5},
          {"gameScore1", 0},
          {"timeCount1", 30},
          {"gameScore2", "lots"},
          {"timeCount2", 30},
          {"gameScore3", 83},
          {"timeCount3", 60000}},
         {{"", nullptr}, {"", nullptr}, {"1000:00", "83"}, {"", nullptr}, {"", nullptr}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case stores nothing for level 4 while the first expects a result there, so a
        // leftover file could make the wrong result appear.
        std::filesystem::remove(storeDir + "/Keydra.json");
        seedStore(c.store);
        bootToTitle();
        // Level 5 won in this run: its score lives in memory only, and it is not shown.
        shell().gameScore[5] = 2500;
        shell().timeCount[5] = 2000;
        tap("play_btn");
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE("level " + std::to_string(n));
            const std::string r = "comlevel.result" + std::to_string(n);
            const Shows& s = c.levels[n - 1];
            auto result = find(r);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->visible(), s.score != nullptr);
            if (!s.score) continue;
            // Minutes do not roll over into hours: 60000 seconds read 1000:00.
            EXPECT_EQ(textOf(r + ".time_txt"), s.time);
            EXPECT_EQ(textOf(r + ".score_txt"), s.score);
            // Below the door, and the door takes its taps where the result lies too.
            auto door = find("comlevel.levl" + std::to_string(n));
            Rect rb = result->stageBounds(), db = door->stageBounds();
            EXPECT_FALSE(rb.intersects(db)) << "the result covers its door";
            Point mid{rb.x + rb.w / 2, rb.y + rb.h / 2};
            EXPECT_FALSE(result->contains(game->stage().hitTarget(mid))) << "the result takes taps";
        }
    }
    // A door with a result still opens its level.
    tap("nextlevel");
    // The last case left the game on page 3, for its unlock count of 5; one slide brings door 3
    // into view, which has the result of 83.
    wait(1100);
    tap("comlevel.levl3");
    wait(2000);
    EXPECT_EQ(drv->screen(), "addlevel");
}
