#pragma once
// A level of the engine played through the real shell: the game boots, the player taps
// through the title and level select into the level, and the test reads and taps from there.
#include "support/GameFixture.h"

#include <string>

template <class Level> class EngineLevelTest : public GameTest {
  protected:
    // Boots with no ads and enters level n on its main view (see GameTest::enterLevel).
    void enter(int n, const std::string& arrow = {}) {
        L = enterLevel<Level>(n, arrow);
        ASSERT_TRUE(L);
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
    int slotOf(int n) { return L->inventory().items[size_t(n)].refid; }

    Level* L = nullptr;
};
