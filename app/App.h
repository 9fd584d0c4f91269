#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace fd {

// The whole program behind main(): reads the command line and runs the window, a headless
// script or screenshot, or the benchmark. Returns the exit code: 0 done, 1 a script's
// expectation failed, 2 a usage, script or asset error, 3 no window could be opened.
int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace fd
