#pragma once
// A level's walkthrough script played by the real binary, headless, on a store folder of its own
// (prepared by the caller or new); gives back what the run stored. The test fails with the run's
// output when the script does not pass.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

inline void runWalkthrough(const std::string& name, const std::string& store, nlohmann::json& stored) {
    std::filesystem::create_directories(store);
    std::string script = std::string(FD_TEST_DIR) + "/walkthroughs/" + name;
    std::string out = store + ".log";
    std::string cmd = std::string("\"") + FD_BINARY + "\" --headless --ads none --script \"" + script +
                      "\" --store \"" + store + "\" > \"" + out + "\" 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream log(out);
    std::stringstream ss;
    ss << log.rdbuf();
    ASSERT_EQ(rc, 0) << ss.str();
    std::ifstream kv(store + "/Keydra.json");
    ASSERT_TRUE(kv) << "no store written";
    stored = nlohmann::json::parse(kv);
}

// The start of a walkthrough: its lines before the `nth` one that reads `marker`, to bring a
// fresh game to that moment of play. The test fails when the walkthrough has no such line.
inline std::string walkthroughUntil(const std::string& name, const std::string& marker, int nth = 1) {
    std::ifstream in(std::string(FD_TEST_DIR) + "/walkthroughs/" + name);
    std::string line, text;
    while (std::getline(in, line)) {
        if (line == marker && --nth == 0) return text;
        text += line + "\n";
    }
    ADD_FAILURE() << name << " has no line '" << marker << "'";
    return text;
}
