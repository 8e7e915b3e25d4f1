#include "menus/UpgaradeGun.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Messages.h"

void UpgaradeGun::onStart() {
    if (!menuWeaponControlar) menuWeaponControlar = findObjectOfType<MenuWeaponControlar>();
}

void UpgaradeGun::UpgardeBtn() {
    if (!menuWeaponControlar) menuWeaponControlar = findObjectOfType<MenuWeaponControlar>(true);
    if (menuWeaponControlar) menuWeaponControlar->PlayBtn();
}

REGISTER_COMPONENT(UpgaradeGun);
REGISTER_MESSAGE(UpgaradeGun, UpgardeBtn);
