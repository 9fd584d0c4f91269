#pragma once
// The level of the scene-and-storage engine, shared by levels 2 to 5.
//
// A level is a timeline clip whose labelled frames are its scenes: "bg1" (frame 1, the main
// view) and "zoom<N>" close-ups. Content (levels/levelN) derives from LevelBase, passes its
// constants (levelN::makeConstants()) and its flags (levels/levelN/flags.h), adds a frame script per scene
// label in setupLevel() and returns its use rules from useRules(). Each scene script starts with
// mainViewEntry() (on "bg1") or sceneEntry(parent) (elsewhere), then wires and restores its
// own things. When the level is made, every name of its tables is checked (checkNames).
//
// LevelBase keeps the scenes and navigation, the blockers and the completion, and the game's
// names that content uses; each other concern has a class of its own that knows the level
// through a small interface: the flags (shell/LevelFlags.h), the inventory strip
// (engine/Inventory.h), the close-up panels (engine/Panels.h), the hint (engine/Hints.h,
// reading the level's public state) and the item use (engine/ItemUse.cpp, the same).
//
// Layout of a level symbol ("level2" ...), children placed on ALL frames unless said, in
// this stacking order, bottom first:
//   1. the scenes: per-frame art and the scene instances (hit<N>, thing<N>, place<N>, ...)
//      placed only on their scene's frame;
//   2. back_btn        (symbol "BackButton", bottom left, e.g. x 24, y 664);
//   3. panel_stop_mc   (symbol "InputBlocker", at 0, 0);
//   4. storagedevice   (symbol "StorageDevice", at 1172, 16): holds pos1 ... pos30,
//      next_inv, prev_inv, nhit, phit; the engine adds the item clips stobj1 ... stobj<M>
//      (class "<level class>_stobj<N>", e.g. "level2_stobj7", registered at its centre,
//      80 by 80) on the first main-view entry, unless the level placed them in a symbol of
//      its own named storagedevice with the same children;
//   5. panel1 ... panel<K>: the level's own panel symbols, placed hidden (visible false) at
//      1900, -587. Each holds, bottom first: "PanelFrame" art at 0, 0 (the close-up window,
//      local -240 ... 400 by -190 ... 440; its content area is local -220 ... 380 by
//      -150 ... 420), the content (objj, hitstobj<T>, thing<N>, ...), the close button
//      close<K> (symbol "PanelClose", at 352, -150) and fly (symbol "PanelFly", at 80, 125);
//   6. stop_mc         (symbol "InputBlocker", at 0, 0);
//   7. level overlays (lose_mc ...).
// The inventory strip at the right edge and the back button keep clear of the banner at the
// bottom centre (x 480 ... 800, y 718 ... 768). The shell's options button sits above the
// level at the top left (about x 12 ... 200, y 12 ... 80): keep scene controls out of it.
#include "engine/EngineFlags.h"
#include "engine/Hints.h"
#include "engine/Inventory.h"
#include "engine/LevelConstants.h"
#include "engine/Panels.h"
#include "engine/UseRule.h"
#include "platform/Blocker.h"
#include "platform/MovieClip.h"
#include "shell/HintGlow.h"
#include "shell/LevelAids.h"

#include <optional>
#include <string>
#include <vector>

namespace fd {

class Library;
class ShellContract;

class LevelBase : public MovieClip, public LevelAids {
  public:
    LevelBase(LevelConstants constants, const EngineFlags& flags);
    ~LevelBase() override;

    const LevelConstants& constants() const { return k_; }
    int levelNumber() const { return k_.number; }

    // The level that a display object belongs to: its nearest LevelBase ancestor, else the
    // shell's bgClip.
    static LevelBase* of(const DisplayObject* obj);
    ShellContract* shell() const;

    // --- flags and fields, by their game names; th[16] is th16, and a number the level does
    // not declare (EngineFlags) throws UndeclaredName.
    std::vector<std::string> backarray;
    std::vector<std::string> bg1array;
    FlagFamily th, use, open, fr, cl;
    FlagFamily g, gg; // piece flags of the counted items
    bool gamestart = false;
    bool panelvar1 = false; // a close-up panel is open

