// A scene built into the engine beside the content's: a physics sandbox of crates dropped from
// seeded random heights onto a floor (`--scene Sandbox`), for checks that need no content.
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr int kCrates = 24;

void buildSandbox(Scene& scene) {
    SceneObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 9, -18});
    camera.transform().lookAt(Vector3{0, 1, 0});
    camera.addComponent<Camera>();

    SceneObject& sun = scene.createObject("Sun");
    sun.transform().setRotation(Quaternion::euler(50, -30, 0));
    sun.addComponent<Light>();

    const Vector3 floorSize{40, 1, 40};
    SceneObject& floor = scene.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = floorSize;
    floor.addComponent<MeshRenderer>(Mesh::box(floorSize), Material::create({0.55f, 0.5f, 0.38f}));

    // Shared so every crate draws in one batch.
    const auto crateMesh = Mesh::box();
    const auto crateMaterial = Material::create({0.62f, 0.42f, 0.22f});

    for (int i = 0; i < kCrates; ++i) {
        SceneObject& crate = scene.createObject("crate" + std::to_string(i));
        crate.setTag("Crate");
        crate.transform().setPositionAndRotation(
            {Random::range(-4.0f, 4.0f), Random::range(2.0f, 12.0f), Random::range(-4.0f, 4.0f)},
            Random::rotation());
        crate.addComponent<BoxCollider>();
        crate.addComponent<MeshRenderer>(crateMesh, crateMaterial);
        crate.addComponent<Rigidbody>().mass = Random::range(0.5f, 3.0f);
    }
}
}  // namespace

void registerBuiltInScenes(Engine& engine) {
    engine.registerScene("Sandbox", buildSandbox);
}
