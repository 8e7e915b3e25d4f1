#pragma once
// Sits on the weapon shop's buttons (gun cards, buy buttons, play, continue, start, message
// box): plays the click on the menu's audio source and forwards to the shop.
#include "menus/MenuWeaponControlar.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <string>

class MenuWeaponClick : public Behaviour {
public:
    MenuWeaponControlar::GunItems gunItem = MenuWeaponControlar::GunItems::AK47;
    std::shared_ptr<AudioClip> audioClip;
    Ref<SceneObject> loadingText;  // shown while the mission loads
    Ref<Animator> animatorRight;
    Ref<Animator> animatorLeft;

    // Run time.
    Ref<AudioSource> source;  // of "MainMenu(Clone)"
    Ref<MenuWeaponControlar> menuWeaponControlar;

    template <class V>
    void describe(V& v) {
        v("gunItem", gunItem);
        v("audioClip", audioClip);
        v("loadingText", loadingText);
        v("animatorRight", animatorRight);
        v("animatorLeft", animatorLeft);
        v("source", source);
        v("menuWeaponControlar", menuWeaponControlar);
    }

    void btnClick();
    void btnGunPurchaseclick(Ref<SceneObject> button);
    void btnUpgarde();
    void btnPlay();
    void btnCountinue();
    void btnStartGameclick();
    void dailogBoxbtn(const std::string& name);
    void dailogBoxbtnClick(const std::string& name);

protected:
    void onStart() override;

private:
    void click();
    MenuWeaponControlar* shop();
};
