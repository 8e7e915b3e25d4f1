#pragma once
// The three analytic collider shapes. Sizes are in the object's local units and follow its scale.
#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

    template <class V>
    void describe(V& v) {
        Collider::describe(v);
        v("size", size);
    }
    physics::ShapeDesc shapeDesc() const override;
};

// A sphere takes the largest of the three scale factors, so it stays round.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    template <class V>
    void describe(V& v) {
        Collider::describe(v);
        v("radius", radius);
    }
    physics::ShapeDesc shapeDesc() const override;
};

// height is the full length including both caps; direction is the axis (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    template <class V>
    void describe(V& v) {
        Collider::describe(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }
    physics::ShapeDesc shapeDesc() const override;
};
