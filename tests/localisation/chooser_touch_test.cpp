// The language chooser on a small title screen of its own: a touch opens the list and the next
// touch on a row picks it, a mouse keeps the list open from the box into the list.
#include "localisation/LanguageChooser.h"
#include "localisation/StringTables.h"
#include "support/PlatformFixture.h"

#include <map>
#include <nlohmann/json.hpp>

using namespace fd;
using nlohmann::json;

namespace {

// Keeps written values apart from flushed ones: set() fills pending, while has() and get() look
// only in data. A value that was set but not flushed therefore reads as absent, which lets a test
// tell a saved choice from one merely handed over.
class MemoryStore : public KeyValueStore {
  public:
    bool has(const std::string& k) const override { return data.count(k) != 0; }
    std::optional<json> get(const std::string& k) const override {
        auto it = data.find(k);
        return it == data.end() ? std::nullopt : std::optional<json>(it->second);
    }
    void set(const std::string& k, const json& v) override { pending[k] = v; }
    // Takes effect at once on both maps, unlike set(), so a later flush() cannot bring the removed
    // key back.
    void remove(const std::string& k) override { data.erase(k), pending.erase(k); }
    size_t textBytes() const override { return 0; }
    bool flush() override {
        for (auto& [k, v] : pending)
            data[k] = v;
        pending.clear();
        return true;
    }
    std::map<std::string, json> data, pending;
};

// The box at (900, 20), 240 by 50; the list right below it: three columns of eleven rows,
// each row a flag (0..30) and a name (30..130), 30 high.
constexpr double BOX_X = 900, BOX_Y = 20, LIST_X = 850, LIST_Y = 70, ROW_W = 130, ROW_H = 30;

// Rows are numbered from 1 down each column, so n - 1 splits into column and row. Row 12 is column
// 1, row 0: with dx 80 that gives x = 850 + 130 + 80 = 1060 and y = 70 + 15 = 85, halfway down the
// row.
Point rowPoint(int n, double dx) {
    int col = (n - 1) / 11, r = (n - 1) % 11;
    return {LIST_X + col * ROW_W + dx, LIST_Y + r * ROW_H + ROW_H / 2};
}

std::string library() {
    json flagLabels = json::object();
    // Each label gets its language's own number as frame, so in this small library the flag frame,
    // the row number and strloc are one and the same number. The tests below compare them directly
    // because of that.
    for (int i = 1; i <= LANGUAGE_COUNT; ++i)
        flagLabels[languageInfo(i).flagLabel] = i;
    json rows = json::array();
    rows.push_back({{"shape", "rect"}, {"w", 3 * ROW_W}, {"h", 11 * ROW_H}, {"fill", "#202040"}});
    for (int n = 1; n <= LANGUAGE_COUNT; ++n) {
        int col = (n - 1) / 11, r = (n - 1) % 11;
        rows.push_back(
            {{"name", "lb" + std::to_string(n)}, {"symbol", "Row"}, {"x", col * ROW_W}, {"y", r * ROW_H}});
    }
    // Shared by the rows: a field 100 wide placed at x = 30 ends at 130, exactly the row's width,
    // so it does not reach into the next column.
    json text = {{"w", 100}, {"h", ROW_H}, {"size", 16}};
    json lib = {
        {"symbols",
         {{"Flag",
           {{"frames", LANGUAGE_COUNT},
            {"labels", flagLabels},
            {"items", {{{"shape", "rect"}, {"w", 28}, {"h", ROW_H}, {"fill", "#aa3333"}}}}}},
          {"Row",
           {{"items",
             {{{"shape", "rect"}, {"w", ROW_W}, {"h", ROW_H}, {"fill", "#303060"}},
              {{"name", "flag"}, {"symbol", "Flag"}},
              {{"name", "txt"}, {"x", 30}, {"text", text}}}}}},
          {"Box",
           {{"items",
             {{{"shape", "rect"}, {"w", 240}, {"h", 50}, {"fill", "#303060"}},
              {{"name", "flag"}, {"symbol", "Flag"}, {"x", 10}, {"y", 10}},
              {{"name", "txt"}, {"x", 50}, {"text", {{"w", 180}, {"h", 50}, {"size", 20}}}}}}}},
          {"List", {{"items", rows}}},
          {"RateBadge", {{"frames", LANGUAGE_COUNT}, {"items", {{{"shape", "rect"}, {"w", 80}, {"h", 80}}}}}},
          {"RateButton", {{"items", {{{"name", "Rate"}, {"symbol", "RateBadge"}}}}}},
          {"Play", {{"items", {{{"shape", "rect"}, {"w", 200}, {"h", 100}}}}}},
          {"Title",
           {{"items",
             {{{"shape", "rect"}, {"w", 1280}, {"h", 768}, {"fill", "#101020"}},
              {{"name", "play_btn"}, {"symbol", "Play"}, {"x", 540}, {"y", 500}},
              {{"name", "Rate_mc"}, {"symbol", "RateButton"}, {"x", 40}, {"y", 600}},
              {{"name", "combobox"}, {"symbol", "Box"}, {"x", BOX_X}, {"y", BOX_Y}},
              {{"name", "langbox"}, {"symbol", "List"}, {"x", LIST_X}, {"y", LIST_Y}}}}}}}}};
    return lib.dump();
}

} // namespace

