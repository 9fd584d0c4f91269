// Every instance name, frame label and class name that the game's code asks for by a literal
// (a whole name, not a stem built on at run time) exists in the shipped library, and every class with code
// has its symbol.
#include "app/Game.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Text.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

using namespace fd;
namespace fs = std::filesystem;

namespace {

struct Names {
    std::set<std::string> instances, labels, symbols;
};

Names libraryNames(const Library& lib) {
    Names n;
    for (auto& [name, s] : lib.symbols()) {
        n.symbols.insert(name);
        for (auto& [label, f] : s.labels)
            n.labels.insert(label);
        for (auto& it : s.items)
            if (!it.name.empty()) n.instances.insert(it.name);
    }
    return n;
}

struct Use {
    std::string file, what, name;
};

std::vector<Use> codeUses() {
    static const std::pair<const char*, std::regex> patterns[] = {
        {"instance",
         std::regex(R"re((?:getChildByName|findDescendant|child<[^>]*>)\(\s*"([^"]+)"\s*[),])re")},
        {"label",
         std::regex(R"re((?:gotoAndStop|gotoAndPlay|gotoScreen|addFrameScript)\(\s*"([^"]+)"\s*[),])re")},
        // Dotted paths from a level down (level 1's find, toFrame, wire): each part is an instance.
        {"path",
         std::regex(
             R"re((?:\bfind|findClip|toFrame|wire|wirePickup|control|pickup)\(\s*"([^"]+)"\s*[),])re")},
        {"symbol",
         std::regex(
             R"re((?:\bcreate|createAs<[^>]*>|instantiateClip|registerClass)\(\s*"([^"]+)"\s*[),])re")},
    };
    std::vector<Use> uses;
    for (const char* dir : {"shell", "engine", "levels", "localisation"}) {
        fs::path root = fs::path(FD_TEST_DIR).parent_path() / dir;
        if (!fs::exists(root)) continue;
        for (auto& e : fs::recursive_directory_iterator(root)) {
            if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            std::string text = ss.str();
            for (auto& [what, re] : patterns)
                // Paths are checked in the levels' own code, whose content is all there.
                if (std::string(what) != "path" || std::string(dir) == "levels")
                    for (std::sregex_iterator m(text.begin(), text.end(), re), end; m != end; ++m)
                        uses.push_back({e.path().filename().string(), what, (*m)[1]});
        }
    }
    return uses;
}

} // namespace

TEST(LibraryNames, EveryLiteralNameTheCodeAsksForExists) {
    setLogQuiet(true);
    Game game({});
    Names n = libraryNames(game.runtime().library());
    for (auto& u : codeUses()) {
        if (u.what == "path") {
            for (auto& part : splitOn(u.name, '.'))
                EXPECT_TRUE(n.instances.count(part)) << u.file << " asks for '" << u.name << "', whose part '"
                                                     << part << "' no library symbol has";
            continue;
        }
        const auto& set = u.what == "instance" ? n.instances : u.what == "label" ? n.labels : n.symbols;
        EXPECT_TRUE(set.count(u.name))
            << u.file << " asks for " << u.what << " '" << u.name << "', which no library symbol has";
    }
}

TEST(LibraryNames, EveryClassWithCodeHasItsSymbol) {
    setLogQuiet(true);
    Game game({});
    for (auto& cls : Library::registeredClasses())
        EXPECT_NE(game.runtime().library().find(cls), nullptr) << "class '" << cls << "' has no symbol";
}
