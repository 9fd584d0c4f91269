// The list of levels against what each level is made of: its library file with its symbol and
// code, its walkthroughs and the store they start from, its door on the level select screen and
// the hint that follows its winning chain.
#include "platform/Library.h"
#include "shell/Levels.h"
#include "support/GameFixture.h"
#include "support/TestFiles.h"

#include <filesystem>

using namespace fd;

namespace {

class LevelsTest : public GameTest {};

TEST_F(LevelsTest, EveryListedLevelHasItsLibraryWalkthroughsAndChain) {
    namespace fs = std::filesystem;
    const fs::path walkDir = fs::path(FD_TEST_DIR) / "walkthroughs";
    ASSERT_FALSE(levels().empty());
    for (size_t i = 0; i < levels().size(); ++i) {
        const LevelEntry& e = levels()[i];
        SCOPED_TRACE(e.className);
        EXPECT_EQ(e.number, int(i + 1)) << "the levels are numbered 1, 2, ... in order";
        EXPECT_EQ(levelEntry(e.number), &e);

        ASSERT_NO_FATAL_FAILURE(boot());
        const Symbol* sym = game->runtime().library().find(e.className);
        ASSERT_TRUE(sym) << "no symbol " << e.className;
        EXPECT_EQ(fs::path(sym->file).filename(), e.library);
        EXPECT_TRUE(Library::hasClass(e.className)) << "no code registered for " << e.className;

        EXPECT_FALSE(e.walkthroughs.empty());
        for (const std::string& w : e.walkthroughs) {
            std::string text = testfiles::readText((walkDir / w).string());
            EXPECT_NE(text.find("tap levl" + std::to_string(e.number) + "\n"), std::string::npos)
                << w << " is missing or does not enter its level";
        }
        if (!e.walkthroughStore.empty()) {
            EXPECT_TRUE(fs::exists(walkDir / e.walkthroughStore));
        }

        // With every level open the strip shows the last page; each arrow goes one page back,
        // two doors to a page.
        seedStore({{"selectCnt", levelCount()}});
        ASSERT_NO_FATAL_FAILURE(bootToLevelSelect());
        for (int page = (levelCount() + 1) / 2; page > (e.number + 1) / 2; --page) {
            tap("nextlevel");
            wait(1100);
        }
        tap("levl" + std::to_string(e.number));
        wait(2000);
        ASSERT_EQ(drv->screen(), "addlevel");
        ASSERT_TRUE(game->level());
        EXPECT_EQ(game->level()->symbol()->name, e.className);
        askForHint();
        wait(600);
        EXPECT_TRUE(glowing()) << "the hint shows no first step of the winning chain";
    }
}

} // namespace
