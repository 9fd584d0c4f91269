#pragma once
// The close-up panels panel1 ... panel<K> of a level of the engine: a container item opens its
// panel, which flies in; its close button flies it out again and runs the container's close
// rule; an ending puts it away without that rule. It knows the rest of its level only through
// Panels::Level; the level registers the close buttons' handler and forwards it here.
#include "engine/Inventory.h"
#include "engine/LevelConstants.h"
#include "platform/Blocker.h"
#include "platform/MovieClip.h"
#include "shell/LevelFlags.h"

#include <functional>

namespace fd {

class Panels {
  public:
    struct Level {
        MovieClip& clip; // holds the panels
        const LevelConstants& k;
        const LevelFlags& flags; // the containers' flags
        Inventory& inventory;
        Blocker &panelStop, &opHide;
        bool& panelvar1; // a panel is open
        // Wires a close<K> button to the level's close handler.
        std::function<void(DisplayObject&)> wireClose;
        // Runs a container's extra step of content.
        std::function<void(const std::function<void(LevelBase&)>&)> content;
    };

    explicit Panels(Level level) : l_(std::move(level)) {}

    MovieClip::Ptr panel(int k) const; // panel<k>
    // Opens panel k of container item n.
    void open(int k, int n);
    // The close action of panel k; acts only while panel k is the open one.
    void close(int k);
    // Flies panel k out (fly plays, tween to 1900, -587, stopfly) without the close rule.
    void flyOut(int k);
    // Puts the open panel k away as an ending does: it flies out, the selection is cleared,
    // the panel lets go of panel_stop_mc and panelvar1 is cleared, but its close rule does not
    // run and the shell's ophide stays shown, held from then on by the ending. A later tap on
    // its close button then does nothing. Nothing happens unless k is the open panel.
    void dismiss(int k);
    // Every panel's fly back on its frame 1.
    void stopfly();
    int openNumber() const { return open_; }

  private:
    void fly(const MovieClip::Ptr& p, double x, double y);

    Level l_;
    int open_ = 0;     // panel on view, 0 for none
    int openItem_ = 0; // its container item
};

} // namespace fd
