// Runs the real executable headless and reads what it prints.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace {
struct RunResult {
    int code;
    std::string output;
};

RunResult run(const std::string& args) {
    const std::string cmd = std::string(TORMEVIK_EXE) + " " + args + " 2>&1";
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
}  // namespace

TEST(HeadlessRun, SameSeedSameLogAndPositionsOtherSeedOtherRun) {
    const RunResult a = run("--headless --frames 240 --seed 5");
    const RunResult b = run("--headless --frames 240 --seed 5");
    const RunResult c = run("--headless --frames 240 --seed 6");
    ASSERT_EQ(a.code, 0) << a.output;
    EXPECT_NE(a.output.find("crate"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("stopped after 240 frames"), std::string::npos) << a.output;
    EXPECT_EQ(a.output, b.output);
    EXPECT_NE(a.output, c.output);
}

TEST(HeadlessRun, BadOptionsAndUnknownScenesFailWithAClearLine) {
    const RunResult bad = run("--frames nope");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.output, "tormevik: --frames needs a whole number of at least 0, not 'nope'\n");
    const RunResult scene = run("--headless --scene Nowhere --frames 1");
    EXPECT_EQ(scene.code, 2);
    EXPECT_NE(scene.output.find("scene 'Nowhere' is not in the build list"), std::string::npos);
    const RunResult help = run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--seed S"), std::string::npos);
}
