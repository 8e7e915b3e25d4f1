/*
 * Assigns three global callbacks, replacing whatever they held, so running it again leaves the
 * same wiring.
 */
#include "game/GameHooks.h"

#include "combat/CombatHooks.h"
#include "platform/kits/FirstPerson.h"
#include "state/GamePlay.h"
#include "state/Global.h"
#include "vehicles/MedicalKit.h"

void installGameHooks() {
    // Reads the global at each call, so a gun chosen after installation still counts.
    WeaponHolder::missionGun = [] { return Global::currentGun; };
    combat_hooks::onPlayerHited = &GamePlay::playerHited;
    combat_hooks::onMedicalKitFound = &MedicalKit::MedicalKitFound;
}
