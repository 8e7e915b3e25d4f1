#pragma once
// Runs the real executable (TORMEVIK_EXE) on a temporary data folder and reads its report:
// shared by the tests that drive the game through the command line and session scripts.
#include "platform/store/TemporaryStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct RunResult {
    int code;
    std::string output;
};

// The executable with its data folder and the arguments; output is stdout and stderr.
inline RunResult runExe(const std::filesystem::path& dataDir, const std::string& args) {
    const std::string cmd =
        std::string(TORMEVIK_EXE) + " --data-dir '" + dataDir.string() + "' " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p))
        r.output += buf.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExeSession : public ::testing::Test {
protected:
    RunResult run(const std::string& args) { return runExe(data.path(), args); }
    // Runs a script headless with a report; extra holds further options (--content, ...).
    RunResult session(const std::string& script, const std::string& extra = "") {
        std::ofstream(scriptFile) << script;
        return run("--headless --seed 1 --script '" + scriptFile.string() + "' --report '" +
                   reportFile.string() + "' " + extra);
    }
    std::string reportText() const { return readWholeFile(reportFile); }
    nlohmann::json report() const { return nlohmann::json::parse(reportText(), nullptr, false); }

    TemporaryFolder data;
    TemporaryFolder out;
    std::filesystem::path scriptFile = out.path() / "session.txt";
    std::filesystem::path reportFile = out.path() / "reports" / "run.json";
};
