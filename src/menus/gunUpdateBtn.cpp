/*
 * Plays a click and has the shop open the price panel for the one property set on this button.
 */
#include "menus/gunUpdateBtn.h"

#include "menus/MenuShared.h"
#include "menus/MenuWeaponControlar.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLookups.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Messages.h"

void gunUpdateBtn::onStart() {
    source = menus::menuAudioSource();
    if (!menuWeaponControlar) menuWeaponControlar = menus::menuShop();
}

void gunUpdateBtn::BtnUpdationClick() {
    // Both lookups are repeated while their references are empty, for a menu that could not be
    // found in onStart. The sound comes first and does not depend on finding the shop.
    if (!source) source = menus::menuAudioSource();
    menus::playClick(source.get(), audioClip);
    if (!menuWeaponControlar) menuWeaponControlar = menus::menuShop();
    if (menuWeaponControlar) menuWeaponControlar->ShowPricePanel(gunItemsProperty);
}
// menuAudioSource and menuShop find the menu by name.
CONTENT_LOOKUP(gunUpdateBtn, "MainMenu(Clone)", AudioSource);
CONTENT_LOOKUP(gunUpdateBtn, "MainMenu(Clone)", MenuWeaponControlar);

REGISTER_COMPONENT(gunUpdateBtn);
REGISTER_MESSAGE(gunUpdateBtn, BtnUpdationClick);
