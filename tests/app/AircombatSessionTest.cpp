// The air-combat module through the real executable: a scripted pilot flies the "Classic"
// mission, fires with the right half of the screen, and shoots the bomber ahead down.
#include "ExeSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>
#include <string>

namespace {

// Drives the built game with text scripts and judges each run by the JSON report it leaves. A test
// joins script commands into one string, passes it to session() with an optional start scene,
// requires exit code 0 and a report that parses, and then reads fields or searches the log. The
// log helpers match plain substrings, so the tests depend on the exact wording of the game's log
// lines. Object names in those lines tell the two sides apart.
bool logHas(const nlohmann::json& report, const std::string& text) {
    for (const auto& line : report["log"])
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

class AircombatSession : public ExeSession {};

TEST_F(AircombatSession, APilotFiringInClassicShootsAnEnemyDown) {
    std::string script = "wait 0.5\n";
    // Sixty taps with 0.1 s between them keep the gun firing for about six seconds, long enough
    // for repeated hits on the bomber.
    for (int i = 0; i < 60; ++i)
        script += "tap 0.8 0.5\nwait 0.1\n";  // a finger on the fire half of the screen
    script += "wait 1\n";
    const RunResult r = session(script, "--scene Classic");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    // A discarded value means the report was not valid JSON; stopping here prints its raw text
    // instead of failing on the lookups below.
    ASSERT_FALSE(j.is_discarded()) << reportText();
    EXPECT_EQ(j["scene"], "Classic");
    EXPECT_TRUE(logHas(j, "LeadBomber destroyed by PlayerPlane")) << j["log"];
    EXPECT_TRUE(logHas(j, "air combat: kills 1, score 250")) << j["log"];
    EXPECT_EQ(j["objects"]["Player"], 1);  // still flying
}

// The control for the test above: over a similar time without taps the bomber survives, so its
// loss there comes from the pilot's fire.
TEST_F(AircombatSession, WithoutFiringTheBomberFliesOn) {
    const RunResult r = session("wait 6.5\n", "--scene Classic");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << reportText();
    EXPECT_FALSE(logHas(j, "LeadBomber destroyed")) << j["log"];
}

}  // namespace

namespace {

// Who shot whom down, from the report's log lines "<victim> destroyed by <killer>".
struct Kill {
    std::string victim, killer;
};
// Lines without the phrase are skipped. The victim is the single word before it, so names must not
// contain spaces; the killer is the rest of the line.
std::vector<Kill> kills(const nlohmann::json& report) {
    std::vector<Kill> out;
    for (const auto& l : report["log"]) {
        const std::string line = l.get<std::string>();
        const auto at = line.find(" destroyed by ");
        if (at == std::string::npos) continue;
        // The last space before the phrase ends any log prefix. In "x LeadBomber destroyed by
        // PlayerPlane" at is 12 and start is 1, giving length 10. Without a prefix start is npos,
        // and the unsigned subtraction wraps to a length of exactly at. The 14 added for the
        // killer is the length of " destroyed by ".
        const auto start = line.rfind(' ', at - 1);
        out.push_back({line.substr(start == std::string::npos ? 0 : start + 1, at - start - 1),
                       line.substr(at + 14)});
    }
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // string is not scanned.
    return s.rfind(prefix, 0) == 0;
}

TEST_F(AircombatSession, WithNobodyAtTheControlsThePilotsFightItOutOnBothSides) {
    const RunResult r = session("wait 180\n", "--scene Classic");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << reportText();
    bool enemyKilled = false, friendKilled = false;
    // Both flags must be set by the end: one side scoring alone would not show that the pilots of
    // both sides fight.
    for (const Kill& k : kills(j)) {
        if (startsWith(k.killer, "Wingman") && !startsWith(k.victim, "Wingman")) enemyKilled = true;
        if (startsWith(k.killer, "Enemy") &&
            (startsWith(k.victim, "Wingman") || k.victim == "PlayerPlane"))
            friendKilled = true;
    }
    EXPECT_TRUE(enemyKilled) << j["log"];
    EXPECT_TRUE(friendKilled) << j["log"];
}

}  // namespace

namespace {

// Counts matching lines rather than matches, since each comparison adds 0 or 1.
int countLog(const nlohmann::json& report, const std::string& text) {
    int n = 0;
    for (const auto& line : report["log"])
        n += line.get<std::string>().find(text) != std::string::npos;
    return n;
}

// Where the air-combat screens' immediate-mode buttons sit, as fractions of the screen: a
// 300 x 40 button centred across, its top H/2 + 50 (first) or H/2 + 100 (second).
const char* const kFirstButton = "tap 0.5 0.597\n";
// On a screen 720 high the centres are 360 + 50 + 20 = 430, or 0.597, and 360 + 100 + 20 = 480, or
// 0.667. The buttons have a fixed pixel size, so another height needs other fractions.
const char* const kSecondButton = "tap 0.5 0.667\n";

TEST_F(AircombatSession, FromTheMainMenuToClassicWhereTheBotScoresKills) {
    // Each "until" holds the script until the next screen exists, so no tap lands on the old one;
    // autoplay is switched on only once the mission is loaded.
    const std::string script = std::string("until object btnAirCombat 30\n") +
                               "click btnAirCombat\n"
                               "until scene Mainmenu 10\n"
                               "wait 0.5\n" + kFirstButton +  // "Classic"
                               "until scene Classic 10\n"
                               "autoplay on\n"
                               "wait 150\n";
    const RunResult r = session(script);
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << reportText();
    EXPECT_EQ(j["scene"], "Classic");
    EXPECT_TRUE(logHas(j, "air combat: kills 2")) << j["log"];
}

TEST_F(AircombatSession, EscapePausesTheClockAndResumeRestartsIt) {
    const std::string script = std::string("wait 1\n") +
                               "key Escape\n"
                               "wait 3\n" + kFirstButton +  // "Resume"
                               "wait 1\n";
    const RunResult r = session(script, "--scene Classic");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << reportText();
    // Five seconds went by at the desk; the game clock stood still for three of them.
    EXPECT_GT(j["frames"].get<int>(), 290);
    // One second before the pause and one after it, plus a few frames. The script's own waits must
    // run on real time, or "wait 3" would not end while the game is paused.
    EXPECT_NEAR(j["time"].get<double>(), 2.05, 0.1);
}

TEST_F(AircombatSession, ALostPlaneShowsGameOverRestartReloadsAndMainMenuLeaves) {
    // Nobody flies: the plane holds its line into the mountain ahead.
    const std::string script = std::string("until gameover 90\nwait 1\n") + kFirstButton +
                               "wait 2\nuntil gameover 90\nwait 1\n" + kSecondButton +
                               "until scene Mainmenu 10\n";
    // The "wait 2" after the restart gives the reload time to clear the first game over, which
    // could otherwise satisfy the second "until gameover" at once.
    const RunResult r = session(script, "--scene Classic");
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << reportText();
    EXPECT_EQ(j["scene"], "Mainmenu");
    // Two starts are the launch and the restart; leaving for the main menu adds none.
    EXPECT_EQ(countLog(j, "air combat: mission Classic starts"), 2) << j["log"];
    EXPECT_EQ(countLog(j, "air combat: game over"), 2);
    EXPECT_TRUE(logHas(j, "PlayerPlane destroyed by Mountain"));
}

TEST_F(AircombatSession, ModernAndInvasionReachTheirFirstKill) {
    for (const char* scene : {"Modern", "Invasion"}) {
        SCOPED_TRACE(scene);
        // Each mission gets its own run of the executable, with 70 s for the bot to score once.
        const RunResult r = session("autoplay on\nwait 70\n", std::string("--scene ") + scene);
        ASSERT_EQ(r.code, 0) << r.output;
        const nlohmann::json j = report();
        ASSERT_FALSE(j.is_discarded()) << reportText();
        EXPECT_TRUE(logHas(j, "air combat: kills 1")) << j["log"];
    }
}

}  // namespace
