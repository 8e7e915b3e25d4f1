// The air-combat module through the real executable: a scripted pilot flies the "Classic"
// mission, fires with the right half of the screen, and shoots the bomber ahead down.
#include "ExeSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

bool logHas(const nlohmann::json& report, const std::string& text) {
    for (const auto& line : report["log"])
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

class AircombatSession : public ExeSession {};

TEST_F(AircombatSession, APilotFiringInClassicShootsAnEnemyDown) {
    std::string script = "wait 0.5\n";
    for (int i = 0; i < 60; ++i)
        script += "tap 0.8 0.5\nwait 0.1\n";  // a finger on the fire half of the screen
    script += "wait 1\n";
    const RunResult r = session(script, "--scene Classic");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << reportText();
    EXPECT_EQ(j["scene"], "Classic");
    EXPECT_TRUE(logHas(j, "LeadBomber destroyed by PlayerPlane")) << j["log"];
    EXPECT_TRUE(logHas(j, "air combat: kills 1, score 250")) << j["log"];
    EXPECT_EQ(j["objects"]["Player"], 1);  // still flying
}

TEST_F(AircombatSession, WithoutFiringTheBomberFliesOn) {
    const RunResult r = session("wait 6.5\n", "--scene Classic");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << reportText();
    EXPECT_FALSE(logHas(j, "LeadBomber destroyed")) << j["log"];
}

}  // namespace
