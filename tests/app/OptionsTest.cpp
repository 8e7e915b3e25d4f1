/*
 * Passes argument lists to parseOptions and checks both parts of its result: the filled-in options
 * when the error is empty, and the error text when it is not. The accepted lines come in three
 * groups that together mix bare flags, numbers, sizes and paths. The refused ones sit in a table
 * that pairs arguments with the full expected message, so rewording a message means changing its
 * row here.
 */
#include "platform/app/Options.h"

#include <gtest/gtest.h>

TEST(Options, GoodCommandLinesParse) {
    const auto r = parseOptions({"--headless", "--frames", "30", "--seed", "99", "--scene",
                                 "Sandbox", "--data-dir", "/tmp/x"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(r.options.seed, 99u);
    // Checked beside the value, because the number alone cannot show that the seed came from the
    // command line.
    EXPECT_TRUE(r.options.seedGiven);
    EXPECT_EQ(r.options.scene, "Sandbox");
    EXPECT_EQ(r.options.dataDir, "/tmp/x");

    const auto w = parseOptions({"--window", "800x600", "--fullscreen", "--screenshot", "s.png",
                                 "--at", "2.5", "--content", "mods/c"});
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.options.windowWidth, 800);
    EXPECT_EQ(w.options.windowHeight, 600);
    EXPECT_TRUE(w.options.fullscreen);
    EXPECT_EQ(w.options.screenshot, "s.png");
    EXPECT_EQ(w.options.screenshotAt, 2.5f);
    EXPECT_EQ(w.options.contentDir, "mods/c");

    const auto s = parseOptions(
        {"--script", "run.txt", "--report", "out/r.json", "--max-seconds", "12.5", "--autoplay"});
    ASSERT_EQ(s.error, "");
    EXPECT_EQ(s.options.script, "run.txt");
    EXPECT_EQ(s.options.report, "out/r.json");
    EXPECT_EQ(s.options.maxSeconds, 12.5f);
    EXPECT_TRUE(s.options.autoplay);
    // An empty command line leaves the limit unset instead of zero; zero itself is refused in the
    // table below.
    EXPECT_FALSE(parseOptions({}).options.maxSeconds.has_value());
}

TEST(Options, BadCommandLinesGetOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // 100x100 has the right form but is under the 160x120 minimum, so it gets the same message as
    // text that is no size. The inf row matters because infinity would pass a bare "above 0"
    // comparison.
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly' (see --help)"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number of at least 0, not 'ten'"},
        {{"--frames", "-1"}, "--frames needs a whole number of at least 0, not '-1'"},
        {{"--seed", "1.5"}, "--seed needs a whole number of at least 0, not '1.5'"},
        {{"--scene"}, "--scene needs a value"},
        {{"--window", "big"},
         "--window needs a size such as 1280x720 (at least 160x120), not 'big'"},
        {{"--window", "100x100"},
         "--window needs a size such as 1280x720 (at least 160x120), not '100x100'"},
        {{"--at", "2"}, "--at goes with --screenshot FILE"},
        {{"--screenshot", "a.png", "--at", "soon"},
         "--at needs a number of seconds of at least 0, not 'soon'"},
        {{"play"}, "unknown command 'play' (see --help)"},
        {{"--script"}, "--script needs a value"},
        {{"--max-seconds", "0"}, "--max-seconds needs a number of seconds above 0, not '0'"},
        {{"--max-seconds", "-3"}, "--max-seconds needs a number of seconds above 0, not '-3'"},
        {{"--max-seconds", "inf"}, "--max-seconds needs a number of seconds above 0, not 'inf'"},
    };
    // A failed comparison prints the first argument as its label, so a row with an empty argument
    // list must not be added.
    for (const Case& c : cases)
        EXPECT_EQ(parseOptions(c.args).error, c.error) << c.args[0];
}
