// The interface languages through the real game: the chooser on the title screen, the stored
// choice across a restart, and the label clips on the other screens.
#include "localisation/StringTables.h"
#include "shell/shell_support.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

using namespace fd;

class LanguageGameTest : public ShellTest {
  protected:
    // Hides the fixture's own bootToTitle, hence the qualified call inside. The store is not
    // cleared, so calling it a second time in a test acts as a restart with the saved choice.
    void bootToTitle() {
        GameOptions opt;
        opt.ads = "none"; // no interstitial over the options panel
        ShellTest::bootToTitle(opt);
    }
    // A missing field gives a message with its path, which no language tag equals, so the failed
    // comparison says what was not found.
    std::string language(const std::string& path) {
        auto t = find<TextField>(path);
        return t ? t->language : "<no text field " + path + ">";
    }
    // Asks the real flag clip which frame carries the label, since the frame number need not equal
    // the language number here. The title screen must be on show; -1 means there is no such clip.
    int flagFrame(const char* flagLabel) {
        auto c = find<MovieClip>("combobox.flag");
        return c ? c->frameOf(flagLabel) : -1;
    }
    // Opens the list and then taps in it, so it works only on the title screen. The part may be a
    // row, "lb12", or something inside one, "lb3.flag".
    void pick(const std::string& rowPart) {
        tap("combobox");
        tap("langbox." + rowPart);
    }
};

TEST_F(LanguageGameTest, FirstStartIsEnglish) {
    bootToTitle();
    wait(1);
    EXPECT_EQ(textOf("combobox.txt"), "english");
    EXPECT_EQ(frameOf("combobox.flag"), flagFrame("en"));
    EXPECT_EQ(frameOf("Rate_mc.Rate"), 1);
    EXPECT_EQ(textOf("play_btn.txt"), "play");
    EXPECT_EQ(textOf("title1.txt"), "Five Doors");
    EXPECT_EQ(textOf("gamesClose_mc.aru.txt"), "are you sure");
    EXPECT_FALSE(drv->find("langbox")->visible());
}

// The environment as the player's system sets it; each case puts back what it found.
struct Locale {
    // Null means the variable is not set at all, which is not the same as set to an empty string.
    const char *lcAll, *lcMessages, *lang;
};

