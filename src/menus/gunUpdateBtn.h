#pragma once
// Sits on one of the shop's four upgrade buttons: opens the upgrade price of its property.
#include "menus/MenuWeaponControlar.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

#include <memory>

class gunUpdateBtn : public Behaviour {
public:
    MenuWeaponControlar::GunItemsProperty gunItemsProperty =
        MenuWeaponControlar::GunItemsProperty::FIRE_RATE;
    std::shared_ptr<AudioClip> audioClip;

    // Run time.
    Ref<AudioSource> source;  // of "MainMenu(Clone)"
    Ref<MenuWeaponControlar> menuWeaponControlar;

    template <class V>
    void describe(V& v) {
        v("gunItemsProperty", gunItemsProperty);
        v("audioClip", audioClip);
        v("source", source);
        v("menuWeaponControlar", menuWeaponControlar);
    }

    void BtnUpdationClick();

protected:
    void onStart() override;
};
