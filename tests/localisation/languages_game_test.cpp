// The interface languages through the real game: the chooser on the title screen, the stored
// choice across a restart, and the label clips on the other screens.
#include "shell/shell_support.h"

using namespace fd;

class LanguageGameTest : public ShellTest {
  protected:
    void bootToTitle() {
        GameOptions opt;
        opt.ads = "none"; // no interstitial over the options panel
        ShellTest::bootToTitle(opt);
    }
    std::string language(const std::string& path) {
        auto t = find<TextField>(path);
        return t ? t->language : "<no text field " + path + ">";
    }
    int flagFrame(const char* flagLabel) {
        auto c = find<MovieClip>("combobox.flag");
        return c ? c->frameOf(flagLabel) : -1;
    }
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
            auto box = find<CheckBox>("box" + std::to_string(i + 1));
            ASSERT_TRUE(box);
            EXPECT_EQ(box->label.get(), c.labels[i]);
            EXPECT_EQ(box->language.get(), c.bcp47);
        }
        tap("Again_btn");
    }
}