    // The inventory strip with its fields (scount1, num, dummy, gcout, pos<N>.free, ...).
    Inventory& inventory() { return inv_; }
    const Inventory& inventory() const { return inv_; }

    // The level's declared flags and fields ("th16", "use1", "open12", "fr3", "cl6", "g2",
    // "gg1", "gvarr", "ggvarr", "gamestart", "panelvar1", "gcout", ...).
    const LevelFlags& flags() const { return flags_; }
    // Reading or setting a flag that the level does not declare throws UndeclaredName.
    bool isSet(const std::string& name) const { return flags_.at(name); }
    void setFlag(const std::string& name, bool v = true) { flags_.at(name) = v; }
    // Every level field by its game name; booleans as "true"/"false".
    std::optional<std::string> field(const std::string& name) const override;

    // --- children
    // A path from the level: the first name depth first below the level (topmost first),
    // each further ".name" a child of the previous one. Null when missing.
    DisplayObject::Ptr find(const std::string& path) const;
    MovieClip::Ptr findClip(const std::string& path) const;
    DisplayObject::Ptr back_btn() const;
    // Show or hide panel_stop_mc only through panelStop(), so that no reason lifts it while
    // another still holds it.
    DisplayObject::Ptr panel_stop_mc() const;
    DisplayObject::Ptr stop_mc() const;
    DisplayObject::Ptr storagedevice() const { return inv_.storagedevice(); }
    DisplayObject::Ptr next_inv() const { return inv_.next_inv(); }
    DisplayObject::Ptr prev_inv() const { return inv_.prev_inv(); }
    DisplayObject::Ptr nhit() const { return inv_.nhit(); }
    DisplayObject::Ptr phit() const { return inv_.phit(); }
    DisplayObject::Ptr slot(int n) const { return inv_.slot(n); } // storagedevice.pos<n>
    MovieClip::Ptr item(int n) const { return inv_.item(n); }     // storagedevice.stobj<n>
    MovieClip::Ptr panel(int k) const { return panels_.panel(k); }
    MovieClip::Ptr itemPart(int n, const std::string& part) const { return inv_.itemPart(n, part); }

    // --- input blockers, each shown while any holder holds it (platform/Blocker.h); level
    // content holds and releases them under keys of its own, e.g. opHide().hold("ending").
    // panel_stop_mc: held by the open panel ("panel") and by each running timed animation.
    Blocker& panelStop() { return panelStop_; }
    // The shell's ophide: held by the open panel ("panel") and by an ending ("ending").
    Blocker& opHide() { return opHide_; }

    // --- scenes and navigation
    void showScene(const std::string& label);
    std::string sceneLabel() const { return currentLabel(); }
    // Shows the back button on every scene but the main view.
    void currentbg(const std::string& label);
    void hitfun(Event& e);
    void backfun(Event& e);
    // The device back key: the open panel's close button, else the live back button.
    BackKey backKey() override;
    // stop_mc shown, or panel_stop_mc held by more than the open panel.
    bool inputHeld() const override;
    // Steps 1 to 4 of the main view's entry: stop, back button hidden, startGame in 10 ms,
    // the back and page buttons, the table hotspots hit1 ... hit<mainHotspots>.
    void mainViewEntry();
    // Steps 1 and 2 of any other scene's entry: back button shown, parent pushed.
    void sceneEntry(const std::string& parent);
    // Wires table hotspots hit<from> ... hit<to> of the scene on view (hand cursor, hitfun).
    void wireHotspots(int from, int to);
    void startGame();

    // --- inventory: the handlers registered on its clips, forwarding to inventory()
    void addstoragefunction(Event& e);
    void addfun1(Event& e);
    void addfun2(Event& e);
    void movenext_inv(Event& e);
    void moveprev_inv(Event& e);
    void selectfun(Event& e);
    // Clears the glows and the selection (the argument is not used).
    void stobjfixed(bool flag = false);
    // Removes item n from the inventory: clip hidden, slot freed, slots closed up.
    void removeItem(int n) { inv_.removeItem(n); }
    // Wires a pick-up clip: hand cursor, pointer-down to addstoragefunction; hidden at once
    // when its item is taken. Null is ignored.
    void wirePickup(const DisplayObject::Ptr& thing);
    void wirePickup(const std::string& path) { wirePickup(find(path)); }
    // Wires a counted item's piece to addfun1 or addfun2 (hidden at once when its piece
    // flag is set).
    void wirePiece(const DisplayObject::Ptr& piece, bool second = false);

