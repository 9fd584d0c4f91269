#include "app/Backend.h"
#include "app/Game.h"
#include "platform/HeadlessServices.h"
#include "platform/Services.h"
#include "platform/SystemUrls.h"
#include "platform/web/PageServices.h"

namespace fd {

// In the page, the store folder is a prefix of local-storage keys: empty for the player's own
// store, another for scripted runs so that they never touch it.
void installServices(Services& sv, const GameOptions& opt, std::string& storeDir) {
    storeDir = opt.storeDir;
    sv.openStore = [prefix = storeDir](const std::string& name) {
        return std::make_unique<LocalStore>(prefix, name);
    };
    if (opt.headless) {
        sv.sound = std::make_unique<RecordingSound>();
        sv.urls = std::make_unique<RecordingUrlOpener>();
        sv.app = std::make_unique<HeadlessAppHost>();
    } else {
        sv.sound = std::make_unique<PageSound>(opt.assetDir);
        sv.urls = makeSystemUrlOpener();
        sv.app = std::make_unique<PageAppHost>();
    }
    sv.app->systemLanguages = pageLanguages();
}

SavedStore readSavedStore(const std::string& storeDir, const std::string& name) {
    SavedStore s;
    s.where = "local storage '" + storeDir + name + "'";
    s.exists = readLocalStorage(storeDir + name, s.text);
    return s;
}

bool saveScreenshot(Stage&, const std::string& path, std::string& error) {
    error = "cannot write screenshot " + path + ": in the page the browser takes the screenshots";
    return false;
}

} // namespace fd
