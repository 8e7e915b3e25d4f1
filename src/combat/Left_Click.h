#pragma once
// The on-screen move-left button: the player walks left while it is held down and stops when
// it is let go.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class Left_Click : public Behaviour {
public:
    Ref<SceneObject> Move_Left;  // the player, "IntaintPlayer(Clone)"
    bool Press = false;

    template <class V>
    void describe(V& v) {
        v("Move_Left", Move_Left);
        v("Press", Press);
    }

    void ChangePosition(bool Is_Press);
    void OnPress(bool Is_Press);

protected:
    void onStart() override;
    // A button taken away while held would never report its release.
    void onDisable() override;
    // The GUI button only reports clicks, so its pressed state is watched for the edges.
    void update() override;

private:
    void move(Vector3 direction);
    bool buttonDown_ = false;
};
