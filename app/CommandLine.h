#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fd {

// What the command line asks for.
struct AppOptions {
    bool help = false, version = false, bench = false;
    bool headless = false, windowed = false;
    std::string script;     // --script FILE
    std::string record;     // --record FILE
    std::string demo;       // --demo FILE
    std::string screenshot; // --screenshot FILE
    std::string storeDir;   // --store DIR
    std::string assetDir;   // --assets DIR
    std::string ads = "house";
    std::string shellClass = "Mainclass"; // --shell CLASS
    long monkey = 0;                      // --monkey INPUTS
    unsigned long long seed = 1;          // --seed N
    std::string monkeyScript;             // --monkey-script FILE
    std::string monkeyStore;              // --monkey-store FILE
    std::string monkeyPrefix;             // --monkey-prefix FILE
    long monkeyRestarts = 0;              // --monkey-restarts N, in a thousand inputs
    std::string benchJson;                // --bench-json FILE
    std::string benchWalk;                // --bench-walk FILE (the bench's own child runs)
};

struct ParsedArgs {
    AppOptions options;
    std::string error; // empty when the command line is usable
};

// Reads the arguments after the program name. Every combination that cannot run (an unknown
// option, a missing argument, --script without --headless, ...) gives a message naming it.
ParsedArgs parseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string helpText();
std::string versionText();

} // namespace fd
