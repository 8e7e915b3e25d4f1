/*
 * Checks how command-line words become an Options value and when a window can be opened.
 * parseOptions receives the words without the program name and returns the options together with
 * an error text, where an empty text means success. It judges the words alone; whether a named
 * path exists and is of the right kind is left to checkPaths, which takes the filled Options and
 * answers with the same sort of text. displayAvailable reads the environment through a function
 * handed to it, so its cases need no real display.
 */
#include "platform/app/DisplayCheck.h"
#include "platform/app/Options.h"

#include <gtest/gtest.h>

TEST(Options, GoodCommandLinesParse) {
    const auto r = parseOptions({"--headless", "--frames", "30", "--seed", "99", "--scene",
                                 "Sandbox", "--data-dir", "/tmp/x"});
    // An assertion rather than an expectation: after a parse error the option values below would
    // say nothing useful.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(r.options.seed, 99u);
    // Kept apart from the seed's value, so a seed the user typed can be told from a default.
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
    // 2.5 and 12.5 have exact binary forms, so these floats can be compared for equality.
    EXPECT_EQ(w.options.screenshotAt, 2.5f);
    EXPECT_EQ(w.options.contentDir, "mods/c");

    const auto s = parseOptions(
        {"--script", "run.txt", "--report", "out/r.json", "--max-seconds", "12.5", "--autoplay"});
    ASSERT_EQ(s.error, "");
    EXPECT_EQ(s.options.script, "run.txt");
    EXPECT_EQ(s.options.report, "out/r.json");
    EXPECT_EQ(s.options.maxSeconds, 12.5f);
    EXPECT_TRUE(s.options.autoplay);
    // With no limit given the value is absent rather than some number, so code must test for it
    // before use.
    EXPECT_FALSE(parseOptions({}).options.maxSeconds.has_value());
}

TEST(Options, BadCommandLinesGetOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    // Some values are well-formed but out of range: 100x100 reads as a size yet is below 160x120,
    // and "inf" reads as a number yet is refused as a limit.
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
    // The first word labels a failure, so a case needs at least one word.
    for (const Case& c : cases)
        EXPECT_EQ(parseOptions(c.args).error, c.error) << c.args[0];
}

TEST(Options, EmptyValuesExtraWordsAndClashesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // An empty value gets a different message from a missing one: "--scene" at the end of the line
    // "needs a value", while "--scene" followed by "" "needs a value, not an empty one".
    const Case cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
        {{"--scene", ""}, "--scene needs a value, not an empty one"},
        {{"--content", ""}, "--content needs a value, not an empty one"},
        {{"--script", ""}, "--script needs a value, not an empty one"},
        {{"check-content", "extra"}, "check-content takes only --content DIR, not 'extra'"},
        {{"check-content", "--plain"}, "check-content takes only --content DIR, not '--plain'"},
        {{"--ads", "--no-ads"}, "--ads and --no-ads cannot go together"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseOptions(c.args).error, c.error) << c.args[0];
    const auto check = parseOptions({"check-content", "--content", "c"});
    EXPECT_EQ(check.error, "");
    EXPECT_EQ(check.options.contentDir, "c");
    EXPECT_TRUE(parseOptions({"--ads"}).options.ads);
    EXPECT_FALSE(parseOptions({}).options.ads);
}

TEST(Options, NamedPathsMustBeWhatTheyAreFor) {
    // Relies on the source tree having a content folder with build.json in it, as a real folder
    // and a real file to point at.
    const std::string here = std::string(TORMEVIK_SOURCE_DIR) + "/content";
    Options o;
    // Options that name no path have nothing to check and pass.
    EXPECT_EQ(checkPaths(o), "");
    o.contentDir = here;
    EXPECT_EQ(checkPaths(o), "");
    o.contentDir = "/nonexistent";
    EXPECT_EQ(checkPaths(o), "--content needs a content folder; '/nonexistent' is not a folder");
    o.contentDir = here + "/build.json";
    EXPECT_NE(checkPaths(o), "");
    // Cleared so that the content error from the step before cannot be the one reported for the
    // script.
    o.contentDir.clear();
    o.script = here;
    EXPECT_EQ(checkPaths(o), "--script needs a script file; '" + here + "' is a folder");
    o.script = here + "/build.json";  // a file; whether it is a good script is the script's
    EXPECT_EQ(checkPaths(o), "");
}

TEST(Options, HelpListsTheSubCommandsAndTheAdsSwitch) {
    const std::string help = usageText();
    // The space after "--ads" keeps a longer option with the same start from satisfying the
    // search.
    for (const char* word : {"check-content", "prefs list", "--ads ", "--no-ads"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(DisplayCheck, AWindowNeedsADisplayOrAChosenDriver) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool available;
    };
    const Case cases[] = {
        {"", "", "", false},
        {":0", "", "", true},
        {"", "wayland-0", "", true},
        {"", "", "offscreen", true},  // asked for by hand
    };
    for (const Case& c : cases) {
        // Stands in for getenv. A name outside the three gives an empty string, as an unset
        // variable does here, and the real environment of the test run has no influence.
        const auto env = [&](const char* name) {
            const std::string n = name;
            return std::string(n == "DISPLAY"           ? c.display
                               : n == "WAYLAND_DISPLAY" ? c.wayland
                               : n == "SDL_VIDEODRIVER" ? c.driver
                                                        : "");
        };
        EXPECT_EQ(displayAvailable(env), c.available)
            << c.display << "|" << c.wayland << "|" << c.driver;
    }
}
