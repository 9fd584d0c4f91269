/*
 * Passes the arguments after the program's name to runApp and returns its result as the exit code.
 */
#include "app/App.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return fd::runApp(args, std::cout, std::cerr);
}
