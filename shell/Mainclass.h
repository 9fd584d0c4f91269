#pragma once
// The application object: the outermost timeline, whose eight frames are the screens.
// Its companions live in their own files: Progress.cpp (store, timers, scores),
// LevelSelect.cpp, OptionsPanel.cpp, Preloader.cpp, Ads.cpp, Links.cpp.
#include "localisation/LanguageChooser.h"
#include "localisation/StringTables.h"
#include "platform/MovieClip.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "shell/KeptProgress.h"
#include "shell/contract.h"

#include <memory>
#include <optional>
#include <string>

namespace fd {

class Mainclass : public MovieClip, public ShellContract {
  public:
    Mainclass();
    ~Mainclass() override;

    // --- contract
    void timerFunc(int n) override;
    void scoreFunc(int n) override;
    void incFunc() override;
    void interAdFun() override;
    void gotoScreen(const std::string& label) override;
    DisplayObject::Ptr options() const override;
    DisplayObject::Ptr ophide() const override;
    DisplayObject::Ptr gamesPanel_mc() const override;
    void getLanguage() override;
    std::string textLanguage() const override;
    const Owner& shellOwner() const override { return owner(); }

    // --- screen flow
    // Hosts level `lev` on the game screen (its class levelClass(lev) in cont_mc).
    void startFunc();
    void playfun(Event&);
    void nextfunc(Event&);
    // To the totals screen "compage".
    void nextfunc1(Event&);
    // Back to the title; level select then opens on the first page.
    void againfunc(Event&);
    void levelFun(Event&);
    // The back key and Enter (which answers "yes" to the quit or leave question on view).
    void handleKeys(Event&);
    void yesFunclose1(Event&);
    void noFunclose1(Event&);
    // A cover over the screen keeps the taps it takes from the screen-wide listeners below.
    void holdPointer(const DisplayObject::Ptr& cover);
    // A level's input cover was shown or hidden: the hourglass follows the hold, after a second.
    void inputCoverChanged();
    void stopAtCover(Event&);
    void onActivate(Event&);
    void onDeactivate(Event&);
    // Keeps the screen awake and goes full screen.
    void initFun2();
    void startMusic(); // the music loop, started only from silence

    // --- progress, timers and scores
    void totalScrCalculation();
    // Minutes and seconds, as the game shows a time: "04:10".
    static std::string clockText(int seconds);
    // Reads every slot's stored score and time into gameScore and timeCount.
    void final_refresh();
    void restoreStored();

    // --- level select
    void levelPageEntry();
    void nextfunction(Event&);
    void prevlevelfun(Event&);
    void levelSelected(Event&);
    // Under each door of a level with a stored score, its stored time and score.
    void showResults();

    // --- options panel
    void optionsFunc(Event&);
    void closeOptionsPanel(Event&);
    void muteFunc(Event&);
    void walkFun(Event&);
    void optionsLevSel(Event&);
    void menuFunc(Event&);
    // The hint: the panel closes and the next useful thing of the level glows.
    void hintFun(Event&);
    // Restart: the leave question asks first, "yes" plays the level afresh (its time runs on).
    void restartFun(Event&);
    void leaveYesFun(Event&);
    void leaveNoFun(Event&);

    // --- rating and links
    void rateFun();
    void ratefun2(Event&);
    void rateCallFun();
    // Opens the maker's page (tryFun too).
    void decorefun(Event&);
    void tryFun(Event&);
    // Stops listening for activation, then opens the store page.
    void removeEventFun();
    void styleCheckBoxes();

    // --- localisation
    void locText(const DisplayObject::Ptr& field, const std::string& text);
    // Sets, and clears, the title's two keys getstring1 and getstring7.
    void resetfun();
    void referstring();

    std::optional<std::string> field(const std::string& name) const override;

