#pragma once
// Command-line options of the tormevik executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;    // start in this scene instead of the first of the build list
    std::string dataDir;  // overrides the player's data folder
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool windowGiven = false;  // --window or --fullscreen: over the player's stored display
    bool noAds = false;               // every ad off
    bool ads = false;                 // the stand-in ads fill (by default they report no fill)
    std::string screenshot;           // write one picture of the game to this PNG file...
    float screenshotAt = 0;           // ...once this much time has passed
    std::string contentDir;           // read the game's content from here instead
    std::string script;               // a session script to run (see Script.h)
    std::string report;               // write the run's JSON report here when it ends
    std::optional<float> maxSeconds;  // stop once this much game time has passed
    bool autoplay = false;            // the bot plays (without a script: level after level)
    std::string artDir;               // generated textures and sounds (set by the build)
    // A sub-command and its words ("prefs", "set", KEY, VALUE, ...); empty to run the game.
    // Options the app does not know are passed on to the sub-command (prefs set ... --plain).
    std::vector<std::string> command;
};

struct ParseResult {
    Options options;
    std::string error;  // one line; empty when the command line was good
};

ParseResult parseOptions(const std::vector<std::string>& args);
const char* usageText();
// The paths the command line names that must exist as given (content folder, script file):
// one line, empty when they are fine. Separate from parsing, which touches no file.
std::string checkPaths(const Options& o);
