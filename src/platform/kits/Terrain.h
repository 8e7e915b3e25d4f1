#pragma once
// Terrain data: a height field with tree instances. On creation it gives its heights to the
// terrain collider on the same object (adding one when there is none), builds its ground mesh
// and plants a copy of its tree prototype at every instance, so physics, drawing and the
// height and tree queries all see the same ground.
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

// One tree. position is normalised: (0, 0, 0) the terrain's corner, (1, 1, 1) the far corner
// at full height.
struct TreeInstance {
    Vector3 position;
    float widthScale = 1;
    float heightScale = 1;
    int prototypeIndex = 0;

    template <class V>
    void describe(V& v) {
        v("position", position);
        v("widthScale", widthScale);
        v("heightScale", heightScale);
        v("prototypeIndex", prototypeIndex);
    }
};

class Terrain final : public Behaviour {
public:
    Vector3 size{100, 30, 100};  // x and z: extent from the corner; y: height of a 1 sample
    int resolution = 2;          // samples per side
    std::vector<float> heights;  // resolution x resolution, row by row along z, each 0..1
    std::vector<TreeInstance> treeInstances;
    std::vector<Ref<SceneObject>> treePrototypes;  // templates, by prototypeIndex
    std::shared_ptr<Material> material;

    template <class V>
    void describe(V& v) {
        v("size", size);
        v("resolution", resolution);
        v("heights", heights);
        v("treeInstances", treeInstances);
        v("treePrototypes", treePrototypes);
        v("material", material);
    }

    // Height of the ground above the terrain's own y at world (x, z), between the samples
    // as the collider's triangles run; 0 outside.
    float SampleHeight(Vector3 worldPosition) const;
    // World position of a tree.
    Vector3 treeWorldPosition(const TreeInstance& tree) const;
    // Index of the tree nearest to a world point (distance in 3-D), -1 without trees.
    int nearestTree(Vector3 worldPoint, float* distance = nullptr) const;

    // The first active terrain of the scene, or null.
    static Terrain* activeTerrain();

protected:
    void onCreate() override;

private:
    bool validHeights() const;
    float sample(int x, int z) const;
};
