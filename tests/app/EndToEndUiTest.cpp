// The shipped game through the real executable, for what a player presses and picks up: the
// HUD's pause button pressed at its centre (over its icon) pauses, and resume brings the HUD
// back; a medical kit dropped by parachute onto the gunner heals him; the main menu leads to the
// region screen, whose first region opens on its shot and then the mission, and whose CONTINUE
// goes to the region of the stored mission; the briefing's CHANGE GUN goes back to the shop.
#include "ExeSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <string>

namespace {

// From a fresh start into the named (unlocked) mission.
std::string toMission(int level) {
    return "until object btnPlay 10\nclick btnPlay\n"
           "until object btnWeaponPlay 10\nclick btnWeaponPlay\n"
           "until object btnMission" +
           std::to_string(level) + " 10\nclick btnMission" + std::to_string(level) +
           "\n"
           "until object btnStartGame 10\nclick btnStartGame\n"
           "until object GameOn(Clone) 10\n";
}

class EndToEndUi : public ExeSession {
protected:
    nlohmann::json play(const std::string& script) {
        const RunResult r = session(script, "--no-ads");
        EXPECT_EQ(r.code, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000
                                                                       : 0);
        nlohmann::json j = report();
        EXPECT_FALSE(j.is_discarded()) << r.output;
        return j;
    }
};

TEST_F(EndToEndUi, ThePauseButtonPressedAtItsCentrePausesAndResumeBringsTheHudBack) {
    const nlohmann::json j = play(toMission(1) +
                                  "wait 1\n"
                                  "click btnPause\n"
                                  "until object btnResume 5\n"
                                  "wait 1\n"
                                  "click btnResume\n"
                                  "until object btnPause 5\n"
                                  "wait 1\n"
                                  "click btnPause\n"
                                  "wait 1\n");
    ASSERT_EQ(j["script"], nlohmann::json({{"ok", true}})) << j["script"] << j["log"];
    EXPECT_EQ(j["global"]["isPause"], true);
    EXPECT_EQ(j["global"]["isGameOver"], false);
}

TEST_F(EndToEndUi, AMedicalKitDroppedOnTheGunnerHealsHim) {
    ASSERT_EQ(run("prefs set MissionUnlock 2").code, 0);
    // Nobody plays: the soldiers' fire wears the health down until the kit lands.
    // The kit lands about 25 s in; an idle gunner on this level falls near 40 s.
    const nlohmann::json j = play(toMission(2) + "wait 30\n");
    ASSERT_EQ(j["script"], nlohmann::json({{"ok", true}})) << j["script"];
    static const std::regex healed(R"(medical kit: health ([0-9.]+) -> ([0-9.]+))");
    int heals = 0;
    for (const nlohmann::json& line : j["log"]) {
        const std::string text = line.is_string() ? line.get<std::string>() : line.dump();
        std::smatch m;
        if (!std::regex_search(text, m, healed)) continue;
        ++heals;
        EXPECT_LT(std::stof(m[1]), 100.0f) << "the kit came before any hit";
        EXPECT_NEAR(std::stof(m[2]), std::stof(m[1]) + 10, 0.05f) << text;
    }
    EXPECT_EQ(heals, 1) << j["log"];
    EXPECT_EQ(j["global"]["isGameOver"], false);
}

TEST_F(EndToEndUi, TheCampaignMapLeadsThroughARegionBackIntoTheMission) {
    const nlohmann::json j = play(
        "until object btnBackToMenu 10\n"
        "wait 0.5\n"
        "click btnBackToMenu\n"
        "until scene Menu 5\n"
        "until object Mission1btn 5\n"
        "wait 0.5\n"
        "click Mission1btn\n"
        "until scene gameplay1 5\n"
        "until scene GamePlay1 10\n"
        "until object btnPlay 10\n");
    ASSERT_EQ(j["script"], nlohmann::json({{"ok", true}})) << j["script"] << j["log"];
    EXPECT_EQ(j["scene"], "GamePlay1");
}

TEST_F(EndToEndUi, TheCampaignMapsContinueGoesToTheRegionOfTheStoredMission) {
    // Mission 3 lives in the second region, and in the harbour scene.
    for (const char* set : {"prefs set MissionUnlock 3", "prefs set selectedLevel 3"}) {
        const RunResult r = run(set);
        ASSERT_EQ(r.code, 0) << r.output;
    }
    const nlohmann::json j = play(
        "until object btnBackToMenu 10\n"
        "wait 0.5\n"
        "click btnBackToMenu\n"
        "until scene Menu 5\n"
        "until object btnContinueCampaign 5\n"
        "wait 0.5\n"
        "click btnContinueCampaign\n"
        "until scene gameplay2 5\n"
        "until scene GamePlay2 10\n"
        "until object btnPlay 10\n");
    ASSERT_EQ(j["script"], nlohmann::json({{"ok", true}})) << j["script"] << j["log"];
    EXPECT_EQ(j["scene"], "GamePlay2");
}

TEST_F(EndToEndUi, TheBriefingsChangeGunGoesBackToTheShopAndOnIntoTheMission) {
    const nlohmann::json j = play(
        "until object btnPlay 10\nclick btnPlay\n"
        "until object btnWeaponPlay 10\nclick btnWeaponPlay\n"
        "until object btnMission1 10\nclick btnMission1\n"
        "until object btnChangeGun 10\nclick btnChangeGun\n"
        // The shop again, and from it the grid and the briefing as before.
        "until object btnWeaponPlay 5\n"
        "wait 0.5\n"
        "click btnWeaponPlay\n"
        "until object btnMission1 10\nclick btnMission1\n"
        "until object btnStartGame 10\nclick btnStartGame\n"
        "until object GameOn(Clone) 10\n");
    ASSERT_EQ(j["script"], nlohmann::json({{"ok", true}})) << j["script"] << j["log"];
    EXPECT_EQ(j["scene"], "GamePlay1");
    EXPECT_EQ(j["global"]["targetKill"], 2) << "mission 1 set up";
}

}  // namespace
