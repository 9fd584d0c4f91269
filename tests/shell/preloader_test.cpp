// The loading screen and the ads of the shell.
#include "platform/Config.h"
#include "platform/HeadlessServices.h"
#include "shell/Preloader.h"
#include "shell_support.h"

using namespace fd;

namespace {

// An ad network whose interstitial is ready when the test says so.
class ScriptedAds : public AdBridge {
  public:
    void showBanner(const std::string& unit, int w, int h) override {
        ++bannerRequests;
        banner = unit + " " + std::to_string(w) + "x" + std::to_string(h);
    }
    // Turns true only when a test sets it; asking for a load does not change it.
    bool isInterstitialReady() override { return ready; }
    void showInterstitial() override {
        ++shows;
        // Showing uses up the ad, so another show needs the test to set the flag again.
        ready = false;
    }
    void loadInterstitial(const std::string& unit) override {
        ++loadRequests;
        loadedUnit = unit;
    }
    bool ready = false;
    std::string banner, loadedUnit;
};

} // namespace

class PreloaderTest : public ShellTest {
  protected:
    // Looked up afresh on each call, so a caller sees null once the loading screen is gone.
    std::shared_ptr<PreloaderClass> preloader() { return find<PreloaderClass>("preloader_mc"); }
    HeadlessAppHost& host() { return static_cast<HeadlessAppHost&>(*services().app); }
    // Runs frame ticks one at a time until the counter reaches `value`; the number of ticks.
    uint64_t framesUntil(double value, uint64_t limit = 1000) {
        // Counts the scheduler's own ticks, not turns of the loop. The loop also ends when the
        // preloader disappears or the limit is reached, so the result alone does not prove that
        // the value was reached.
        uint64_t start = game->scheduler().framesTicked();
        while (preloader() && preloader()->loadedval < value &&
               game->scheduler().framesTicked() - start < limit)
            wait(1000.0 / 30);
        return game->scheduler().framesTicked() - start;
    }
};

TEST_F(PreloaderTest, AFullyLoadedFileCountsTo100OnThe100thFrameAndTheTitleFollowsOneSecondLater) {
    boot();
    ASSERT_TRUE(preloader());
    EXPECT_EQ(drv->screen(), "");
    EXPECT_TRUE(preloader()->getChildByName("_mc"));
    // The counter climbs by one a frame even though the file is fully loaded, about 3.3 seconds at
    // 30 frames a second.
    EXPECT_EQ(framesUntil(100), 100u);
    EXPECT_TRUE(preloader()->loadingVar);
    wait(990);
    EXPECT_EQ(drv->screen(), "") << "one more second on the loading screen";
    // Completes the second, with two frames to spare for the change of screen.
    wait(10 + 2 * 1000.0 / 30);
    EXPECT_EQ(drv->screen(), "playPage");
}

TEST_F(PreloaderTest, ASlowlyLoadingFileHoldsTheCounterBackAndItsBarShowsTheCount) {
    boot();
    ASSERT_TRUE(preloader());
    auto bar = preloader()->getChildByName("bar"), track = preloader()->getChildByName("track");
    ASSERT_TRUE(bar && track);
    // The bar fills its track from the left as the counter climbs, and only as far as it.
    EXPECT_EQ(bar->scaleX(), 0);
    host().loaded = 30;
    host().total = 100;
    // Time for about 150 frames, far more than a count to 30 needs, so a counter still at 30 is
    // being held there by the loaded share.
    wait(5000);
    EXPECT_EQ(preloader()->txtPerct, 30);
    EXPECT_EQ(preloader()->loadedval, 30);
    const Rect part = bar->stageBounds();
    EXPECT_TRUE(bar->shownOnStage());
    host().loaded = 995; // 99.5 % rounds up to 100
    host().total = 1000;
    // The counter goes on from 30 without a jump, so 70 frames remain.
    EXPECT_EQ(framesUntil(100), 70u);
    EXPECT_EQ(bar->scaleX(), 1);
    const Rect full = bar->stageBounds(), t = track->stageBounds();
    EXPECT_NEAR(part.w, 0.3 * full.w, 0.01);
    // An equal left edge at 30 and at 100 shows that the bar grows to the right only.
    EXPECT_EQ(part.x, full.x);
    EXPECT_TRUE(t.x <= full.x && full.x + full.w <= t.x + t.w) << "the bar leaves its track";
    wait(1100);
    EXPECT_EQ(drv->screen(), "playPage");
}

TEST_F(PreloaderTest, AFileOfUnknownSizeDoesNotHangTheLoadingScreen) {
    boot();
    host().loaded = 0;
    // With a total of zero there is no share to compute, yet the title must still follow.
    host().total = 0;
    wait(LOADING_MS);
    EXPECT_EQ(drv->screen(), "playPage");
}

TEST_F(PreloaderTest, TheFirstInterstitialCallLoadsAndALaterOneShowsTheLoadedAd) {
    // Built by hand because the scripted ads must be in place before start(), which already asks
    // for the banner.
    game = std::make_unique<Game>(GameOptions{.storeDir = storeDir});
    auto ads = std::make_unique<ScriptedAds>();
    // Taken before the move below, after which the game's services own the bridge; the pointer is
    // good only while they keep it.
    auto* bridge = ads.get();
    game->runtime().services().ads = std::move(ads);
    game->start();
    drv = std::make_unique<Driver>(*game);
    EXPECT_EQ(bridge->bannerRequests, 1);
    EXPECT_EQ(bridge->banner, config().bannerAdUnit + " 320x50");

    auto& sh = shell();
    sh.interAdFun();
    sh.interAdFun();
    EXPECT_EQ(bridge->shows, 0);
    EXPECT_EQ(bridge->loadRequests, 2) << "the shell keeps no record of a load in progress";
    EXPECT_EQ(bridge->loadedUnit, config().interstitialAdUnit);
    bridge->ready = true;
    sh.interAdFun();
    EXPECT_EQ(bridge->shows, 1);
    // Showing the ad does not ask for the next one, so the count stays at 2.
    EXPECT_EQ(bridge->loadRequests, 2);
    EXPECT_EQ(bridge->bannerRequests, 1) << "the banner is asked for once";
}
