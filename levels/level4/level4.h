#pragma once
// Level 4: the manor's great hall at night. A sad lady ghost haunts the parlour; her portrait,
// a rose and a potion she brews win her over, and her lost ring sets her free. A dial lock
// lit by the lantern opens the vine-grown door; a three-drawer cabinet collected in pieces
// takes four gems; a moon crystal opens the hidden passage to the inner rooms. When the ghost
// is at peace the little ghost by the stairs flies off and the gates swing open.
#include "engine/LevelBase.h"

#include <initializer_list>
#include <vector>

namespace fd {

class level4 : public LevelBase {
  public:
    level4();
    // The engine's constants of this level: counts, close-ups, containers, extra steps.
    static LevelConstants makeConstants();

    // The small ghost's departure reached the gates: they swing open and input is free again.
    void gatefun();
    // The dial lock is solved: the lantern has done its work and leaves the inventory.
    void freefun1();

    const std::vector<UseRule>& useRules() const override;
    const std::vector<HintStep>& hintChain() const override;

  protected:
    void setupLevel() override;

  private:
    // Items seen from afar: shown until taken, never takeable there.
    void pictures(std::initializer_list<int> items);
    void fixedButton(const std::string& name, const std::string& label);

    std::vector<UseRule> rules_;
};

} // namespace fd
