// The 33 shipped string tables: their format, and the lookup's edge cases on them.
#include "app/Game.h"
#include "localisation/StringTables.h"
#include "platform/BoundedRead.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace fd;

namespace {

// Checks the string tables twice over: an independent parser here describes the format of each
// table's raw bytes, and the real lookup is then asked for keys that are easy to get wrong. The
// format test compares every table with the English one, table 1, because the lookup's results
// depend on those properties. The tests on shipped data share one lazily loaded instance, while
// the loading test builds its own tables in a temporary folder. Language indexes run from 1 to
// LANGUAGE_COUNT throughout.
struct Parsed {
    bool bom = false;
    int lines = 0;                     // text lines (a final line feed ends the last one)
    std::vector<std::string> keys;     // in order, repeats included
    std::vector<std::string> disabled; // lines starting with "//"
    std::vector<std::string> strange;  // lines that are neither entries, comments nor empty
    bool carriageReturn = false, pipe = false;
    // Zero-based line indexes, so the two can be compared for order; -1 means no such line was
    // found.
    int firstTitle = -1, firstDisabledTitle = -1;
};

// Classifies each line on its own, without calling the lookup, so a mistake in the lookup cannot
// hide a fault in the data. The byte-order mark is read from the raw bytes; the decoded text must
// no longer carry it, or the first entry would fail the prefix test and land in strange.
Parsed parse(const std::vector<unsigned char>& bytes) {
    Parsed p;
    p.bom = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    std::string text = decodeUtf8(bytes);
    auto lines = splitLines(text);
    // A final line feed leaves one empty piece after it, which would otherwise count as a line.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    p.lines = int(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // Both characters are looked for before any line is skipped, so disabled lines count too.
        // A pipe matters because the lookup reads only what stands before the first one.
        if (l.find('\r') != std::string::npos) p.carriageReturn = true;
        if (l.find('|') != std::string::npos) p.pipe = true;
        if (l.empty()) continue;
        if (l.rfind("//", 0) == 0) {
            p.disabled.push_back(l);
            if (l.rfind("//IDS_TR_Title=", 0) == 0 && p.firstDisabledTitle < 0) p.firstDisabledTitle = int(i);
            continue;
        }
        size_t eq = l.find('=');
        // The missing equals sign has to be caught here: npos + 1 wraps to 0, and the substr below
        // would then store an empty key.
        if (l.rfind("IDS_TR_", 0) != 0 || eq == std::string::npos) {
            p.strange.push_back(l);
            continue;
        }
        // The key keeps its equals sign, as lookup keys do: in "IDS_TR_PLAY=play" the sign is at
        // 11, so the first 12 characters are stored.
        p.keys.push_back(l.substr(0, eq + 1));
        if (p.keys.back() == "IDS_TR_Title=" && p.firstTitle < 0) p.firstTitle = int(i);
    }
    return p;
}

// Loaded on the first call and kept for the whole process. Callers share this one object, so a
// test that needs other tables must build its own, as the loading test does.
StringTables& shipped() {
    static StringTables t = [] {
        setLogQuiet(true);
        StringTables s;
        s.load(defaultAssetDir() + "/strings");
        return s;
    }();
    return t;
}

std::string table(int i) { return languageInfo(i).table; }

