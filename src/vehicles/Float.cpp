#include "vehicles/Float.h"

#include "platform/content/ContentLookups.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/kits/WaterWaves.h"
#include "platform/render/Water.h"

void Float::onStart() {
    if (!waterBody) waterBody = SceneObject::find("WaterBody");
}
CONTENT_LOOKUP(Float, "WaterBody", Water);

void Float::update() {
    SceneObject* water = waterBody.get();
    if (!water) return;  // no sea in this scene: the prop stays where it was put
    Transform& t = transform();
    const Vector3 p = t.position();
    const float height =
        water_waves::waveHeight(*water, p, 1) + offset + water->transform().position().y;
    t.setPosition({p.x, height, p.z});
    // Turning by the change of a bounded wobble keeps the tilt bounded however long it floats.
    const float now = Time::time();
    const Vector3 wobble =
        water_waves::smoothRandom(now) - water_waves::smoothRandom(now - Time::deltaTime());
    t.rotate(wobble * randomRotationFactor);
}

REGISTER_COMPONENT(Float);
