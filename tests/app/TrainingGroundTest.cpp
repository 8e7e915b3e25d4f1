// The training ground through the real executable: from the main menu's help panel in, a walk
// down onto the beach, a squad order clicked on the yard floor, and Escape back to the game.
#include "ExeSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <regex>
#include <string>

namespace {

const std::string kIntoTraining =
    "until object btnPlay 10\n"
    "wait 0.5\n"
    "click BtnHelp\n"
    "wait 0.5\n"
    "click btnTraining\n"
    "until scene TrainingGround 10\n"
    "wait 1\n"
    "key Space\n"  // any key ends the intro orbit
    "wait 0.5\n";

struct Point {
    float x, z;
};

// The last order the command view gave, from its log line.
bool lastOrder(const nlohmann::json& report, Point& out) {
    static const std::regex order(R"(Move order to \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\))");
    bool found = false;
    for (const nlohmann::json& line : report["log"]) {
        const std::string text = line.is_string() ? line.get<std::string>() : line.dump();
        std::smatch m;
        if (std::regex_search(text, m, order)) {
            out = {std::stof(m[1]), std::stof(m[3])};
            found = true;
        }
    }
    return found;
}

class TrainingGround : public ExeSession {};

TEST_F(TrainingGround, WalkToTheBeachAndIntoThePoolThenSendASoldierRoundTheWall) {
    // A walks left: 28 units at walking pace takes the player off the grass onto the sand.
    // In the command view a tap on the yard east of the long wall sends soldier 1 there; the
    // straight way is blocked, so he goes round by the cover nodes.
    const RunResult r = session(kIntoTraining +
                                    "hold A 4\n"
                                    "wait 0.3\n"
                                    "key C\n"
                                    "wait 0.5\n"
                                    "tap 0.486 0.627\n"
                                    "wait 0.5\n",
                                "--no-ads --max-seconds 120");
    ASSERT_EQ(r.code, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
    nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["scene"], "TrainingGround");
    EXPECT_EQ(j["ui"]["GroundStatus"], "Ground: sand") << j["ui"];
    Point order{};
    ASSERT_TRUE(lastOrder(j, order)) << j["log"];
    EXPECT_NEAR(order.x, 37, 1.0);
    EXPECT_NEAR(order.z, 1, 1.0);
    EXPECT_NE(j["ui"]["SquadStatus"].get<std::string>().find("Soldier 1: moving"),
              std::string::npos)
        << j["ui"];

    // Further left, into the pool: the splash appears and the steps fall silent. Then the
    // same order with time for the walk: the soldier stands at the clicked point.
    const RunResult walked = session(kIntoTraining +
                                         "hold A 6.8\n"
                                         "until object TrainingSplash(Clone) 3\n"
                                         "key C\n"
                                         "wait 0.5\n"
                                         "tap 0.486 0.627\n"
                                         "wait 12\n",
                                     "--no-ads --max-seconds 120");
    ASSERT_EQ(walked.code, 0) << walked.output.substr(
        walked.output.size() > 3000 ? walked.output.size() - 3000 : 0);
    j = report();
    EXPECT_EQ(j["ui"]["GroundStatus"], "Ground: water") << j["ui"];
    ASSERT_TRUE(lastOrder(j, order)) << j["log"];
    static const std::regex holding(R"(Soldier 1: holding at (-?[\d.]+), (-?[\d.]+))");
    const std::string status = j["ui"]["SquadStatus"].get<std::string>();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(status, m, holding)) << status;
    EXPECT_NEAR(std::stof(m[1]), order.x, 0.2f) << status;
    EXPECT_NEAR(std::stof(m[2]), order.z, 0.2f) << status;
}

TEST_F(TrainingGround, GetIntoTheCarAndDriveOff) {
    // Up the field and left to the car parked at (-8, 2), in with E, and forward for two
    // seconds: the car has gone well down the road it faces, the player with it.
    const RunResult r = session(kIntoTraining +
                                    "hold W 1.8\n"
                                    "hold A 0.9\n"
                                    "key E\n"
                                    "hold W 2\n",
                                "--no-ads --max-seconds 60");
    ASSERT_EQ(r.code, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
    const nlohmann::json j = report();
    EXPECT_NE(j["ui"]["TrainingHint"].get<std::string>().find("E get out"), std::string::npos)
        << j["ui"];
    static const std::regex driving(R"(Driving at (-?[\d.]+), (-?[\d.]+))");
    const std::string status = j["ui"]["GunStatus"].get<std::string>();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(status, m, driving)) << status;
    const float dx = std::stof(m[1]) + 8, dz = std::stof(m[2]) - 2;
    EXPECT_GT(std::hypot(dx, dz), 15) << status;
    EXPECT_GT(dz, 0) << "the car drives the way it faces: " << status;
}

TEST_F(TrainingGround, EscapeLeadsBackToTheGame) {
    const RunResult r = session(kIntoTraining +
                                    "key Escape\n"
                                    "until scene GamePlay1 10\n"
                                    "until object btnPlay 10\n",
                                "--no-ads --max-seconds 60");
    ASSERT_EQ(r.code, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
    EXPECT_EQ(report()["scene"], "GamePlay1");
}

}  // namespace
