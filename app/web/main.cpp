// The game in a web page. With `--script FILE` (the page's ?script= address) it plays the script
// headless on the virtual clock first, reports the result to the page, and then shows where the
// script ended on the page's clock; `--store-seed FILE` (?store=) gives the script's store the
// stored values of a JSON object first, as a walkthrough that needs earlier progress expects.
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/web/CanvasRenderer.h"
#include "platform/web/Page.h"
#include "platform/web/PageLoop.h"
#include "platform/web/PageServices.h"

#include <emscripten.h>
#include <exception>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

std::unique_ptr<fd::Game> g_game;

// Scripted runs keep their store apart from the player's.
const char* const SCRIPT_STORE = "fivedoors-script/";

// The stored values of a JSON object written into the script's store; false with `why`.
bool seedStore(const std::string& file, std::string& why) {
    std::ifstream in(file);
    nlohmann::json seed = nlohmann::json::parse(in, nullptr, false);
    if (!seed.is_object()) {
        why = file + ": not a JSON object of stored values";
        return false;
    }
    fd::LocalStore st(SCRIPT_STORE, "Keydra");
    for (auto& [k, v] : seed.items())
        st.set(k, v);
    if (st.flush()) return true;
    why = file + ": the script's store cannot be written";
    return false;
}

int runScripted(fd::GameOptions o, const std::string& file, const std::string& seed) {
    o.headless = true;
    o.storeDir = SCRIPT_STORE;
    fd_store_remove((std::string(SCRIPT_STORE) + "Keydra").c_str()); // from a fresh start
    std::string text, why;
    std::ostringstream out;
    fd::ScriptResult r;
    if (!seed.empty() && !seedStore(seed, why)) {
        r = {2, why};
    } else if (!fd::readScriptFile(file, text, why)) {
        r = {2, why};
    } else {
        try {
            g_game = std::make_unique<fd::Game>(o);
            g_game->start();
            r = fd::runScript(*g_game, text, file, out);
        } catch (const std::exception& e) {
            r = {2, e.what()};
        }
    }
    if (r.code) fd::logError(r.message);
    fd_page_script_done(r.code, r.message.c_str(), out.str().c_str());
    if (g_game) fd::runPage(g_game->runtime());
    return r.code;
}

} // namespace

int main(int argc, char** argv) {
    fd::GameOptions o;
    o.assetDir = "/assets";
    std::string script, seed;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--script") script = v;
        if (k == "--store-seed") seed = v;
        if (k == "--ads" && (v == "none" || v == "house")) o.ads = v;
    }
    if (!script.empty()) return runScripted(o, script, seed);
    o.headless = false;
    try {
        g_game = std::make_unique<fd::Game>(o);
        g_game->start();
    } catch (const std::exception& e) {
        fd::logError(e.what());
        fd_page_script_done(2, e.what(), "");
        return 2;
    }
    fd::runPage(g_game->runtime());
    return 0;
}

// For the benchmark: the cost of drawing the current screen `n` times, in milliseconds.
extern "C" EMSCRIPTEN_KEEPALIVE double fd_bench_redraw(int n) {
    auto* r = fd::pageRenderer();
    if (!r || !g_game) return -1;
    double t0 = fd_page_now();
    for (int i = 0; i < n; ++i)
        r->draw(g_game->stage(), g_game->runtime().library());
    return (fd_page_now() - t0) / std::max(1, n);
}

// For the drawing checks: draws what changed since the last frame, without advancing the clock;
// returns whether it drew.
extern "C" EMSCRIPTEN_KEEPALIVE int fd_bench_render() {
    auto* r = fd::pageRenderer();
    if (!r || !g_game) return -1;
    return r->render(g_game->stage(), g_game->runtime().library()) ? 1 : 0;
}
