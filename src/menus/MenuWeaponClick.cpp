/*
 * Turns a press on a shop button into a click sound and a call on the shop, which does the real
 * work. The audio source and the shop both belong to the menu clone; they are looked up in onStart
 * and again on a press for as long as they are missing. Gun cards and buy buttons pass on this
 * component's own gunItem, so each button stands for the gun set on it.
 */
#include "menus/MenuWeaponClick.h"

#include "menus/MenuShared.h"
#include "menus/MenuWeaponControlar.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLookups.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Messages.h"

void MenuWeaponClick::onStart() {
    source = menus::menuAudioSource();
    shop();
}

// Null when the scene has no menu, so every caller tests the result before forwarding.
MenuWeaponControlar* MenuWeaponClick::shop() {
    if (!menuWeaponControlar) menuWeaponControlar = menus::menuShop();
    return menuWeaponControlar.get();
}

void MenuWeaponClick::click() {
    if (!source) source = menus::menuAudioSource();
    menus::playClick(source.get(), audioClip);
}
// menuAudioSource and menuShop find the menu by name.
CONTENT_LOOKUP(MenuWeaponClick, "MainMenu(Clone)", AudioSource);
CONTENT_LOOKUP(MenuWeaponClick, "MainMenu(Clone)", MenuWeaponControlar);

// Raises "playAnimation" on both side panels even if the shop then refuses the gun.
// MainMenu::AnimEvent lowers a flag of that name on "animStopGunDetail".
void MenuWeaponClick::btnClick() {
    click();
    if (animatorRight) animatorRight->setBool("playAnimation", true);
    if (animatorLeft) animatorLeft->setBool("playAnimation", true);
    if (MenuWeaponControlar* s = shop()) s->ChangeItem(gunItem);
}

void MenuWeaponClick::btnGunPurchaseclick(Ref<SceneObject> button) {
    click();
    if (MenuWeaponControlar* s = shop()) s->btnGunPurchase(gunItem, button);
}

void MenuWeaponClick::btnUpgarde() {
    click();
    if (MenuWeaponControlar* s = shop()) s->Upgarde();
}

void MenuWeaponClick::btnPlay() {
    click();
    if (MenuWeaponControlar* s = shop()) s->levelSelectorScreen();
}

void MenuWeaponClick::btnCountinue() {
    click();
    if (MenuWeaponControlar* s = shop()) s->continu();
}

// The loading text has to go up first, because PlayBtn either removes the menu or starts a scene
// load.
void MenuWeaponClick::btnStartGameclick() {
    menus::show(loadingText);
    if (MenuWeaponControlar* s = shop()) s->PlayBtn();
}

// Only "btnBack" closes the box; another name returns before the click sounds.
void MenuWeaponClick::dailogBoxbtn(const std::string& name) {
    if (name != "btnBack") return;
    click();
    if (MenuWeaponControlar* s = shop()) menus::hide(s->DaligBox);
}

// Sound only: the name is accepted so that the binding fits, and ignored.
void MenuWeaponClick::dailogBoxbtnClick(const std::string&) {
    click();
}

REGISTER_COMPONENT(MenuWeaponClick);
REGISTER_MESSAGE(MenuWeaponClick, btnClick);
REGISTER_MESSAGE(MenuWeaponClick, btnUpgarde);
REGISTER_MESSAGE(MenuWeaponClick, btnPlay);
REGISTER_MESSAGE(MenuWeaponClick, btnCountinue);
REGISTER_MESSAGE(MenuWeaponClick, btnStartGameclick);
REGISTER_MESSAGE(MenuWeaponClick, dailogBoxbtn);
REGISTER_MESSAGE(MenuWeaponClick, dailogBoxbtnClick);
namespace {
// Content cannot pass an object to a button binding: the buy button that carries this
// component is the button being bought with.
const bool registeredPurchaseClick =
    (Messages::addInvoker("btnGunPurchaseclick",
                          [](Component& c, const MessageArg&) {
                              // The cast gives null for a component of another class, and the
                              // invoker then returns false. Otherwise the component's own object
                              // is passed as the button.
                              auto* click = dynamic_cast<MenuWeaponClick*>(&c);
                              if (click) click->btnGunPurchaseclick(&click->gameObject());
                              return click != nullptr;
                          }),
     true);
}  // namespace
