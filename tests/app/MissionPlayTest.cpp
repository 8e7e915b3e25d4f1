// What a mission does in the shipped game, through the real executable: the aircraft-borne level
// is lost to the aircraft's fire when nobody fights back, a seeker launcher's lock brings its
// missile down on the locked soldier, and a patrolling soldier that ends his route takes position
// and opens fire. Each run is a headless session script; its report and log are the evidence.
#include "ExeSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// From the main menu through the shop and the grid into the mission.
std::string toMission(int level) {
    const std::string mission = "btnMission" + std::to_string(level);
    return "until object btnPlay 10\nclick btnPlay\n"
           "until object btnWeaponPlay 10\nclick btnWeaponPlay\n"
           "until object " +
           mission + " 10\nclick " + mission + "\n" +
           "until object btnStartGame 10\nclick btnStartGame\n";
}

std::vector<std::string> logLines(const nlohmann::json& report) {
    std::vector<std::string> out;
    for (const nlohmann::json& line : report["log"])
        out.push_back(line.is_string() ? line.get<std::string>() : line.dump());
    return out;
}

// The names the pattern's first group captures, in log order.
std::vector<std::string> captured(const nlohmann::json& report, const std::regex& pattern) {
    std::vector<std::string> out;
    for (const std::string& line : logLines(report)) {
        std::smatch m;
        if (std::regex_search(line, m, pattern)) out.push_back(m[1]);
    }
    return out;
}

class MissionPlay : public ExeSession {
protected:
    nlohmann::json play(const std::string& script, const std::string& extra = "") {
        const RunResult r = session(script, "--no-ads " + extra);
        nlohmann::json j = report();
        EXPECT_FALSE(j.is_discarded()) << r.output;
        EXPECT_EQ(r.code, 0) << (j.is_discarded() ? r.output : j["script"].dump());
        return j;
    }
    void prefs(const std::string& key, const std::string& value) {
        const RunResult r = run("prefs set " + key + " " + value);
        ASSERT_EQ(r.code, 0) << r.output;
    }
};

TEST_F(MissionPlay, TheAircraftLevelLeftAloneIsLostToTheAircraftsFire) {
    prefs("MissionUnlock", "7");
    const nlohmann::json j =
        play(toMission(7) + "until gameover 130\nwait 4\n", "--max-seconds 200");
    const nlohmann::json& g = j["global"];
    EXPECT_TRUE(g["isGameOver"].get<bool>());
    EXPECT_FALSE(g["isSuccess"].get<bool>());
    EXPECT_EQ(g["totalKill"].get<int>(), 0);
    // Their rounds found the gunship: the level's health drain emptied the player.
    EXPECT_LE(g["playerHealth"].get<float>(), 0) << g;
    EXPECT_NE(j["ui"].dump().find("GAME OVER"), std::string::npos) << j["ui"];
    // Four seconds on, every aircraft of both formations is gone from the sky.
    EXPECT_FALSE(j["objects"].contains("AirCraft")) << j["objects"];
}

TEST_F(MissionPlay, ASeekerLauncherShotLocksFiresItsMissileAndKills) {
    // The harbour mission: soldiers on the pier in the open, a fair test of a slow launcher
    // (on the busier levels the bot, one missile at a time, can be worn down first).
    prefs("MissionUnlock", "4");
    prefs("isGunPurchasedDumy3", "True");
    prefs("selectedGunIndex", "6");
    const nlohmann::json j = play(toMission(4) + "autoplay on\nwait 45\n", "--max-seconds 200");
    EXPECT_EQ(j["global"]["currentGun"], 6);
    const std::vector<std::string> locked =
        captured(j, std::regex(R"(missile away, locked on (\S+))"));
    ASSERT_FALSE(locked.empty()) << j["log"].dump(1);
    const std::vector<std::string> killed = captured(j, std::regex(R"((\S+) killed \()"));
    const std::set<std::string> dead(killed.begin(), killed.end());
    bool hitItsMark = false;
    for (const std::string& name : locked)
        hitItsMark |= dead.count(name) > 0;
    EXPECT_TRUE(hitItsMark) << j["log"].dump(1);
    EXPECT_GT(j["global"]["totalKill"].get<int>(), 0);
}

TEST_F(MissionPlay, APatrolThatEndsItsRouteTakesPositionAndOpensFire) {
    prefs("MissionUnlock", "5");
    const nlohmann::json j = play(toMission(5) + "wait 40\n", "--max-seconds 200");
    const std::vector<std::string> posted =
        captured(j, std::regex(R"((Soldier_L5_\d+) takes position)"));
    ASSERT_FALSE(posted.empty()) << j["log"].dump(1);
    // After his walk, the same soldier's gun: his first shot comes after he took position.
    bool fired = false;
    for (const std::string& soldier : posted) {
        bool sawPost = false;
        for (const std::string& line : logLines(j)) {
            if (line.find(soldier + " takes position") != std::string::npos) sawPost = true;
            if (sawPost && line.find(soldier + " opens fire") != std::string::npos) fired = true;
        }
    }
    EXPECT_TRUE(fired) << j["log"].dump(1);
    EXPECT_LT(j["global"]["playerHealth"].get<float>(), 100);
}

}  // namespace
