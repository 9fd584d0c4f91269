// Rating, the maker's page and the more-games panel, through the real game's screens.
#include "platform/Config.h"
#include "platform/Stage.h"
#include "shell/GamesPanel.h"
#include "shell_support.h"

using namespace fd;

class LinksTest : public ShellTest {
  protected:
    void SetUp() override {
        GameOptions opt;
        opt.ads = "none";
        bootToTitle(opt);
    }
    const std::vector<std::string>& opened() { return services().urls->opened; }
    std::string lastOpened() { return opened().empty() ? "<nothing opened>" : opened().back(); }
    // The final screen, reached from the totals screen the way the player reaches it.
    void toFinalScreen() {
        shell().gotoScreen("scorepage");
        wait(50);
        tap("nextbtnn1");
        ASSERT_EQ(drv->screen(), "compage");
    }
    DisplayObject::Ptr list() { return find("gamesPanel_mc.clip_mc"); }
    // Slides the list with an arrow, one whole slide.
    void slide(const std::string& arrow) {
        tap("gamesPanel_mc." + arrow);
        wait(600);
    }
};

TEST_F(LinksTest, RateAndMoreGamesButtonsOpenTheirStorePagesOnEveryScreen) {
    const std::string store = config().storePage, maker = config().makerPage;
    struct Case {
        const char* screen;
        const char* button;
        const std::string& url;
    };
    const Case cases[] = {
        {"playPage", "Rate_mc", store},  {"levelpage", "more_btn", maker}, {"escapepage", "Rate_mc", store},
        {"scorepage", "Rate_mc", store}, {"scorepage", "more_btn", maker}, {"compage", "Rate_mc", store},
        {"compage", "more_btn", maker},  {"compage", "try_btn", maker},    {"compage", "try_btn2", maker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.button);
        shell().gotoScreen(c.screen);
        wait(50);
        size_t before = opened().size();
        tap(c.button);
        ASSERT_EQ(opened().size(), before + 1);
        EXPECT_EQ(opened().back(), c.url);
    }
}

TEST_F(LinksTest, EnteringTheTotalsScreenOpensTheStorePageWithNoTapAndLeavesTheMusicAlone) {
    ASSERT_EQ(sound().activeCount(), 1);
    int stops = sound().stopAllCalls;
    size_t plays = sound().plays.size();
    ASSERT_TRUE(opened().empty());

    shell().gotoScreen("scorepage");
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened().back(), config().storePage);
    EXPECT_FALSE(shell().listeningActivation);

    // Away from the app and back: the totals screen stands as it was, the music untouched.
    game->stage().deactivate();
    game->stage().activate();
    wait(1000);
    EXPECT_EQ(drv->screen(), "scorepage");
    EXPECT_EQ(sound().stopAllCalls, stops);
    EXPECT_EQ(sound().plays.size(), plays);
    EXPECT_EQ(sound().activeCount(), 1);
    EXPECT_EQ(opened().size(), 1u) << "only entering the screen opens the page by itself";

    // Each new entry opens it again.
    tap("nextbtnn1");
    shell().gotoScreen("scorepage");
    EXPECT_EQ(opened().size(), 2u);
}

TEST_F(LinksTest, TheFinalScreensCheckBoxesGetAWhiteSize35Label) {
    toFinalScreen();
    for (const char* name : {"box1", "box2", "box3"}) {
        SCOPED_TRACE(name);
        auto box = find<CheckBox>(name);
        ASSERT_TRUE(box);
        EXPECT_DOUBLE_EQ(box->labelFormat().size, 35);
        EXPECT_EQ(box->labelFormat().color, 0xFFFFFFu);
    }
}

