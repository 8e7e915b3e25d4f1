/*
 * Draws two hold buttons and turns them into sideways motion of the player's controller. Sizes and
 * controller are fetched once at creation; after that the GUI pass reads both buttons and sends
 * the resulting strafe, or a zero when neither is held.
 */
#include "enemies/movePlayer.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"
#include "state/Global.h"

void movePlayer::onCreate() {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // On a 1000 by 500 screen this spans x 900 to 990 and y 165 to 235, leaving the same 10-pixel
    // margin as the left button.
    rectRight = Rect(0.9f * w, 0.33f * h, 0.09f * w, 0.14f * h);
    rectleft = Rect(0.01f * w, 0.33f * h, 0.09f * w, 0.14f * h);
    if (SceneObject* player = SceneObject::findWithTag("Player"))
        fpsController = player->getComponent<FirstPersonController>();
}

void movePlayer::strafe(float x) {
    if (FirstPersonController* motor = fpsController.get()) motor->move({x, 0, 0});
}

void movePlayer::moveRight() {
    strafe(1);
    isMoveBtnPressed = true;
}

void movePlayer::moveLeft() {
    strafe(-1);
    isMoveBtnPressed = true;
}

void movePlayer::onGui() {
    if (Global::isPause || Global::isGameOver || Global::isSuccess) return;
    isMoveBtnPressed = false;
    const bool styled = Skin && !Skin->customStyles.empty();
    auto held = [&](const Rect& area, const std::shared_ptr<Texture>& picture) {
        return styled ? gui::repeatButton(area, picture, Skin->customStyles[0])
                      : gui::repeatButton(area, picture);
    };
    if (held(rectleft, lefMove)) moveLeft();
    if (held(rectRight, righMove)) {
        moveRight();
    } else if (!isMoveBtnPressed) {
        // Reached when the left button has not set the flag in this pass; without that check its
        // strafe would be cancelled at once.
        strafe(0);
    }
}

REGISTER_COMPONENT(movePlayer);
REGISTER_MESSAGE(movePlayer, moveRight);
REGISTER_MESSAGE(movePlayer, moveLeft);
