// What the game screen shows so that no moment of play looks stuck: the hourglass while an
// animation holds input, played through the real game from moments of the walkthroughs.
#include "../support/GameFixture.h"
#include "platform/Stage.h"

namespace {

class CueTest : public GameTest {};

} // namespace

TEST_F(CueTest, TheHourglassShowsOnlyWhileAnAnimationHoldsInputOverASecond) {
    struct Case {
        const char* name;
        const char* walkthrough;
        const char* until;
        int nth;
        const char* then;
    } cases[] = {
        // The ghost's five seconds: stop_mc came up as the walkthrough's wait 2200 ended.
        {"the ghost holds input", "level3.txt", "wait 3000", 1,
         "expect hidden hourglass_mc\nwait 900\nexpect hidden hourglass_mc\nwait 200\n"
         "expect visible hourglass_mc\nexpect visible stop_mc\nwait 2000\nexpect hidden stop_mc\n"
         "expect hidden hourglass_mc\ntap hit12\nexpect scene zoom38\n"},
        {"a short hold shows none", "level5-lose.txt", "expect hidden panel_stop_mc", 1,
         "wait 2000\nexpect hidden hourglass_mc\n"},
        {"an open close-up is no hold", "level3.txt", "tap panel1.objj.zs1", 1,
         "expect visible panel_stop_mc\nwait 3000\nexpect hidden hourglass_mc\n"},
        {"the loss waits for a tap, not for an animation", "level5-lose.txt", "tap lose_mc", 1,
         "wait 3000\nexpect visible stop_mc\nexpect hidden hourglass_mc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(startAt(c.walkthrough, c.until, c.nth));
        play(c.then);
    }
}

TEST_F(CueTest, TheHourglassLetsTapsThroughAndGoesWithTheLevel) {
    ASSERT_NO_FATAL_FAILURE(startAt("level3.txt", "wait 3000"));
    wait(1200);
    ASSERT_TRUE(shown("hourglass_mc"));
    auto at = drv->where("hourglass_mc");
    ASSERT_TRUE(at);
    auto* hit = game->stage().hitTarget(*at);
    EXPECT_FALSE(drv->find("hourglass_mc")->contains(hit)) << "it takes no tap";
    play("tap options\nwait 600\ntap optionsPanel.levelSelectBtn\nkey enter\nwait 600\n"
         "expect screen levelpage\ntap levl3\nwait 2000\nexpect screen addlevel\n"
         "expect hidden hourglass_mc\nwait 3000\nexpect hidden hourglass_mc\n");
}
