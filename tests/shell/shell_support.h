#pragma once
// The real game booted to its title screen, with the shell at hand and the store on disk.
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/desktop/FileStore.h"
#include "shell/Mainclass.h"
#include "support/GameFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

class ShellTest : public GameTest {
  protected:
    fd::Mainclass& shell() { return dynamic_cast<fd::Mainclass&>(*game->shellClip()); }

    // What "Keydra" holds on disk, read the way the next start would read it.
    std::optional<nlohmann::json> stored(const std::string& key) {
        auto st = fd::openFileStore(storeDir, "Keydra");
        return st->get(key);
    }

    template <class T = fd::DisplayObject> std::shared_ptr<T> find(const std::string& path) {
        return std::dynamic_pointer_cast<T>(drv->find(path));
    }
    std::string textOf(const std::string& path) {
        auto t = find<fd::TextField>(path);
        return t ? t->text() : "<no text field " + path + ">";
    }
};