// Every key the game asks for.
std::vector<std::string> askedKeys() {
    // 25 fixed keys, then 8 level names and 5 level comments from the loops: 38 in all, each with
    // its closing equals sign.
    std::vector<std::string> k = {
        "IDS_TR_PLAY=",        "IDS_TR_Title=",          "IDS_TR_ARE_YOU_SURE=",   "IDS_TR_YES=",
        "IDS_TR_NO=",          "IDS_TR_MORE_GAMES=",     "IDS_TR_NEXT=",           "IDS_TR_OPTION=",
        "IDS_TR_MENU=",        "IDS_TR_LEVEL_SELECT=",   "IDS_TR_WALKTHROUGH=",    "IDS_TR_SOUND_OFF=",
        "IDS_TR_SOUND_ON=",    "IDS_TR_OVER_ALL_TIME=",  "IDS_TR_GAME_SCORE=",     "IDS_TR_LEVEL_SCORE=",
        "IDS_TR_COMING_SOON=", "IDS_TR_REPLAY=",         "IDS_TR_CONGRATULATION=", "IDS_TR_ALL_DOORS_OPENED=",
        "IDS_TR_HINT=",        "IDS_TR_ALL_KEYS_FOUND=", "IDS_TR_BETTER_SCORE=",   "IDS_TR_RESTART=",
        "IDS_TR_TRY_AGAIN="};
    for (int i = 1; i <= 8; ++i)
        k.push_back("IDS_TR_LEVEL_" + std::to_string(i) + "=");
    for (int i = 1; i <= 5; ++i)
        k.push_back("IDS_TR_LEVELCOM_" + std::to_string(i) + "=");
    return k;
}

} // namespace

TEST(StringTables, EveryTableHasTheFormatTheLookupReliesOn) {
    const Parsed en = parse(shipped().bytes(1));
    const std::set<std::string> enKeys(en.keys.begin(), en.keys.end());
    // Counts distinct keys. Levels 11 and 12 are listed twice, so the table has at least 101
    // entries for these 99 keys.
    ASSERT_EQ(enKeys.size(), 99u) << "the English table is the reference";

    // Tables that list a key more than once: the repeated keys.
    const std::map<std::string, std::set<std::string>> repeats = {
        {"Mainclass_AR",
         {"IDS_TR_LEVEL_11=", "IDS_TR_LEVEL_12=", "IDS_TR_STAGE_1=", "IDS_TR_STAGE_2=", "IDS_TR_STAGE_3=",
          "IDS_TR_STAGE_4="}},
    };
    for (int i = 1; i <= LANGUAGE_COUNT; ++i) {
        SCOPED_TRACE(table(i));
        // An ASSERT leaves the whole test, so the tables after a failing one go unchecked; the
        // EXPECTs below let the loop go on.
        ASSERT_FALSE(shipped().bytes(i).empty());
        const Parsed p = parse(shipped().bytes(i));
        const bool english = i == 1;

        EXPECT_EQ(p.bom, !english) << "all tables but the English one begin with a byte-order mark";
        EXPECT_GE(p.lines, 94);
        EXPECT_LE(p.lines, 105);
        EXPECT_FALSE(p.carriageReturn) << "lines end with a line feed alone";
        EXPECT_FALSE(p.pipe);
        EXPECT_TRUE(p.strange.empty()) << "first stray line: " << (p.strange.empty() ? "" : p.strange[0]);

        const std::set<std::string> keys(p.keys.begin(), p.keys.end());
        for (const auto& k : enKeys)
            EXPECT_TRUE(keys.count(k)) << "lacks " << k;
        // Together with the loop above, which demands all 99 English keys, this leaves room for
        // one key of a table's own.
        EXPECT_LE(keys.size(), 100u) << "a few tables hold an extra key or so, no more";

        bool nextFirst = table(i) == "Mainclass_IT" || table(i) == "Mainclass_JP";
        ASSERT_FALSE(p.keys.empty());
        EXPECT_EQ(p.keys[0], nextFirst ? "IDS_TR_NEXT=" : "IDS_TR_PLAY=");

        bool noDisabledTitle = table(i) == "Mainclass_AR" || table(i) == "Mainclass_CH";
        if (noDisabledTitle) {
            EXPECT_EQ(p.firstDisabledTitle, -1);
        } else {
            EXPECT_GE(p.firstDisabledTitle, 0) << "a disabled title line";
            // Also fails when there is no enabled title at all, since firstTitle is then -1 and
            // the disabled index is at least 0.
            EXPECT_LT(p.firstDisabledTitle, p.firstTitle)
                << "the disabled title stands above the enabled one";
        }
        std::map<std::string, int> count;
        for (const auto& k : p.keys)
            ++count[k];
        std::set<std::string> repeated;
        for (const auto& [k, c] : count)
            if (c > 1) repeated.insert(k);
        auto it = repeats.find(table(i));
        const std::set<std::string> usual = {"IDS_TR_LEVEL_11=", "IDS_TR_LEVEL_12="};
        // The sets must be equal, so a repeat that disappears fails just as a new one does.
        EXPECT_EQ(repeated, it != repeats.end() ? it->second : usual);
        // The second listing of a level 11 or 12 carries a leading blank, which the first must not.
        for (const char* k : {"IDS_TR_LEVEL_11=", "IDS_TR_LEVEL_12="}) {
            // The lookup returns the first listing, so this fails if the two listings of a level
            // ever change places.
            auto v = shipped().lookup(i, k);
            ASSERT_TRUE(v);
            EXPECT_NE(v->front(), ' ') << k;
        }
        for (const auto& k : askedKeys()) {
            auto v = shipped().lookup(i, k);
            ASSERT_TRUE(v) << k;
            EXPECT_FALSE(v->empty()) << k;
        }
    }
}

