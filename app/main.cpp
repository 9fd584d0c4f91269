#include "platform/Log.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--version")) {
            std::puts("fivedoors 0.1.0");
            return 0;
        }
    fd::logInfo("nothing to show yet");
    return 0;
}
