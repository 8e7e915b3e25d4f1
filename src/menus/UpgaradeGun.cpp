/*
 * Forwards a button press to the shop's PlayBtn, looking the shop up at start and again on a press
 * if the reference is still empty.
 */
#include "menus/UpgaradeGun.h"

#include "menus/MenuShared.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Messages.h"

void UpgaradeGun::onStart() {
    if (!menuWeaponControlar) menuWeaponControlar = menus::menuShop();
}

void UpgaradeGun::UpgardeBtn() {
    if (!menuWeaponControlar) menuWeaponControlar = menus::menuShop();
    if (menuWeaponControlar) menuWeaponControlar->PlayBtn();
}

REGISTER_COMPONENT(UpgaradeGun);
REGISTER_MESSAGE(UpgaradeGun, UpgardeBtn);
