/*
 * Strips a byte-order mark from text and cuts text into pieces at a single character, keeping
 * empty pieces.
 */
#include "platform/Text.h"

namespace fd {
std::string decodeUtf8(const std::string& bytes) {
    // The casts matter where char is signed: there the byte 0xEF would be negative and never equal
    // 0xEF.
    if (bytes.size() >= 3 && (unsigned char)bytes[0] == 0xEF && (unsigned char)bytes[1] == 0xBB &&
        (unsigned char)bytes[2] == 0xBF)
        return bytes.substr(3);
    return bytes;
}
std::string decodeUtf8(const std::vector<unsigned char>& bytes) {
    return decodeUtf8(std::string(bytes.begin(), bytes.end()));
}
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            // The rest is kept even when empty: "a\n" gives "a" and "", and an empty text gives
            // one empty line. A carriage return stays on its line.
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}
std::vector<std::string> splitOn(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        // Neighbouring separators give an empty part: "a..b" becomes "a", "", "b".
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}
} // namespace fd