TEST_F(LinksTest, EachLinkButtonOpensTheStoreLinkOfItsNumber) {
    toFinalScreen();
    auto panel = find<GamesPanel>("gamesPanel_mc");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->linkArray[0], "");
    // Scroll each button into the panel's window, as a player would, and tap it.
    for (int n : {1, 9, 10, 17}) {
        SCOPED_TRACE("link" + std::to_string(n));
        std::string path = "gamesPanel_mc.clip_mc.link" + std::to_string(n);
        for (int slides = 0; drv->tap(path) != "" && slides < 16; ++slides)
            slide("up_mc");
        EXPECT_EQ(lastOpened(), config().moreGame(n));
        EXPECT_EQ(panel->linkArray[size_t(n)], config().moreGame(n));
    }
}

TEST_F(LinksTest, TheArrowsSlideTheListOneStepAtATimeAndShowWhereItCanGo) {
    toFinalScreen();
    auto up = find("gamesPanel_mc.up_mc"), down = find("gamesPanel_mc.down_mc");
    double top = list()->y();
    EXPECT_TRUE(up->visible());
    EXPECT_FALSE(down->visible()) << "the list starts at its top";

    slide("up_mc");
    EXPECT_TRUE(down->visible());
    slide("up_mc");
    double mid = list()->y();
    ASSERT_DOUBLE_EQ(mid, top - 2 * GamesPanel::SLIDE);

    // A press while a slide runs starts no second one, in either direction.
    tap("gamesPanel_mc.up_mc");
    wait(100);
    tap("gamesPanel_mc.up_mc");
    wait(600);
    EXPECT_DOUBLE_EQ(list()->y(), mid - GamesPanel::SLIDE);
    tap("gamesPanel_mc.down_mc");
    wait(100);
    tap("gamesPanel_mc.down_mc");
    wait(600);
    EXPECT_DOUBLE_EQ(list()->y(), mid);

    slide("down_mc");
    slide("down_mc");
    EXPECT_DOUBLE_EQ(list()->y(), top);
    EXPECT_FALSE(down->visible()) << "back at the top";
    EXPECT_TRUE(up->visible());

    // To the bottom: the last slide hides the arrow that leads further.
    int slides = 0;
    while (up->visible() && slides < 20)
        slide("up_mc"), ++slides;
    EXPECT_EQ(slides, 14);
    EXPECT_TRUE(down->visible());
    EXPECT_EQ(drv->tap("gamesPanel_mc.clip_mc.link17"), "") << "the last link shows at the bottom";
}

TEST_F(LinksTest, TheArrowsPulseWithoutEnd) {
    toFinalScreen();
    auto up = find("gamesPanel_mc.up_mc");
    // From the screen's entry: out and back in 0.5 s each, with 0.2 s of rest at either end.
    const std::pair<double, double> at[] = {{500, 1.2},  {700, 1.2},  {1200, 1.0},
                                            {1400, 1.0}, {1900, 1.2}, {8900, 1.2}};
    double now = 0;
    for (auto [t, scale] : at) {
        wait(t - now);
        now = t;
        EXPECT_NEAR(up->scaleX(), scale, 1e-9) << "at " << t << " ms";
        EXPECT_NEAR(up->scaleY(), scale, 1e-9) << "at " << t << " ms";
    }
    // Drawn on the way, not only at the ends.
    wait(300);
    EXPECT_GT(up->scaleX(), 1.0);
    EXPECT_LT(up->scaleX(), 1.2) << "still moving";
}

TEST_F(LinksTest, TheCloseButtonSlidesThePanelOutOfViewIn700ms) {
    toFinalScreen();
    auto panel = find("gamesPanel_mc");
    double start = panel->y();
    tap("gamesPanel_mc.close_mc");
    wait(350);
    EXPECT_GT(panel->y(), start);
    EXPECT_LT(panel->y(), 1500);
    wait(350);
    EXPECT_DOUBLE_EQ(panel->y(), 1500);
    wait(5000);
    EXPECT_DOUBLE_EQ(panel->y(), 1500);
    EXPECT_NE(drv->tap("gamesPanel_mc.clip_mc.link1"), "");
}
