// How the level-wide instances of every level of the engine are stacked and laid out: the
// blocker of an animation covers the back button, the inventory and the panels lie above it,
// stop_mc above everything, and nothing the player taps sits under the banner.
#include "engine/LevelBase.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "shell/Levels.h"
#include "support/GameFixture.h"

#include <map>

using namespace fd;

namespace {

const Rect BANNER{480, 718, 320, 50};

class EngineLayoutTest : public GameTest {};

} // namespace

TEST_F(EngineLayoutTest, LevelWideInstancesStackInTheirOrderOnEveryFrame) {
    boot();
    auto& lib = game->runtime().library();
    int checked = 0;
    for (const LevelEntry& e : levels()) {
        const Symbol* s = lib.find(e.className);
        ASSERT_TRUE(s) << e.className;
        // Only the levels of the engine have these instances.
        if (!std::dynamic_pointer_cast<LevelBase>(lib.instantiateClip(e.className))) continue;
        ++checked;
        SCOPED_TRACE(s->name);
        std::map<std::string, int> at;
        for (size_t i = 0; i < s->items.size(); ++i) {
            const auto& it = s->items[i];
            if (it.name.empty()) continue;
            at[it.name] = int(i);
            bool levelWide = it.name == "back_btn" || it.name == "panel_stop_mc" ||
                             it.name == "storagedevice" || it.name == "stop_mc" ||
                             (it.name.rfind("panel", 0) == 0 && it.name.size() == 6);
            if (levelWide) {
                EXPECT_TRUE(it.from == 1 && it.to >= s->frames) << it.name << " must live on every scene";
            }
        }
        const char* order[] = {"back_btn", "panel_stop_mc", "storagedevice"};
        for (auto name : order)
            ASSERT_TRUE(at.count(name)) << name;
        EXPECT_LT(at["back_btn"], at["panel_stop_mc"]);
        EXPECT_LT(at["panel_stop_mc"], at["storagedevice"]);
        ASSERT_TRUE(at.count("stop_mc"));
        for (int k = 1; k <= 8; ++k) {
            auto p = at.find("panel" + std::to_string(k));
            if (p == at.end()) continue;
            EXPECT_GT(p->second, at["storagedevice"]) << p->first;
            EXPECT_LT(p->second, at["stop_mc"]) << p->first;
        }
        // Every scene instance lies below the back button.
        for (auto& it : s->items) {
            if (!it.name.empty() && it.to < s->frames) {
                EXPECT_LT(at[it.name], at["back_btn"]) << it.name;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// Played on level 2: the back button, the whole inventory with its arrows and an open panel
// keep clear of the banner.
TEST_F(EngineLayoutTest, TheInventoryTheBackButtonAndAPanelKeepClearOfTheBanner) {
    bootToLevelSelect();
    openLevel(2, "nextlevel");
    ASSERT_EQ(drv->scene(), "bg1");
    tap("hit3"); // the shelf with the pouch
    tap("thing6");
    ASSERT_TRUE(drv->find("back_btn")->shownOnStage());
    for (auto path : {"back_btn", "storagedevice", "storagedevice.next_inv", "storagedevice.prev_inv",
                      "storagedevice.stobj6"}) {
        auto o = drv->find(path);
        ASSERT_TRUE(o) << path;
        EXPECT_FALSE(o->stageBounds().intersects(BANNER)) << path;
    }
    tap("storagedevice.stobj6");
    wait(800);
    auto panel = drv->find("panel6");
    ASSERT_TRUE(panel && panel->shownOnStage());
    EXPECT_FALSE(panel->stageBounds().intersects(BANNER));
    // Above the scene's blocker and clear of the inventory strip.
    EXPECT_FALSE(panel->stageBounds().intersects(drv->find("storagedevice.pos1")->stageBounds()));
    tap("close6");
}
