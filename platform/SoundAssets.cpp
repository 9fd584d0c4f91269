#include "platform/SoundAssets.h"

#include <filesystem>

namespace fd {

std::string soundAssetPath(const std::string& assetDir, const std::string& asset, std::string& error) {
    bool safeName = !asset.empty() && asset.find('/') == std::string::npos &&
                    asset.find('\\') == std::string::npos && asset.front() != '.';
    if (!safeName) {
        error = "sound '" + asset + "' is not an asset name";
        return {};
    }
    std::error_code ec;
    std::string tried;
    for (const char* ext : {".mp3", ".ogg", ".wav"}) {
        std::string path = assetDir + "/sound/" + asset + ext;
        tried += (tried.empty() ? "" : " or ") + path;
        if (std::filesystem::exists(path, ec)) return path;
    }
    error = "no sound asset " + tried;
    return {};
}

} // namespace fd
