#pragma once
// Level 3: the ghost's parlour. A bell rung over the lit crystal on the altar calls the ghost,
// who bars the room with iron gates; the music box charms its locket from it, and the locket
// leads to the key of the gate over the front door. Two dial locks open a side branch to a
// hidden treasure room.
#include "engine/LevelBase.h"

#include <string>
#include <vector>

namespace fd {

class level3 : public LevelBase {
  public:
    level3();
    // The engine's constants of this level: counts, close-ups, containers, extra steps.
    static LevelConstants makeConstants();

    // --- navigation (click handlers of the fixed hotspots)
    void nextfun1(Event&);
    void zsssfun1(Event&);
    void zsssfun2(Event&);

    // --- the ghost
    // The gates drop as the ghost arrives.
    void playfun();
    // The ghost has left: lamps back to normal, the gates lift, the room lightens.
    void gatefun();

    // --- the dial locks take their item
    void freefun1();
    void freefun2();
    void freefun6() {}
    void freefun7() {}

    const std::vector<UseRule>& useRules() const override;
    const std::vector<HintStep>& hintChain() const override;
    void hitWithoutSelection(int t, DisplayObject* target) override;

  protected:
    void setupLevel() override;

  private:
    void mainView();
    void clockView();
    // Items seen from afar: shown until taken, never takeable there.
    void pictures(std::initializer_list<int> items);
    std::vector<UseRule> rules_;
};

} // namespace fd
