#pragma once
// A private X server for the tests of the real window.
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <sstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fd {

// The program is on the PATH.
inline bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "");
    std::string dir;
    while (std::getline(ss, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// A private X server on a display number it picks itself.
struct Xvfb {
    pid_t pid = -1;
    std::string display;
    std::string fbdir; // when set, the screen's pixels are kept there as an XWD file
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // Its notes on the displays already taken while it looks for a free one are noise.
            if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            if (fbdir.empty())
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                       "tcp", (char*)nullptr);
            else
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                       "tcp", "-fbdir", fbdir.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string num;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            num += c;
        }
        close(fds[0]);
        if (num.empty()) return false;
        display = ":" + num;
        return true;
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace fd
