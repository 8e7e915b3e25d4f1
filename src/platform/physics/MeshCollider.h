#pragma once
// A triangle mesh. Concave meshes are meant for static or kinematic geometry; on a moving
// (non-kinematic) rigidbody the mesh is used through its convex hull, as if convex were set.
#include "platform/physics/Collider.h"

class MeshCollider : public Collider {
public:
    bool convex = false;

    template <class V>
    void describe(V& v) {
        Collider::describe(v);
        v("convex", convex);
    }

    // triangles holds three indices into vertices per triangle; bad indices drop the triangle.
    void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const physics::MeshData* mesh() const { return mesh_.get(); }

    physics::ShapeDesc shapeDesc() const override;

private:
    std::shared_ptr<const physics::MeshData> mesh_;
};
