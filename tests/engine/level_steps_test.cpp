// The per-level extra steps of startGame and backfun (levels 3 and 4), on a bare level of the
// engine shown over the title screen.
#include "EngineFixture.h"
#include "levels/level3/flags.h"
#include "levels/level3/level3.h"
#include "levels/level4/flags.h"
#include "levels/level4/level4.h"

using namespace efx;

namespace {

class BareLevel : public LevelBase {
  public:
    explicit BareLevel(const LevelConstants& k)
        : LevelBase(k, k.number == 3 ? level3Flags() : level4Flags()) {}
    std::string itemClass(int n) const override { return "EFxItem" + std::to_string(n); }

  protected:
    void setupLevel() override {
        addFrameScript("bg1", [this] { mainViewEntry(); });
        addFrameScript("zoom4", [this] { sceneEntry("bg1"); });
    }
};

class LevelStepsTest : public GameTest {
  protected:
    // A bare level with the constants of a real one: its extra steps without its scenes.
    void start(const LevelConstants& k) {
        old_ = Library::replaceClass("EFxLevel3", [k] { return std::make_shared<BareLevel>(k); });
        GameOptions opt;
        opt.ads = "none";
        opt.extraLibraryDirs = {std::string(FD_TEST_DIR) + "/fixtures/engine"};
        boot(opt);
        auto lv = game->runtime().library().instantiateClip("EFxLevel3");
        lv->setOwner(std::make_shared<OwnerGroup>("bare"));
        lv->initTimeline();
        game->stage().addChild(lv);
        level = std::dynamic_pointer_cast<BareLevel>(lv);
        wait(20);
    }
    ~LevelStepsTest() override {
        level.reset();
        drv.reset();
        game.reset();
        Library::replaceClass("EFxLevel3", old_);
    }
    // Back to the main view as a scene clip does it, and its startGame.
    void reenter() {
        level->showScene("zoom4");
        level->showScene("bg1");
        wait(10);
    }
    std::shared_ptr<BareLevel> level;

  private:
    Library::Factory old_;
};

} // namespace

TEST_F(LevelStepsTest, Level3DarkensTheViewOnceTheGhostCameAndBackBringsItem14Back) {
    start(level3::makeConstants());
    auto black = level->find("blackbg");
    auto stop = level->stop_mc();
    EXPECT_FALSE(black->visible());
    EXPECT_FALSE(black->mouseEnabled);

    // Back while item 14 is hidden by its use, before its mechanism opened: it shows again.
    tap("hit1");
    level->use[1] = true;
    level->item(14)->hide();
    tap("back_btn");
    EXPECT_TRUE(level->item(14)->visible());
    level->open[1] = true;
    level->item(14)->hide();
    tap("hit1");
    tap("back_btn");
    EXPECT_FALSE(level->item(14)->visible());
    wait(10);

    struct Case {
        const char* what;
        bool use9, use10, stopShown, blackShown, cl6;
    } cases[] = {
        {"nothing yet", false, false, false, false, false},
        {"the first return after use9 blocks", true, false, true, true, true},
        {"later returns do not", true, false, false, true, true},
        {"use10 blocks every time", true, true, true, true, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        level->use[9] = c.use9;
        level->use[10] = c.use10;
        reenter();
        EXPECT_EQ(stop->visible(), c.stopShown);
        EXPECT_EQ(black->visible(), c.blackShown);
        EXPECT_EQ(level->cl[6], c.cl6);
        EXPECT_FALSE(black->mouseEnabled);
    }
}

TEST_F(LevelStepsTest, Level4BlocksTheMainViewOnceAfterUse4) {
    start(level4::makeConstants());
    auto stop = level->stop_mc();
    level->use[4] = true;
    reenter();
    EXPECT_TRUE(stop->visible());
    EXPECT_TRUE(level->open[12]);
    reenter();
    EXPECT_FALSE(stop->visible());
}
