// Drawing only what changed must give the same screen as drawing everything: every walkthrough
// is played with one renderer drawing the damage at every frame, compared with a full redraw
// after every step and at a sample of the frames of its waits.
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/Log.h"
#include "platform/desktop/FileStore.h"
#include "platform/desktop/Renderer.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

using namespace fd;

namespace {

// Where two screens differ by more than rounding, said with the damage that was drawn. Cairo
// rounds a few antialiased edge pixels of a stroke a little otherwise under another clip; what
// a missed or stale area leaves is a larger difference or a run of pixels.
std::string firstDifference(const Renderer& damage, const Renderer& full) {
    const int rounding = 2, edge = 16, edgePixels = 16;
    int x0 = -1, y0 = -1, count = 0, worst = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            uint32_t a = damage.pixel(x, y), b = full.pixel(x, y);
            if (a == b) continue;
            int d = 0;
            for (int s = 0; s < 32; s += 8)
                d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
            if (d <= rounding) continue;
            if (count++ == 0 || d > worst) x0 = x, y0 = y;
            worst = std::max(worst, d);
        }
    if (worst <= edge && count <= edgePixels) return "";
    std::ostringstream os;
    os << count << " pixels differ, the worst at (" << x0 << ", " << y0 << "): " << std::hex
       << damage.pixel(x0, y0) << " drawn by damage, " << full.pixel(x0, y0) << " drawn whole" << std::dec
       << "; the last frame's damage:";
    for (auto& r : damage.damaged())
        os << " [" << r.x << "," << r.y << " " << r.w << "x" << r.h << "]";
    return os.str();
}

struct Walk {
    const char* script;
    int width, height; // odd sizes put the design's edges between pixels
};

class DamageDrawTest : public GameTest, public ::testing::WithParamInterface<Walk> {};

} // namespace

TEST_P(DamageDrawTest, DrawingTheDamageAtEveryFrameGivesTheFullRedraw) {
    const Walk& w = GetParam();
    std::string dir = std::string(FD_TEST_DIR) + "/walkthroughs/";
    std::string name = w.script;
    std::string seed = dir + name.substr(0, 6) + ".store.json";
    if (std::filesystem::exists(seed)) {
        std::ifstream in(seed);
        auto values = nlohmann::json::parse(in);
        auto st = openFileStore(storeDir, "Keydra");
        for (auto& [k, v] : values.items())
            st->set(k, v);
        ASSERT_TRUE(st->flush());
    }
    GameOptions opt;
    opt.ads = "none";
    boot(opt);
    Renderer damage, full;
    damage.resize(w.width, w.height);
    full.resize(w.width, w.height);
    full.setReadyLayer(false);
    auto& lib = game->runtime().library();
    std::string failure;
    int frames = 0, compared = 0, drawnFrames = 0;
    auto compare = [&](const ScriptCommand& c, const char* when) {
        if (!failure.empty()) return;
        full.draw(game->stage(), lib);
        ++compared;
        std::string diff = firstDifference(damage, full);
        if (!diff.empty())
            failure = name + ":" + std::to_string(c.line) + " (" + c.verb + " " + c.what + ") " + when +
                      ": " + diff;
    };
    ScriptHooks hooks;
    hooks.afterFrame = [&](const ScriptCommand& c) {
        drawnFrames += damage.render(game->stage(), lib);
        // Frames inside waits, at a stride that falls on every phase of a five-frame loop.
        if (++frames % 7 == 0) compare(c, "during the wait");
    };
    hooks.afterCommand = [&](const ScriptCommand& c) {
        drawnFrames += damage.render(game->stage(), lib);
        compare(c, "after the step");
    };
    damage.render(game->stage(), lib);
    std::ostringstream sink;
    ScriptResult res = runScriptFile(*game, dir + name, sink, hooks);
    ASSERT_EQ(res.code, 0) << res.message;
    EXPECT_EQ(failure, "");
    EXPECT_GT(compared, 50);
    EXPECT_GT(drawnFrames, 50);
}

INSTANTIATE_TEST_SUITE_P(Walkthroughs, DamageDrawTest,
                         ::testing::Values(Walk{"level1.txt", 1280, 768}, Walk{"level2.txt", 1111, 667},
                                           Walk{"level3.txt", 1280, 768}, Walk{"level4.txt", 997, 601},
                                           Walk{"level5-win.txt", 1280, 768},
                                           Walk{"level5-lose.txt", 1366, 820}),
                         [](const auto& info) {
                             std::string n = info.param.script;
                             n = n.substr(0, n.find('.'));
                             n.erase(std::remove(n.begin(), n.end(), '-'), n.end());
                             return n;
                         });