// Sets the three variables for its lifetime and restores them in the destructor, which also runs
// when a failed ASSERT leaves the test early. Otherwise one case's locale would leak into the
// next.
class ScopedLocale {
  public:
    explicit ScopedLocale(const Locale& l) {
        for (auto [name, value] : {std::pair{"LC_ALL", l.lcAll}, std::pair{"LC_MESSAGES", l.lcMessages},
                                   std::pair{"LANG", l.lang}}) {
            const char* old = std::getenv(name);
            // Copied into a string before the variable is changed, because the pointer from getenv
            // may not outlive a setenv or unsetenv. An empty optional records that the variable
            // was not set, so the destructor removes it again.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~ScopedLocale() {
        for (auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(LanguageGameTest, AFirstStartSpeaksTheSystemsLanguageWhenTheGameHasItAndAStoredPickWins) {
    struct Case {
        const char* what;
        Locale locale;
        int strloc;
        // An empty string means the play text is not checked for this case.
        const char* play; // the play button's text
        const char* box;  // the chooser's shown name
    } cases[] = {
        {"LANG alone", {nullptr, nullptr, "es_ES.UTF-8"}, 12, "jugar", "Español"},
        {"LC_MESSAGES before LANG", {nullptr, "es_MX.UTF-8", "fr_FR.UTF-8"}, 12, "jugar", "Español"},
        {"LC_ALL before everything", {"fr_CA.UTF-8@euro", "es_ES", "es_ES"}, 8, "", "français"},
        {"a whole tag: Chinese", {nullptr, nullptr, "zh_CN.UTF-8"}, 9, "", "中文"},
        {"a language the game lacks", {nullptr, nullptr, "fi_FI.UTF-8"}, 1, "play", "english"},
        {"the C locale", {"C", nullptr, "es_ES.UTF-8"}, 1, "play", "english"},
        {"nothing set", {nullptr, nullptr, nullptr}, 1, "play", "english"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be in place before the boot, as the language is chosen at start. The store is
        // emptied too, so that each case is a true first start with no saved pick to win over the
        // locale.
        ScopedLocale env(c.locale);
        std::filesystem::remove_all(storeDir);
        std::filesystem::create_directories(storeDir);
        bootToTitle();
        wait(1);
        EXPECT_EQ(shell().strloc, c.strloc);
        if (*c.play) {
            EXPECT_EQ(textOf("play_btn.txt"), c.play);
        }
        EXPECT_EQ(textOf("combobox.txt"), c.box);
        EXPECT_EQ(frameOf("combobox.flag"), flagFrame(languageInfo(c.strloc).flagLabel));
        EXPECT_FALSE(stored("strloc")) << "the system's language is not a choice to store";
    }
    // A pick is stored and wins over the system's language on the next start.
    ScopedLocale env({nullptr, nullptr, "es_ES.UTF-8"});
    bootToTitle();
    pick("lb8");
    bootToTitle();
    wait(1);
    EXPECT_EQ(shell().strloc, 8);
    EXPECT_EQ(textOf("combobox.txt"), "français");
}

TEST(LanguageForTags, MatchesTheWholeTagFirstThenTheLanguage) {
    // 0 means that no tag matched; language numbers start at 1.
    EXPECT_EQ(languageForTags({}), 0);
    // "fi" is unknown and passed over, "de-AT" falls back to its language and gives 5, and "es" is
    // never needed. The order of the list decides, not the exactness of the match.
    EXPECT_EQ(languageForTags({"fi", "de-AT", "es"}), 5) << "the first the game knows";
    // Underscore and hyphen both separate the parts, and the next case shows that capitals make no
    // difference.
    EXPECT_EQ(languageForTags({"pt_BR"}), 2);
    EXPECT_EQ(languageForTags({"ZH-TW"}), 9);
    EXPECT_EQ(languageForTags({"tl-PH"}), 24);
    // An empty tag and a language's written-out name are not matches, even though English is in
    // the list.
    EXPECT_EQ(languageForTags({"", "english"}), 0);
}

TEST_F(LanguageGameTest, APickOfSpanishChangesTheTitleAtOnceIsStoredAndComesBackAfterARestart) {
    bootToTitle();
    pick("lb12");
    // At once, without waiting for any label.
    EXPECT_EQ(textOf("play_btn.txt"), "jugar");
    EXPECT_EQ(textOf("title1.txt"), "Cinco Puertas");
    EXPECT_EQ(language("title1.txt"), "es");
    EXPECT_EQ(textOf("gamesClose_mc.aru.txt"), "estás seguro");
    EXPECT_EQ(textOf("gamesClose_mc.yes_btn.txt"), "sí");
    EXPECT_EQ(textOf("gamesClose_mc.no_btn.txt"), "no");
    EXPECT_EQ(textOf("combobox.txt"), "Español");
    EXPECT_EQ(frameOf("combobox.flag"), flagFrame("sp"));
    EXPECT_EQ(frameOf("Rate_mc.Rate"), 12);
    EXPECT_FALSE(drv->find("langbox")->visible());
    EXPECT_EQ(stored("strloc"), 12);
    EXPECT_EQ(stored("loc1"), "Español");
    // loc2 holds the flag's frame, while strloc holds the language number; the two need not be
    // equal in the real library.
    EXPECT_EQ(stored("loc2"), flagFrame("sp"));

    bootToTitle(); // the same store
    wait(1);
    EXPECT_EQ(shell().strloc, 12);
    EXPECT_EQ(textOf("combobox.txt"), "Español");
    EXPECT_EQ(frameOf("combobox.flag"), flagFrame("sp"));
    EXPECT_EQ(frameOf("Rate_mc.Rate"), 12);
    EXPECT_EQ(textOf("play_btn.txt"), "jugar");
    EXPECT_EQ(textOf("title1.txt"), "Cinco Puertas");
}

TEST_F(LanguageGameTest, APressOnARowsFlagPicksThatRow) {
    bootToTitle();
    // The tap lands on a child of the row, not on the row itself, and must still choose the whole
    // row.
    pick("lb3.flag");
    EXPECT_EQ(shell().strloc, 3);
    EXPECT_EQ(textOf("combobox.txt"), "русский");
    EXPECT_EQ(frameOf("combobox.flag"), flagFrame("ru"));
    EXPECT_EQ(textOf("play_btn.txt"), "играть");
    EXPECT_EQ(stored("loc1"), "русский");
    // And the last row of the list, in its other column.
    pick("lb33.flag");
    EXPECT_EQ(textOf("combobox.txt"), "український");
    EXPECT_EQ(textOf("play_btn.txt"), "грати");
}

TEST_F(LanguageGameTest, TheLevelSelectShowsItsLabelsInTheNewLanguageAndLeavesTheTitleTextsAlone) {
    bootToTitle();
    pick("lb12");
    // Held from here on so that the field can still be read at the end, after the title screen has
    // been left and a path would no longer find it.
    auto playText = find<TextField>("play_btn.txt");
    ASSERT_TRUE(playText);
    tap("play_btn");
    ASSERT_EQ(drv->screen(), "levelpage");
    wait(1);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(textOf("coml.comlevel.label" + std::to_string(n) + ".txt"),
                  "nivel " + std::to_string(n) + " ")
            << n;
    EXPECT_EQ(textOf("soon6.txt"), "próximamente");
    EXPECT_EQ(textOf("heading.txt"), "elegir nivel");
    EXPECT_EQ(language("coml.comlevel.label1.txt"), "es");

    // Away from the title a lookup writes only the quit panel's three texts.
    EXPECT_FALSE(shell().getstring1);
    EXPECT_FALSE(shell().getstring7);
    // The language is changed directly, without the chooser, so that getLanguage() alone is at
    // work. It takes the key from commanString1, with its equals sign, and leaves the text in
    // commanString2.
    shell().strloc = 3;
    shell().commanString1 = "IDS_TR_NEXT=";
    shell().getLanguage();
    EXPECT_EQ(shell().commanString2, "далее");
    EXPECT_EQ(textOf("gamesClose_mc.aru.txt"), "вы уверены");
    EXPECT_EQ(textOf("gamesClose_mc.yes_btn.txt"), "да");
    EXPECT_EQ(textOf("gamesClose_mc.no_btn.txt"), "нет");
    EXPECT_EQ(playText->text(), "jugar") << "the title screen's play text is left alone";
}

TEST_F(LanguageGameTest, TheLevelCompleteLabelNamesTheLevelPlayed) {
    bootToTitle();
    tap("play_btn");
    tap("coml.comlevel.levl3");
    ASSERT_EQ(drv->screen(), "addlevel");
    // The heading below takes its number from lev, so the tap on the door must have set it before
    // the screen is changed by hand.
    ASSERT_EQ(shell().lev, 3);
    shell().gotoScreen("escapepage"); // as the level's ending does
    wait(1);
    EXPECT_EQ(textOf("heading.txt"), "level 3 completed");
    EXPECT_EQ(textOf("caption.txt"), "Level Score");
}

TEST_F(LanguageGameTest, TheSoundToggleShowsSoundOffThenSoundOnInTheCurrentLanguage) {
    bootToTitle();
    pick("lb8"); // français
    tap("play_btn");
    tap("coml.comlevel.levl3");
    wait(100);
    openOptions();
    EXPECT_EQ(frameOf("optionsPanel.sound"), 1);
    // The label names what a tap will do, not the present state: on frame 1 the sound is on and
    // the text offers to turn it off. Frame 2 offers the opposite.
    EXPECT_EQ(textOf("optionsPanel.sound.label.txt"), "couper le son");
    tap("optionsPanel.sound");
    wait(1);
    EXPECT_EQ(frameOf("optionsPanel.sound"), 2);
    EXPECT_EQ(frameOf("optionsPanel.sound.label"), 2);
    EXPECT_EQ(textOf("optionsPanel.sound.label.txt"), "activer le son");
    tap("optionsPanel.sound");
    wait(1);
    EXPECT_EQ(textOf("optionsPanel.sound.label.txt"), "couper le son");
}

// The final screen's check boxes speak the chosen language too, shaped in it.
TEST_F(LanguageGameTest, TheFinalScreensCheckBoxesShowTheirLabelsInTheChosenLanguage) {
    struct Case {
        const char* row;
        const char* bcp47;
        const char* labels[3];
    };
    const Case cases[] = {
        {"lb1", "en", {"All five doors opened", "Every hidden key found", "Play again for a better score"}},
        {"lb3",
         "ru",
         {"Все пять дверей открыты", "Все спрятанные ключи найдены", "Сыграйте снова ради лучшего счёта"}},
        {"lb7",
         "ja",
         {"5つの扉をすべて開けた", "隠された鍵をすべて見つけた", "もう一度遊んでスコアを伸ばそう"}},
    };
    bootToTitle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bcp47);
        pick(c.row);
        shell().gotoScreen("compage");
        for (int i = 0; i < 3; ++i) {
            // Looked up anew in each round, because the final screen is entered again for every
            // language.
            auto box = find<CheckBox>("box" + std::to_string(i + 1));
            ASSERT_TRUE(box);
            EXPECT_EQ(box->label.get(), c.labels[i]);
            EXPECT_EQ(box->language.get(), c.bcp47);
        }
        // Back to the title screen, the only place where the next case's pick can find the
        // chooser.
        tap("Again_btn");
    }
}
