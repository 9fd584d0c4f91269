// Every level's names are checked when it is made: its flags are declared, and each instance
// path, scene label, item and target of its tables is in its library. A wrong name fails with
// the library file and the name; an undeclared flag fails at its first use with its name.
#include "app/Game.h"
#include "engine/SceneClip.h"
#include "levels/level1/level1.h"
#include "levels/level2/level2.h"
#include "platform/Library.h"
#include "platform/Log.h"

#include <gtest/gtest.h>
#include <optional>

using namespace fd;

namespace {

// The message of what `f` throws as E, or "<nothing thrown>".
template <class E, class F> std::string thrown(F f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

class LevelNames : public ::testing::Test {
  protected:
    LevelNames() : game_(GameOptions{}) { setLogQuiet(true); }
    Library& lib() { return game_.runtime().library(); }
    Game game_;
};

TEST_F(LevelNames, EveryLevelsTablesNameOnlyWhatItsLibraryHas) {
    for (int n = 1; n <= 5; ++n) {
        std::string cls = "level" + std::to_string(n);
        std::shared_ptr<MovieClip> level;
        // Making the level runs the check; it is run once more here to say which level failed.
        EXPECT_NO_THROW(level = lib().create(cls)) << cls;
        if (auto* l1 = dynamic_cast<level1*>(level.get()))
            EXPECT_NO_THROW(l1->checkNames(lib()));
        else if (auto* lb = dynamic_cast<LevelBase*>(level.get()))
            EXPECT_NO_THROW(lb->checkNames(lib())) << cls;
        else
            ADD_FAILURE() << cls << " makes no level";
    }
}

// Level 2 with one more use rule or hint step, as a slip of the pen would add it.
class Misspelt : public level2 {
  public:
    Misspelt(std::optional<UseRule> r, std::optional<HintStep> s) {
        rules_ = level2::useRules();
        if (r) rules_.push_back(*r);
        chain_ = level2::hintChain();
        if (s) chain_.push_back(*s);
    }
    const std::vector<UseRule>& useRules() const override { return rules_; }
    const std::vector<HintStep>& hintChain() const override { return chain_; }

  private:
    std::vector<UseRule> rules_;
    std::vector<HintStep> chain_;
};

TEST_F(LevelNames, AWrongNameStopsTheLevelWithItsLibraryFileAndTheName) {
    struct Case {
        const char* what;
        std::optional<UseRule> rule;
        std::optional<HintStep> step;
        std::string expected;
    };
    const Case cases[] = {
        {"flag", rule({16}, 1, "usee1", "place1", 2), {}, "no flag 'usee1'"},
        {"host", rule({16}, 1, "use1", "plce1", 2), {}, "no instance 'plce1'"},
        {"part of a path",
         rule({22}, 12, "use12", "panel2.obij", 2),
         {},
         "no instance 'obij' below 'panel2'"},
        {"item", rule({92}, 1, "use1", "place1", 2), {}, "no item 92"},
        {"target", rule({16}, 77, "use1", "place1", 2), {}, "no instance 'hitstobj77'"},
        {"flag of a condition",
         when(rule({16}, 1, "use1", "place1", 2), flagIs("use99")),
         {},
         "no flag 'use99'"},
        {"path of a condition",
         when(rule({16}, 1, "use1", "place1", 2), frameIs("stobj211", 5)),
         {},
         "no instance 'stobj211'"},
        {"scene label",
         {},
         pickStep("th16", {{"bg1", "hit1"}, {"zoom55", "thing16"}}),
         "no scene label 'zoom55'"},
        {"tap of a hint",
         {},
         pickStep("th16", {{"bg1", "hit1"}, {"zoom5", "thing61"}}),
         "no instance 'thing61'"},
    };
    for (auto& c : cases) {
        auto old =
            Library::replaceClass("level2", [&c] { return std::make_shared<Misspelt>(c.rule, c.step); });
        std::string msg = thrown<LibraryError>([&] { lib().create("level2"); });
        Library::replaceClass("level2", old);
        EXPECT_NE(msg.find("level2.json: symbol 'level2'"), std::string::npos) << c.what << ": " << msg;
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.what << ": " << msg;
    }
}

TEST_F(LevelNames, AFlagThatItsLevelDoesNotDeclareFailsWithItsName) {
    auto two = lib().createAs<LevelBase>("level2");
    auto one = lib().createAs<level1>("level1");
    ASSERT_TRUE(two && one);
    EXPECT_FALSE(two->isSet("open17"));
    // Level 2 has open17 but no open16, use18 but no use19, th29 but no th30.
    EXPECT_EQ(thrown<UndeclaredName>([&] { two->isSet("open16"); }), "level 2 has no flag 'open16'");
    EXPECT_EQ(thrown<UndeclaredName>([&] { two->use[19] = true; }), "level 2 has no flag 'use19'");
    EXPECT_EQ(thrown<UndeclaredName>([&] { two->setFlag("th30"); }), "level 2 has no flag 'th30'");
    EXPECT_EQ(thrown<UndeclaredName>([&] { two->setFlag("panelvar"); }), "level 2 has no flag 'panelvar'");
    EXPECT_EQ(thrown<UndeclaredName>([&] { one->isSet("t14"); }), "level 1 has no flag 't14'");
    EXPECT_EQ(thrown<UndeclaredName>([&] { (void)one->hivar[11]; }), "level 1 has no flag 'hivar11'");
    // Scripts read fields by name: an undeclared one is absent, never "false".
    EXPECT_EQ(two->field("open16"), std::nullopt);
    EXPECT_EQ(two->field("open17"), "false");
}

// A scene clip's child that its symbol places only on a later frame is absent for now; one
// that no frame places is a slip.
TEST_F(LevelNames, ASceneClipsChildCountsOnEveryFrameOfItsSymbol) {
    for (auto& [name, sym] : lib().symbols()) {
        if (name.rfind("level2_", 0) != 0 || !Library::hasClass(name)) continue;
        auto later = std::find_if(sym.items.begin(), sym.items.end(),
                                  [](const LibraryItem& i) { return !i.name.empty() && !i.spans(1); });
        if (later == sym.items.end()) continue;
        auto clip = lib().createAs<SceneClip>(name);
        if (!clip || clip->currentFrame() != 1) continue;
        EXPECT_NO_THROW(clip->pickup(later->name)) << name << "." << later->name;
        EXPECT_EQ(thrown<LibraryError>([&] { clip->pickup(later->name + "x"); }),
                  sym.file + ": symbol '" + name + "': no instance '" + later->name + "x' on any frame");
        return;
    }
    FAIL() << "no scene clip of level 2 places a child on a later frame only";
}

} // namespace
