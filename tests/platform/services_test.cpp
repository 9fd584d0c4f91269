// The window-mode services: sound with its silent fallback, house ads through taps, the
// configuration, the URL opener and the application host.
#include "platform/BoundedRead.h"
#include "platform/Config.h"
#include "platform/HeadlessServices.h"
#include "platform/HouseAds.h"
#include "platform/SoundAssets.h"
#include "platform/SystemUrls.h"
#include "platform/desktop/SdlAppHost.h"
#include "platform/desktop/SdlSound.h"
#include "support/PlatformFixture.h"
#include "support/ScriptGame.h"
#include "support/TestFiles.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace fd;
using json = nlohmann::json;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was unset before is removed again, since leaving it set to an empty
        // string would be a different state for whoever reads it.
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

  private:
    std::string name_, old_;
    bool had_ = false;
};

// Collects warnings and errors while it lives.
struct LogCapture {
    // Messages of all levels but "info", in the order they were logged; the level itself is not
    // kept.
    std::vector<std::string> lines;
    // The sink holds a pointer to this object, so it must stay in place while installed. The tests
    // declare it before the service they watch, so that the service is destroyed first and can
    // still log while shutting down.
    LogCapture() {
        setLogSink([this](const std::string& level, const std::string& msg) {
            if (level != "info") lines.push_back(msg);
        });
    }
    // An empty sink goes in, not the one that was there before, so two captures cannot be nested.
    ~LogCapture() { setLogSink({}); }
    bool mentions(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// Climbs from the hit object through its parents, so a hit on any descendant of o, or on o itself,
// counts. A null hit, when nothing lies under the point, gives false.
bool within(const DisplayObject* hit, const DisplayObject* o) {
    for (auto* p = hit; p; p = p->parent())
        if (p == o) return true;
    return false;
}

std::string shippedConfigText() { return testfiles::readText(std::string(FD_ASSET_DIR) + "/config.json"); }

} // namespace

// --- sound

TEST(SdlSoundTest, WithoutAnAudioDeviceItFallsBackToTheSilentDriverAndPlaysOn) {
    setLogQuiet(true);
    // SDL takes its audio driver from this variable when audio starts, so it has to be set before
    // the SdlSound is constructed. No driver has this name, which makes the first attempt to open
    // fail.
    ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-audio-device");
    LogCapture log;
    SdlSound sound(FD_ASSET_DIR);
    ASSERT_TRUE(sound.isOpen());
    EXPECT_EQ(sound.driver(), "dummy");
    EXPECT_TRUE(log.mentions("plays silently")) << "the fallback is reported";

    SoundChannel music = sound.play("bgSound", 2147483647);
    // Zero is the handle for "nothing was started", as the refused plays further down show.
    ASSERT_NE(music, 0);
    EXPECT_TRUE(sound.playing(music));
    SoundChannel second = sound.play("bgSound", 3);
    ASSERT_NE(second, 0);
    EXPECT_NE(second, music);
    EXPECT_EQ(sound.activeCount(), 2);

    sound.stopAll();
    EXPECT_FALSE(sound.playing(music));
    EXPECT_FALSE(sound.playing(second));
    EXPECT_EQ(sound.activeCount(), 0);

    // The mixer hands out its first channel again; the old handle must stay stopped.
    SoundChannel again = sound.play("bgSound", INT_MAX);
    EXPECT_TRUE(sound.playing(again));
    EXPECT_FALSE(sound.playing(music));
    EXPECT_EQ(sound.activeCount(), 1);

    // A missing or unsafe asset is a logged error, never a crash.
    EXPECT_EQ(sound.play("noSuchSound", 1), 0);
    // This name leaves the sound folder and comes back to a sound that exists, so the zero shows
    // that the name is refused, not that a file is missing.
    EXPECT_EQ(sound.play("../sound/bgSound", 1), 0);
    EXPECT_TRUE(log.mentions("noSuchSound"));
    // The one sound still playing is untouched by the two refused requests.
    EXPECT_EQ(sound.activeCount(), 1);
}

TEST(SdlSoundTest, ASoundFileThatCannotBeReadWholeIsOneLoggedLineAndSilence) {
    setLogQuiet(true);
    ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-audio-device");
    scriptgame::TempDir dir;
    std::filesystem::create_directories(dir.file("sound"));
    for (auto& c : testfiles::BAD_FILES) {
        SCOPED_TRACE(c.name);
        // Every round puts its bad file at the same path and builds a new SdlSound, so nothing
        // kept from an earlier round can answer for this one.
        const std::string file = dir.file("sound/bgSound.wav");
        testfiles::makeBadFile(file, c.kind, fileLimit(FileKind::Sound).bytes);
        LogCapture log;
        SdlSound sound(dir.path);
        // The mixer never sees the path: a FIFO would block it, a device feed it without end.
        EXPECT_EQ(sound.play("bgSound", 1), 0);
        // The trailing space makes sure the whole path is in the message with more text after it.
        // On failure the last logged line is printed, with a guard because back() on an empty list
        // is undefined.
        EXPECT_TRUE(log.mentions("sound " + file + " ")) << (log.lines.empty() ? "" : log.lines.back());
        EXPECT_TRUE(log.mentions(c.says));
        // The limit is written out here, while the file above is made from fileLimit; a new limit
        // for sounds needs a new text here.
        EXPECT_TRUE(log.mentions("64 MiB"));
    }
}

// The music, decoded by the game's mixer, is its whole loop of 12 bars of 3 beats at 72 a minute
// to the sample: a frame lost or added (an encoder's padding, a resampler's tail) jumps at every
// turn of the loop.
TEST(SdlSoundTest, TheMusicDecodesToExactlyItsLoop) {
    setLogQuiet(true);
    ScopedEnv noDevice("SDL_AUDIODRIVER", "dummy");
    SdlSound sound(FD_ASSET_DIR);
    ASSERT_TRUE(sound.isOpen());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Mix_LoadWAV converts what it decodes to the format of the open device, so the expected
    // length must be worked out from that format and not from the file's own.
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    // The reason string is declared first in this line because the call that initialises path
    // already writes to it.
    std::string why, path = soundAssetPath(FD_ASSET_DIR, "bgSound", why);
    ASSERT_FALSE(path.empty()) << why;
    Mix_Chunk* music = Mix_LoadWAV(path.c_str());
    ASSERT_NE(music, nullptr) << path << ": " << Mix_GetError();
    // One frame holds one sample for each channel: with 2 channels of 16 bits that is 2 * 16 / 8 =
    // 4 bytes.
    const Uint32 frameBytes = Uint32(channels) * SDL_AUDIO_BITSIZE(format) / 8;
    // 12 bars of 3 beats are 36 beats, which at 72 a minute last 30 seconds. At 44100 Hz with
    // 4-byte frames the chunk must be 44100 * 30 * 4 = 5292000 bytes long, with no tolerance.
    EXPECT_EQ(music->alen, Uint32(rate) * 30 * frameBytes)
        << path << " decodes to " << double(music->alen) / frameBytes / rate << " s at " << rate << " Hz";
    // The chunk belongs to the caller and has to be freed while the mixer is still open, so before
    // sound goes out of scope.
    Mix_FreeChunk(music);
    EXPECT_LT(std::filesystem::file_size(path), 132000u) << "a tenth of the loop as 16-bit PCM";
}

// --- house ads

namespace {
// One opaque rectangle as large as the stage, so a tap at any point reaches the game unless an ad
// lies over it.
const char* kGameLib = R"({"symbols": {
  "Game": {"items": [{"shape": "rect", "w": 1280, "h": 768, "fill": "#223344"}]}
}})";
} // namespace

