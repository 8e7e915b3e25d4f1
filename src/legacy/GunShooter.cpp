#include "legacy/GunShooter.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/input/Input.h"

#include <array>

namespace {
constexpr std::array<KeyCode, 5> kGunKeys{KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                          KeyCode::Alpha4, KeyCode::Alpha5};
}  // namespace

void GunShooter::onStart() {
    CurrentGun = 0;
}

void GunShooter::update() {
    for (int i = 0; i < static_cast<int>(kGunKeys.size()); ++i)
        if (Input::getKeyDown(kGunKeys[static_cast<std::size_t>(i)])) CurrentGun = i;
    if (Input::getMouseButtonUp(0)) Shooting = false;
    if (Input::getMouseButtonDown(0)) Shooting = true;
    if (!Shooting) return;
    // A key may pick a slot with no gun in it: then nothing fires.
    if (CurrentGun < 0 || CurrentGun >= static_cast<int>(Guns.size())) return;
    // Whatever launcher the gun carries answers "Shoot".
    if (SceneObject* gun = Guns[static_cast<std::size_t>(CurrentGun)].get())
        Messages::send(*gun, "Shoot");
}

REGISTER_COMPONENT(GunShooter);
