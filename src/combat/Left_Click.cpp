#include "combat/Left_Click.h"
#include "platform/content/ContentLookups.h"

#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/gui/UiControls.h"
#include "platform/kits/FirstPerson.h"

void Left_Click::onStart() {
    // Looked up once, so the player has to exist under this name when the button starts; otherwise
    // move does nothing.
    Move_Left = SceneObject::find("IntaintPlayer(Clone)");
}

void Left_Click::onDisable() {
    if (buttonDown_) ChangePosition(false);
    buttonDown_ = false;
}

void Left_Click::update() {
    const ui::Button* button = getComponent<ui::Button>();
    if (!button) return;
    const bool down = button->state() == ui::ButtonState::Pressed;
    if (down != buttonDown_) ChangePosition(down);
    buttonDown_ = down;
}

void Left_Click::move(Vector3 direction) {
    if (!Move_Left) return;
    if (auto* controller = Move_Left->getComponentInChildren<FirstPersonController>())
        controller->move(direction);
}

// The controller keeps walking in the last direction it was given, so one step request on
// press is enough until the release stops it.
void Left_Click::ChangePosition(bool Is_Press) {
    if (Is_Press) {
        Log::info("left press");
        move({-1, 0, 0});
        Press = false;
    } else {
        Press = false;
        move({0, 0, 0});
    }
}

// A press only sets the flag and moves nobody; the release sends the stop, as in ChangePosition.
void Left_Click::OnPress(bool Is_Press) {
    if (Is_Press) {
        Log::info("left press");
        Press = true;
    } else {
        Press = false;
        move({0, 0, 0});
    }
}

REGISTER_COMPONENT(Left_Click);
// The firing post the step button moves.
CONTENT_LOOKUP(Left_Click, "IntaintPlayer(Clone)");
REGISTER_MESSAGE(Left_Click, ChangePosition);
REGISTER_MESSAGE(Left_Click, OnPress);
