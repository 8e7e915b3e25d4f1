#pragma once
// A start button that goes straight into the mission, as the briefing's start button does,
// without a click of its own.
#include "menus/MenuWeaponControlar.h"
#include "platform/core/Behaviour.h"

class UpgaradeGun : public Behaviour {
public:
    // Run time.
    Ref<MenuWeaponControlar> menuWeaponControlar;

    template <class V>
    void describe(V& v) {
        v("menuWeaponControlar", menuWeaponControlar);
    }

    void UpgardeBtn();

protected:
    void onStart() override;
};