    // --- fields, named as the game names them
    bool pauseSoundVar = false, soundVar = false;
    // The store's key of the muted state, kept between runs.
    static constexpr const char* SOUND_MUTED_KEY = "soundMuted";
    SoundChannel bgSoundChannel = 0;
    double selectCnt = 4;
    int timeCount[8] = {};
    int gameScore[8] = {};
    int overallScore = 0, overallTime = 0;
    std::string mint, sec;
    // The level select's page after a level (hfj1: levels 1 and 2, hfj2: 3 and 4, hfj3: 5),
    // used while selvar is set.
    bool hfj1 = false, hfj2 = false, hfj3 = false, selvar = false;
    int s = 0; // the level select's loop counter, kept as a field
    // Language: index, shown name and flag frame (loc1/loc2 absent until a first pick).
    int strloc = 1;
    std::optional<std::string> loc1;
    std::optional<int> loc2;
    std::optional<std::string> getstring1, getstring7;
    const std::string getstring3 = "IDS_TR_ARE_YOU_SURE=", getstring4 = "IDS_TR_YES=",
                      getstring5 = "IDS_TR_NO=";
    StringTables tables; // byteAarray1 ... byteAarray33
    LanguageChooser chooser;
    std::unique_ptr<KeyValueStore> store; // "Keydra"
    bool listeningActivation = false;
    bool optionsOpen = false;

    // Frame scripts of the eight screens.
    void loadingEntry();
    void titleEntry();
    void gameEntry();
    void levelCompleteEntry();
    void totalsEntry();
    void finalEntry();

    // Ads: the banner request, first of the construction steps.
    void requestBanner();

  protected:
    // The options panel pauses the level: a count its play asks for meanwhile waits for the close.
    bool timeCountHeld() const override { return optionsOpen; }
    bool soundMuted() const override { return pauseSoundVar; }
    // A tap on the game screen that nothing answers: a ripple where it landed.
    void rippleFun(Event&);

  public:
    bool levelCovered() const override;
    // Level n's kept progress is dropped: the level starts afresh on its next visit.
    void dropKeptProgress(int n) override;
    void markRetryPoint(int n) override;
    void retryLevel(int n) override;
    // While a level is rebuilt from its kept input, nothing else may act (no ad, no keeping).
    bool rebuilding() const { return replaying_; }

  protected:
    // The construction steps, once the shell is a shared object with its symbol.
    void created() override;

  private:
    // A button of the shell's screens: the hand cursor and one handler; a missing one is skipped.
    void wireButton(const DisplayObject::Ptr& b, EventType t, void (Mainclass::*fn)(Event&));
    void hideStopPanel();
    void askToQuit();
    // The quit question is on view (not fading out after "no").
    bool quitAsked() const;
    // The leave question (before a restart) is on view.
    bool leaveAsked() const;
    void leaveLevelFor(const std::string& screen);
    void restartLevel();
    void wireRate();
    void showRateFrame();
    void cancelStartTimer();
    // Stored values are checked before use; a bad one leaves the default, with a warning.
    std::optional<int> storedInt(const std::string& key, int lo, int hi) const;
    int flagFrames() const;
    // Every screen but the game screen: the level dropped, the options cover gone.
    void leaveGameScreen();
    // The game screen's level and what it owns; dropped when the game screen is left.
    void dropLevel();
    Owner levelOwner_;
    TimerId startTimer_ = 0;
    TimerId holdTimer_ = 0;
    void hideHourglass();

    // Kept progress (shell/LevelKeeping.cpp): the running level's input since it was made.
    void keepInput(const StageInput& in);
    void keepTime();
    double sinceMade() const;
    void writeKept();
    bool fitStoreBudget();
    // What the store keeps of the level being made: nothing, a record, or a damaged one (why).
    struct StoredKept {
        bool present = false;
        std::optional<KeptLevel> level;
        std::string why;
    };
    StoredKept storedKept() const;
    double keptMadeTime(const std::optional<KeptLevel>& k);
    void rebuildLevel(double madeAt, StoredKept stored);
    bool replayKept(const KeptLevel& k, std::string& why);
    // The options panel and the questions closed, at once: nothing slides or fades over a
    // level being made or rebuilt, so its taps land as they did when it was played. True when
    // anything was open or on its way.
    bool closeCovers();
    KeptLevel kept_, retry_;
    int retryLevel_ = 0;
    int keptLevel_ = 0; // the level being kept, 0 for none
    std::weak_ptr<DisplayObject> keptClip_;
    std::weak_ptr<DisplayObject> inputLevel_; // the level an input began in
    double levelMadeAt_ = 0;
    bool replaying_ = false, pressed_ = false, inputToAd_ = false;
};

} // namespace fd
