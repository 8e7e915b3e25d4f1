/*
 * Builds the shared particle materials from generated textures and fills in emitters with fixed
 * settings per effect. spawn() creates and poses an object, adds an emitter and passes it to
 * apply(), which picks the material and numbers; playing is left to the emitter itself. The
 * materials are made on first use and then kept for the whole run, so changing one alters every
 * emitter that uses it. One-shot effects rely on their burst alone, while Smoke and Fire loop on a
 * steady rate.
 */
#include "platform/render/ParticlePresets.h"

#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace {
// White with a smooth round alpha falloff; noise > 0 makes it a ragged puff.
std::shared_ptr<Texture> dotTexture(int n, float noise) {
    Image img(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres so the dot is symmetric: for n = 32, u runs from -0.96875
            // to 0.96875.
            const float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
            float r = std::sqrt(u * u + v * v);
            if (noise > 0) {
                // Two scales of noise shift the radius. A sum above 0.75 makes the puff fade
                // sooner there, a sum below lets it reach further out.
                const float w = Mathf::perlinNoise(x * 0.11f + 3.7f, y * 0.11f + 1.3f) +
                                0.5f * Mathf::perlinNoise(x * 0.27f + 9.1f, y * 0.27f + 4.2f);
                r += (w - 0.75f) * noise;
            }
            // Alpha reaches zero at radius 1, so the quad's corners stay invisible. Squaring
            // softens the rim: at r = 0.5, fall is 0.75 and alpha 0.5625.
            const float fall = Mathf::clamp01(1 - r * r);
            float a = fall * fall;
            // A finer noise thins the inside too, so the puff is not an even disc.
            if (noise > 0) a *= 0.75f + 0.25f * Mathf::perlinNoise(x * 0.4f, y * 0.4f);
            img.setPixel(x, y, Color(1, 1, 1, Mathf::clamp01(a)));
        }
    }
    // Clamping keeps bilinear filtering from blending in texels of the opposite edge.
    return Texture::fromImage(std::move(img), TextureFilter::Bilinear, TextureWrap::Clamp);
}

std::shared_ptr<Material> particleMaterial(const char* name, std::shared_ptr<Texture> tex,
                                           bool additive, bool lit) {
    auto m = std::make_shared<Material>(Color::white(), lit);
    m->name = name;
    m->texture = std::move(tex);
    m->transparent = true;
    m->additive = additive;
    return m;
}

// With no steady rate, the caller has to set burstCount or nothing appears. The duration only
// decides how long the emitter counts as emitting after the burst.
void oneShot(ParticleEmitter& e, float duration) {
    e.looping = false;
    e.duration = duration;
    e.ratePerSecond = 0;
}
}  // namespace

