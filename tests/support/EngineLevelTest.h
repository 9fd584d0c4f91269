#pragma once
// A level of the engine played through the real shell: the game boots, the player taps
// through the title and level select into the level, and the test reads and taps from there.
#include "platform/MovieClip.h"
#include "support/GameFixture.h"

#include <memory>
#include <string>

template <class Level> class EngineLevelTest : public GameTest {
  protected:
    // Boots with no ads and enters level n: `arrow` is the level strip's arrow to tap first
    // (the strip opens on levels 3 and 4), empty when the level's door is on the opening page.
    void enter(int n, const std::string& arrow = {}) {
        bootToLevelSelect();
        if (!arrow.empty()) {
            tap(arrow);
            wait(1100);
        }
        tap("levl" + std::to_string(n));
        wait(2000);
        L = dynamic_cast<Level*>(game->level().get());
        ASSERT_TRUE(L) << "the game screen runs no level" << n;
        ASSERT_EQ(L->sceneLabel(), "bg1");
    }

    // Puts item n into the first free slot as a pick-up would.
    void give(int n) {
        L->th[n] = true;
        auto it = L->item(n);
        ASSERT_TRUE(it);
        it->show();
        L->inventory().addstorage(it, n);
        L->inventory().move_inv();
    }
    void select(int n) { tap("storagedevice.stobj" + std::to_string(n)); }
    void use(int n, const std::string& target) {
        select(n);
        tap(target);
    }
    bool shown(const std::string& path) {
        auto o = drv->find(path);
        return o && o->shownOnStage();
    }
    int frameOf(const std::string& path) {
        auto c = std::dynamic_pointer_cast<fd::MovieClip>(drv->find(path));
        return c ? c->currentFrame() : -1;
    }
    int slotOf(int n) { return L->inventory().items[size_t(n)].refid; }

    Level* L = nullptr;
};
