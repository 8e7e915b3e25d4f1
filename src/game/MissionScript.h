#pragma once
// The scripted path a player takes from a fresh start into a mission (for --script runs, the
// benches and the end-to-end tests): the main menu, the weapon shop, the mission grid and the
// briefing.
#include <string>

inline std::string scriptToMission(int level) {
    return "until object btnPlay 5\n"
           "wait 0.5\n"
           "click btnPlay\n"
           "wait 0.5\n"
           "click btnWeaponPlay\n"
           "wait 0.5\n"
           "click btnMission" +
           std::to_string(level) +
           "\n"
           "wait 0.5\n"
           "click btnStartGame\n"
           "wait 2\n";
}
