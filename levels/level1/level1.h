#pragma once
// Level 1: the locked study. Three tile pictures hide three gems for the lock beside the
// door; beyond it a book, a globe and a match flask light the hearth, two cats are made
// content, the clock strikes and gives up a kitten's basket, and the crescent key opens the
// moon window, where the vampire lets the player go.
//
// Its own inventory (ten slots in a row at the top, one icon per item) and its own scene
// timeline: frame 1 plays into "s1", scene k is frame k+1 ("s1" ... "s28").
#include "platform/MovieClip.h"
#include "shell/HintGlow.h"
#include "shell/LevelAids.h"
#include "shell/LevelFlags.h"
#include "shell/PausableLevel.h"

#include <optional>
#include <string>
#include <vector>

namespace fd {

class Library;
class ShellContract;

// A tile picture, for the hint: the tile tapped first of a swap still to make (0 for none).
struct TilePicture {
    virtual ~TilePicture() = default;
    virtual int pendingTile() const = 0;
};

class level1 : public MovieClip, public PausableLevel, public LevelAids {
  public:
    static constexpr int totalObjects = 13;
    static constexpr int slotCount = 10;

    level1();
    ~level1() override;

    // The running level 1 of a display object: its nearest level1 ancestor, else the
    // shell's bgClip when that is a level1.
    static level1* of(const DisplayObject* obj);
    ShellContract* shell() const;

    // --- inventory fields (pos<k>.free, pos<k>.objectId, obj<N>.id, obj<N>.refId)
    struct Slot {
        int free = 0, objectId = 0;
    };
    struct Icon {
        int id = 0, refId = 0;
    };
    Slot pos[slotCount + 1];
    Icon icon[totalObjects + 1];
    DisplayObject::Ptr dummyObject; // the selected icon
    bool dummyLit = false;          // the selected icon is shown lit: a target may take it
    // An icon shown lit as the selection, or plain again.
    void lightIcon(const DisplayObject::Ptr& ic, bool on);

    // --- flags, by their game names (t[5] is t5); a name not declared here throws UndeclaredName
    FlagFamily t{"level 1", "t", span(1, totalObjects)};      // item taken
    FlagFamily h{"level 1", "h", span(1, totalObjects)};      // item used (h12: item 12 selected in "s27")
    FlagFamily hivar{"level 1", "hivar", span(1, slotCount)}; // armed flags; hivar9 belongs to no item
    bool hh4 = false;
    bool pomx = false, tear1 = false, tear2 = false;
    bool candy = false, spoon = false, cloth = false, ka = false;
    bool open1 = false, close1 = false, acc = false, nu = false;
    bool gameStart = false;
    std::vector<std::string> backArray;
    // The scene a way back last left: going straight back into it reads as a loop without a cue.
    std::string lastLeft;

    // Throws UndeclaredName for a name that level 1 does not declare.
    bool isSet(const std::string& name) const { return flags_.at(name); }
    const LevelFlags& flags() const { return flags_; }
    // Checks the names of the level's hint chain against its flags and its symbol in `lib`;
    // throws LibraryError naming the library file, the symbol and each wrong name. Runs when
    // the level is made.
    void checkNames(const Library& lib) const;
    std::optional<std::string> field(const std::string& name) const override;

    // --- children
    DisplayObject::Ptr find(const std::string& path) const;
    MovieClip::Ptr findClip(const std::string& path) const;
    DisplayObject::Ptr panel_mc() const;
    MovieClip::Ptr iconOf(int n) const;   // panel_mc.obj<n>
    DisplayObject::Ptr slot(int k) const; // panel_mc.pos<k>

    // --- start, pause, end
    void startGame() override;
    void clearListener() override;
    // Leaves the level: its time count stops; 500 ms later the shell shows the escape screen.
    void tweeningFunc();
    bool endingStarted() const { return ending_; }

    // --- aids: the hint from the level's winning chain, and whether leaving loses anything
    void showHint() override;
    bool hasProgress() const override;
    // The back key: an open close-up's close control, else the live bck_btn.
    BackKey backKey() override;
    bool inputHeld() const override;
    // The thing the hint points at from the current state, or null while there is none.
    DisplayObject::Ptr hintTarget() const;
    size_t nextStep() const;
    HintGlow::Cue hintCue(const DisplayObject::Ptr& t) const;
    // The tile picture's next tile to tap, worked out from its arrangement.
    DisplayObject::Ptr nextTile() const;

