#pragma once
// Marks the player's plane (the death hooks know the player as a killer by it) and registers
// its cockpit cameras with the view switcher.
#include "aircombat/IndicatorCorvane.h"
#include "platform/core/Behaviour.h"

class PlayerManagerCorvane : public Behaviour {
public:
    Ref<IndicatorCorvane> Indicate;

    template <class V>
    void describe(V& v) {
        v("Indicate", Indicate);
    }

protected:
    void onCreate() override;
    void onStart() override;
};

// Empty markers content puts on AI and player planes.
class Plane_AICorvane : public Behaviour {
public:
    template <class V>
    void describe(V&) {}
};

class Plane_PlayerCorvane : public Behaviour {
public:
    template <class V>
    void describe(V&) {}
};

// A test mover: W, A, S, D, Q and E shift the object one unit a frame along a world axis.
class BasicControllerCorvane : public Behaviour {
public:
    template <class V>
    void describe(V&) {}

protected:
    void update() override;
};
