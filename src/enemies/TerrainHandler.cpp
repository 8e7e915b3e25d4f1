#include "enemies/TerrainHandler.h"

#include "platform/core/Log.h"
#include "platform/kits/Terrain.h"
#include "platform/physics/Collider.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Physics.h"

Vector3 TerrainHandler::TerrainFloor(Vector3 position) {
    hit = PositionOnTerrain(position + Vector3{0, 100, 0});
    return {position.x, hit.point.y + 1, position.z};
}

RaycastHit TerrainHandler::PositionOnTerrain(Vector3 position) {
    RaycastHit result;
    result.point = position;
    terrain = Terrain::activeTerrain();
    if (!terrain) return result;
    ray = Ray{position, Vector3::down()};
    if (!Terrain::activeTerrain()) Log::info("No Terrain");
    RaycastHit found;
    if (Physics::raycast(position, Vector3::down(), found, Mathf::Infinity, Layers::kAll,
                         QueryTriggers::Ignore))
        result = found;
    return result;
}

// The point is taken where the terrain's trees stand, on the ground: a short probe down from
// just above it finds the ground it stands on, and a tree within treeDist of that spot is near.
bool TerrainHandler::IsNearToTree(Vector3 point) {
    terrain = nullptr;
    treeCount = 0;
    RaycastHit ground;
    const Vector3 from = point + Vector3{0, treeDist, 0};
    if (!Physics::raycast(from, Vector3::down(), ground, treeDist * 2 + 1, Layers::kAll,
                          QueryTriggers::Ignore))
        return false;
    ray = Ray{from, Vector3::down()};
    hit = ground;
    // A tree's own trunk counts as its terrain's: the probe came down on a tree.
    terrain =
        ground.collider ? ground.collider->gameObject().getComponentInParent<Terrain>() : nullptr;
    if (!terrain) return false;
    treeCount = static_cast<int>(terrain->treeInstances.size());
    for (treeCountLoop = 0; treeCountLoop < treeCount; ++treeCountLoop) {
        thisTreePos = terrain->treeWorldPosition(terrain->treeInstances[treeCountLoop]);
        // Measured along the ground: a probe that came down on a trunk hit it high above the
        // tree's foot.
        thisTreeDist = Vector2::distance({thisTreePos.x, thisTreePos.z}, {hit.point.x, hit.point.z});
        if (thisTreeDist <= treeDist) return true;
    }
    return false;
}
