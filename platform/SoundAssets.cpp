/*
 * Turns a sound name into the path of a file on disk, or into an error text that says why there is
 * none.
 */
#include "platform/SoundAssets.h"
#include "platform/BoundedRead.h"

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
        // A link counts as present even when its target is missing. The first extension found
        // decides: a refused .mp3 is not passed over for an .ogg.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) continue;
        // Checked before the path goes to the mixer, which would block on a FIFO.
        return checkReadableFile(path, FileKind::Sound, error) ? path : std::string();
    }
    error = "no sound asset " + tried;
    return {};
}

} // namespace fd
