#pragma once
#include <string>

namespace fd {

// The file of a sound asset: assetDir/sound/NAME.mp3, .ogg or .wav. Empty, with `error` set, when the
// name is not a plain asset name (no folders, no leading dot) or no such file exists.
std::string soundAssetPath(const std::string& assetDir, const std::string& asset, std::string& error);

} // namespace fd
