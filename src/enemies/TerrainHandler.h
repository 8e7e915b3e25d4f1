#pragma once
// Terrain queries for the scatter spawner: the ground under a point and whether a point is
// close to one of the terrain's trees.
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

class Terrain;

class TerrainHandler {
public:
    float treeDist = 1.5f;
    // Scratch state of the last query.
    RaycastHit hit;
    Ray ray;
    Terrain* terrain = nullptr;
    int treeCount = 0;
    Vector3 thisTreePos;
    float thisTreeDist = 0;
    int treeCountLoop = 0;

    TerrainHandler() = default;
    explicit TerrainHandler(float distanceFromTree) : treeDist(distanceFromTree) {}

    // The point 1 above the ground under position (looked for from 100 above it).
    Vector3 TerrainFloor(Vector3 position);
    bool IsNearToTree(Vector3 point);
    RaycastHit PositionOnTerrain(Vector3 position);
};
