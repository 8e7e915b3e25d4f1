/*
 * Counts frames in timeSpawn and, once enough have passed and the tagged objects are fewer than
 * enemyCount, places a copy of the template at a random offset and scale and restarts the count.
 */
#include "legacy/Spawner.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr int kDefaultFrames = 10;
constexpr float kDropHeight = 20;
}  // namespace

void Spawner::onStart() {
    if (auto* renderer = getComponent<MeshRenderer>()) renderer->setEnabled(false);
}

void Spawner::update() {
    // The count keeps rising while the field is full, so a replacement can drop on the first frame
    // a place is free.
    timeSpawn += 1;
    const int every = timeSpawnMax <= 0 ? kDefaultFrames : timeSpawnMax;
    if (static_cast<int>(SceneObject::findGameObjectsWithTag("Enemy").size()) >= enemyCount ||
        timeSpawn < every || !Objectman)
        return;
    const int i = Random::range(-radiun, radiun);
    const int k = Random::range(-radiun, radiun);
    const Vector3 at =
        transform().position() + Vector3{static_cast<float>(i), kDropHeight, static_cast<float>(k)};
    SceneObject& clone = scene().instantiate(Objectman->gameObject(), at, Quaternion::identity());
    const auto s = static_cast<float>(Random::range(5, 20));
    clone.transform().setLocalScale({s, s, s});
    timeSpawn = 0;
}

REGISTER_COMPONENT(Spawner);
