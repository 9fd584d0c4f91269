#include "platform/FileStore.h"
#include "platform/Log.h"
#include "platform/Text.h"

#include <SDL.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fd {

namespace {

class FileStore : public KeyValueStore {
public:
    FileStore(std::string dir, std::string name) : dir_(std::move(dir)), path_(dir_ + "/" + name + ".json") {
        bool ok = false;
        auto bytes = readFileBytes(path_, &ok);
        if (!ok) return; // no store yet: every key is absent
        try {
            auto doc = nlohmann::json::parse(bytes.begin(), bytes.end());
            if (!doc.is_object()) throw std::runtime_error("not an object");
            data_ = std::move(doc);
        } catch (const std::exception& e) {
            logWarn("store " + path_ + " cannot be read (" + e.what() + "); starting from the defaults");
        }
    }
    bool has(const std::string& key) const override { return data_.contains(key); }
    std::optional<nlohmann::json> get(const std::string& key) const override {
        if (!data_.contains(key)) return std::nullopt;
        return data_[key];
    }
    void set(const std::string& key, const nlohmann::json& value) override { data_[key] = value; }
    bool flush() override {
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        std::string tmp = path_ + ".tmp";
        std::string text = data_.dump(2) + "\n";
        int fdsc = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fdsc < 0) return fail("cannot create " + tmp);
        bool ok = ::write(fdsc, text.data(), text.size()) == ssize_t(text.size());
        ok = ::fsync(fdsc) == 0 && ok;
        ok = ::close(fdsc) == 0 && ok;
        if (!ok) {
            ::unlink(tmp.c_str());
            return fail("cannot write " + tmp);
        }
        if (beforeRename) beforeRename();
        if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail("cannot replace " + path_);
        if (int d = ::open(dir_.c_str(), O_RDONLY); d >= 0) {
            ::fsync(d);
            ::close(d);
        }
        return true;
    }
    std::function<void()> beforeRename;

private:
    bool fail(const std::string& why) {
        logWarn("store not saved: " + why);
        return false;
    }
    std::string dir_, path_;
    nlohmann::json data_ = nlohmann::json::object();
};

} // namespace

std::unique_ptr<KeyValueStore> openFileStore(const std::string& dir, const std::string& name) {
    return std::make_unique<FileStore>(dir, name);
}

std::string defaultStoreDir() {
    char* p = SDL_GetPrefPath("FiveDoors", "fivedoors");
    if (!p) {
        logWarn(std::string("no per-user data folder: ") + SDL_GetError() + "; using the current folder");
        return ".";
    }
    std::string dir(p);
    SDL_free(p);
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

} // namespace fd
