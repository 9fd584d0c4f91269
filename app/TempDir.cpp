#include "app/TempDir.h"

#include <filesystem>
#include <random>

namespace fd {

TempDir::TempDir(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::random_device rd;
    std::error_code ec;
    // A name already taken (left by a killed run) is passed over.
    do {
        path_ = (fs::temp_directory_path() / (prefix + std::to_string(rd()))).string();
    } while (!fs::create_directory(path_, ec) && !ec);
    if (ec) throw fs::filesystem_error("cannot make a temporary store folder", path_, ec);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace fd