    // --- close-up panels
    // The panels with their state (openPanel); their handler and the names content uses:
    Panels& panels() { return panels_; }
    const Panels& panels() const { return panels_; }
    // The click handler of every close<K> button.
    void closefun(Event& e);
    // The close action of panel k; acts only while panel k is the open one.
    void closePanel(int k) { panels_.close(k); }
    int openPanelNumber() const { return panels_.openNumber(); }
    // Puts the open panel k away as an ending does (Panels::dismiss).
    void dismissPanel(int k) { panels_.dismiss(k); }

    // --- item use
    void hitobject(Event& e);
    // Wires a target: hand cursor, pointer-down to hitobject. Null is ignored.
    void wireTarget(const DisplayObject::Ptr& target);
    void wireTarget(const std::string& path) { wireTarget(find(path)); }
    // The level's ordered use rules (content).
    virtual const std::vector<UseRule>& useRules() const;
    // Something the level takes an item on outside its use rules (level 2's drop spots), whose
    // picture may carry the ring as a rule's target does.
    virtual bool takesItemAt(const DisplayObject& /*o*/) const { return false; }
    // A tap on target t with nothing selected (level 3's one rule).
    virtual void hitWithoutSelection(int /*t*/, DisplayObject* /*target*/) {}

    // --- aids for a first-time player
    // The next useful thing glows for three seconds: what to tap, or the item to select and
    // then its target (the level's winning chain, hintChain()).
    void showHint() override;
    bool hasProgress() const override;
    // The thing the hint points at from the current state, or null when the chain is done.
    DisplayObject::Ptr hintTarget() const;
    // The scene that the back button last left ("" before any).
    const std::string& lastLeft() const { return lastLeft_; }
    virtual const std::vector<HintStep>& hintChain() const;

    // --- completion
    // Leaves the level: cancels the level timer; 500 ms later the shell shows the completion
    // screen.
    void tweeningFunc();
    // The exit: options hidden, the level's delay, tweeningFunc, scoreFunc<N>, incFunc for
    // levels 2 to 4. Runs once per level object.
    void exitHandOff();
    bool exitStarted() const { return exitStarted_; }

    // Checks every name of the level's tables (use rules, hint chain, containers, counted items,
    // pick-up hooks, hotspots) against its declared flags and its symbol in `lib`; throws
    // LibraryError naming the library file, the symbol and each wrong name. Runs when the
    // level is made.
    void checkNames(const Library& lib) const;

    // Instance number after a stem of fixed length ("hitstobj12" with 8 gives 12); 0 if none.
    static int numberAfter(const std::string& name, size_t stemLength);

  protected:
    // Content: add scene scripts (addFrameScript(label, ...)) and per-level setup.
    virtual void setupLevel() {}
    // Symbol of item n's clip when the storage device does not already hold it.
    virtual std::string itemClass(int n) const;
    // Runs at the end of every selectfun with the tapped item's number (level 2's drag).
    virtual void afterSelect(int /*n*/) {}
    // Runs whenever an item is selected or the selection is cleared.
    virtual void selectionChanged() {}
    // Declares a field of the level's own under its game name ("strrr", "csidf").
    template <class T> void declareField(std::string name, T& field) {
        flags_.addField(std::move(name), field);
    }
    void declareTimer(std::string name, int& timerId) { flags_.addTimer(std::move(name), timerId); }
    void created() override;

  private:
    void runPickupHooks();
    void itemSelected(int n);
    // Item n is a container whose close-up a tap opens now (its condition, if any, is met).
    bool opensCloseUp(int n) const;
    void hintTapped(Event&);
    bool allSet(const std::vector<std::string>& names) const;

    LevelConstants k_;
    LevelFlags flags_;
    Blocker panelStop_, opHide_;
    bool exitStarted_ = false;
    std::string lastLeft_;
    HintGlow hints_;
    Inventory inv_;
    Panels panels_;
};

} // namespace fd
