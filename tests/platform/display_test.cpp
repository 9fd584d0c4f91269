// The built game without a display and without a sound device, as a person starts it: one clear
// line for each, exit code 3 at once without a display, silent play without sound.
#include "support/ScriptGame.h"
#include "support/TestFiles.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using scriptgame::TempDir;
using testfiles::readText;

namespace {

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// No X, no Wayland (its default socket lives in the runtime folder), no driver asked for.
const char* const kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR "
                               "-u SDL_VIDEODRIVER";

int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

} // namespace

TEST(DisplayTest, WithoutADisplayTheGameSaysSoInOneLineAndExits3) {
    TempDir tmp;
    const std::string record = tmp.file("record.script");
    const std::vector<std::string> commandLines = {"--windowed", "", "--windowed --record " + quote(record)};
    for (const std::string& args : commandLines) {
        SCOPED_TRACE(args);
        // The kill only ends a hang; it is no measure of speed.
        std::string cmd = std::string(kNoDisplay) + " timeout -s KILL 60 " + quote(FD_BINARY) + " " + args +
                          " --store " + quote(tmp.path) + " >" + quote(tmp.file("out")) + " 2>&1 </dev/null";
        auto start = std::chrono::steady_clock::now();
        int status = std::system(cmd.c_str());
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::cout << "no display, fivedoors " << args << ": exit after " << ms << " ms\n";
        EXPECT_EQ(exitCode(status), 3);
        auto out = testfiles::lines(readText(tmp.file("out")));
        ASSERT_EQ(out.size(), 1u) << readText(tmp.file("out"));
        EXPECT_NE(out[0].find("no display found"), std::string::npos) << out[0];
        EXPECT_NE(out[0].find("--headless"), std::string::npos) << out[0];
        // Nothing was started: no store written, no recording begun.
        EXPECT_FALSE(std::filesystem::exists(tmp.file("Keydra.json")));
        EXPECT_FALSE(std::filesystem::exists(record));
    }
}

TEST(DisplayTest, ADriverThatShowsNothingIsUsedWhenAskedForAndNoSoundIsOneLine) {
    TempDir tmp;
    const std::string log = tmp.file("log");
    // ALSA with a device that does not exist: its library would print its own lines for this.
    // Under the sanitizers, what the drawing libraries SDL loads and unloads keep at exit (unnamed
    // by then) is not this test's subject.
    std::string cmd = std::string("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 exec ") +
                      kNoDisplay + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa" +
                      " AUDIODEV=fd-no-such-device " + quote(FD_BINARY) + " --windowed --store " +
                      quote(tmp.path) + " 2>" + quote(log) + " </dev/null";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), (char*)nullptr);
        _exit(127);
    }
    // Running: it told which drivers it plays on. Then SIGTERM is SDL's quit, which ends it well.
    int status = 0;
    bool exited = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!exited && readText(log).find("plays silently") == std::string::npos &&
           std::chrono::steady_clock::now() < end) {
        exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!exited) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    EXPECT_FALSE(exited) << "it ended by itself with " << exitCode(status) << ":\n" << readText(log);
    EXPECT_EQ(exitCode(status), 0) << readText(log);
    auto out = testfiles::lines(readText(log));
    ASSERT_EQ(out.size(), 2u) << readText(log);
    EXPECT_EQ(out[0], "fivedoors info: display on the 'offscreen' video driver");
    EXPECT_EQ(out[1].rfind("fivedoors warning: no audio device (", 0), 0u) << out[1];
    EXPECT_NE(out[1].find("the game plays silently"), std::string::npos) << out[1];
}