// Puts a full-stage game clip under a HouseAdBridge and counts the taps that reach the game. Time
// moves only when a test advances the scheduler, and links are recorded instead of opened.
class HouseAdsTest : public PlatformTest {
  protected:
    void SetUp() override {
        rt.library().setArtDirectory(std::string(FD_ASSET_DIR) + "/art");
        rt.library().loadFile(std::string(FD_ASSET_DIR) + "/library/ads.json");
        load(kGameLib);
        // The recording opener is in place before the bridge exists, so no tap in these tests can
        // start a browser.
        rt.services().urls = std::make_unique<RecordingUrlOpener>();
        game = put("Game");
        countTaps(game);
        ads = std::make_unique<HouseAdBridge>(rt, kMaker);
    }
    void gameTapped(Event&) { ++gameTaps; }
    // All clips registered here add to the same counter, so a tap that lands on a clip added later
    // is noticed too.
    void countTaps(const DisplayObject::Ptr& o) {
        o->on(EventType::PointerDown, this, &HouseAdsTest::gameTapped);
    }
    // Checks that the object is really the one hit at its centre before tapping, so a covered
    // button fails here instead of passing the tap to something else. A failed ASSERT leaves only
    // this helper; the calling test runs on.
    void tapCentre(const DisplayObject::Ptr& o) {
        ASSERT_TRUE(o);
        auto c = o->visibleCentre();
        ASSERT_TRUE(c);
        ASSERT_TRUE(within(rt.stage().hitTarget(*c), o.get())) << o->name << " is covered";
        tap(c->x, c->y);
    }
    void loadAndWait() {
        ads->loadInterstitial("inter");
        rt.scheduler().advance(HouseAdBridge::READY_AFTER_MS);
        ASSERT_TRUE(ads->isInterstitialReady());
    }
    const std::vector<std::string>& opened() { return rt.services().urls->opened; }

