/*
 * Passes its button's click on to PlayBtn of the shop, which is looked up in onStart and again on
 * a click while the reference is empty; without a shop the click does nothing.
 */
#include "menus/UpgaradeGun.h"

#include "menus/MenuShared.h"
#include "menus/MenuWeaponControlar.h"
#include "platform/content/ContentLookups.h"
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
// menuShop finds the menu by name.
CONTENT_LOOKUP(UpgaradeGun, "MainMenu(Clone)", MenuWeaponControlar);

REGISTER_COMPONENT(UpgaradeGun);
REGISTER_MESSAGE(UpgaradeGun, UpgardeBtn);
