#include "platform/BoundedRead.h"
#include "platform/Log.h"
#include "platform/desktop/FileStore.h"
#include "support/TestFiles.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace fd;
using testfiles::readText;
using testfiles::writeText;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Started again as the writer of the kill test, the test program saves without end: every save
// holds one generation number in all its keys, with padding so a write takes a while.
const bool g_writerSide = [] {
    // Runs while the globals are being initialised, before main, so the writer process never gets
    // as far as the test framework. In a normal run the variable is unset and this returns at
    // once.
    const char* dir = std::getenv("FD_STORE_WRITER");
    if (!dir) return false;
    setLogQuiet(true);
    FileStore s(dir, "Keydra");
    // Continues from the generation on disk, so the numbers keep rising over successive writers
    // and the parent can notice a save that went back.
    long gen = s.get("k0") ? s.get("k0")->get<long>() : 0;
    for (bool told = false;; told = true) {
        ++gen;
        for (int k = 0; k < 8; ++k)
            s.set("k" + std::to_string(k), gen);
        // Length and letter both follow from the generation, so the parent can work out the whole
        // text: generation 30 gives 20030 times 'e', since 30 % 26 is 4. The length stays between
        // 20000 and 69999.
        s.set("pad", std::string(size_t(20000 + gen % 50000), char('a' + gen % 26)));
        s.flush();
        // The first save is done: from now on a kill lands in the middle of later ones.
        if (!told) std::ofstream(std::string(dir) + ".started").put('1');
    }
}();

} // namespace

