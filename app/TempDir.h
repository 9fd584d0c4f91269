#pragma once
#include <string>

namespace fd {

// A fresh folder of its own under the system's temporary folder, removed with everything in
// it at the end: the store of a run that must never touch the player's.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace fd