TEST(StringTables, LookupMatchesTheWholeKeyWithItsEqualsSign) {
    // value is optional to keep "no line matched" (nullopt) apart from a key that was found,
    // whatever text follows it.
    struct Case {
        const char* text;
        const char* key;
        std::optional<std::string> value;
    };
    // A match must start at the beginning of a line and include the equals sign. In the second
    // case "IDS_TR_LEVEL_1=" passes over "IDS_TR_LEVEL_11=", where a 1 stands in place of the
    // sign, and over "IDS_TR_LEVEL_1-LEVEL_9=", then finds the third line with its trailing blank
    // intact.
    const Case cases[] = {
        {"IDS_TR_PLAY_AGAIN=play again\nIDS_TR_PLAY=play", "IDS_TR_PLAY=", "play"},
        {"IDS_TR_LEVEL_11=level 11 \nIDS_TR_LEVEL_1-LEVEL_9=levels\nIDS_TR_LEVEL_1=level 1 ",
         "IDS_TR_LEVEL_1=", "level 1 "},
        {"IDS_TR_A=first\nIDS_TR_A=second", "IDS_TR_A=", "first"},
        {"//IDS_TR_A=disabled\nIDS_TR_A=enabled", "IDS_TR_A=", "enabled"},
        {"IDS_TR_A=x|IDS_TR_A=y", "IDS_TR_A=", "x"},            // only the part before "|" is read
        {"IDS_TR_A=IDS_TR_A=\nIDS_TR_A=ok", "IDS_TR_A=", "ok"}, // the key again further on: no match
        {"IDS_TR_A=\t tabs and blanks \t", "IDS_TR_A=", "\t tabs and blanks \t"},
        {"IDS_TR_A=", "IDS_TR_A=", ""},
        {" IDS_TR_A=indented", "IDS_TR_A=", std::nullopt},
        {"IDS_TR_A=x", "IDS_TR_B=", std::nullopt},
        {"IDS_TR_A=x", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookupInText(c.text, c.key), c.value) << c.text << " / " << c.key;
}

TEST(StringTables, ShippedTablesAnswerTheTrickyKeys) {
    struct Case {
        int index;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        // level 1 keeps its blank where level 11 (English) or levels 1-9 (French, Spanish) stand before
        {1, "IDS_TR_LEVEL_1=", "level 1 "},
        {8, "IDS_TR_LEVEL_1=", "niveau 1 "},
        {12, "IDS_TR_LEVEL_1=", "nivel 1 "},
        {1, "IDS_TR_1_LEVEL=", " 1 level "},
        // a key listed twice yields its first value
        {1, "IDS_TR_LEVEL_11=", "level 11 "},
        {10, "IDS_TR_STAGE_1=", "المرحلة 1"},
        // the enabled title, not the disabled one above it
        {1, "IDS_TR_Title=", "Five Doors"},
        {12, "IDS_TR_Title=", "Cinco Puertas"},
        // Portuguese entries after the end-of-document line
        {2, "IDS_TR_LEVELCOM_3=", "nível 3 concluído"},
        {2, "IDS_TR_STAGE_17=", "fase 17"},
        // the first line, with and without a byte-order mark
        {1, "IDS_TR_PLAY=", "play"},
        {12, "IDS_TR_PLAY=", "jugar"},
        {3, "IDS_TR_PLAY=", "играть"},
        {6, "IDS_TR_NEXT=", "avanti"},
    };
    // value_or turns a missing key into a readable mismatch instead of reading an empty optional.
    for (const auto& c : cases)
        EXPECT_EQ(shipped().lookup(c.index, c.key).value_or("<none>"), c.value)
            << table(c.index) << " " << c.key;

    // The byte-order mark is not part of the first key anywhere.
    for (int i = 1; i <= LANGUAGE_COUNT; ++i) {
        bool nextFirst = table(i) == "Mainclass_IT" || table(i) == "Mainclass_JP";
        // A mark left in front of the first key would stop it from matching at the start of its
        // line, and the lookup would return nothing.
        EXPECT_TRUE(shipped().lookup(i, nextFirst ? "IDS_TR_NEXT=" : "IDS_TR_PLAY=")) << table(i);
    }
}

TEST(StringTables, ATableThatCannotBeATableNamesItselfAndTheLimitAtOnce) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("fivedoors-tables-" + std::to_string(::getpid()));
    // Starts from an empty folder each time: copy_file refuses to overwrite, and the bad file of
    // the previous case must not linger.
    auto copyAll = [&] {
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (int i = 1; i <= LANGUAGE_COUNT; ++i)
            fs::copy_file(defaultAssetDir() + "/strings/" + table(i) + ".txt", dir / (table(i) + ".txt"));
    };
    const std::string bad = (dir / "Mainclass_SP.txt").string();
    // Once a link to /dev/zero took a gigabyte and ended in a bare std::bad_alloc.
    for (auto& c : testfiles::BAD_FILES) {
        SCOPED_TRACE(c.name);
        copyAll();
        // The size comes from the loader's own limit, but the "1 MiB" expected in the message
        // below is spelled out and has to change along with it.
        testfiles::makeBadFile(bad, c.kind, fileLimit(FileKind::StringTable).bytes);
        StringTables t;
        try {
            // load must throw LibraryError. Returning reaches ADD_FAILURE, and any other exception
            // type passes the catch and fails the test.
            t.load(dir.string());
            ADD_FAILURE() << "loaded";
        } catch (const LibraryError& e) {
            std::string why = e.what();
            EXPECT_EQ(why.find('\n'), std::string::npos) << why;
            EXPECT_NE(why.find("string table " + bad), std::string::npos) << why;
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
            EXPECT_NE(why.find("1 MiB"), std::string::npos) << why;
        }
    }
    // A missing table leaves its language without texts; the others answer.
    copyAll();
    // Unlike an unusable file, an absent one must not throw: load logs one error and carries on
    // with the remaining tables.
    fs::remove(bad);
    std::vector<std::string> errors;
    setLogSink([&](const std::string& level, const std::string& msg) {
        if (level == "error") errors.push_back(msg);
    });
    StringTables t;
    t.load(dir.string());
    // The sink holds a reference to the local errors vector, so it is taken out before the first
    // ASSERT that could leave the test early.
    setLogSink({});
    // The lookups below run with the folder already gone, so they must be answered from what load
    // read.
    fs::remove_all(dir);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Mainclass_SP"), std::string::npos) << errors[0];
    EXPECT_EQ(t.lookup(12, "IDS_TR_PLAY="), std::nullopt);
    EXPECT_EQ(t.lookup(1, "IDS_TR_PLAY="), "play");
    EXPECT_EQ(t.lookup(3, "IDS_TR_PLAY="), "играть");
}
