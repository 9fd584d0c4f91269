// The game in a web page. With `--script FILE` (the page's ?script= address) it plays the script
// headless on the virtual clock first, reports the result to the page, and then shows where the
// script ended on the page's clock; `--store-seed FILE` (?store=) gives the script's store the
// stored values of a JSON object first, as a walkthrough that needs earlier progress expects.
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/JsonStore.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/web/CanvasRenderer.h"
#include "platform/web/Page.h"
#include "platform/web/PageLoop.h"
#include "platform/web/PageServices.h"
#include "shell/Mainclass.h"

#include <cstdlib>
#include <emscripten.h>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace {

std::unique_ptr<fd::Game> g_game;

// Scripted runs keep their store apart from the player's.
const char* const SCRIPT_STORE = "fivedoors-script/";

// The stored values of a JSON object written into the script's store; false with `why`, which
// names the address the page was given (?store=), not the file the page put it in.
bool seedStore(const std::string& file, std::string& why) {
    std::string shownAs = file;
    if (char* q = fd_page_query("store")) {
        shownAs = q;
        free(q);
    }
    fd::LocalStore st(SCRIPT_STORE, "Keydra");
    return fd::seedStore(st, file, why, shownAs);
}

// Tells the page which screen the shell shows, when it changes: its timeline's label and its
// name in the player's language (the screen changes pass through unlabelled frames: kept quiet).
void reportScreen() {
    static const std::pair<const char*, const char*> NAMES[] = {
        {"playPage", "IDS_TR_Title="},           {"levelpage", "IDS_TR_LEVEL_SELECT="},
        {"addlevel", "IDS_TR_LEVEL_"},           {"escapepage", "IDS_TR_LEVEL_COMPLETED="},
        {"scorepage", "IDS_TR_OVER_ALL_SCORE="}, {"compage", "IDS_TR_CONGRATULATION="}};
    static std::string said;
    auto* shell = dynamic_cast<fd::Mainclass*>(g_game ? g_game->shell() : nullptr);
    if (!shell) return;
    std::string label = g_game->shellClip()->currentLabel();
    std::string state = label + '\n' + std::to_string(shell->lev) + '\n' + std::to_string(shell->strloc);
    if (state == said) return;
    said = state;
    std::string name;
    for (auto& [l, key] : NAMES) {
        if (label != l) continue;
        std::string k = key;
        if (label == "addlevel") k += std::to_string(shell->lev) + "="; // "level 2"
        name = shell->tables.lookup(shell->strloc, k).value_or(label);
    }
    if (name.empty()) return;
    name.erase(name.find_last_not_of(" \t\r") + 1);
    fd_page_screen(label.c_str(), name.c_str(), shell->textLanguage().c_str());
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
    if (g_game) fd::runPage(g_game->runtime(), reportScreen);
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
    fd::runPage(g_game->runtime(), reportScreen);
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
