// The helicopter mission through the real executable: the fuel running out, a crash, an enemy
// gunship brought down, a canister shot, the ride's end won, the skip button of later runs, and
// on the ground after it the mission lost to the enemy's fire or to the countdown.
// The fuel runs out in the shipped level. The shipped route never meets the ground and the bot
// wins long before a canister is needed, so the crash and the canister runs use a copy of the
// content with the countdown and the set-down taken out (and the route sent into the ground, or
// no soldiers let down); the ride's end is reached on a copy whose tank does not drain.
#include "ExeSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kToMission6 =
    "until object btnPlay 10\nclick btnPlay\n"
    "until object btnWeaponPlay 10\nclick btnWeaponPlay\n"
    "until object btnMission6 10\nclick btnMission6\n"
    "until object btnStartGame 10\nclick btnStartGame\n";

// Calls fn on every object of a scene tree.
void eachObject(nlohmann::json& list, const std::function<void(nlohmann::json&)>& fn) {
    for (nlohmann::json& o : list) {
        fn(o);
        if (o.contains("children")) eachObject(o["children"], fn);
    }
}

// Texts are listed by object name; several objects of one name give a list.
bool anyUiText(const nlohmann::json& report, const std::string& text) {
    for (const auto& [name, value] : report["ui"].items()) {
        if (value.is_string() && value.get<std::string>() == text) return true;
        if (value.is_array())
            for (const auto& v : value)
                if (v.is_string() && v.get<std::string>() == text) return true;
    }
    return false;
}

