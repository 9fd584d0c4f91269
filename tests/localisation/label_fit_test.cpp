// Every text of every screen, in every one of the 33 languages, fits its field at a readable
// size and shows no missing glyph; label clips show their key's text in the chosen language.
#include "localisation/LabelClip.h"
#include "localisation/StringTables.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "platform/desktop/RenderText.h"
#include "platform/desktop/Renderer.h"
#include "shell/Levels.h"
#include "shell/shell_support.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

using namespace fd;

namespace {

// Shrinking may take a long text down this far and no further: 15 of the design area's 768
// units is about the smallest text a phone screen still shows clearly.
constexpr double MIN_READABLE = 15;

// Lists parents before their children and leaves out `skip` with everything below it; a null
// `skip` leaves out nothing. The pointers do not own the objects, so the list is good only while
// the tree stays as it is.
void collect(DisplayObject* o, const DisplayObject* skip, std::vector<DisplayObject*>& out) {
    if (o == skip) return;
    out.push_back(o);
    for (auto& c : o->children())
        collect(c.get(), skip, out);
}

// Names are joined from the object upwards, stopping before the top two objects of the tree, whose
// names would be the same in every path. For root, shell, a, b the path of b is "a.b"; the top two
// themselves give an empty path.
std::string pathOf(const DisplayObject* o) {
    std::string p;
    for (; o && o->parent() && o->parent()->parent(); o = o->parent())
        p = o->name + (p.empty() ? "" : "." + p);
    return p;
}

} // namespace

// Layout faults are gathered in `problems` across screens and languages rather than failing on the
// spot, so one run can report the whole list. Wrong label texts and languages fail at once, where
// the trace names the screen.
class LabelFitTest : public ShellTest {
  protected:
    // Checks every text on the shell's current screen (hidden ones too: they show later).
    void checkScreen(const std::string& where) {
        SCOPED_TRACE(languageInfo(shell().strloc).table + std::string(" on ") + where);
        std::vector<DisplayObject*> all;
        // The level's content under cont_mc is left out, which is why the loss panel has to be
        // added to the shell by hand further down.
        collect(game->shellClip().get(), drv->find("cont_mc").get(), all);
        const std::string lang = languageInfo(shell().strloc).bcp47;
        for (auto* o : all) {
            if (auto* label = dynamic_cast<LabelClip*>(o)) {
                auto txt = label->child<TextField>("txt");
                // A fatal failure here leaves only checkScreen(): the rest of this screen goes
                // unchecked, but the calling test carries on with the next one.
                ASSERT_TRUE(txt) << pathOf(o);
                std::string key = label->keyForFrame(label->currentFrame());
                EXPECT_EQ(txt->text(), shell().tables.lookup(shell().strloc, key).value_or("<none>"))
                    << pathOf(o) << " " << key;
                EXPECT_EQ(txt->language, lang) << pathOf(o);
                ++labelsSeen[label->symbol()->name];
            }
            // A label's own txt field is in the list too, as a child, so it is measured here after
            // its wording was checked above. Empty fields have nothing to measure.
            if (auto* tf = dynamic_cast<TextField*>(o); tf && !tf->text().empty()) {
                TextMeasure m = measureText(*tf);
                std::string what = pathOf(o) + " \"" + tf->text() + "\"";
                // The three checks write to the same entry, so a text with several faults keeps
                // the last one found: shrinking replaces missing glyphs, which replace overflow.
                if (!m.fits) problems[what] = "overflows its " + box(tf->width, tf->height) + " box";
                if (m.unknownGlyphs) problems[what] = std::to_string(m.unknownGlyphs) + " missing glyphs";
                // A field set smaller than the limit is held only to its own size: one set at 12
                // must stay at 12, while one set at 30 may shrink to 15. The message cuts
                // decimals, so 14.6 is reported as 14.
                if (m.fittedSize < std::min(MIN_READABLE, tf->format().size))
                    problems[what] = "shrinks to " + std::to_string(int(m.fittedSize)) + " in its " +
                                     box(tf->width, tf->height) + " box";
                ++fieldsMeasured;
            }
            // Check boxes draw their label themselves instead of through a text field, so they
            // need their own measuring call. Only fit and glyphs are checked here, not the
            // readable size.
            if (auto* cb = dynamic_cast<CheckBox*>(o); cb && !cb->label.empty()) {
                TextMeasure m = measureCheckBoxLabel(*cb);
                std::string what = pathOf(o) + " \"" + cb->label + "\"";
                if (!m.fits) problems[what] = "overflows its check box";
                if (m.unknownGlyphs) problems[what] = std::to_string(m.unknownGlyphs) + " missing glyphs";
            }
        }
    }
    static std::string box(double w, double h) {
        return std::to_string(int(w)) + " by " + std::to_string(int(h));
    }

