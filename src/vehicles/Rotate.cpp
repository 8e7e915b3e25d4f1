/*
 * Creation starts a fade to slow time, and updates push the bullet forward until Stop is set.
 * Striking an enemy part halts it and hides its model; other contacts start a wait that ends in
 * its destruction. Both paths bring time back to normal.
 */
#include "vehicles/Rotate.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kits/TimeScaleFader.h"
#include "platform/physics/Collider.h"

namespace {
constexpr float kSlowScale = 0.06f;
constexpr float kSlowFadeSpeed = 1;
constexpr float kRestoreFadeSpeed = 20;

bool isEnemyPart(const std::string& tag) {
    return tag == "Enemy" || tag == "hit_leg" || tag == "hit_head" || tag == "hit_body";
}
}  // namespace

void Rotate::onCreate() {
    TimeScaleFader::fade(scene(), kSlowScale, kSlowFadeSpeed);
}

void Rotate::update() {
    // Without a target, Speed keeps its last value. A distance of 8 gives 50, while 12 and 4 both
    // give 700.
    if (SceneObject* enemy = Enemy_Where_Looking.get()) {
        const float d = Vector3::distance(transform().position(), enemy->transform().position());
        // Crawl through the last stretch so the shot can be watched; race the rest.
        Speed = d > 5 && d <= 10 ? 50 : 700;
    }
    if (!Stop)
        transform().translate(Vector3::forward() * (static_cast<float>(Speed) * Time::deltaTime()));
}

void Rotate::onTriggerEnter(Collider& other) {
    if (isEnemyPart(other.tag())) {
        Stop = true;
        if (SceneObject* model = Bullet_Deactive.get()) model->setActive(false);
        restoreTime();
    } else {
        startRoutine(Wait(0.5f));
    }
}

Routine Rotate::Wait(float sec) {
    co_await WaitForSeconds{sec};
    restoreTime();
    destroy(gameObject());
}

// Covers a bullet destroyed before any contact, which would otherwise leave the scene slowed.
void Rotate::onDestroy() {
    restoreTime();
}

void Rotate::restoreTime() {
    TimeScaleFader::fade(scene(), 1, kRestoreFadeSpeed);
}

REGISTER_COMPONENT(Rotate);
