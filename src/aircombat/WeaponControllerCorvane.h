/*
 * Declares the weapon selector, whose described fields serve as scene settings.
 */
#pragma once
// The armed object's list of weapons and the current one; fire commands go through here.
#include "aircombat/WeaponLauncherCorvane.h"
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>


class WeaponControllerCorvane : public Behaviour {
public:
    std::vector<std::string> TargetTag{"Enemy"};
    // Replaced in onCreate when child launchers exist. Entries can be empty, so test each before
    // use.
    std::vector<Ref<WeaponLauncherCorvane>> WeaponLists;
    int CurrentWeapon = 0;
    // Copied to the launchers once, in onStart; a later change here does not reach them.
    bool ShowCrosshair = false;

    template <class V>
    void describe(V& v) {
        v("TargetTag", TargetTag);
        v("WeaponLists", WeaponLists);
        v("CurrentWeapon", CurrentWeapon);
        v("ShowCrosshair", ShowCrosshair);
    }

    void LaunchWeapon(int index);
    void LaunchWeapon();
    void SwitchWeapon();
    WeaponLauncherCorvane* GetCurrentWeapon() const;

protected:
    void onCreate() override;
    void onStart() override;
    void update() override;
};