    // A level door of the page on show.
    void tapALevel() {
        // tap() returns an empty string when it worked, so the loop stops at the first door that
        // takes the tap and passes over those that cannot be tapped.
        for (const LevelEntry& e : levels())
            if (drv->tap("coml.comlevel.levl" + std::to_string(e.number)).empty()) return;
        ADD_FAILURE() << "no level door could be tapped";
    }

    std::map<std::string, std::string> problems; // what -> why, once each
    std::map<std::string, int> labelsSeen;
    int fieldsMeasured = 0;
};

TEST_F(LabelFitTest, EveryTextOfEveryScreenFitsInAllLanguages) {
    namespace fs = std::filesystem;
    const fs::path shots = fs::temp_directory_path() / "fivedoors-shots";
    fs::create_directories(shots);
    const std::set<std::string> shotLanguages = {"ar", "hi", "th", "ja", "ru"};

    // The longest results the level select shows under its doors: the best score, 99:59.
    nlohmann::json results = {{"selectCnt", 5}};
    for (int lev = 1; lev < levelCount(); ++lev) {
        results["gameScore" + std::to_string(lev)] = 5000000;
        // 5999 is 99 * 60 + 59, which reads as 99:59.
        results["timeCount" + std::to_string(lev)] = 5999;
    }
    seedStore(results);
    GameOptions opt;
    opt.ads = "none"; // no interstitial over the screens
    bootToTitle(opt);
    // The game is booted once and goes round once per language. Each round has to end back on the
    // title screen, because the next pick needs the chooser there.
    for (int n = 1; n <= LANGUAGE_COUNT; ++n) {
        ASSERT_EQ(drv->screen(), "playPage");
        tap("combobox");
        tap("langbox.lb" + std::to_string(n));
        ASSERT_EQ(shell().strloc, n);
        wait(1);
        checkScreen("the title screen");
        const std::string lang = languageInfo(n).bcp47;
        if (shotLanguages.count(lang)) {
            EXPECT_TRUE(renderStageToPng(game->stage(), (shots / ("title_" + lang + ".png")).string()));
        }

        tap("play_btn");
        wait(1);
        checkScreen("the level select screen");
        tapALevel();
        wait(100);
        openOptions();
        checkScreen("the options panel");
        {
            // Level 5's loss panel lies in the level, which the screens above leave out.
            auto lose = Runtime::get().library().instantiateClip("level5_lose");
            ASSERT_TRUE(lose);
            // Hung on the shell clip so that checkScreen() meets it on its walk, and taken off
            // again below so that the later checks and taps do not find it in the way.
            game->shellClip()->addChild(lose);
            lose->initTimeline();
            wait(1);
            checkScreen("level 5's loss panel");
            lose->removeFromParent();
        }
        tap("optionsPanel.sound");
        wait(1);
        checkScreen("the options panel, muted");
        // Turns the sound back on, so the next language again starts with the unmuted label and
        // both wordings get checked.
        tap("optionsPanel.sound");
        wait(1);
        for (int lev = 1; lev <= levelCount(); ++lev) {
            // Set before the screen is shown, since the level-complete heading names the level and
            // its text differs from level to level.
            shell().lev = lev;
            shell().gotoScreen("escapepage");
            wait(1);
            checkScreen("the level-complete screen of level " + std::to_string(lev));
            shell().gotoScreen("scorepage");
            wait(20);
            checkScreen("the totals screen");
        }
        tap("nextbtnn1");
        wait(1);
        checkScreen("the final screen");
        if (shotLanguages.count(lang)) {
            EXPECT_TRUE(renderStageToPng(game->stage(), (shots / ("final_" + lang + ".png")).string()));
        }
        // Leads back to the title screen, where the next round's first check expects to be.
        tap("Again_btn");
        wait(1);
    }
    std::string list;
    for (const auto& [what, why] : problems)
        list += "\n  " + what + ": " + why;
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not show well:" << list;
    // Every label symbol was met on some screen.
    for (const auto& e : LabelClip::entries())
        EXPECT_GT(labelsSeen[e.symbol], 0) << e.symbol << " is on no screen";
    RecordProperty("fieldsMeasured", fieldsMeasured);
}

