/*
 * Forwards plain function calls to the world that world() looks up at the moment of the call, so
 * no world is stored here and a change of active scene takes effect on the next call. The ray and
 * line casts share one closest-hit search, with raycastAll() as the variant that keeps going, and
 * addExplosionForce() builds on overlapSphere(). Distances are in world units; directions may have
 * another length than one, as the search normalises them.
 */
#pragma once
// Queries on the active scene's physics world, for game code that has no scene at hand.
#include "platform/physics/PhysicsWorld.h"

namespace Physics {
PhysicsWorld& world();

Vector3 gravity();
void setGravity(Vector3 g);
void syncTransforms();

// hit is written only when the result is true. Without further arguments the ray is endless and
// meets triggers too.
bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
             float maxDistance = Mathf::Infinity,
             std::uint32_t layerMask = Layers::kDefaultRaycastMask,
             QueryTriggers triggers = QueryTriggers::Collide);
bool raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
             std::uint32_t layerMask = Layers::kDefaultRaycastMask,
             QueryTriggers triggers = QueryTriggers::Collide);
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
             std::uint32_t layerMask = Layers::kDefaultRaycastMask,
             QueryTriggers triggers = QueryTriggers::Collide);
std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction,
                                   float maxDistance = Mathf::Infinity,
                                   std::uint32_t layerMask = Layers::kDefaultRaycastMask,
                                   QueryTriggers triggers = QueryTriggers::Collide);
std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                   std::uint32_t layerMask = Layers::kDefaultRaycastMask,
                                   QueryTriggers triggers = QueryTriggers::Collide);
// Covers just the stretch between the two points, so a start equal to the end finds nothing.
bool linecast(Vector3 start, Vector3 end, RaycastHit& hit,
              std::uint32_t layerMask = Layers::kDefaultRaycastMask,
              QueryTriggers triggers = QueryTriggers::Collide);
bool linecast(Vector3 start, Vector3 end, std::uint32_t layerMask = Layers::kDefaultRaycastMask,
              QueryTriggers triggers = QueryTriggers::Collide);
// Searches all layers by default, unlike the casts. A radius of zero or less gives an empty list.
std::vector<Collider*> overlapSphere(Vector3 centre, float radius,
                                     std::uint32_t layerMask = Layers::kAll,
                                     QueryTriggers triggers = QueryTriggers::Collide);
// A blast at centre: every rigid body with a collider within radius gets
// Rigidbody::addExplosionForce (once per collider it has there).
void addExplosionForce(Vector3 centre, float force, float radius, float upwardsModifier = 0);
void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
}  // namespace Physics
