/*
 * Gathers the launchers under this object, hands them the shared settings, and marks the selected
 * one active every frame. Commands find their launcher through GetCurrentWeapon, so a bad index or
 * an empty reference fires nothing.
 */
#include "aircombat/WeaponControllerCorvane.h"

#include "aircombat/WeaponLauncherCorvane.h"
#include "platform/core/ComponentType.h"

void WeaponControllerCorvane::onCreate() {
    auto found = gameObject().getComponentsInChildren<WeaponLauncherCorvane>();
    if (found.empty()) return;  // the scene's list stays
    WeaponLists.assign(found.begin(), found.end());
    for (auto* launcher : found)
        launcher->TargetTag = TargetTag;
}

void WeaponControllerCorvane::onStart() {
    for (auto& entry : WeaponLists) {
        if (WeaponLauncherCorvane* launcher = entry.get()) {
            launcher->TargetTag = TargetTag;
            launcher->ShowCrosshair = ShowCrosshair;
        }
    }
}

// Clearing all flags first leaves one active launcher at most, whichever way CurrentWeapon was
// changed.
void WeaponControllerCorvane::update() {
    for (auto& entry : WeaponLists)
        if (WeaponLauncherCorvane* launcher = entry.get()) launcher->OnActive = false;
    if (WeaponLauncherCorvane* current = GetCurrentWeapon()) current->OnActive = true;
}

// The index stays selected after the shot, and Shoot works at once, without waiting for update to
// set OnActive.
void WeaponControllerCorvane::LaunchWeapon(int index) {
    CurrentWeapon = index;
    if (WeaponLauncherCorvane* launcher = GetCurrentWeapon()) launcher->Shoot();
}

void WeaponControllerCorvane::LaunchWeapon() {
    if (WeaponLauncherCorvane* launcher = GetCurrentWeapon()) launcher->Shoot();
}

// With three weapons, 2 wraps to 0; an empty list also ends at 0.
void WeaponControllerCorvane::SwitchWeapon() {
    CurrentWeapon += 1;
    if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}

WeaponLauncherCorvane* WeaponControllerCorvane::GetCurrentWeapon() const {
    if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
    return WeaponLists[static_cast<std::size_t>(CurrentWeapon)].get();
}

REGISTER_COMPONENT(WeaponControllerCorvane);
