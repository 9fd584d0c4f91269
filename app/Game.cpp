#include "app/Game.h"
#include "app/Backend.h"
#include "platform/Config.h"
#include "platform/HeadlessServices.h"
#include "platform/HouseAds.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "shell/Levels.h"
#include "shell/contract.h"

#include <filesystem>

namespace fd {

std::string defaultAssetDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An installed tree keeps its assets beside the program (bin/ and share/fivedoors/), so it
    // works wherever it is unpacked.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two steps up from the program: /opt/x/bin/game gives /opt/x/share/fivedoors/assets.
        fs::path installed = exe.parent_path().parent_path() / "share" / "fivedoors" / "assets";
        if (fs::is_directory(installed / "library", ec)) return installed.string();
    }
#ifdef FD_ASSET_DIR
    if (fs::is_directory(FD_ASSET_DIR, ec)) return FD_ASSET_DIR;
#endif
    return "assets";
}

Game::Game(GameOptions opt) : opt_(std::move(opt)), rt_(std::make_unique<Runtime>()) {
    if (opt_.assetDir.empty()) opt_.assetDir = defaultAssetDir();
    auto& sv = rt_->services();
    sv.assetDir = opt_.assetDir;
    installServices(sv, opt_, storeDir_);
    // A broken configuration is an asset error like a broken library: found now, not mid-play
    // (and before the house ads, which would only warn that they link nowhere).
    const std::string configFile = opt_.assetDir + "/config.json";
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(configFile, ec))) {
        const Config& c = config();
        // Every level's walkthrough button opens its own video.
        for (const LevelEntry& e : levels())
            if (c.walkthrough(e.number).empty())
                throw ConfigError(configFile + ": field 'walkthroughs." + std::to_string(e.number) +
                                  "': missing");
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
}

Game::~Game() {
    // Lets go of the shell while the runtime still exists, so that shell_ cannot keep a clip alive
    // past it.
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
    // Null also when bgClip is empty or is not a MovieClip.
    return s ? std::dynamic_pointer_cast<MovieClip>(s->bgClip) : nullptr;
}

} // namespace fd