    static constexpr const char* kMaker = "https://store.example.com/developer/test";
    std::shared_ptr<MovieClip> game;
    int gameTaps = 0;
    // Declared last so that it is destroyed first, while the game clip and the runtime it refers
    // to still exist.
    std::unique_ptr<HouseAdBridge> ads;
};

TEST_F(HouseAdsTest, AnInterstitialIsReadyThreeSecondsAfterItsLoadAndHoldsTapsUntilClosed) {
    ads->showBanner("banner", 320, 50);
    tap(640, 384);
    EXPECT_EQ(gameTaps, 1);

    ads->loadInterstitial("inter");
    EXPECT_FALSE(ads->isInterstitialReady()) << "a load answers at once, without an ad";
    // 2999 + 1 ms pins the delay to exactly 3000 ms from both sides, independently of the
    // READY_AFTER_MS constant the other tests wait for.
    rt.scheduler().advance(2999);
    EXPECT_FALSE(ads->isInterstitialReady());
    rt.scheduler().advance(1);
    EXPECT_TRUE(ads->isInterstitialReady());

    int gameTicks = 0;
    rt.scheduler().setInterval(rt.defaultOwner(), 100, [&] { ++gameTicks; });
    ads->showInterstitial();
    auto overlay = ads->interstitial();
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(ads->isInterstitialReady()) << "an ad is shown once";
    // The last child of the stage is the one in front.
    EXPECT_EQ(rt.stage().children().back(), overlay);
    // Three corners, the middle, and (640,743), the centre of the banner, which the overlay has to
    // cover as well.
    for (Point p : {Point{1, 1}, Point{640, 384}, Point{1279, 767}, Point{640, 743}, Point{0, 767}})
        EXPECT_TRUE(within(rt.stage().hitTarget(p), overlay.get())) << "at " << p.x << "," << p.y;
    tap(640, 384);
    EXPECT_EQ(gameTaps, 1) << "the overlay catches the tap";

    rt.scheduler().advance(1000);
    // A 100 ms interval fires 10 times in 1000 ms if the overlay pauses nothing.
    EXPECT_EQ(gameTicks, 10) << "the game goes on underneath";
    auto late = put("Game"); // the game adds clips while the ad shows: they stay below it
    countTaps(late);
    EXPECT_EQ(rt.stage().children().back(), overlay);

    tapCentre(overlay->findDescendant("adClose"));
    EXPECT_EQ(ads->interstitial(), nullptr);
    // The local pointer keeps the overlay alive after the bridge has let go of it, so it can still
    // be asked whether it is on the stage.
    EXPECT_FALSE(overlay->onStage());
    EXPECT_EQ(rt.stage().findDescendant("adClose"), nullptr);
    tap(640, 384);
    EXPECT_EQ(gameTaps, 2) << "the game gets taps again";
    EXPECT_EQ(ads->loadRequests, 1);
    EXPECT_EQ(ads->shows, 1);
    EXPECT_TRUE(opened().empty()) << "closing the ad opens nothing";
}

