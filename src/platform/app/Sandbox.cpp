// The scenes this build ships with. Until the game's own scenes arrive as content, the build
// list holds one physics sandbox: crates dropped from seeded random heights onto a floor.
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr int kCrates = 24;

void buildSandbox(Scene& scene) {
    SceneObject& floor = scene.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {40, 1, 40};

    for (int i = 0; i < kCrates; ++i) {
        SceneObject& crate = scene.createObject("crate" + std::to_string(i));
        crate.setTag("Crate");
        crate.transform().setPositionAndRotation(
            {Random::range(-4.0f, 4.0f), Random::range(2.0f, 12.0f), Random::range(-4.0f, 4.0f)},
            Random::rotation());
        crate.addComponent<BoxCollider>();
        crate.addComponent<Rigidbody>().mass = Random::range(0.5f, 3.0f);
    }
}
}  // namespace

void registerBuiltInScenes(Engine& engine) { engine.registerScene("Sandbox", buildSandbox); }
