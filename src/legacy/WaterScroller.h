#pragma once
// Scrolls the water texture of its object's shared material with the game clock.
#include "platform/core/Behaviour.h"

class WaterScroller : public Behaviour {
public:
    float scrollSpeed = 0.1f;

    template <class V>
    void describe(V& v) {
        v("scrollSpeed", scrollSpeed);
    }

protected:
    void update() override;
};