TEST_F(HouseAdsTest, TheBannerSitsAtTheBottomCentreAboveTheGameAndNeverMoves) {
    ads->showBanner("banner", 320, 50);
    auto banner = ads->banner();
    ASSERT_TRUE(banner);
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        Rect r = banner->stageBounds();
        // On the 1280 by 768 stage the banner starts at (1280 - 320) / 2 = 480 and 768 - 50 = 718,
        // and its right edge is at 800.
        EXPECT_DOUBLE_EQ(r.x, 480);
        EXPECT_DOUBLE_EQ(r.y, 718);
        EXPECT_DOUBLE_EQ(r.w, 320);
        EXPECT_DOUBLE_EQ(r.h, 50);
        EXPECT_TRUE(banner->shownOnStage());
        EXPECT_TRUE(within(rt.stage().hitTarget({640, 743}), banner.get()));
        // These points lie 8 above the top edge, 10 left of the left edge and 10 right of the
        // right edge, so a hit area larger than the picture would show up.
        EXPECT_FALSE(within(rt.stage().hitTarget({640, 710}), banner.get())) << "nothing above its 50 pixels";
        EXPECT_FALSE(within(rt.stage().hitTarget({470, 743}), banner.get()));
        EXPECT_FALSE(within(rt.stage().hitTarget({810, 743}), banner.get()));
    };
    check("shown");

    // The game changes its screens and asks again; the one banner stays where it is.
    put("Game");
    // An index equal to the number of children asks for the very front, the place where a new
    // screen would cover the banner.
    rt.stage().addChildAt(make("Game"), rt.stage().numChildren());
    ads->showBanner("banner", 320, 50);
    // The second request is counted but gives back the same object; it does not build a
    // replacement.
    EXPECT_EQ(ads->banner(), banner);
    EXPECT_EQ(ads->bannerRequests, 2);
    int banners = 0;
    for (auto& c : rt.stage().children())
        banners += c->name == "houseBanner";
    EXPECT_EQ(banners, 1);
    check("after the game added screens");

    loadAndWait();
    ads->showInterstitial();
    EXPECT_FALSE(within(rt.stage().hitTarget({640, 743}), banner.get()))
        << "the interstitial covers the banner";
    tapCentre(ads->interstitial()->findDescendant("adClose"));
    // A minute of scheduler time gives any timer that might move or hide the banner the chance to
    // fire.
    rt.scheduler().advance(60000);
    check("after an interstitial and a minute");
}

TEST_F(HouseAdsTest, TappingAGameInAnAdOpensTheMakersPage) {
    ads->showBanner("banner", 320, 50);
    tapCentre(ads->banner());
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened().back(), kMaker);

    loadAndWait();
    ads->showInterstitial();
    tapCentre(ads->interstitial()->findDescendant("game2"));
    EXPECT_EQ(opened().size(), 2u);
    EXPECT_TRUE(ads->interstitial()) << "the overlay stays until closed";

    // Without a link the games are pictures only.
    ads.reset();
    ads = std::make_unique<HouseAdBridge>(rt);
    loadAndWait();
    ads->showInterstitial();
    tapCentre(ads->interstitial()->findDescendant("game1"));
    // Still the two links from before: the tap on game1 hit its picture but opened nothing.
    EXPECT_EQ(opened().size(), 2u);
}

