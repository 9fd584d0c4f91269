// Every tap is answered: a ring where a tap that nothing takes lands, a sound for an item's use
// that worked or failed, and the magnifier badge on the items that open a close-up. Played in
// levels 1 and 2 through the real shell, with taps at screen coordinates.
#include "levels/level1/level1.h"
#include "levels/level2/level2.h"
#include "platform/Stage.h"
#include "shell/TapFeedback.h"
#include "support/EngineLevelTest.h"

#include <string>

using namespace fd;

namespace {

class TapFeedbackTest : public EngineLevelTest<level2> {
  protected:
    void SetUp() override { enter(2, "nextlevel"); }

    // The ripples on display now.
    std::vector<DisplayObject::Ptr> ripples() {
        std::vector<DisplayObject::Ptr> v;
        for (auto& c : game->shellClip()->children())
            if (c->name == TapFeedback::RIPPLE_NAME) v.push_back(c);
        return v;
    }
    int plays(const std::string& asset) {
        int n = 0;
        for (auto& p : sound().plays)
            n += p.asset == asset;
        return n;
    }
};

// The bare floor of the hall, where nothing takes a tap.
constexpr Point FLOOR{640, 690};

TEST_F(TapFeedbackTest, ATapThatNothingTakesRipplesThereBrieflyAndNeverTakesThePointer) {
    DisplayObject* under = game->stage().hitTarget(FLOOR);
    drv->tapAt(FLOOR.x, FLOOR.y);
    auto r = ripples();
    ASSERT_EQ(r.size(), 1u) << "no ripple for a tap on " << Driver::describe(under);
    EXPECT_EQ(r[0]->x(), FLOOR.x);
    EXPECT_EQ(r[0]->y(), FLOOR.y);
    EXPECT_EQ(L->sceneLabel(), "bg1");
    wait(TapFeedback::RIPPLE_MS / 2);
    ASSERT_TRUE(r[0]->onStage());
    EXPECT_GT(r[0]->alpha(), 0);
    Rect area = r[0]->stageBounds();
    EXPECT_LT(area.w, 80) << "the ring draws beyond its own small area";
    EXPECT_LT(area.h, 80);
    EXPECT_EQ(game->stage().hitTarget(FLOOR), under) << "the ring takes the pointer";
    // A hotspot tapped through the fading ring still works, and answers with no ring of its own.
    auto hit1 = drv->where("hit1");
    ASSERT_TRUE(hit1);
    drv->tapAt(FLOOR.x, FLOOR.y);
    drv->tapAt(hit1->x, hit1->y);
    EXPECT_EQ(L->sceneLabel(), "zoom5");
    EXPECT_EQ(ripples().size(), 2u) << "a tap the hotspot took rippled";
    wait(TapFeedback::RIPPLE_MS);
    EXPECT_TRUE(ripples().empty()) << "a ring stays after its fade";
    EXPECT_FALSE(r[0]->onStage());

    // The game screen only: the level select screen's taps are answered by its doors.
    openOptions();
    tap("optionsPanel.levelSelectBtn");
    wait(2000);
    ASSERT_EQ(drv->screen(), "levelpage");
    drv->tapAt(FLOOR.x, FLOOR.y);
    EXPECT_TRUE(ripples().empty());
}

TEST_F(TapFeedbackTest, AnItemsUseSoundsRightOrWrongUnlessTheSoundIsOff) {
    give(16); // the rusty key
    give(10); // a moonstone
    tap("hit2");
    ASSERT_EQ(L->sceneLabel(), "zoom6");
    use(10, "hitstobj1");
    EXPECT_EQ(plays("wrongSound"), 1);
    EXPECT_EQ(sound().plays.back().loops, 1);
    EXPECT_TRUE(ripples().empty()) << "the target's answer is the shake, not a ring";

    // Sound off in the options: the answers are silent, as the music is.
    auto toggleSound = [&] {
        openOptions();
        tap("optionsPanel.sound");
        tap("optionsPanel.closeOp");
        wait(600);
    };
    toggleSound();
    use(10, "hitstobj1");
    EXPECT_EQ(plays("wrongSound"), 1) << "played with the sound off";
    toggleSound();

    use(16, "hitstobj1");
    EXPECT_EQ(plays("rightSound"), 1);
    EXPECT_EQ(plays("wrongSound"), 1);
    EXPECT_EQ(sound().plays.back().loops, 1);
}

TEST_F(TapFeedbackTest, OnlyAnItemThatOpensACloseUpCarriesTheBadgeAndItsTapStillOpensIt) {
    tap("hit3");
    tap("thing6"); // the velvet pouch, which opens into its close-up
    give(16);      // the key, which is only selected
    EXPECT_FALSE(drv->find("storagedevice.stobj16." + std::string(TapFeedback::BADGE_NAME)));
    auto pouch = drv->find("storagedevice.stobj6");
    auto badge = drv->find("storagedevice.stobj6." + std::string(TapFeedback::BADGE_NAME));
    ASSERT_TRUE(badge);
    ASSERT_TRUE(badge->shownOnStage());
    Rect b = badge->stageBounds(), p = pouch->stageBounds();
    EXPECT_LT(b.w * b.h, p.w * p.h / 4) << "the badge covers the item";
    EXPECT_GT(b.x + b.w / 2, p.x + p.w / 2) << "the badge sits in the lower right corner";
    EXPECT_GT(b.y + b.h / 2, p.y + p.h / 2);
    // A tap on the badge is a tap on the pouch.
    drv->tapAt(b.x + b.w / 2, b.y + b.h / 2);
    wait(800);
    EXPECT_TRUE(shown("panel6"));
}

} // namespace
