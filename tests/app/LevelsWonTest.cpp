// Every playable level through the real executable: from the main menu into the mission, the bot
// plays it on seed 1 and must win before the level's countdown ends; on the ground levels the
// soldiers' fire must have cost the player health on the way.
#include "ExeSession.h"
#include "platform/store/TemporaryStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct LevelCase {
    int level;
    float timer;  // the level's countdown, seconds
    bool ground;  // soldiers shoot back
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class LevelsWon : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelsWon, TheBotWinsOnSeedOneBeforeTheCountdownEnds) {
    const LevelCase c = GetParam();
    TemporaryFolder data;
    TemporaryFolder out;
    // A fresh store opens level 1 only.
    const RunResult primed = runExe(data.path(), "prefs set MissionUnlock 10");
    ASSERT_EQ(primed.code, 0) << primed.output;

    const fs::path script = out.path() / "level.txt";
    const fs::path reportFile = out.path() / "level.json";
    // Each button as soon as it shows: menu time is frames the sanitiser build pays for.
    const std::string mission = "btnMission" + std::to_string(c.level);
    std::ofstream(script) << "until object btnPlay 10\nclick btnPlay\n"
                          << "until object btnWeaponPlay 10\nclick btnWeaponPlay\n"
                          << "until object " << mission << " 10\nclick " << mission << "\n"
                          << "until object btnStartGame 10\nclick btnStartGame\n"
                          << "autoplay on\nuntil success 200\n";
    const RunResult played =
        runExe(data.path(), "--headless --no-ads --seed 1 --max-seconds 400 --script '" +
                                script.string() + "' --report '" + reportFile.string() + "'");
    const int code = played.code;
    const std::string& output = played.output;
    const nlohmann::json report = nlohmann::json::parse(readWholeFile(reportFile), nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << output;
    EXPECT_EQ(code, 0) << report["log"].dump(1);
    EXPECT_TRUE(report["script"]["ok"].get<bool>()) << report["script"].dump();

    const nlohmann::json& g = report["global"];
    EXPECT_TRUE(g["isSuccess"].get<bool>());
    EXPECT_FALSE(g["isGameOver"].get<bool>()) << "the countdown or the enemy ended it first";
    EXPECT_GE(g["totalKill"].get<int>(), g["targetKill"].get<int>());
    // Game time since the run began, menus included: the mission's own clock is shorter still.
    EXPECT_LT(report["time"].get<double>(), c.timer);
    const float health = g["playerHealth"].get<float>();
    EXPECT_GT(health, 0);
    if (c.ground) {
        EXPECT_LT(health, 100) << "the soldiers' fire never reached the player";
    }
}

INSTANTIATE_TEST_SUITE_P(Playable, LevelsWon,
                         ::testing::Values(LevelCase{1, 120, false}, LevelCase{2, 120, true},
                                           LevelCase{3, 100, true}, LevelCase{4, 120, true},
                                           LevelCase{5, 120, true}, LevelCase{7, 120, false},
                                           LevelCase{8, 120, true}, LevelCase{9, 120, true},
                                           LevelCase{10, 120, true}),
                         [](const ::testing::TestParamInfo<LevelCase>& param) {
                             return "Level" + std::to_string(param.param.level);
                         });

}  // namespace