// Base of the store tests. open() builds a new FileStore on the same folder, so calling it again
// stands for the next start of the program.
class StoreTest : public ::testing::Test {
  protected:
    StoreTest() {
        setLogQuiet(true);
        setLogSink([this](const std::string& level, const std::string& msg) {
            if (level == "warning") warnings.push_back(msg);
        });
        // A random number in the folder name keeps tests, and test programs running side by side,
        // out of each other's files.
        std::random_device rd;
        dir = (fs::temp_directory_path() / ("fivedoors-store-" + std::to_string(rd()))).string();
        fs::create_directories(dir);
    }
    ~StoreTest() override {
        // The sink holds a pointer to this fixture, so it is removed before the members go.
        setLogSink({});
        // With an error code remove_all reports trouble instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<FileStore> open() { return std::make_unique<FileStore>(dir, "Keydra"); }
    std::string file() const { return dir + "/Keydra.json"; }
    // Collects just the listed keys that exist. A key missing from the list would go unseen, so
    // the caller compares size() as well.
    json contents(const FileStore& s, const std::vector<std::string>& keys) {
        json out = json::object();
        for (auto& k : keys)
            if (auto v = s.get(k)) out[k] = *v;
        return out;
    }

    std::string dir;
    std::vector<std::string> warnings;
};

TEST_F(StoreTest, ValuesSurviveAFlushAndAReopen) {
    auto s = open();
    EXPECT_FALSE(s->has("strloc"));
    EXPECT_EQ(s->get("strloc"), std::nullopt);
    s->set("strloc", 7);
    s->set("loc1", "SP");
    s->set("gameScore1", 12345.5);
    s->set("nested", json{{"a", json::array({1, 2})}});
    s->set("bad", std::string("caf\xe9")); // not UTF-8: saved with a replacement mark, no throw
    ASSERT_TRUE(s->flush());
    s->set("unflushed", true);
    // Destroys the store with a value set but not flushed. The value has to be gone after
    // reopening: only flush() saves.
    s.reset();

    auto again = open();
    EXPECT_EQ(again->get("strloc"), json(7));
    EXPECT_EQ(again->get("loc1"), json("SP"));
    EXPECT_EQ(again->get("gameScore1"), json(12345.5));
    EXPECT_EQ(again->get("nested"), (json{{"a", json::array({1, 2})}}));
    EXPECT_TRUE(again->has("bad"));
    EXPECT_FALSE(again->has("unflushed"));
    EXPECT_FALSE(fs::exists(again->tempPath()));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(StoreTest, ACrashBetweenWritingAndRenamingKeepsTheOldContent) {
    {
        auto s = open();
        s->set("selectCnt", 4);
        ASSERT_TRUE(s->flush());
        // The raw bytes are kept, not the parsed values, so even a harmless rewrite of the file
        // would be noticed.
        const std::string before = readText(file());

        s->set("selectCnt", 5);
        s->set("timeCount1", 99);
        s->simulateCrashBeforeRename(true);
        EXPECT_FALSE(s->flush());
        EXPECT_EQ(readText(file()), before) << "the stored file must not change before the rename";
        ASSERT_TRUE(fs::exists(s->tempPath())) << "the crash leaves the temporary file behind";
        EXPECT_EQ(json::parse(readText(s->tempPath()))["selectCnt"], 5) << "the temp file was complete";
    }
    // The next run finds the old content and does not take the stale temp file for data.
    auto s = open();
    EXPECT_EQ(s->get("selectCnt"), json(4));
    EXPECT_FALSE(s->has("timeCount1"));
    // Opening has removed the leftover temporary file, so it cannot be mistaken for a later save.
    EXPECT_FALSE(fs::exists(s->tempPath()));
    s->set("selectCnt", 6);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(open()->get("selectCnt"), json(6));
}

TEST_F(StoreTest, ACrashBeforeTheFirstRenameLeavesNoStore) {
    {
        auto s = open();
        s->set("strloc", 3);
        s->simulateCrashBeforeRename(true);
        EXPECT_FALSE(s->flush());
    }
    // A cut-short temp file would look exactly like this one: neither is trusted.
    writeText(dir + "/Keydra.json.tmp", "{\"strloc\": 3");
    // No real file exists at this point, only the cut-short temporary one. Opening has to start
    // empty, delete it and say so in a warning.
    auto s = open();
    EXPECT_EQ(s->size(), 0u);
    EXPECT_FALSE(fs::exists(s->tempPath()));
    EXPECT_FALSE(warnings.empty());
}

TEST_F(StoreTest, ADamagedFileGivesTheDefaultsForWhatCannotBeRead) {
    const std::vector<std::string> keys = {"strloc", "loc1", "selectCnt", "a", "d"};
    struct Case {
        const char* what;
        std::string bytes;
        json kept;
        bool warns;
    };
    // An entry is kept only when it is surely complete. In the number case 12 could be the start
    // of 123, so selectCnt is dropped and strloc stays 3. With the lost quote, the text runs on to
    // the next quote and reading stops there, so the intact selectCnt behind it is lost as well.
    // The garbage case gives its length of 11 because the text begins with a zero byte, where a
    // plain C string would end.
    const Case cases[] = {
        {"garbage bytes", std::string("\x00\xff\x13garbage\x80", 11), json::object(), true},
        {"empty file", "", json::object(), true},
        {"a list, not an object", "[1, 2, 3]", json::object(), true},
        {"a bare number", "42", json::object(), true},
        {"cut short after an entry",
         R"({"strloc": 3, "selectCnt": 4, "loc1": "E)",
         {{"strloc", 3}, {"selectCnt", 4}},
         true},
        {"cut short inside a number", R"({"strloc": 3, "selectCnt": 12)", {{"strloc", 3}}, true},
        {"a hand edit lost a quote", R"({"strloc": 3, "loc1": "EN, "selectCnt": 4})", {{"strloc", 3}}, true},
        {"cut short inside a nested value",
         R"({"a": {"b": [1, 2], "c": 3}, "d": [1, )",
         {{"a", {{"b", {1, 2}}, {"c", 3}}}},
         true},
        {"trailing junk after the object", R"({"strloc": 2} xyz)", {{"strloc", 2}}, true},
        {"a value of the wrong type is kept for the caller",
         R"({"selectCnt": "lots", "loc1": 5})",
         {{"selectCnt", "lots"}, {"loc1", 5}},
         false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        warnings.clear();
        writeText(file(), c.bytes);
        auto s = open();
        EXPECT_EQ(contents(*s, keys), c.kept);
        EXPECT_EQ(s->size(), c.kept.size());
        // Compares both ways: damage has to be reported, and the readable file with odd types must
        // not cause a warning.
        EXPECT_EQ(!warnings.empty(), c.warns);
        // The game plays on: the store saves over the damaged file.
        s->set("strloc", 9);
        ASSERT_TRUE(s->flush());
        EXPECT_EQ(json::parse(readText(file()))["strloc"], 9);
    }
}

TEST_F(StoreTest, AFileThatCannotBeAStoreGivesTheDefaultsAtOnce) {
    // Kept progress of every level fits many times over; an endless or blocking file is no
    // store and must neither block the start nor fill the memory.
    const uintmax_t limit = fileLimit(FileKind::Store).bytes;
    {
        json big = json::object();
        big["strloc"] = 3;
        for (int level = 1; level <= 5; ++level)
            big["kept" + std::to_string(level)] = std::string(100000, 'x');
        writeText(file(), big.dump());
        ASSERT_LT(readText(file()).size() * 8, limit);
        EXPECT_EQ(open()->get("strloc"), json(3));
    }
    for (auto& c : testfiles::BAD_FILES) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        testfiles::makeBadFile(file(), c.kind, limit);
        auto s = open();
        EXPECT_EQ(s->size(), 0u);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(byteSize(limit)), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("starting from the defaults"), std::string::npos) << warnings[0];
        // The game plays on: a regular file's save replaces it (a folder stays in the way).
        s->set("strloc", 9);
        if (c.kind != testfiles::BadFile::Folder) {
            ASSERT_TRUE(s->flush());
            EXPECT_EQ(json::parse(readText(file()))["strloc"], 9);
        }
    }
}