namespace ParticlePresets {

// A function-local static is built once, on the first call. Handing the same material to every
// emitter is what lets them share a batch.
const std::shared_ptr<Material>& defaultMaterial() {
    static const auto m = particleMaterial("ParticleDot", dotTexture(32, 0), false, true);
    return m;
}
// Unlit, so the glow keeps its own colour whatever the scene's lighting.
const std::shared_ptr<Material>& glowMaterial() {
    static const auto m = particleMaterial("ParticleGlow", dotTexture(32, 0), true, false);
    return m;
}
const std::shared_ptr<Material>& smokeMaterial() {
    static const auto m = particleMaterial("ParticleSmoke", dotTexture(64, 0.6f), false, true);
    return m;
}

const char* name(ParticlePreset preset) {
    switch (preset) {
        case ParticlePreset::MuzzleFlash:
            return "MuzzleFlash";
        case ParticlePreset::ImpactPuff:
            return "ImpactPuff";
        case ParticlePreset::Blood:
            return "Blood";
        case ParticlePreset::Smoke:
            return "Smoke";
        case ParticlePreset::Fire:
            return "Fire";
        case ParticlePreset::Explosion:
            return "Explosion";
        case ParticlePreset::WaterSplash:
            return "WaterSplash";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new preset lacks a case.
    return "Effect";
}

// Only these five settings are reset for every preset. Others that a case does not assign, such as
// maxParticles, or shapeRadius for MuzzleFlash, keep the value the emitter already has.
void apply(ParticleEmitter& e, ParticlePreset preset) {
    e.startDelay = 0;
    e.direction = Vector3::forward();
    e.worldDirection = false;
    e.simulationSpace = SimulationSpace::World;
    e.randomRotation = true;
    switch (preset) {
        case ParticlePreset::MuzzleFlash:
            // A hot, very short star at the muzzle that moves with the gun.
            oneShot(e, 0.05f);
            e.burstCount = 8;
            // With the variation a spark lives 0.042 to 0.078 s, only a few frames.
            e.lifetime = 0.06f;
            e.lifetimeVariation = 0.3f;
            e.startSpeed = 3;
            e.speedVariation = 0.5f;
            e.spreadAngle = 12;
            e.startSize = 0.35f;
            e.endSize = 0.15f;
            e.sizeVariation = 0.3f;
            e.startColor = {1.0f, 0.85f, 0.45f, 1.0f};
            e.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
            e.simulationSpace = SimulationSpace::Local;
            e.material = glowMaterial();
            break;
        case ParticlePreset::ImpactPuff:
            // Dust kicked off a wall or the ground, spreading out and slowing fast.
            oneShot(e, 0.1f);
            e.burstCount = 14;
            e.lifetime = 0.6f;
            e.lifetimeVariation = 0.4f;
            e.startSpeed = 2.5f;
            e.speedVariation = 0.6f;
            e.spreadAngle = 35;
            e.startSize = 0.12f;
            e.endSize = 0.6f;
            e.sizeVariation = 0.3f;
            e.startColor = {0.55f, 0.50f, 0.42f, 0.8f};
            e.endColor = {0.60f, 0.56f, 0.50f, 0.0f};
            e.gravityModifier = 0.15f;
            // Speed decays roughly as exp(-2.5 t), so after the mean 0.6 s about 22% of it is
            // left.
            e.drag = 2.5f;
            e.rotationSpeed = 60;
            e.material = smokeMaterial();
            break;
        case ParticlePreset::Blood:
            // Dark red droplets that fall.
            oneShot(e, 0.1f);
            e.burstCount = 18;
            e.lifetime = 0.45f;
            e.lifetimeVariation = 0.3f;
            e.startSpeed = 3;
            e.speedVariation = 0.5f;
            e.spreadAngle = 30;
            e.startSize = 0.07f;
            e.endSize = 0.16f;
            e.sizeVariation = 0.3f;
            e.startColor = {0.45f, 0.02f, 0.02f, 1.0f};
            e.endColor = {0.30f, 0.0f, 0.0f, 0.0f};
            e.gravityModifier = 1;
            e.drag = 1;
            e.material = defaultMaterial();
            break;
        case ParticlePreset::Smoke:
            // A lasting grey column, widening as it rises.
            e.looping = true;
            e.duration = 5;
            e.burstCount = 3;  // a first puff at once, then the steady column
            // About 12 * 3.5 = 42 particles are alive once the column is steady. The burst of 3
            // comes again with every 5 s cycle.
            e.ratePerSecond = 12;
            e.lifetime = 3.5f;
            e.lifetimeVariation = 0.3f;
            e.startSpeed = 1.2f;
            e.speedVariation = 0.3f;
            e.spreadAngle = 15;
            e.direction = Vector3::up();
            e.worldDirection = true;
            e.shapeRadius = 0.3f;
            e.startSize = 0.6f;
            e.endSize = 3.0f;
            e.sizeVariation = 0.2f;
            e.startColor = {0.35f, 0.35f, 0.35f, 0.55f};
            e.endColor = {0.55f, 0.55f, 0.55f, 0.0f};
            // Negative gravity lifts: 0.03 * 9.81 is about 0.29 m/s^2 upwards. Against a drag of
            // 0.4 the rise settles near 0.74 m/s instead of dying out.
            e.gravityModifier = -0.03f;
            e.drag = 0.4f;
            e.rotationSpeed = 30;
            e.material = smokeMaterial();
            break;
        case ParticlePreset::Fire:
            // Flames licking upwards, yellow at the root, red and gone at the tips.
            e.looping = true;
            e.duration = 5;
            e.burstCount = 0;
            // About 45 * 0.8 = 36 flames overlap at a time. They add up on screen, which is why
            // each starts at an alpha of only 0.45.
            e.ratePerSecond = 45;
            e.lifetime = 0.8f;
            e.lifetimeVariation = 0.3f;
            e.startSpeed = 1.6f;
            e.speedVariation = 0.3f;
            e.spreadAngle = 12;
            e.direction = Vector3::up();
            e.worldDirection = true;
            e.shapeRadius = 0.25f;
            e.startSize = 0.7f;
            e.endSize = 0.15f;
            e.sizeVariation = 0.25f;
            e.startColor = {1.0f, 0.6f, 0.22f, 0.45f};
            e.endColor = {0.8f, 0.12f, 0.02f, 0.0f};
            e.gravityModifier = -0.2f;
            e.rotationSpeed = 90;
            e.material = glowMaterial();
            break;
        case ParticlePreset::Explosion: {
            // A fireball thrown out all round, braking hard, then a dark cloud that lingers.
            oneShot(e, 0.2f);
            e.burstCount = 45;
            e.lifetime = 0.9f;
            e.lifetimeVariation = 0.3f;
            e.startSpeed = 7;
            e.speedVariation = 0.5f;
            e.spreadAngle = 180;
            e.shapeRadius = 0.5f;
            e.startSize = 1.2f;
            e.endSize = 3.5f;
            e.sizeVariation = 0.3f;
            // Additive: overlapping particles sum to a hot yellow core with orange edges.
            e.startColor = {1.0f, 0.62f, 0.25f, 0.35f};
            e.endColor = {0.6f, 0.1f, 0.0f, 0.0f};
            e.gravityModifier = -0.1f;
            // Drag limits the reach to about speed / drag, here 7 / 3.5 = 2 m on average and 1 to
            // 3 m with the speed variation.
            e.drag = 3.5f;
            e.rotationSpeed = 45;
            e.material = glowMaterial();
            // The emitter must already belong to an object in a scene. Each call with this preset
            // adds another child.
            SceneObject& child = e.scene().createObject("ExplosionSmoke", &e.transform());
            // Nothing here calls play(), so the cloud depends on playOnAwake being true by
            // default.
            auto& smoke = child.addComponent<ParticleEmitter>();
            oneShot(smoke, 0.3f);
            smoke.startDelay = 0.08f;  // the flash first, then the cloud rolls out of it
            smoke.burstCount = 25;
            smoke.lifetime = 3;
            smoke.lifetimeVariation = 0.3f;
            smoke.startSpeed = 3;
            smoke.speedVariation = 0.5f;
            smoke.spreadAngle = 180;
            smoke.shapeRadius = 0.8f;
            smoke.startSize = 1.5f;
            smoke.endSize = 5;
            smoke.sizeVariation = 0.3f;
            smoke.startColor = {0.2f, 0.2f, 0.2f, 0.7f};
            smoke.endColor = {0.4f, 0.4f, 0.4f, 0.0f};
            smoke.gravityModifier = -0.06f;
            smoke.drag = 1.5f;
            smoke.rotationSpeed = 30;
            // The child's destroyWhenDone stays false. The parent's own check waits for this
            // smoke, which can live 3.9 s against 1.17 s for the fireball.
            smoke.material = smokeMaterial();
            break;
        }
        case ParticlePreset::WaterSplash:
            // A white crown thrown up that falls back.
            oneShot(e, 0.1f);
            e.burstCount = 35;
            e.lifetime = 1.0f;
            e.lifetimeVariation = 0.3f;
            e.startSpeed = 5;
            e.speedVariation = 0.4f;
            e.spreadAngle = 20;
            e.direction = Vector3::up();
            e.worldDirection = true;
            e.shapeRadius = 0.2f;
            e.startSize = 0.15f;
            e.endSize = 0.45f;
            e.sizeVariation = 0.3f;
            e.startColor = {0.85f, 0.92f, 1.0f, 0.9f};
            e.endColor = {0.9f, 0.95f, 1.0f, 0.0f};
            // At 5 m/s, full gravity brings a drop back to its start height in about 1 s, close to
            // the mean lifetime.
            e.gravityModifier = 1;
            e.drag = 0.5f;
            e.material = defaultMaterial();
            break;
    }
}

ParticleEmitter& spawn(Scene& scene, ParticlePreset preset, Vector3 position, Quaternion rotation) {
    SceneObject& o = scene.createObject(name(preset));
    // The pose is set before the emitter is added, so it starts out in its final place.
    o.transform().setPositionAndRotation(position, rotation);
    auto& e = o.addComponent<ParticleEmitter>();
    apply(e, preset);
    // Smoke and Fire run until the caller stops or destroys them. For the other presets the
    // returned reference is good only until the effect destroys its object.
    e.destroyWhenDone = !e.looping;
    return e;
}

}  // namespace ParticlePresets
