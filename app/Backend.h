#pragma once
// The few things the game asks of the system it runs on, answered by this build's backend
// (the desktop's files, window and libraries, or the browser's page).
#include <string>

namespace fd {

struct GameOptions;
struct Services;
class Stage;

// Puts the mode's sound, store, web-address opener and application host into `sv`.
// `storeDir` is where stores live (the option's folder, or the backend's default), for messages
// and for `readSavedStore`.
void installServices(Services& sv, const GameOptions& opt, std::string& storeDir);

// A store as its last save left it, which is what the next run reads.
struct SavedStore {
    bool exists = false; // nothing saved yet when false
    std::string text;    // the saved text
    std::string where;   // names it in messages (a file path, a local-storage key)
    std::string error;   // set when it exists but cannot be read
};
SavedStore readSavedStore(const std::string& storeDir, const std::string& name);

// Renders the stage to a PNG file; false with `error` when it cannot.
bool saveScreenshot(Stage& stage, const std::string& path, std::string& error);

} // namespace fd