    // --- inventory
    void objectfun1(Event& e) { objectfun(1, e); }
    void objectfun2(Event& e) { objectfun(2, e); }
    void objectfun3(Event& e) { objectfun(3, e); }
    void objectfun4(Event& e) { objectfun(4, e); }
    void objectfun5(Event& e) { objectfun(5, e); }
    void objectfun6(Event& e) { objectfun(6, e); }
    void objectfun7(Event& e) { objectfun(7, e); }
    void objectfun8(Event& e) { objectfun(8, e); }
    void objectfun9(Event& e) { objectfun(9, e); }
    void objectfun10(Event& e) { objectfun(10, e); }
    void objectfun11(Event& e) { objectfun(11, e); }
    void objectfun12(Event& e) { objectfun(12, e); }
    void objectfun13(Event& e) { objectfun(13, e); }
    // Wires the pick-up clip of item n (hand cursor, pointer-down to objectfun<n>) and hides
    // it when the item is taken. Null is ignored.
    void wirePickup(const DisplayObject::Ptr& clip, int n);
    // Takes item n into the first free slot: its picture moves there, its icon comes.
    void subtakeInv(const DisplayObject::Ptr& picture, int n, int remove = 0);
    // Takes the first free slot (marks it taken) and gives its number; 0 when all are taken.
    int getFreeSpace();
    // The picture parks out of sight and the icon of its item shows in the item's slot.
    void changeObject(const DisplayObject::Ptr& picture, int remove = 0);
    void move_inv();
    // Pointer-down on an icon: selects it (half opacity); items 5, 8 and 11 open their close-up.
    void takeObject(Event& e);
    // Every pointer-up anywhere: arms the selected icon's target in the scene or close-up on view.
    void leaveObject(Event& e);
    // A one-shot pointer-down anywhere (registered by armObjvar): clears the armed flags hivar.
    void objvarfun(Event& e);
    // Registers objvarfun for the press under way (the back button, the close controls).
    void armObjvar();
    void clearArmed();
    // Icon n is selected and its target takes it on the next tap that arms it.
    bool itemArmed(int n) const;
    // Frees the slot of item n (compacting is the caller's).
    void freeSlotOf(int n);
    void hideIcon(int n);
    // A use that worked: the icon goes, with the right sound.
    void usedIcon(int n);

    // --- use handlers
    void lockfun(Event& e);
    void lockfun1(Event& e);
    void lock3fun(Event& e);
    void lo(Event& e);
    void l(Event& e);
    void loo(Event& e);
    void lo1(Event& e);
    void lock9fun(Event& e);
    void lun(Event& e);
    void maan1(Event& e);
    // Every path an item can be used on (what leaveObject arms), as paths from the level.
    static const std::vector<std::string>& useTargets();
    // Arms the first gem socket for item 1, or disarms it.
    void pvfun();

    // --- close-ups of items 5, 11 and 8
    void openCloseUp(int n);
    void closefun(Event& e);
    void closefun1(Event& e);
    void closefun3(Event& e);
    void closeCloseUp(int n);
    bool closeUpOpen(int n) const;
    // A tap on item n's icon opens its close-up.
    static bool opensCloseUp(int n);
    DisplayObject::Ptr closeUpControl(int n) const; // its close button

    // --- scenes and navigation
    void showScene(const std::string& label);
    std::string sceneLabel() const { return currentLabel(); }
    // Shows the back button on every scene but "s1" and "s3"; it changes no frame.
    void changeFrame(const std::string& label);
    // The back button: to the scene on top of the back stack.
    void previousFrame(Event& e);
    void forwfun(Event& e);
    void prevfun(Event& e);
    void hitfun(Event& e);
    void hitfun1(Event& e);
    void hithfun(Event& e);
    void rockfun(Event& e);
    void hitsfun(Event& e);
    void hitofun(Event& e);
    void ro1fun(Event& e);
    void hipfun(Event& e);
    void hipfun1(Event& e);
    void hichfun(Event& e);
    void p1fun(Event& e);
    void p2fun(Event& e);
    void puz1fun(Event& e);
    void vofun(Event& e);
    void vo1fun(Event& e);
    void vo2fun(Event& e);
    void vowfun(Event& e);
    // Hide the back button (and the action cover) while a scene's steps run, and show it again.
    void backfuns();
    void backfuns1();
    // The basket back in the clock's case once the moon key is taken (a picture only).
    void restBasket();
    // To the study's view "s1".
    void ufun();
    // The vampire starts its last scene.
    void vsfun();
    // The vampire's last step: hand-off, score, progress. Runs once per level object.
    void endCall();

    // Instance number after a stem of fixed length, all digits; 0 for anything else.
    static int numberAfter(const std::string& name, size_t stemLength);

  protected:
    void created() override;
    void onRemovedFromStage() override;

  private:
    void objectfun(int n, Event& e);
    void setupScenes();
    void studyScenes();
    void studyCloseUps();
    void roomScenes();
    void enter(const std::string& label, const char* back);
    void wire(const std::string& path, void (level1::*fn)(Event&));
    void toFrame(const std::string& path, int frame);
    void arm(const std::string& path, void (level1::*fn)(Event&));
    void disarm(DisplayObject* target, void (level1::*fn)(Event&));
    // The use check: icon n still selected (drawn at half opacity) and its armed flag set.
    bool stillArmed(int n, int armed) const;
    int selectedItem() const;
    void syncCovers();
    void removeStageListeners();
    // A tap on a target that did not take the selected icon: the icon shakes, the selection
    // clears.
    void refuseItem(Event& e);
    HintGlow::Source hintSource();
    void hintTapped(Event&);

    LevelFlags flags_{"level 1"};
    bool ending_ = false;
    bool ended_ = false;
    bool objvarPending_ = false;
    bool upListening_ = false;
    bool closeUp_[totalObjects + 1] = {}; // close-up of item n on view
    HintGlow hints_;
};

} // namespace fd
