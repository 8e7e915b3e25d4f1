#include "platform/app/Options.h"

#include <gtest/gtest.h>

TEST(Options, GoodCommandLinesParse) {
    const auto r = parseOptions({"--headless", "--frames", "30", "--seed", "99", "--scene",
                                 "Sandbox", "--data-dir", "/tmp/x"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(r.options.seed, 99u);
    EXPECT_TRUE(r.options.seedGiven);
    EXPECT_EQ(r.options.scene, "Sandbox");
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
}

TEST(Options, BadCommandLinesGetOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly' (see --help)"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number of at least 0, not 'ten'"},
        {{"--frames", "-1"}, "--frames needs a whole number of at least 0, not '-1'"},
        {{"--seed", "1.5"}, "--seed needs a whole number of at least 0, not '1.5'"},
        {{"--scene"}, "--scene needs a value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseOptions(c.args).error, c.error) << c.args[0];
}
