#pragma once
#include <string>

namespace fd {

// The file of a sound asset: assetDir/sound/NAME.mp3, .ogg or .wav. Empty, with `error` set, when
// the name is not a plain asset name (no folders, no leading dot), no such file exists, or the file
// is not one that may be read as a sound (not a regular file, past the sounds' size limit).
std::string soundAssetPath(const std::string& assetDir, const std::string& asset, std::string& error);

} // namespace fd