TEST_F(HouseAdsTest, LoadsShowsAndTheEndOfTheBridgeAreOrderly) {
    LogCapture log;
    ads->showInterstitial();
    // The counter records requests to show, not ads that appeared.
    EXPECT_EQ(ads->shows, 1) << "asked for, though none was ready";
    EXPECT_EQ(ads->interstitial(), nullptr);
    EXPECT_TRUE(log.mentions("no interstitial is ready"));

    // A second request while one loads waits for the same ad.
    ads->loadInterstitial("inter");
    rt.scheduler().advance(2000);
    // This request comes 2000 ms into the load. The ad is ready 1000 ms later, at 3000 ms, so the
    // second call did not restart the wait, which would have ended at 5000 ms.
    ads->loadInterstitial("inter");
    EXPECT_EQ(ads->loadRequests, 2);
    rt.scheduler().advance(1000);
    EXPECT_TRUE(ads->isInterstitialReady());

    // A new ad shown over one still open replaces it.
    ads->showInterstitial();
    // Holding the first overlay keeps its address in use, so the comparison below cannot be fooled
    // by a new object placed at the same address.
    auto first = ads->interstitial();
    loadAndWait();
    ads->showInterstitial();
    EXPECT_NE(ads->interstitial(), first);
    EXPECT_FALSE(first->onStage());
    int overlays = 0;
    for (auto& c : rt.stage().children())
        overlays += c->name == "houseInterstitial";
    EXPECT_EQ(overlays, 1);

    // The bridge going away takes its ads along and leaves no timer behind.
    ads->showBanner("banner", 320, 50);
    // Leaves a load pending when the bridge is destroyed. The 5000 ms that follow go past its 3000
    // ms, so a timer left behind would fire into a bridge that is gone.
    ads->loadInterstitial("inter");
    ads.reset();
    EXPECT_EQ(rt.stage().findDescendant("houseBanner"), nullptr);
    EXPECT_EQ(rt.stage().findDescendant("houseInterstitial"), nullptr);
    rt.scheduler().advance(5000);
    tap(640, 384);
    // The tap reaches the game, so no leftover overlay is catching input.
    EXPECT_EQ(gameTaps, 1);
}

// Uses a bare Runtime whose library holds only the game's symbol, which the fixture above could
// not offer because it loads the ad art.
TEST(HouseAdsWithoutArt, AMissingAdSymbolIsLoggedAndNothingShows) {
    setLogQuiet(true);
    Runtime rt;
    rt.library().loadText(kGameLib, "game.json");
    LogCapture log;
    HouseAdBridge ads(rt);
    ads.showBanner("banner", 320, 50);
    EXPECT_EQ(ads.banner(), nullptr);
    ads.loadInterstitial("inter");
    // The load runs its course without any art; the ad symbol is needed only once something is to
    // be shown.
    rt.scheduler().advance(HouseAdBridge::READY_AFTER_MS);
    ads.showInterstitial();
    EXPECT_EQ(ads.interstitial(), nullptr);
    EXPECT_TRUE(log.mentions("HouseBanner"));
    EXPECT_TRUE(log.mentions("HouseInterstitial"));
    EXPECT_EQ(rt.stage().numChildren(), 0);
}

// --- configuration

TEST(ConfigTest, TheShippedConfigurationLoadsWithPlaceholderAddresses) {
    setLogQuiet(true);
    Config c = loadConfig(std::string(FD_ASSET_DIR) + "/config.json");
    EXPECT_EQ(c.title, "Five Doors");
    EXPECT_FALSE(c.bannerAdUnit.empty());
    EXPECT_FALSE(c.interstitialAdUnit.empty());

    std::vector<std::string> all = {c.storePage, c.makerPage};
    EXPECT_FALSE(c.walkthroughs.empty());
    for (const std::string& w : c.walkthroughs)
        all.push_back(w);
    std::set<std::string> games;
    for (int n = 1; n <= 17; ++n)
        all.push_back(c.moreGame(n)), games.insert(c.moreGame(n));
    // Equal links collapse into one entry of the set, so 17 entries mean there are no duplicates.
    EXPECT_EQ(games.size(), 17u) << "each link names another game";
    // Accepts https only, on the reserved example domains with any number of subdomains. Each
    // label in front must end in a dot, so a host whose name merely ends in "example" does not
    // match.
    const std::regex reserved(R"(^https://([a-z0-9-]+\.)*example\.(com|org|net)(/.*)?$)");
    for (auto& url : all)
        EXPECT_TRUE(std::regex_match(url, reserved)) << url;

    // Numbers out of range give an empty string and do not throw; 0 and 6 lie just outside the
    // walkthroughs, as 0 and 18 do for the 17 links.
    for (int outside : {0, 6, -1})
        EXPECT_EQ(c.walkthrough(outside), "");
    for (int outside : {0, 18})
        EXPECT_EQ(c.moreGame(outside), "");

    // The game reads it through its runtime's asset folder, once.
    Runtime rt;
    // The folder must be set before the first call of config(), because the file is read only
    // then.
    rt.services().assetDir = FD_ASSET_DIR;
    // Equal addresses show that both calls return the same stored object.
    EXPECT_EQ(&config(), &config());
    EXPECT_EQ(config().moreGame(9), c.moreGame(9));
}

