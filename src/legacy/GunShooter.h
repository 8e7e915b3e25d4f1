#pragma once
// Number keys 1 to 5 pick one of the listed guns; while the left mouse button is held the
// chosen gun's launcher is asked to shoot every frame (its own fire rate limits the shots).
#include "platform/core/Behaviour.h"

#include <vector>

class GunShooter : public Behaviour {
public:
    std::vector<Ref<SceneObject>> Guns;
    int CurrentGun = 0;
    bool Shooting = false;

    template <class V>
    void describe(V& v) {
        v("Guns", Guns);
        v("CurrentGun", CurrentGun);
        v("Shooting", Shooting);
    }

protected:
    void onStart() override;
    void update() override;
};
