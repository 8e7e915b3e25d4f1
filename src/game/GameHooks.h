#pragma once
// Connects the subsystems where a lower one asks or tells a higher one something: the
// first-person kit asks which gun the mission starts with (Global::currentGun), enemy fire and
// the air-combat rounds report a hit on the player to the mission controller's blood overlay
// (GamePlay::playerHited), and the player's area bullets report a shot medical kit
// (MedicalKit::MedicalKitFound). main() installs them first thing; anything else that runs the
// game in its own process (a test, a benchmark) installs them the same way.
void installGameHooks();
