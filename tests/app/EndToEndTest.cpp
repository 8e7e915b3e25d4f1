// The shipped game through the real executable, as a player goes: menu, shop, mission grid,
// missions won by the bot and lost on the clock, the results screens, and what the data folder
// keeps between runs. Each run is a headless session script; its report is the evidence.
#include "ExeSession.h"
#include "game/MissionScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <string>

namespace {

constexpr int kMissionReward = 900;

// The bot wins; the results screen pays a few seconds later.
std::string winMission(int level) {
    return scriptToMission(level) +
           "autoplay on\n"
           "until success 200\n"
           "wait 3\n";
}

int storedInt(const nlohmann::json& report, const char* key) {
    const nlohmann::json& v = report["store"][key];
    return v.is_string() ? std::stoi(v.get<std::string>()) : -1;
}

int hitPrice(const nlohmann::json& report) {
    const nlohmann::json& g = report["global"];
    return 100 * g["headShots"].get<int>() + 70 * g["bodyshot"].get<int>() +
           50 * g["legShot"].get<int>();
}

int hits(const nlohmann::json& report) {
    const nlohmann::json& g = report["global"];
    return g["headShots"].get<int>() + g["bodyshot"].get<int>() + g["legShot"].get<int>();
}

// What the results screen paid for pickups, from its log line; -1 when it did not pay.
int pickupCoins(const nlohmann::json& report) {
    static const std::regex paid(R"(mission paid: (\d+) for the mission and the hits, (\d+) for)");
    int coins = -1;
    for (const nlohmann::json& line : report["log"]) {
        std::smatch m;
        const std::string text = line.is_string() ? line.get<std::string>() : line.dump();
        if (std::regex_search(text, m, paid)) coins = std::stoi(m[2]);
    }
    return coins;
}

// The results screen lists what the shared state counted and what the hits earned.
void expectResultsScreen(const nlohmann::json& report) {
    const nlohmann::json& ui = report["ui"];
    const nlohmann::json& g = report["global"];
    EXPECT_EQ(ui["headShotScore"], std::to_string(g["headShots"].get<int>())) << ui;
    EXPECT_EQ(ui["bodyShotScore"], std::to_string(g["bodyshot"].get<int>())) << ui;
    EXPECT_EQ(ui["lungShotScore"], std::to_string(g["legShot"].get<int>())) << ui;
    EXPECT_EQ(ui["tDallor"], std::to_string(kMissionReward + hitPrice(report))) << ui;
}

class EndToEnd : public ExeSession {
protected:
    // A session on the shipped content without ads; the report must parse. extra may pick
    // another seed (a later --seed wins).
    nlohmann::json play(const std::string& script, int expectedCode = 0,
                        const std::string& extra = "") {
        const RunResult r = session(script, "--no-ads " + extra);
        EXPECT_EQ(r.code, expectedCode)
            << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
        nlohmann::json j = report();
        EXPECT_FALSE(j.is_discarded()) << r.output;
        return j;
    }
};

TEST_F(EndToEnd, TheFirstTwoMissionsWonInTurnPayTheirHitsAndPickupsAndUnlockTheNext) {
    // Only the first mission is open on a fresh start.
    {
        const nlohmann::json j =
            play(scriptToMission(1).substr(0, scriptToMission(1).find("click btnMission")) +
                     "click btnMission2\n",
                 1);
        EXPECT_EQ(j["script"]["line"], 7);
        EXPECT_NE(j["script"]["message"].get<std::string>().find(
                      "no active, interactable button named 'btnMission2'"),
                  std::string::npos)
            << j["script"];
    }

    const nlohmann::json first = play(winMission(1));
    ASSERT_EQ(first["script"], nlohmann::json({{"ok", true}})) << first["log"];
    EXPECT_EQ(first["global"]["isSuccess"], true);
    EXPECT_GT(hits(first), 0);
    // Aircraft drop nothing: the first mission pays the reward and the hits alone.
    EXPECT_EQ(pickupCoins(first), 0) << first["log"];
    EXPECT_EQ(storedInt(first, "totalCoins"), kMissionReward + hitPrice(first));
    expectResultsScreen(first);
    EXPECT_EQ(storedInt(first, "MissionUnlock"), 2);
    EXPECT_EQ(storedInt(first, "selectedLevel"), 2);

    // The second mission in the same folder, now open; its soldiers drop pickups. On seed 1
    // the bot shoots none of them, on seed 3 it collects some, so the pickups' share of the
    // balance is checked too.
    const int before = storedInt(first, "totalCoins");
    const nlohmann::json second = play(winMission(2), 0, "--seed 3");
    ASSERT_EQ(second["script"], nlohmann::json({{"ok", true}})) << second["log"];
    EXPECT_GT(hits(second), 0);
    const int pickups = pickupCoins(second);
    ASSERT_GE(pickups, 0) << "the results screen did not pay: " << second["log"];
    EXPECT_GT(pickups, 0) << "the bot collected no pickups: " << second["log"];
    EXPECT_EQ(storedInt(second, "totalCoins"),
              before + kMissionReward + hitPrice(second) + pickups);
    expectResultsScreen(second);
    EXPECT_EQ(storedInt(second, "MissionUnlock"), 3);
    EXPECT_EQ(storedInt(second, "selectedLevel"), 3);
}

// One run for both, as a loss waits out the clock: the sixth mission has the shortest (70 s).
TEST_F(EndToEnd, ALostMissionPaysNothingCountsTheLossAndItsRestartGoesStraightBackIn) {
    ASSERT_EQ(run("prefs set totalCoins 500").code, 0);
    ASSERT_EQ(run("prefs set MissionUnlock 6").code, 0);
    // Nobody plays; after the restart the last line waits for the main menu, which must not come.
    const std::string script = scriptToMission(6) +
                               "until gameover 100\n"
                               "until object btnGamOverRestart 10\n"
                               "wait 1\n"
                               "click btnGamOverRestart\n"
                               "until object GameOn(Clone) 10\n"
                               "wait 1\n"
                               "until object MainMenu(Clone) 0.1\n";
    const nlohmann::json j = play(script, 1);
    const int lines = static_cast<int>(std::count(script.begin(), script.end(), '\n'));
    EXPECT_EQ(j["script"]["line"], lines) << j["script"];
    EXPECT_NE(
        j["script"]["message"].get<std::string>().find("until object MainMenu(Clone): not reached"),
        std::string::npos)
        << j["script"];
    // Back in the mission, on the clock again.
    EXPECT_EQ(j["scene"], "GamePlay1");
    EXPECT_EQ(j["global"]["isGameStarted"], true);
    EXPECT_EQ(j["global"]["isGameOver"], false);
    EXPECT_EQ(j["global"]["useTimer"], true);

    EXPECT_EQ(storedInt(j, "totalCoins"), 500);
    EXPECT_EQ(storedInt(j, "gameOverTurn"), 1);
    EXPECT_EQ(storedInt(j, "MissionUnlock"), 6);
    EXPECT_EQ(storedInt(j, "selectedLevel"), 6);
    EXPECT_EQ(pickupCoins(j), -1) << "a loss pays nothing";
}

TEST_F(EndToEnd, AGunBoughtInTheShopStaysBoughtInTheNextRun) {
    ASSERT_EQ(run("prefs set totalCoins 3000").code, 0);
    const std::string toShop =
        "until object MainMenu(Clone) 5\n"
        "until object btnPlay 5\n"
        "wait 0.5\n"
        "click btnPlay\n"
        "wait 0.5\n";
    const nlohmann::json bought = play(toShop +
                                       "click btnBuyMP5\n"
                                       "wait 0.5\n"
                                       "click btnPurchase\n"
                                       "wait 0.5\n");
    ASSERT_EQ(bought["script"], nlohmann::json({{"ok", true}})) << bought["log"];
    EXPECT_EQ(storedInt(bought, "totalCoins"), 500);
    EXPECT_EQ(bought["store"]["isGunPurchasedMP5"], "True");
    EXPECT_EQ(bought["store"]["currentGun"], "4");

    // Next run: the shop shows no buy button for it (owned guns hide theirs).
    const nlohmann::json again = play(toShop + "click btnBuyMP5\n", 1);
    EXPECT_EQ(again["script"]["line"], 6);
    EXPECT_NE(again["script"]["message"].get<std::string>().find("'btnBuyMP5'"), std::string::npos)
        << again["script"];
    EXPECT_EQ(again["store"]["isGunPurchasedMP5"], "True");
    // Prices show for the guns still on sale only.
    EXPECT_EQ(again["ui"]["Price"],
              nlohmann::json({"$4500", "$7000", "$12000", "$15000", "$18000", "$24000"}));
    EXPECT_EQ(storedInt(again, "totalCoins"), 500);
}

// The settings screen's texts, in scene order: the switch's caption comes first.
std::string firstLabel(const nlohmann::json& report) {
    const nlohmann::json& labels = report["ui"]["Label"];
    if (labels.is_array() && !labels.empty()) return labels[0].get<std::string>();
    return labels.is_string() ? labels.get<std::string>() : "";
}

TEST_F(EndToEnd, TheSoundSwitchStaysOffInTheNextRun) {
    const std::string toSettings =
        "until object btnSettings 5\n"
        "wait 0.5\n"
        "click btnSettings\n"
        "wait 0.5\n";
    const nlohmann::json before = play(toSettings);
    ASSERT_EQ(before["script"], nlohmann::json({{"ok", true}})) << before["log"];
    EXPECT_EQ(firstLabel(before), "ON") << before["ui"];
    EXPECT_FALSE(before["store"].contains("MusicOn")) << before["store"];

    const nlohmann::json off = play(toSettings + "click btnSoundOnOff\nwait 0.2\n");
    ASSERT_EQ(off["script"], nlohmann::json({{"ok", true}})) << off["log"];
    EXPECT_EQ(off["store"]["MusicOn"], "false") << off["store"];
    EXPECT_EQ(firstLabel(off), "OFF") << off["ui"];

    const nlohmann::json next = play(toSettings);
    ASSERT_EQ(next["script"], nlohmann::json({{"ok", true}})) << next["log"];
    EXPECT_EQ(next["store"]["MusicOn"], "false");
    EXPECT_EQ(firstLabel(next), "OFF") << next["ui"];
}

}  // namespace