class ChooserTest : public PlatformTest {
  protected:
    // Wires the chooser to this fixture's own fields but does not start it. Each test calls
    // startfunloc() itself, after setting whatever choice it wants the box to find.
    void SetUp() override {
        load(library());
        title = put("Title");
        LanguageChooser::Host h;
        h.strloc = &strloc;
        h.loc1 = &loc1;
        h.loc2 = &loc2;
        h.store = &store;
        // Only counts the calls. No texts are looked up here, so a test sees how often a pick asks
        // for new texts, not what they say.
        h.getLanguage = [this] { ++lookups; };
        h.find = [this](const std::string& n) { return title->getChildByName(n); };
        chooser.attach(h);
    }
    // Follows a dotted path one child at a time from the title: "langbox.lb20.txt" goes through
    // langbox, then lb20, then txt. A missing step ends the walk with null, and an empty path
    // gives the title itself.
    DisplayObject::Ptr at(const std::string& path) {
        DisplayObject::Ptr o = title;
        std::string rest = path;
        while (o && !rest.empty()) {
            auto dot = rest.find('.');
            o = o->getChildByName(rest.substr(0, dot));
            rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
        }
        return o;
    }
    std::string text(const std::string& path) {
        auto t = std::dynamic_pointer_cast<TextField>(at(path));
        return t ? t->text() : "<none>";
    }
    int frame(const std::string& path) {
        auto c = std::dynamic_pointer_cast<MovieClip>(at(path));
        return c ? c->currentFrame() : -1;
    }
    bool listOpen() { return at("langbox")->visible(); }

    std::shared_ptr<MovieClip> title;
    int strloc = 1;
    std::optional<std::string> loc1;
    std::optional<int> loc2;
    MemoryStore store;
    int lookups = 0;
    // Declared last and so destroyed first, while the store and the fields its host points to
    // still exist.
    LanguageChooser chooser;
};

