#pragma once
// The real game booted to its title screen, with the shell at hand and the store on disk.
#include "platform/desktop/FileStore.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "shell/Mainclass.h"
#include "support/GameFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

class ShellTest : public GameTest {
  protected:
    // 100 frames of counting and one second of waiting, with room to spare.
    static constexpr double LOADING_MS = 100 * 1000.0 / 30 + 1000 + 200;

    void bootToTitle(fd::GameOptions opt = {}) {
        boot(std::move(opt));
        wait(LOADING_MS);
        ASSERT_EQ(drv->screen(), "playPage");
    }
    fd::Mainclass& shell() { return dynamic_cast<fd::Mainclass&>(*game->shellClip()); }

    // What "Keydra" holds on disk, read the way the next start would read it.
    std::optional<nlohmann::json> stored(const std::string& key) {
        auto st = fd::openFileStore(storeDir, "Keydra");
        return st->get(key);
    }
    void seedStore(const nlohmann::json& values) {
        auto st = fd::openFileStore(storeDir, "Keydra");
        for (auto& [k, v] : values.items())
            st->set(k, v);
        ASSERT_TRUE(st->flush());
    }

    template <class T = fd::DisplayObject> std::shared_ptr<T> find(const std::string& path) {
        return std::dynamic_pointer_cast<T>(drv->find(path));
    }
    std::string textOf(const std::string& path) {
        auto t = find<fd::TextField>(path);
        return t ? t->text() : "<no text field " + path + ">";
    }
    int frameOf(const std::string& path) {
        auto c = find<fd::MovieClip>(path);
        return c ? c->currentFrame() : -1;
    }
};
