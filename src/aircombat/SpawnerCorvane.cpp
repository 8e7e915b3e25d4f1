/*
 * Runs two spawners that count the objects under a tag and add one clone when the count is below
 * enemyCount and the wait is over. The count is not limited to a spawner's own clones, so spawners
 * sharing a tag share the limit. EnemySpawnerCorvane waits on the game clock and picks its next
 * template ahead of time, while SpawnerCorvane counts frames and has a single template.
 */
#include "aircombat/SpawnerCorvane.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

void EnemySpawnerCorvane::onStart() {
    indexSpawn = Random::range(0, static_cast<int>(Objectman.size()));
    timetemp = Time::time();
}

void EnemySpawnerCorvane::update() {
    if (!Enabled || Objectman.empty()) return;
    // timetemp is left alone while the limit holds, so if timeSpawn has already passed when a
    // place opens, it is filled at once.
    if (static_cast<int>(SceneObject::findGameObjectsWithTag(Tag).size()) >= enemyCount) return;
    const float now = Time::time();
    if (!(now > timetemp + timeSpawn)) return;
    timetemp = now;
    if (indexSpawn < 0 || indexSpawn >= static_cast<int>(Objectman.size())) indexSpawn = 0;
    if (SceneObject* original = Objectman[static_cast<std::size_t>(indexSpawn)].get()) {
        const Vector3 at = transform().position() +
                           Vector3(static_cast<float>(Random::range(-radius, radius)), 0,
                                   static_cast<float>(Random::range(-radius, radius)));
        SceneObject& clone = instantiate(*original, at, Quaternion::identity());
        // The clone must carry Tag, or it would not count toward the limit.
        clone.setTag(Tag);
    }
    indexSpawn = Random::range(0, static_cast<int>(Objectman.size()));
}

void SpawnerCorvane::onStart() {
    if (auto* renderer = getComponent<MeshRenderer>()) renderer->setEnabled(false);
}

void SpawnerCorvane::update() {
    SceneObject* original = Objectman.get();
    if (!original) return;
    const int n = static_cast<int>(SceneObject::findGameObjectsWithTag(original->tag()).size());
    // Frames count even while the limit holds, so a place that opens late is filled without a
    // fresh wait.
    timeSpawn += 1;
    // A timeSpawnMax of 0 or less falls back to 10 frames.
    const float every = timeSpawnMax > 0 ? static_cast<float>(timeSpawnMax) : 10;
    if (!(enemyCount > static_cast<float>(n) && timeSpawn >= every)) return;
    const Vector3 at = transform().position() +
                       Vector3(static_cast<float>(Random::range(-radiun, radiun)), 20,
                               static_cast<float>(Random::range(-radiun, radiun)));
    SceneObject& clone = instantiate(*original, at, Quaternion::identity());
    const float x = clone.transform().localScale().x;
    const float s = static_cast<float>(Random::range(5, 20));
    // y and z both take the clone's old x: with x 2 and a draw of 12 the scale becomes (12, 2, 2).
    clone.transform().setLocalScale({s, x, x});
    timeSpawn = 0;
}

REGISTER_COMPONENT(EnemySpawnerCorvane);
REGISTER_COMPONENT(SpawnerCorvane);