// Level 5's loss panel, waiting above the scene: its "level select" reads in full inside the
// panel's frame in every language.
TEST_F(LabelFitTest, TheLossPanelsLabelLiesInsideItsPanelInAllLanguages) {
    nlohmann::json values =
        nlohmann::json::parse(std::ifstream(std::string(FD_TEST_DIR) + "/walkthroughs/level5.store.json"));
    for (int n = 1; n <= LANGUAGE_COUNT; ++n) {
        SCOPED_TRACE(languageInfo(n).table);
        // The language comes from the seeded store here, not from the chooser, so each round needs
        // its own seed and a fresh boot.
        values["strloc"] = n;
        // A fatal failure inside a helper returns only from that helper; the wrapper ends the test
        // as well, instead of going on with a game that did not start.
        ASSERT_NO_FATAL_FAILURE(seedStore(values));
        ASSERT_NO_FATAL_FAILURE(bootToLevelSelect());
        openLevel(5);
        auto label = std::dynamic_pointer_cast<LabelClip>(drv->find("lose_mc.label"));
        auto panel = drv->find("lose_mc.panel");
        ASSERT_TRUE(label && panel);
        auto txt = label->child<TextField>("txt");
        ASSERT_TRUE(txt);
        EXPECT_EQ(txt->text(),
                  shell().tables.lookup(n, label->keyForFrame(label->currentFrame())).value_or("<none>"));
        TextMeasure m = measureText(*txt);
        EXPECT_TRUE(m.fits) << txt->text();
        EXPECT_EQ(m.unknownGlyphs, 0) << txt->text();
        EXPECT_GE(m.fittedSize, std::min(MIN_READABLE, txt->format().size)) << txt->text();
        // Inside the frame painted 16 units in from the panel's edge.
        const Rect p = panel->stageBounds(), b = txt->stageBounds();
        EXPECT_GE(b.x, p.x + 16);
        EXPECT_GE(b.y, p.y + 16);
        EXPECT_LE(b.x + b.w, p.x + p.w - 16);
        EXPECT_LE(b.y + b.h, p.y + p.h - 16);
    }
}

TEST_F(LabelFitTest, ALabelThatIsOneLongWordCostsNoMoreLayoutsThanAShortOne) {
    // Once 10,000 letters took 5 s to fit and 100,000 almost two minutes.
    namespace fs = std::filesystem;
    // A private asset folder: the strings are real copies that the test may change, and the rest
    // are links to the default assets, which stay untouched.
    const fs::path assets = fs::path(storeDir) / "assets";
    fs::create_directories(assets / "strings");
    for (const char* part : {"art", "library", "sound", "config.json"})
        fs::create_symlink(fs::absolute(defaultAssetDir()) / part, assets / part);
    // Starts the game with the given play text, draws the title once and returns how many text
    // layouts that took. The string tables are copied afresh first, so the line added by an
    // earlier run is gone.
    auto layoutsToTitle = [&](const std::string& play) {
        for (int i = 1; i <= LANGUAGE_COUNT; ++i) {
            std::string name = std::string(languageInfo(i).table) + ".txt";
            fs::copy_file(fs::path(defaultAssetDir()) / "strings" / name, assets / "strings" / name,
                          fs::copy_options::overwrite_existing);
        }
        std::string en = testfiles::readText((assets / "strings" / "Mainclass_EN.txt").string());
        // Written ahead of the table's own lines. The size check after the drawing confirms that
        // the button shows the text given here.
        testfiles::writeText((assets / "strings" / "Mainclass_EN.txt").string(),
                             "IDS_TR_PLAY=" + play + "\n" + en);
        GameOptions opt;
        opt.assetDir = assets.string();
        // The counter keeps running across boots, so only the difference belongs to this one.
        uint64_t before = textLayouts();
        bootToTitle(opt);
        Renderer r;
        r.draw(game->stage(), game->runtime().library());
        EXPECT_EQ(textOf("play_btn.txt").size(), play.size());
        return textLayouts() - before;
    };
    uint64_t usual = layoutsToTitle("play");
    uint64_t word = layoutsToTitle(std::string(100000, 'p'));
    // Layouts are counted rather than timed, so the result does not depend on the machine's speed.
    // Twelve extra are allowed whatever the length; a search that grew with the 100,000 letters
    // would go far past that.
    EXPECT_LE(word, usual + 12) << "layouts to the title with a short and with a long play label: " << usual;
}
