/*
 * Turns the program's arguments into an AppOptions, or into one message saying why they cannot be
 * used, and holds the help and version texts. parseCommandLine() looks for help and version first,
 * then walks the words, matching each against two tables or the few options whose value is checked
 * on the spot. Once every word is read, combinationError() judges the options together, so a clash
 * is found in whichever order they come. File names are stored as given; nothing is opened here.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace fd {

namespace {
const char* const VERSION = "0.1.0";
}

std::string versionText() { return std::string("fivedoors ") + VERSION + "\n"; }

std::string helpText() {
    // The raw string prints quotes and backslashes as they stand and ends at the first closing
    // bracket directly followed by a quote, so that pair must not appear in the text. The list is
    // kept by hand: an entry added to the tables below does not show up here by itself.
    return R"(Usage: fivedoors [OPTIONS]

Five Doors, an escape game. With no options it starts full screen.

Options:
  --windowed           play in a 1280x768 window instead of full screen
  --record FILE        while playing in the window, write every tap, drag, back key and the
                       waits between them to FILE as a script
  --demo FILE          play the script FILE in the window on the real clock (a wait lasts
                       as long as it says); exit codes as with --script
  --headless           run without a window, on a virtual clock (with --script or --screenshot)
  --script FILE        headless: play the script FILE from a fresh start; exit 0 when every
                       expectation held, 1 when one failed, 2 on a script or asset error
  --screenshot FILE    headless: render the screen to the PNG file FILE and exit (after the
                       script, when given with --script)
  --store DIR          keep the saved progress in DIR (default: the per-user data folder)
  --ads none|house     house (default): the offline house ads; none: no interstitial is ever
                       ready
  --assets DIR         load the game's assets from DIR instead of the built-in folder
  --shell CLASS        start the clip CLASS of the library instead of Mainclass (test assets)
  --bench              print the cost of drawing every screen and scene, start-up time,
                       walkthrough speed and worst frame as played, peak memory and sizes,
                       then exit
  --bench-json FILE    with --bench: write the same figures to FILE as JSON
  --monkey INPUTS      play INPUTS random taps, drags, back keys and waits headless from a
                       fresh store, checking the game after each; exit 1 with a replay script
                       when a check fails
  --seed N             the monkey's seed (default 1): the same seed plays the same game
  --monkey-script FILE where the monkey keeps the replay of its current game (default
                       monkey-SEED.txt in the temporary folder); it must be a file that can
                       be written
  --monkey-store FILE  start every game of the monkey from the stored values of FILE, a JSON
                       object as a walkthrough's levelN.store.json (the replay then needs
                       --store with the copy of them the monkey keeps beside it)
  --monkey-prefix FILE play the script FILE at the start of every game of the monkey, before
                       the random inputs (part of a walkthrough, say); the replay includes it
  --monkey-restarts N  of a thousand inputs in a level with kept progress, about N end the game
                       (an exit or a kill) and start it again to check the level comes back
  --help               print this help and exit
  --version            print the version and exit

Scripts: one command a line; '#' starts a comment.
  tap PATH | tap X Y             tap an object (fails if something else is on top) or a point
  down|move|up X Y | PATH        raw pointer input, for drags
  key back                       the device back key
  key enter                      Enter: "yes" to the quit or leave question
  wait MS                        advance the clock, running every timer and frame
  deactivate | activate          the game goes away (focus lost, minimised) or comes back;
                                 while away its clock stands still and a wait passes no time
  level N                        straight into level N, as a restarted player returns to it
  expect screen LABEL            the shell's screen; expect screen "" for the loading screen
  expect scene LABEL             the running level's scene
  expect visible PATH | expect hidden PATH
  expect text PATH "TEXT"        a text field's text (\" and \\ inside quotes)
  expect frame PATH N            a clip's current frame
  expect flag NAME VALUE         a field of the running level, or of the shell as shell.NAME
  expect prop PATH NAME VALUE    x y alpha scaleX scaleY rotation (within 0.01), visible,
                                 handCursor (true/false)
  expect store KEY VALUE         a saved value of the store "Keydra"; absent or present
  expect url TEXT                the last web address opened contains TEXT
  screenshot FILE                render the screen to a PNG
  where PATH                     print "PATH X Y", the point a tap on PATH would use
Paths: the first name is searched depth first among what is on display, topmost first; each
further .name is a child of the one before (optionsPanel.sound).

Exit status: 0 when the game or the script ended well, 1 when an expectation or a check of the
monkey failed, 2 on a usage, script or asset error, 3 when no window could be opened (no display).
)";
}

namespace {

// Options that take a text value, and where it goes.
const std::pair<const char*, std::string AppOptions::*> TEXT_OPTIONS[] = {
    {"--script", &AppOptions::script},
    {"--record", &AppOptions::record},
    {"--demo", &AppOptions::demo},
    {"--screenshot", &AppOptions::screenshot},
    {"--store", &AppOptions::storeDir},
    {"--assets", &AppOptions::assetDir},
    {"--shell", &AppOptions::shellClass},
    {"--bench-json", &AppOptions::benchJson},
    {"--bench-walk", &AppOptions::benchWalk},
    {"--monkey-script", &AppOptions::monkeyScript},
    {"--monkey-store", &AppOptions::monkeyStore},
    {"--monkey-prefix", &AppOptions::monkeyPrefix},
};
// Options that are switches.
const std::pair<const char*, bool AppOptions::*> SWITCHES[] = {
    {"--headless", &AppOptions::headless},
    {"--windowed", &AppOptions::windowed},
    {"--bench", &AppOptions::bench},
};

// The options that do not go together; empty when they all do. Sets headless for a script or a
// screenshot.
std::string combinationError(AppOptions& o) {
    // Kept apart from o.headless so that a bare --headless can still be told from a run that has a
    // script or a screenshot to work on, as the last check does.
    bool headlessRun = !o.script.empty() || !o.screenshot.empty();
    // The bench walk, the monkey and the bench each return as soon as they pass, so the checks
    // after them need not allow for that mode. --monkey 500 --headless, for one, never reaches the
    // test that refuses a bare --headless.
    if (!o.benchWalk.empty()) {
        if (headlessRun || !o.record.empty() || !o.demo.empty() || o.windowed || o.bench || o.monkey ||
            o.storeDir.empty())
            return "--bench-walk is the bench's own: it needs --store DIR and nothing else";
        return {};
    }
    if (!o.benchJson.empty() && !o.bench) return "--bench-json goes with --bench";
    if (!o.demo.empty() && (headlessRun || o.headless || !o.record.empty() || o.bench || o.monkey))
        return "--demo plays in the window; it cannot be combined with --headless, --script, "
               "--screenshot, --record, --bench or --monkey";
    if (o.monkey) {
        if (headlessRun || !o.record.empty() || o.windowed || o.bench)
            return "--monkey runs on its own; it cannot be combined with --script, --screenshot, --record, "
                   "--windowed or --bench";
        return {};
    }
    // Reached only without --monkey. The seed and the restarts are compared with their defaults, 1
    // and 0, since AppOptions keeps no record of what was typed.
    if (!o.monkeyScript.empty() || !o.monkeyStore.empty() || !o.monkeyPrefix.empty() || o.seed != 1 ||
        o.monkeyRestarts)
        return "--seed, --monkey-script, --monkey-store, --monkey-prefix and --monkey-restarts go with "
               "--monkey";
    if (o.bench) {
        if (headlessRun || !o.record.empty() || o.windowed)
            return "--bench runs on its own; it cannot be combined with --script, --screenshot, --record or "
                   "--windowed";
        return {};
    }
    if (headlessRun) {
        if (o.windowed)
            return "--script and --screenshot run headless; they cannot be combined with --windowed";
        // Has to be set before the --record check, which reads it: with --script a.txt --record
        // b.txt the flag goes on here and the next test refuses the pair.
        o.headless = true;
    }
    if (!o.record.empty() && o.headless)
        return "--record records play in the window; it cannot be combined with --headless, --script or "
               "--screenshot";
    if (o.headless && !headlessRun) return "--headless needs --script FILE or --screenshot FILE";
    return {};
}

} // namespace

// Stops at the first problem with the options only partly filled, so they mean something only when
// error is empty. When an option is repeated, the last value stands.
ParsedArgs parseCommandLine(const std::vector<std::string>& args) {
    ParsedArgs r;
    AppOptions& o = r.options;
    // A pass of its own over all the words, so help and version win over any mistake beside them:
    // --bogus --help gives no error. The whole word has to match; --help=x ends as an unknown
    // option.
    for (auto& a : args) {
        if (a == "--help" || a == "-h") o.help = true;
        if (a == "--version") o.version = true;
    }
    if (o.help || o.version) return r;

    auto fail = [&](std::string why) {
        r.error = std::move(why);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string opt = args[i];
        std::optional<std::string> inlineValue;
        // Only a word starting with -- is split, and at its first =, so --store=/tmp/a=b becomes
        // --store with the value /tmp/a=b.
        if (auto eq = opt.find('='); opt.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = opt.substr(eq + 1);
            opt = opt.substr(0, eq);
        }
        // Fetches the value from behind the = or from the next word, and returns false when there
        // is none or it is empty. A value that itself starts with -- can only be given with =, as
        // in --script=--odd.txt.
        auto value = [&](std::string& into) -> bool {
            if (inlineValue) {
                into = *inlineValue;
            } else {
                // An option in place of a value means the value was left out.
                if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
                // Moves the outer loop's index too, so the value is not read again as an option:
                // with --seed 7 as words 0 and 1, i becomes 1 here and the loop goes on at 2.
                into = args[++i];
            }
            return !into.empty();
        };
        auto text = std::find_if(std::begin(TEXT_OPTIONS), std::end(TEXT_OPTIONS),
                                 [&](const auto& t) { return opt == t.first; });
        auto sw = std::find_if(std::begin(SWITCHES), std::end(SWITCHES),
                               [&](const auto& t) { return opt == t.first; });
        bool ok = true;
        if (sw != std::end(SWITCHES)) {
            // Refused rather than ignored, since --headless=false would otherwise turn the switch
            // on.
            if (inlineValue) return fail(opt + " takes no value");
            o.*(sw->second) = true;
        } else if (text != std::end(TEXT_OPTIONS)) {
            ok = value(o.*(text->second));
        } else if (opt == "--monkey-restarts") {
            std::string v;
            ok = value(v);
            if (ok) {
                // The order of the tests keeps std::stol from throwing: it sees one to four digits
                // and nothing else. 1000 passes, 1001 does not, and 00050 is refused for its
                // length.
                if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos ||
                    std::stol(v) > 1000)
                    return fail("--monkey-restarts takes a whole number from 0 to 1000, not '" + v + "'");
                o.monkeyRestarts = std::stol(v);
            }
        } else if (opt == "--monkey" || opt == "--seed") {
            std::string v;
            ok = value(v);
            if (ok) {
                // Eighteen digits reach 999999999999999999 at most, which fits a signed 64-bit
                // number, so std::stoll below cannot go out of range; a nineteenth digit could.
                bool digits = v.size() <= 18 && v.find_first_not_of("0123456789") == std::string::npos;
                // The monkey needs at least 1 because combinationError() reads o.monkey as a yes
                // or no, with 0 for no monkey. The seed may be 0.
                if (!digits || (opt == "--monkey" && std::stoll(v) < 1))
                    return fail(opt + " takes a whole number" + (opt == "--monkey" ? " from 1" : "") +
                                ", not '" + v + "'");
                if (opt == "--monkey")
                    o.monkey = std::stol(v);
                else
                    o.seed = std::stoull(v);
            }
        } else if (opt == "--ads") {
            ok = value(o.ads);
            if (ok && o.ads != "none" && o.ads != "house")
                return fail("--ads takes none or house, not '" + o.ads + "'");
        } else
            return fail("unknown option '" + args[i] + "'");
        // A false ok comes only from value(), so it means a value left out or empty. opt has lost
        // its = part by now: --script= is reported as "--script needs a value".
        if (!ok) return fail(opt + " needs " + (opt == "--ads" ? "none or house" : "a value"));
    }
    std::string why = combinationError(o);
    if (!why.empty()) return fail(why);
    return r;
}

} // namespace fd