TEST_F(StoreTest, AFlushThatCannotWriteReportsFailureAndKeepsTheValues) {
    // A plain file stands where a parent folder is needed. Creating the folder then fails for
    // every user, which a mere lack of permissions would not guarantee for root.
    writeText(dir + "/blocker", "a file where the folder should be");
    FileStore s(dir + "/blocker/sub", "Keydra");
    s.set("strloc", 4);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.get("strloc"), json(4));
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("not saved"), std::string::npos) << warnings.back();
}

TEST_F(StoreTest, AStoreNameCannotLeaveItsFolder) {
    EXPECT_EQ(storeFileStem("Keydra"), "Keydra");
    // The leading dot and the slash each become an underscore while the second dot stays, so the
    // result names neither a parent folder nor a path.
    EXPECT_EQ(storeFileStem("../up"), "_._up");
    EXPECT_EQ(storeFileStem(""), "store");
    auto s = openFileStore(dir, "../escape");
    s->set("k", 1);
    ASSERT_TRUE(s->flush());
    EXPECT_TRUE(fs::exists(dir + "/_._escape.json"));
    EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "escape.json"));
}

TEST_F(StoreTest, AFileNestedTooDeepIsRefusedAndNothingRecursesWithoutBound) {
    // 100,000 levels in 200 kB, under the size limit: printing or copying such a value would
    // overflow the stack.
    const size_t deep = 100000;
    // The brackets are balanced and the text is valid JSON, so depth is the only thing wrong with
    // it. Even the harmless strloc in front is given up.
    writeText(file(),
              "{\"strloc\": 3, \"selectCnt\": " + std::string(deep, '[') + std::string(deep, ']') + "}");
    auto s = open();
    EXPECT_EQ(s->size(), 0u) << "a file that deep is refused whole";
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("nested deeper"), std::string::npos) << warnings.back();

    // Values up to the bound are kept and read back; a deeper one is never kept, so a save
    // always reads back.
    auto nest = [](size_t levels) {
        json v = 1;
        for (size_t i = 0; i < levels; ++i)
            v = json::array({std::move(v)});
        return v;
    };
    warnings.clear();
    // Exactly MAX_DEPTH has to pass and one level more has to be refused by set() itself, with a
    // single warning, before it can reach the file.
    s->set("ok", nest(FileStore::MAX_DEPTH));
    s->set("deep", nest(FileStore::MAX_DEPTH + 1));
    s->set("selectCnt", 5);
    EXPECT_TRUE(s->has("ok"));
    EXPECT_FALSE(s->has("deep"));
    EXPECT_EQ(warnings.size(), 1u);
    ASSERT_TRUE(s->flush());
    auto again = open();
    EXPECT_EQ(again->get("ok"), nest(FileStore::MAX_DEPTH));
    EXPECT_EQ(again->get("selectCnt"), json(5));
}

TEST_F(StoreTest, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewContent) {
    // A fixed seed repeats the same row of delays in each run, though the exact moment of a kill
    // still depends on the machine.
    std::mt19937 rng(12345);
    long last = 0;
    for (int round = 0; round < 40; ++round) {
        pid_t pid = fork();
        if (pid == 0) {
            // A fresh program: a forked copy of one with threads may hang.
            setenv("FD_STORE_WRITER", dir.c_str(), 1);
            // Runs this same program again. The variable set just before sends it into the endless
            // writer during start-up.
            execl("/proc/self/exe", "fivedoors_tests", (char*)nullptr);
            // Reached only if the start failed. _exit leaves without running the exit handlers
            // copied from the parent, and the WIFSIGNALED check below then fails the test.
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Wait for the writer's first save (a loaded machine may take long to start it), then
        // kill it at a random moment of the saves that follow.
        const std::string started = dir + ".started";
        // Up to 20000 waits of 1 ms, so about 20 seconds or somewhat more before it gives up.
        for (int i = 0; i < 20000 && !fs::exists(started); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Without this the next round would find the old marker and kill its writer before a first
        // save.
        fs::remove(started);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting for the end makes sure the writer has stopped before the parent opens the same
        // files.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

        warnings.clear();
        auto s = open();
        ASSERT_TRUE(s->has("k0")) << "round " << round << ": a completed save was lost";
        // A leftover temporary file is the one thing a kill may leave to report; a warning about a
        // damaged store would mean the rename did not protect it.
        for (auto& w : warnings)
            EXPECT_NE(w.find("unfinished save"), std::string::npos) << "round " << round << ": " << w;
        long gen = s->get("k0")->get<long>();
        EXPECT_GE(gen, last) << "a save went back in time";
        last = gen;
        // All eight keys and the padding must carry the same generation; a mixture would mean that
        // a save was seen half done.
        for (int k = 1; k < 8; ++k)
            EXPECT_EQ(s->get("k" + std::to_string(k)), json(gen)) << "round " << round;
        EXPECT_EQ(s->get("pad"), json(std::string(size_t(20000 + gen % 50000), char('a' + gen % 26))));
    }
    EXPECT_GT(last, 0) << "no save was ever completed";
}