TEST(ConfigTest, AnUnusableFileNamesTheField) {
    // Each case starts from a copy of the shipped configuration and makes one edit, so a refusal
    // can only come from that edit.
    const json good = json::parse(shippedConfigText());
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        // Text the error must contain. Nested fields are named by a dotted path with the key as
        // written: "05" is refused as 'walkthroughs.05' and not read as 5.
        std::string named;
    };
    const std::vector<Case> cases = {
        {"no title", [](json& j) { j.erase("title"); }, "field 'title': missing"},
        {"an empty title", [](json& j) { j["title"] = "  "; }, "field 'title'"},
        {"a number for an ad unit", [](json& j) { j["bannerAdUnit"] = 5; }, "field 'bannerAdUnit'"},
        {"no interstitial unit", [](json& j) { j.erase("interstitialAdUnit"); },
         "field 'interstitialAdUnit'"},
        {"a walkthrough that is no address", [](json& j) { j["walkthroughs"]["3"] = "level three"; },
         "field 'walkthroughs.3'"},
        {"a walkthrough left out", [](json& j) { j["walkthroughs"].erase("3"); },
         "field 'walkthroughs.3': missing"},
        {"a walkthrough numbered 05", [](json& j) { j["walkthroughs"]["05"] = "https://example.com/5"; },
         "field 'walkthroughs.05'"},
        {"walkthroughs as a list", [](json& j) { j["walkthroughs"] = json::array({"https://example.com"}); },
         "field 'walkthroughs'"},
        {"a script address", [](json& j) { j["storePage"] = "javascript:alert(1)"; }, "field 'storePage'"},
        {"a space in the host", [](json& j) { j["makerPage"] = "https://exa mple.com/x"; },
         "field 'makerPage'"},
        {"credentials in a link", [](json& j) { j["makerPage"] = "https://user:pw@example.com/"; },
         "field 'makerPage'"},
        {"a file address", [](json& j) { j["moreGames"]["9"] = "file:///etc/passwd"; },
         "field 'moreGames.9'"},
        {"link 17 missing", [](json& j) { j["moreGames"].erase("17"); }, "field 'moreGames.17': missing"},
        {"an 18th link", [](json& j) { j["moreGames"]["18"] = "https://example.com/18"; },
         "field 'moreGames.18'"},
        {"a link numbered 07", [](json& j) { j["moreGames"]["07"] = "https://example.com/7"; },
         "field 'moreGames.07'"},
        {"a misspelt field", [](json& j) { j["storepage"] = "https://example.com"; },
         "field 'storepage': unknown"},
        {"not an object", [](json& j) { j = json::array(); }, "expected a JSON object"},
    };
    // The unedited text has to parse after its trip through dump(), or the refusals below would
    // prove nothing.
    EXPECT_NO_THROW(parseConfig(good.dump(), "config.json"));
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        json j = good;
        c.edit(j);
        try {
            parseConfig(j.dump(), "config.json");
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            // rfind with position 0 looks only at the start, so this requires the message to begin
            // with the file name passed in.
            EXPECT_EQ(std::string(e.what()).rfind("config.json: ", 0), 0u) << e.what();
        }
    }
    // Text that is not valid JSON also arrives as a ConfigError, so callers need not know the JSON
    // library's own exceptions.
    EXPECT_THROW(parseConfig("{\"title\": ", "config.json"), ConfigError);
    // Found by fuzzing: a number beyond any type once ended the program instead.
    EXPECT_THROW(parseConfig("{\"title\": 1110e55555555}", "config.json"), ConfigError);
    EXPECT_THROW(loadConfig("/no/such/folder/config.json"), LibraryError)
        << "an asset error like the library's";
}

