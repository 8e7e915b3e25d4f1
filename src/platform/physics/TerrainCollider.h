#pragma once
// A height field. Its corner sits at the object's position and it spans size.x along x and size.z
// along z; heights in [0, 1] are scaled by size.y. Until heights are given it is flat.
#include "platform/physics/Collider.h"

class TerrainCollider : public Collider {
public:
    Vector3 size{1000, 600, 1000};

    template <class V>
    void describe(V& v) {
        Collider::describe(v);
        v("size", size);
    }

    // heights[z * resolutionX + x], each clamped to [0, 1]; both resolutions at least 2.
    void setHeights(int resolutionX, int resolutionZ, std::vector<float> heights);
    const physics::HeightData* heights() const { return heights_.get(); }

    physics::ShapeDesc shapeDesc() const override;

private:
    std::shared_ptr<const physics::HeightData> heights_;
};
