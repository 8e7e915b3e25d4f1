/*
 * Holds what the strafe buttons need between GUI passes: their rectangles, pictures and skin, the
 * controller they drive and the flag that tells whether one of them is held. Both public moves go
 * through strafe() and set that flag.
 */
#pragma once
// Two on-screen strafe buttons at the screen's left and right edges: held, they walk the player
// sideways; released, the player stops.
#include "platform/core/Behaviour.h"
#include "platform/gui/GuiStyle.h"
#include "platform/kits/FirstPerson.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/render/Texture.h"

#include <memory>

class movePlayer : public Behaviour {
public:
    float moveSpeed = 2;
    std::shared_ptr<Texture> righMove;
    std::shared_ptr<Texture> lefMove;
    // Filled in from the screen size in onCreate, which replaces a value set earlier.
    Rect rectleft;
    Rect rectRight;
    Vector3 currentDestination;
    int positionIndex = 0;
    int walkPointSize = 0;
    Ref<FirstPersonController> fpsController;
    bool isPress = false;
    // May be null or have no custom styles; the buttons then use the default look.
    std::shared_ptr<GuiSkin> Skin;
    bool isMoveBtnPressed = false;

    template <class V>
    void describe(V& v) {
        v("moveSpeed", moveSpeed);
        v("righMove", righMove);
        v("lefMove", lefMove);
        v("rectleft", rectleft);
        v("rectRight", rectRight);
        v("currentDestination", currentDestination);
        v("positionIndex", positionIndex);
        v("walkPointSize", walkPointSize);
        v("fpsController", fpsController);
        v("isPress", isPress);
        v("Skin", Skin);
        v("isMoveBtnPressed", isMoveBtnPressed);
    }

    void moveRight();
    void moveLeft();

protected:
    void onCreate() override;
    void onGui() override;

private:
    void strafe(float x);
};
