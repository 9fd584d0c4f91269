// The store "Keydra" as read from a file that anyone may have edited: reading never fails
// hard, and whatever was read saves as text that reads back the same.
#include "platform/JsonStore.h"
#include "platform/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Store : fd::JsonStore {
    bool flush() override { return true; }
    using JsonStore::load;
    using JsonStore::text;
    const nlohmann::json& data() const { return data_; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fd::setLogQuiet(true);
    Store s;
    s.load(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    for (const char* key : {"strloc", "loc1", "loc2", "selectCnt", "gameScore1", "timeCount7"})
        if (auto v = s.get(key)) s.set(key, *v);
    const std::string saved = s.text();
    Store again;
    again.load(saved, "saved");
    // What a save wrote is what the next start reads (text that is not UTF-8 is saved with
    // replacement marks, so compare the saved texts).
    if (again.text() != saved) std::abort();
    return 0;
}
