// What a new player meets in the first minutes: starting without a display, mistyped command
// lines, and the output of a run holding the game's own lines only.
#include "ExeSession.h"
#include "platform/store/TemporaryStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The executable under a changed environment (env's own syntax: -u NAME, NAME=VALUE), bounded
// in time so a run that never ends fails instead of hanging the suite.
RunResult runWithEnv(const std::string& env, const std::string& args) {
    static const TemporaryFolder data;
    const std::string cmd = "env " + env + " timeout 120 " + std::string(TORMEVIK_EXE) +
                            " --data-dir '" + data.path().string() + "' " + args + " 2>&1";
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

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

}  // namespace

TEST(FirstRun, WithoutADisplayTheGameRunsHeadlessAndEndsByItself) {
    const RunResult r =
        runWithEnv("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--scene Sandbox --seed 2");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("no display found (DISPLAY is not set): running headless"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("display: "), std::string::npos) << "no hidden window: " << r.output;
    EXPECT_NE(r.output.find("stopped after 600 frames"), std::string::npos) << r.output;
}

TEST(FirstRun, MistypedCommandLinesStopWithOneLineAndCodeTwo) {
    struct Case {
        std::string args;
        std::string line;
    };
    const TemporaryFolder folder;
    const std::string dir = folder.path().string();
    const Case cases[] = {
        {"--headless --content /nonexistent",
         "tormevik: --content needs a content folder; '/nonexistent' is not a folder"},
        {"--headless --script '" + dir + "'",
         "tormevik: --script needs a script file; '" + dir + "' is a folder"},
        {"--headless --scene ''", "tormevik: --scene needs a value, not an empty one"},
        {"check-content extra", "tormevik: check-content takes only --content DIR, not 'extra'"},
    };
    for (const Case& c : cases) {
        const RunResult r = runWithEnv("-u DISPLAY", c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output, c.line + "\n") << c.args;
    }
    // --data-dir goes through the same check ("" after the folder the helper passes wins).
    const RunResult empty = runWithEnv("-u DISPLAY", "--headless --data-dir ''");
    EXPECT_EQ(empty.code, 2);
    EXPECT_EQ(empty.output, "tormevik: --data-dir needs a value, not an empty one\n");
}

// A sound library that talks (here made to, by its own log setting) is not heard: a windowed
// run prints the game's lines, and the sound line is one of them.
TEST(FirstRun, TheSoundLibrarysOwnChatterStaysOutOfTheOutput) {
    const RunResult r = runWithEnv("SDL_VIDEODRIVER=offscreen ALSOFT_LOGLEVEL=3",
                                   "--scene Sandbox --seed 2 --frames 5 --window 320x180");
    ASSERT_EQ(r.code, 0) << r.output;
    int soundLines = 0;
    for (const std::string& line : lines(r.output)) {
        EXPECT_EQ(line.find("AL lib"), std::string::npos) << line;
        EXPECT_EQ(line.find("ALSOFT"), std::string::npos) << line;
        EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << line;
        EXPECT_EQ(line.find("XDG_RUNTIME_DIR"), std::string::npos) << line;
        soundLines += line.find("sound: ") != std::string::npos;
    }
    EXPECT_EQ(soundLines, 1) << r.output;
}

namespace {
// From a fresh start through the shop, the mission grid and the briefing into the first
// mission, where the ad policies would show their full-screen ads.
constexpr const char* kIntoTheFirstMission =
    "until object btnPlay 5\n"
    "wait 0.5\n"
    "click btnPlay\n"
    "wait 0.5\n"
    "click btnWeaponPlay\n"
    "wait 0.5\n"
    "click btnMission1\n"
    "wait 0.5\n"
    "click btnStartGame\n"
    "wait 6\n";

class DesktopAds : public ExeSession {};
class DemoBot : public ExeSession {};
}  // namespace

TEST_F(DesktopAds, NoAdNetworkMeansNoFillAndNothingCoversTheGame) {
    const RunResult r = session(kIntoTheFirstMission);
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    EXPECT_EQ(j["ads"]["fill"], false) << j["ads"];
    EXPECT_EQ(j["ads"]["fullScreenShown"], 0) << j["ads"];
    // The clock ran with the frames: nothing paused it.
    EXPECT_NEAR(j["frames"].get<double>() / 60, j["time"].get<double>(), 0.1);
}

// --ads brings the stand-ins back for testing the policies; under each one the game's clock
// stands still, as a phone pauses an app under an interstitial.
TEST_F(DesktopAds, WithAdsTheirPlaceholdersShowAndTheGameClockWaitsUnderThem) {
    const RunResult r = session(kIntoTheFirstMission, "--ads");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    EXPECT_EQ(j["ads"]["fill"], true) << j["ads"];
    ASSERT_GT(j["ads"]["fullScreenShown"].get<int>(), 0) << j["ads"];
    // Each ad stays up for seconds (it closes itself after 15 when nobody taps its button);
    // none of that time reached the game.
    const double wall = j["frames"].get<double>() / 60;
    const double game = j["time"].get<double>();
    EXPECT_GT(wall - game, 5.0) << "frames " << j["frames"] << ", game time " << game;
    EXPECT_LT(game, 9.5);  // the script's own waits, and a little more
}

// The main menu opens with the rate-for-bonus offer over it (armed by an earlier mission): the
// demo bot answers it as a player would and goes on into a mission.
TEST_F(DemoBot, AnswersTheRateOfferThenPlaysOn) {
    ASSERT_EQ(run("prefs set showBonus true").code, 0);
    const RunResult r = run("--headless --autoplay --seed 1 --max-seconds 20 --report '" +
                            reportFile.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<std::string> presses;
    for (const std::string& line : lines(r.output))
        if (line.rfind("autoplay: ", 0) == 0) presses.push_back(line.substr(10));
    ASSERT_GE(presses.size(), 5u) << r.output;
    EXPECT_EQ(presses[0], "rate5StarsNotNowClicked");
    EXPECT_EQ(std::count(presses.begin(), presses.end(), "btnPlay"), 1) << r.output;
    EXPECT_NE(std::find(presses.begin(), presses.end(), "btnStartGame"), presses.end()) << r.output;
    EXPECT_EQ(report()["store"]["showBonus"], "true") << "not now keeps the offer for later";
}

// Pause, then main menu, in a mission with a countdown: the menu that follows counts nothing
// down, shows no time and loses no mission.
TEST_F(DemoBot, TheCountdownStaysWithItsMission) {
    const std::string script = std::string(kIntoTheFirstMission) +
                               "key Escape\n"
                               "wait 0.5\n"
                               "click btnbcMenu\n"
                               "until object btnPlay 10\n"
                               "wait 3\n";
    const RunResult r = session(script, "--no-ads");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    EXPECT_EQ(j["global"]["useTimer"], false) << j["global"];
    EXPECT_EQ(j["global"]["isGameOver"], false);
    EXPECT_EQ(j["ui"].dump().find("Time Left"), std::string::npos) << j["ui"];
}