bool logHas(const nlohmann::json& report, const std::string& part) {
    for (const auto& line : report["log"])
        if (line.get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

class HeliMission : public ExeSession {
protected:
    void SetUp() override {
        const RunResult primed = run("prefs set MissionUnlock 10");
        ASSERT_EQ(primed.code, 0) << primed.output;
    }

    // The shipped content with the island scene changed by edit.
    std::string contentWith(const std::function<void(nlohmann::json&)>& edit) {
        const fs::path dir = out.path() / "content";
        fs::copy(fs::path(TORMEVIK_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
        const fs::path scene = dir / "scenes" / "GamePlay1.json";
        std::ifstream in(scene);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, true, true);
        in.close();
        edit(j);
        std::ofstream(scene) << j.dump(1);
        return "--content '" + dir.string() + "'";
    }

    // No countdown, no set-down and no winning end: the helicopter flies in straight to the
    // set-down point (the route's first two legs, then its last point, about 13 s) and hovers
    // there until something ends the mission.
    static void longRide(nlohmann::json& scene) {
        eachObject(scene["objects"], [](nlohmann::json& o) {
            if (!o.contains("components")) return;
            for (nlohmann::json& c : o["components"]) {
                if (c["type"] == "levelHandler") c.erase("timer");
                if (c["type"] == "WalkHandle" && o.value("name", "") == "PlayerHeli")
                    c["patrolPoints"] = {"#heliroute2:Transform", "#heliroute3:Transform",
                                         "#heliroute10:Transform"};
            }
            auto& comps = o["components"];
            for (auto it = comps.begin(); it != comps.end();)
                it = (*it)["type"] == "StopHeli" || (*it)["type"] == "EndPoint" ? comps.erase(it)
                                                                               : it + 1;
        });
    }
};

TEST_F(HeliMission, LeftAloneTheTankRunsDryBeforeTheRideEndsUnderTheFuelTitle) {
    // The shipped level, nobody at the gun: no canister is shot, the tank empties on the tenth
    // tick, 50 s after the helicopter came, before the ride reaches the set-down and before
    // the 70 s countdown.
    const RunResult r =
        session(kToMission6 + "wait 30\nuntil gameover 40\nwait 3\n", "--no-ads --max-seconds 100");
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << r.output;
    EXPECT_TRUE(j["script"]["ok"].get<bool>()) << j["script"].dump();
    const auto& g = j["global"];
    EXPECT_TRUE(g["isGameOver"].get<bool>());
    EXPECT_FALSE(g["isSuccess"].get<bool>()) << "the ride's end was reached first";
    EXPECT_FLOAT_EQ(g["heliFuel"].get<float>(), 0);
    EXPECT_GT(g["playerHealth"].get<float>(), 0) << "the fuel ended it, not the enemy";
    EXPECT_LT(g["playerHealth"].get<float>(), 100) << "the gunships never hit him on the ride";
    const double over = j["time"].get<double>() - 3;
    EXPECT_GT(over, 50);
    EXPECT_LT(over, 56);
    EXPECT_EQ(j["objects"].value("RewHeliFuel", 0), 3) << "every canister still hangs there";
    EXPECT_TRUE(anyUiText(j, "FULE OVER")) << j["ui"].dump(1);
    EXPECT_FALSE(anyUiText(j, "GAME OVER"));
}

TEST_F(HeliMission, ACrashEndsTheMissionAtOnce) {
    // The ride's last leg goes down into the firing position's block.
    const std::string content = contentWith([](nlohmann::json& scene) {
        longRide(scene);
        eachObject(scene["objects"], [](nlohmann::json& o) {
            if (o.value("name", "") == "HeliRoute10") o["position"] = {-6, -2, 4};
        });
    });
    const RunResult r =
        session(kToMission6 + "until gameover 40\nwait 3\n", content + " --no-ads --max-seconds 60");
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << r.output;
    EXPECT_TRUE(j["script"]["ok"].get<bool>()) << j["script"].dump();
    const auto& g = j["global"];
    EXPECT_TRUE(g["isGameOver"].get<bool>());
    EXPECT_GT(g["heliFuel"].get<float>(), 0) << "it came down with fuel in the tank";
    EXPECT_GT(g["playerHealth"].get<float>(), 0);
    EXPECT_LT(j["time"].get<double>(), 40) << "well before the tank could run dry";
    EXPECT_TRUE(logHas(j, "WaterEffect")) << j["log"].dump(1);
    EXPECT_TRUE(anyUiText(j, "GAME OVER")) << j["ui"].dump(1);
}

TEST_F(HeliMission, AGunshipKilledInTheAirBlowsUpOnTheGroundAndAShotCanisterRefillsTheTank) {
    // The bot shoots from the helicopter for the whole ride. No soldiers are let down, so the
    // mission cannot end in a win first; the canisters only show once the helicopter reaches
    // its last point, after the tank has lost its first share, out of its reach.
    const std::string content = contentWith([](nlohmann::json& scene) {
        longRide(scene);
        std::vector<std::string> cans;
        eachObject(scene["objects"], [&](nlohmann::json& o) {
            if (o.value("name", "").rfind("FuelCanister", 0) == 0) {
                o["id"] = "can" + std::to_string(cans.size());
                o["active"] = false;
                o["position"] = {-6 + 8.0 * static_cast<double>(cans.size()), 23, 32};
                cans.push_back("#" + o["id"].get<std::string>());
            }
            if (!o.contains("components")) return;
            auto& comps = o["components"];
            for (auto it = comps.begin(); it != comps.end();)
                it = (*it)["type"] == "GeneratePoints" ? comps.erase(it) : it + 1;
        });
        ASSERT_FALSE(cans.empty());
        scene["objects"].push_back(
            {{"name", "CanisterShow"},
             {"layer", "Ignore Raycast"},
             {"position", {-6, 20, 4}},
             {"components",
              {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {8, 8, 8}}},
               {{"type", "ObjectShow"}, {"playerTag", "PlayerHeli"}, {"objects", cans}}}}});
    });
    const RunResult r = session(kToMission6 +
                                    "autoplay on\n"
                                    "until object Explosion(Clone) 90\n"
                                    "wait 20\n",
                                content + " --no-ads --max-seconds 130");
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << r.output;
    EXPECT_TRUE(j["script"]["ok"].get<bool>()) << j["script"].dump() << j["log"].dump(1);
    // The wreck went off where it came down: on the island, at ground height.
    bool blast = false;
    for (const auto& line : j["log"]) {
        std::smatch m;
        const std::string text = line.get<std::string>();
        static const std::regex at(
            R"(EnemyHeli\d blew up on the ground at \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\))");
        if (!std::regex_search(text, m, at)) continue;
        blast = true;
        EXPECT_LT(std::stof(m[2].str()), 12) << text << ": the gunships fly at 30 and more";
    }
    EXPECT_TRUE(blast) << j["log"].dump(1);
    EXPECT_FALSE(j["objects"].contains("RewHeliFuel")) << "every canister was shot";
    // Ten a tick since the helicopter came, a second or so into the run: without a refill the
    // tank could hold no more than this.
    const double t = j["time"].get<double>();
    const float drainedOnly = 100 - 10 * static_cast<int>((t - 2) / 5);
    EXPECT_GT(j["global"]["heliFuel"].get<float>(), drainedOnly);
    EXPECT_FALSE(j["global"]["isGameOver"].get<bool>());
}

TEST_F(HeliMission, BringingTheGunnerToTheRidesEndWinsTheMission) {
    // Nobody at the gun, no soldiers let down, and a tank that does not drain, as if every
    // canister on the way had been shot: the whole ride is flown to the set-down.
    const std::string content = contentWith([](nlohmann::json& scene) {
        eachObject(scene["objects"], [](nlohmann::json& o) {
            if (!o.contains("components")) return;
            auto& comps = o["components"];
            for (auto it = comps.begin(); it != comps.end();) {
                const std::string type = (*it)["type"];
                it = type == "PlayerHeliController" || type == "GeneratePoints" ? comps.erase(it)
                                                                                : it + 1;
            }
        });
    });
    const RunResult r = session(kToMission6 + "until success 68\nwait 1\n",
                                content + " --no-ads --max-seconds 90");
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << r.output;
    EXPECT_TRUE(j["script"]["ok"].get<bool>()) << j["script"].dump() << j["log"].dump(1);
    const auto& g = j["global"];
    EXPECT_TRUE(g["isSuccess"].get<bool>());
    EXPECT_FALSE(g["isGameOver"].get<bool>());
    EXPECT_EQ(g["totalKill"].get<int>(), 0) << "won by the ride, not by kills";
    EXPECT_GT(j["time"].get<double>(), 50) << "only at the end of the ride";
    // The set-down beside the end point marks the ride as flown: later runs offer the skip.
    EXPECT_EQ(j["store"].value("isfirstTime", ""), "false") << j["store"].dump();
}

TEST_F(HeliMission, AfterOneRideTheSkipButtonPutsThePlayerStraightDown) {
    const RunResult once = run("prefs set isfirstTime false");
    ASSERT_EQ(once.code, 0) << once.output;
    const RunResult r = session(kToMission6 + "until object btnSkipHeli 10\nclick btnSkipHeli\nwait 1\n",
                                "--no-ads --max-seconds 30");
    const nlohmann::json j = report();
    ASSERT_FALSE(j.is_discarded()) << r.output;
    EXPECT_TRUE(j["script"]["ok"].get<bool>()) << j["script"].dump();
    const auto& objects = j["objects"];
    EXPECT_FALSE(objects.contains("PlayerHeli")) << objects.dump();
    EXPECT_EQ(objects.value("Player", 0), 1) << "one gunner, on the ground";
    EXPECT_FALSE(j["global"]["isGameOver"].get<bool>());
}

// Set down at once (the skip of later runs): on the ground the player is no longer the
// helicopter, so neither its tank nor its route can end the mission, only the enemy or the
// countdown.
class HeliMissionOnTheGround : public HeliMission {
protected:
    void SetUp() override {
        HeliMission::SetUp();
        const RunResult once = run("prefs set isfirstTime false");
        ASSERT_EQ(once.code, 0) << once.output;
    }

    static std::string setDown() {
        return kToMission6 + "until object btnSkipHeli 10\nclick btnSkipHeli\n";
    }

    // The report of a session whose script ran and whose mission was lost.
    void readLoss(const RunResult& r, nlohmann::json& j) {
        j = report();
        ASSERT_FALSE(j.is_discarded()) << r.output;
        EXPECT_TRUE(j["script"]["ok"].get<bool>()) << j["script"].dump();
        EXPECT_TRUE(j["global"]["isGameOver"].get<bool>());
        EXPECT_FALSE(j["global"]["isSuccess"].get<bool>());
    }
};

TEST_F(HeliMissionOnTheGround, StandingAtHisPostWithoutFiringHeIsWornDownBeforeTheCountdown) {
    // The gunships and the soldiers let down by the transports find him at the post.
    const RunResult r =
        session(setDown() + "until gameover 75\nwait 3\n", "--no-ads --max-seconds 100");
    nlohmann::json j;
    ASSERT_NO_FATAL_FAILURE(readLoss(r, j));
    const auto& g = j["global"];
    EXPECT_LE(g["playerHealth"].get<float>(), 0) << "his health ended it";
    EXPECT_FLOAT_EQ(g["heliFuel"].get<float>(), 100) << "no tank on the ground";
    EXPECT_EQ(g["totalKill"].get<int>(), 0);
    // Worn down over the best part of a minute, not at a stroke, and inside the 70 s.
    const double over = j["time"].get<double>() - 3;
    EXPECT_GT(over, 30);
    EXPECT_LT(over, 68);
    EXPECT_TRUE(anyUiText(j, "GAME OVER")) << j["ui"].dump(1);
    EXPECT_FALSE(anyUiText(j, "FULE OVER"));
}

TEST_F(HeliMissionOnTheGround, HidingBehindThePostsWallHeOutlastsTheFireButNotTheCountdown) {
    // A few steps back, down behind the firing position's wall: out of every line of fire,
    // he comes through unhurt and without a kill, and the countdown ends the mission.
    const RunResult r = session(setDown() + "wait 1\nhold S 2\nuntil gameover 80\nwait 3\n",
                                "--no-ads --max-seconds 100");
    nlohmann::json j;
    ASSERT_NO_FATAL_FAILURE(readLoss(r, j));
    const auto& g = j["global"];
    EXPECT_GT(g["playerHealth"].get<float>(), 0) << "the enemy ended it, not the clock";
    EXPECT_LT(g["totalKill"].get<int>(), g["targetKill"].get<int>());
    const double over = j["time"].get<double>() - 3;
    EXPECT_GE(over, 70) << "the 70 s countdown, counted from the mission's start";
    EXPECT_LT(over, 73);
    EXPECT_TRUE(anyUiText(j, "GAME OVER")) << j["ui"].dump(1);
}

}  // namespace
