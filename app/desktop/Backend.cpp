/*
 * Gives a desktop run its services and its access to saved files and screenshots. The store folder
 * is settled first, because the opener of stores keeps a copy of it; the headless option then
 * picks recording or real services. Reading a store and saving a screenshot hand failures back as
 * text.
 */
#include "app/Backend.h"
#include "app/Game.h"
#include "platform/BoundedRead.h"
#include "platform/HeadlessServices.h"
#include "platform/Services.h"
#include "platform/SystemLanguage.h"
#include "platform/SystemUrls.h"
#include "platform/desktop/FileStore.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/SdlAppHost.h"
#include "platform/desktop/SdlSound.h"

#include <filesystem>

namespace fd {

void installServices(Services& sv, const GameOptions& opt, std::string& storeDir) {
    storeDir = opt.storeDir.empty() ? defaultStoreDir() : opt.storeDir;
    // The folder is captured by value, so stores can still be opened after the caller's string has
    // changed or gone.
    sv.openStore = [dir = storeDir](const std::string& name) { return openFileStore(dir, name); };
    if (opt.headless) {
        // Nothing leaves the process: sounds and web addresses are recorded.
        sv.sound = std::make_unique<RecordingSound>();
        sv.urls = std::make_unique<RecordingUrlOpener>();
        sv.app = std::make_unique<HeadlessAppHost>();
    } else {
        sv.sound = makeSdlSound(opt.assetDir);
        sv.urls = makeSystemUrlOpener();
        auto host = makeSdlAppHost();
        host->allowFullScreen = !opt.windowed;
        sv.app = std::move(host);
    }
    sv.app->systemLanguages = environmentLanguages();
}

SavedStore readSavedStore(const std::string& storeDir, const std::string& name) {
    SavedStore s;
    s.where = "the store file " + storeDir + "/" + storeFileStem(name) + ".json";
    std::string path = storeDir + "/" + storeFileStem(name) + ".json";
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling link counts as existing and goes on to
    // the read, instead of passing for no store.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return s;
    s.exists = true;
    std::string why;
    if (!readBoundedFile(path, FileKind::Store, s.text, why)) s.error = "unreadable: " + why;
    return s;
}

bool saveScreenshot(Stage& stage, const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    // A bare name such as shot.png has an empty parent, meaning the current folder, and skips the
    // folder test.
    if (!dir.empty() && !fs::is_directory(dir, ec)) {
        error = "cannot write screenshot " + path + ": no folder " + dir.string();
        return false;
    }
    if (!renderStageToPng(stage, path)) {
        error = "cannot write screenshot " + path;
        return false;
    }
    return true;
}

} // namespace fd
