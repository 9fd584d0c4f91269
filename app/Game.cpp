#include "app/Game.h"
#include "platform/Config.h"
#include "platform/FileStore.h"
#include "platform/HeadlessServices.h"
#include "platform/HouseAds.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/SdlAppHost.h"
#include "platform/SdlSound.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "platform/SystemUrls.h"
#include "shell/contract.h"

#include <filesystem>

namespace fd {

std::string defaultAssetDir() {
#ifdef FD_ASSET_DIR
    if (std::filesystem::is_directory(FD_ASSET_DIR)) return FD_ASSET_DIR;
#endif
    return "assets";
}

Game::Game(GameOptions opt) : opt_(std::move(opt)), rt_(std::make_unique<Runtime>()) {
    if (opt_.assetDir.empty()) opt_.assetDir = defaultAssetDir();
    auto& sv = rt_->services();
    sv.assetDir = opt_.assetDir;
    storeDir_ = opt_.storeDir.empty() ? defaultStoreDir() : opt_.storeDir;
    sv.openStore = [dir = storeDir_](const std::string& name) { return openFileStore(dir, name); };
    if (opt_.headless) {
        // Nothing leaves the process: sounds and web addresses are recorded.
        sv.sound = std::make_unique<RecordingSound>();
        sv.urls = std::make_unique<RecordingUrlOpener>();
        sv.app = std::make_unique<HeadlessAppHost>();
    } else {
        sv.sound = makeSdlSound(opt_.assetDir);
        sv.urls = makeSystemUrlOpener();
        auto host = makeSdlAppHost();
        host->allowFullScreen = !opt_.windowed;
        sv.app = std::move(host);
    }
    if (opt_.ads == "none")
        sv.ads = std::make_unique<NoFillAdBridge>();
    else
        sv.ads = makeHouseAdBridge(*rt_);

    auto& lib = rt_->library();
    lib.setArtDirectory(opt_.assetDir + "/art");
    lib.loadDirectory(opt_.assetDir + "/library");
    for (auto& dir : opt_.extraLibraryDirs)
        lib.loadDirectory(dir);
    lib.validate();
    // A broken configuration is an asset error like a broken library: found now, not mid-play.
    if (std::filesystem::exists(opt_.assetDir + "/config.json")) config();
}

Game::~Game() {
    shell_.reset();
    rt_.reset();
}

void Game::start() {
    shell_ = rt_->library().create(opt_.shellClass);
    if (!shell_) throw LibraryError("the library has no shell symbol '" + opt_.shellClass + "'");
    rt_->stage().addChild(shell_);
}

Stage& Game::stage() { return rt_->stage(); }
Scheduler& Game::scheduler() { return rt_->scheduler(); }

ShellContract* Game::shell() const { return dynamic_cast<ShellContract*>(shell_.get()); }

std::shared_ptr<MovieClip> Game::level() const {
    auto* s = shell();
    return s ? std::dynamic_pointer_cast<MovieClip>(s->bgClip) : nullptr;
}

} // namespace fd
