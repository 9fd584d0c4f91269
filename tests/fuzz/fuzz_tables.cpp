// The string tables' lookup on any table text, against the rule written out plainly: split
// at line feeds, read each line up to its first "|", match where the key stands at the start
// and nowhere further on.
#include "localisation/StringTables.h"
#include "platform/Text.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::string> plainLookup(const std::string& text, const std::string& key) {
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string part = line.substr(0, line.find('|'));
        if (part.rfind(key) == 0) return part.substr(key.size());
        if (nl == std::string::npos) return std::nullopt;
        start = nl + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fd::decodeUtf8(std::string(reinterpret_cast<const char*>(data), size));
    const auto parts = fd::tableParts(text);
    for (const char* key : {"IDS_TR_PLAY=", "IDS_TR_LEVEL_1=", "IDS_TR_Title=", "IDS_TR_A=", "A", "="})
        if (fd::lookupInParts(parts, key) != plainLookup(text, key)) std::abort();
    return 0;
}
