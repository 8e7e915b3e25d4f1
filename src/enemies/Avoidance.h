#pragma once
// Keeps an object off walls and neighbours: eight short horizontal rays, and a nudge away from
// whatever is closer than half a unit.
#include "platform/core/Behaviour.h"

class Avoidance : public Behaviour {
public:
    bool DebugMode = false;  // set from Global.IS_DEBUG_MODE when created

    template <class V>
    void describe(V& v) {
        v("DebugMode", DebugMode);
    }

protected:
    void onCreate() override;
    void update() override;
};