TEST_F(ChooserTest, ATouchOnTheBoxOpensTheListAndTheNextTouchPicksARow) {
    chooser.startfunloc();
    EXPECT_FALSE(listOpen());
    EXPECT_EQ(text("combobox.txt"), "english");
    EXPECT_EQ(frame("combobox.flag"), 1);
    // The rows are filled in while the list is still hidden; opening it is not what gives them
    // their names and flags.
    EXPECT_EQ(text("langbox.lb20.txt"), "עִברִית");
    EXPECT_EQ(frame("langbox.lb20.flag"), 20);

    tap(BOX_X + 120, BOX_Y + 25);
    ASSERT_TRUE(listOpen()) << "a touch on the box opens the list";
    Point p = rowPoint(12, 80); // on the name of row 12
    tap(p.x, p.y);
    EXPECT_EQ(strloc, 12);
    EXPECT_EQ(loc1, "Español");
    EXPECT_EQ(loc2, 12);
    EXPECT_EQ(text("combobox.txt"), "Español");
    EXPECT_EQ(frame("combobox.flag"), 12);
    EXPECT_EQ(frame("Rate_mc.Rate"), 12);
    // One pick makes one lookup. It also shows that startfunloc() made none of its own.
    EXPECT_EQ(lookups, 1);
    // Read from data, not pending, so these three checks pass only if the chooser flushed after
    // setting the values.
    EXPECT_EQ(store.data["strloc"], 12);
    EXPECT_EQ(store.data["loc1"], "Español");
    EXPECT_EQ(store.data["loc2"], 12);
    EXPECT_TRUE(store.pending.empty()) << "the choice is flushed";
    EXPECT_FALSE(listOpen());

    // Again, on a row's flag this time.
    tap(BOX_X + 120, BOX_Y + 25);
    ASSERT_TRUE(listOpen());
    // Row 25 is column 2, row 2, so the point is (1120, 145). Ten units in lies on the flag, which
    // is 28 wide, and not on the name that starts at 30.
    p = rowPoint(25, 10);
    tap(p.x, p.y);
    EXPECT_EQ(strloc, 25);
    EXPECT_EQ(loc1, "Ελληνικά");
    EXPECT_EQ(frame("combobox.flag"), 25);
    EXPECT_EQ(store.data["strloc"], 25);
    EXPECT_EQ(lookups, 2);
}

TEST_F(ChooserTest, TheListClosesOnlyWhenThePointerLeavesBoxAndList) {
    chooser.startfunloc();
    auto& st = rt.stage();
    // A bare move with no press opens the list; that is the mouse's way in, as the tap is for
    // touch.
    st.pointerMove(BOX_X + 100, BOX_Y + 25);
    EXPECT_TRUE(listOpen());
    // Row 13 lies in the second column and row 33 at the foot of the third. The box ends at y =
    // 70, where the list begins, so there is no gap in which the pointer would be over neither.
    for (int n : {1, 2, 13, 33}) { // from the box down into the rows and across the columns
        Point p = rowPoint(n, 60);
        st.pointerMove(p.x, p.y);
        EXPECT_TRUE(listOpen()) << "over row " << n;
    }
    st.pointerMove(BOX_X + 100, BOX_Y + 25);
    EXPECT_TRUE(listOpen());
    st.pointerMove(200, 200);
    EXPECT_FALSE(listOpen()) << "left both";

    // A touch elsewhere while the list is open closes it and picks nothing.
    tap(BOX_X + 120, BOX_Y + 25);
    ASSERT_TRUE(listOpen());
    // The point lies on the play button, outside both box and list. The checks after it make sure
    // that closing this way changes no choice, asks for no texts and stores nothing.
    tap(640, 550);
    EXPECT_FALSE(listOpen());
    EXPECT_EQ(strloc, 1);
    EXPECT_EQ(lookups, 0);
    EXPECT_TRUE(store.data.empty());
    // The list hidden, a touch where a row was picks nothing either.
    Point p = rowPoint(5, 60);
    tap(p.x, p.y);
    EXPECT_EQ(strloc, 1);
}

TEST_F(ChooserTest, TheBoxShowsTheStoredChoiceAtSetUp) {
    // Set before startfunloc(), as a restart with a saved choice would have it; the box, its flag
    // and the rate badge must then agree without any pick.
    strloc = 7;
    loc1 = "日本語";
    loc2 = 7;
    chooser.startfunloc();
    EXPECT_EQ(text("combobox.txt"), "日本語");
    EXPECT_EQ(frame("combobox.flag"), 7);
    EXPECT_EQ(frame("Rate_mc.Rate"), 7);
    EXPECT_TRUE(at("combobox")->handCursor());
}
