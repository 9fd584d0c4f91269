/*
 * Feeds faulty symbol JSON to a fresh Runtime and searches the resulting LibraryError for words
 * that lead to the fault. Text is loaded first and validated second, and either step may be the
 * one that throws. The last test covers plain text input, where decoding and line splitting change
 * as little as possible.
 */
#include "platform/Text.h"
#include "support/PlatformFixture.h"

using namespace fd;

namespace {
// Gives the message of whichever step threw. When both accept the input the result is empty, so
// the search for the expected words fails and wrongly accepted JSON shows up as a failed case.
// Another exception type is not caught here and fails the test itself.
std::string loadError(const std::string& json) {
    Runtime rt;
    try {
        rt.library().loadText(json, "broken.json");
        rt.library().validate();
    } catch (const LibraryError& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(LibraryErrors, NameTheFileTheSymbolAndTheField) {
    // The expected text is a fragment, so an entry can leave out the file and symbol. Unnamed
    // items are known by position counted from 1, hence "item 1" for the first.
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"symbols": {"A": {"frames": 2, "items": [{"name": "k", "symbol": "Nope"}]}}})",
         "broken.json: symbol 'A': item 'k': field 'symbol': no symbol named 'Nope'"},
        {R"({"symbols": {"A": {"frames": 2, "labels": {"x": 3}}}})",
         "broken.json: symbol 'A': field 'labels': label 'x' needs a frame 1..2"},
        {R"({"symbols": {"A": {"items": [{"shape": "rect", "w": 5, "h": 5, "colour": "#fff"}]}}})",
         "broken.json: symbol 'A': item 1: field 'colour': unknown field"},
        {R"({"symbols": {"A": {"items": [{"name": "t", "text": {"w": 10, "h": 10, "align": "middle"}}]}}})",
         "field 'align': expected left, center or right"},
        {R"({"symbols": {"A": {"frames": 3, "items": [{"name": "b", "shape": "rect", "w": 1, "h": 1, "frames": [2, 5]}]}}})",
         "field 'frames': span 2..5 lies outside frames 1..3"},
        {R"({"symbols": {"A": {"items": [{"shape": "rect", "w": 5, "h": 5, "fill": "red"}]}}})",
         "field 'fill': expected a colour"},
        {R"({"symbols": {"A": )", "broken.json: not valid JSON"},
        {R"({"symbols": {"A": {"frames": 1110e55555555}}})", "broken.json: not valid JSON"},
        {R"({"symbols": {"A": {"items": [{"symbol": "B"}]}, "B": {"frames": 2, "items": [{"name": "a", "symbol": "A", "frames": 2}]}}})",
         "symbol 'B': item 'a': field 'symbol': symbols contain each other: A > B > A"},
        {R"({"symbols": {"A": {"frames": 4000000000}}})",
         "field 'frames': expected a whole number of frames, 1 to"},
        // Sizes that once passed and broke text layout and drawing.
        {R"({"symbols": {"A": {"items": [{"name": "t", "text": {"w": 10, "h": 10, "size": 1e7}}]}}})",
         "item 't': field 'size': must be above 0 and at most 1000"},
        {R"({"symbols": {"A": {"items": [{"name": "t", "text": {"w": 1e9, "h": 10}}]}}})",
         "item 't': field 'text': a text field needs w and h above 0 and at most 20000"},
        {R"({"symbols": {"A": {"items": [{"name": "c", "checkbox": {"box": -1}}]}}})",
         "item 'c': field 'checkbox': a check box needs w and box above 0"},
    };
    for (auto& c : cases) {
        std::string err = loadError(c.json);
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err;
    }
}

TEST(LibraryErrors, AMissingPictureIsNamed) {
    Runtime rt;
    rt.library().setArtDirectory("/nonexistent-art");
    // Loading stands outside the try block: a missing picture is an error of validation, not of
    // parsing.
    rt.library().loadText(R"({"symbols": {"A": {"items": [{"art": "moon", "w": 5, "h": 5}]}}})", "a.json");
    try {
        rt.library().validate();
        FAIL() << "no error";
    } catch (const LibraryError& e) {
        EXPECT_NE(std::string(e.what()).find("no picture 'moon'"), std::string::npos) << e.what();
    }
}

TEST(TextDecoding, DropsALeadingByteOrderMarkAndSplitsAtLineFeedsOnly) {
    EXPECT_EQ(decodeUtf8(std::string("\xEF\xBB\xBFIDS_TR_PLAY=x")), "IDS_TR_PLAY=x");
    EXPECT_EQ(decodeUtf8(std::string("IDS_TR_PLAY=x\xEF\xBB\xBF")), "IDS_TR_PLAY=x\xEF\xBB\xBF");
    // Three line feeds give four lines, the third of them empty. The carriage return and the
    // blanks stay in the lines.
    auto lines = splitLines("a=1 \r\nb= 2\n\nc");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a=1 \r");
    EXPECT_EQ(lines[1], "b= 2");
}