// --- web addresses

TEST(SystemUrlOpenerTest, EveryAddressIsRecordedButOnlyWebAddressesReachTheBrowser) {
    setLogQuiet(true);
    LogCapture log;
    std::vector<std::string> launched;
    int answer = 0;
    // The launcher captures answer by reference, so changing it later changes what the next launch
    // reports.
    SystemUrlOpener urls([&](const std::string& u) {
        launched.push_back(u);
        return answer;
    });
    urls.open("https://store.example.com/apps/five-doors");
    // The scheme is recognised in any letter case, and the address is passed on exactly as given.
    urls.open("HTTP://example.org/x?y=1#z");
    urls.open("javascript:alert(1)");
    urls.open("file:///etc/passwd");
    // A line break inside an otherwise good web address is enough to keep it from the launcher.
    urls.open("https://example.com/\n--flag");
    answer = -1; // nothing could open it: logged by the launcher, the game goes on
    urls.open("https://example.net/");
    EXPECT_EQ(urls.opened.size(), 6u);
    EXPECT_EQ(launched, (std::vector<std::string>{"https://store.example.com/apps/five-doors",
                                                  "HTTP://example.org/x?y=1#z", "https://example.net/"}));
    // Counts the calls made to the launcher, including the last one, which returned -1.
    EXPECT_EQ(urls.launched, 3);
    EXPECT_TRUE(log.mentions("javascript:alert(1)"));
}

// --- application host

TEST(SdlAppHostTest, FullScreenAndKeepAwakeWaitForTheWindowAndExitQuitsTheLoop) {
    setLogQuiet(true);
    SdlAppHost host;
    EXPECT_GT(host.bytesTotal(), 1000u) << "the size of the running program";
    EXPECT_EQ(host.bytesLoaded(), host.bytesTotal()) << "it starts fully loaded";

    // Both wishes come before there is a window to apply them to; the host has to remember them
    // until attachWindow.
    host.keepAwake();
    host.setFullScreen(true); // asked before any window exists
    EXPECT_TRUE(host.wantsFullScreen());

    // Override priority makes the hint win over an SDL_VIDEODRIVER set in the environment, so the
    // test needs no display.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The driver is already chosen, so the hint is taken back and does not affect a later start of
    // video in the same process.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // SDL itself turns the screen saver off when video starts. Without turning it on here, the
    // check after attachWindow would pass even if keepAwake had done nothing.
    SDL_EnableScreenSaver();
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    host.attachWindow(w);
    // The flag for desktop full screen contains this same bit, so the check holds for either kind
    // of full screen.
    EXPECT_NE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    host.setFullScreen(false);
    EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN, 0u);
    host.allowFullScreen = false; // the player chose a window
    host.setFullScreen(true);
    EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN, 0u);
    // The host lets go of the window before it is destroyed, so it keeps no pointer to a dead one.
    host.attachWindow(nullptr);
    SDL_DestroyWindow(w);

    // Empties the queue of what the window left behind, so a quit event found below can only have
    // come from exit().
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_FALSE(host.exitRequested());
    host.exit();
    EXPECT_TRUE(host.exitRequested());
    SDL_Event e;
    bool quit = false;
    // Reads the queue to its end instead of stopping at the quit event, so nothing is left for
    // later tests.
    while (SDL_PollEvent(&e))
        quit = quit || e.type == SDL_QUIT;
    EXPECT_TRUE(quit);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
