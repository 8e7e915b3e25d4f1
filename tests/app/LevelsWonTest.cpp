// Every playable level through the real executable: from the main menu into the mission, the bot
// plays it on seed 1 and must win before the level's countdown ends; on the ground levels the
// soldiers' fire must have cost the player health on the way.
#include "ExeSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

namespace {

struct LevelCase {
    int level;
    float timer;  // the level's countdown, seconds
    bool ground;  // soldiers shoot back
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class LevelsWon : public ExeSession, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelsWon, TheBotWinsOnSeedOneBeforeTheCountdownEnds) {
    const LevelCase c = GetParam();
    // A fresh store opens level 1 only.
    const RunResult primed = run("prefs set MissionUnlock 10");
    ASSERT_EQ(primed.code, 0) << primed.output;

    // Each button as soon as it shows: menu time is frames the sanitiser build pays for.
    const std::string mission = "btnMission" + std::to_string(c.level);
    const std::string script =
        "until object btnPlay 10\nclick btnPlay\n"
        "until object btnWeaponPlay 10\nclick btnWeaponPlay\n"
        "until object " +
        mission + " 10\nclick " + mission + "\n" +
        "until object btnStartGame 10\nclick btnStartGame\n"
        "autoplay on\nuntil success 200\n";
    const RunResult played = session(script, "--no-ads --max-seconds 400");
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << played.output;
    EXPECT_EQ(played.code, 0) << j["log"].dump(1);
    EXPECT_TRUE(j["script"]["ok"].get<bool>()) << j["script"].dump();

    const nlohmann::json& g = j["global"];
    EXPECT_TRUE(g["isSuccess"].get<bool>());
    EXPECT_FALSE(g["isGameOver"].get<bool>()) << "the countdown or the enemy ended it first";
    EXPECT_GE(g["totalKill"].get<int>(), g["targetKill"].get<int>());
    // Game time since the run began, menus included: the mission's own clock is shorter still.
    EXPECT_LT(j["time"].get<double>(), c.timer);
    const float health = g["playerHealth"].get<float>();
    EXPECT_GT(health, 0);
    if (c.ground) {
        EXPECT_LT(health, 100) << "the soldiers' fire never reached the player";
    }
}

INSTANTIATE_TEST_SUITE_P(Playable, LevelsWon,
                         ::testing::Values(LevelCase{1, 120, false}, LevelCase{2, 120, true},
                                           LevelCase{3, 100, true}, LevelCase{4, 120, true},
                                           LevelCase{5, 120, true}, LevelCase{6, 70, false},
                                           LevelCase{7, 120, false},
                                           LevelCase{8, 120, true}, LevelCase{9, 120, true},
                                           LevelCase{10, 120, true}),
                         [](const ::testing::TestParamInfo<LevelCase>& param) {
                             return "Level" + std::to_string(param.param.level);
                         });

}  // namespace
