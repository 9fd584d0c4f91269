#pragma once
// Whole-file reads and writes for tests that check what the game left on disk.
#include <fstream>
#include <sstream>
#include <string>

namespace testfiles {

// The file's bytes, or "" when it cannot be read.
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace testfiles
