/*
 * Turns a constant table of effect settings into configured particle emitters. spawn() makes an
 * object and calls apply(), which finds the preset's row, copies its settings onto the emitter
 * and, where the row names a child, builds a second emitter below it. Rows name their material by
 * a tag, which is resolved to one of three shared materials, each built with its generated texture
 * on first use and kept for the rest of the run.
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
            // Samples at pixel centres, mapped to -1..1 across the image: for n = 32 the first
            // column lies at -0.96875 and the last at 0.96875, so the dot is symmetric.
            const float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
            float r = std::sqrt(u * u + v * v);
            if (noise > 0) {
                // Two layers of noise, the finer at half strength. When both give 0.5, w is 0.75
                // and the radius is unchanged; higher values push the pixel outwards and thin it,
                // lower ones pull it in, which makes the rim ragged.
                const float w = Mathf::perlinNoise(x * 0.11f + 3.7f, y * 0.11f + 1.3f) +
                                0.5f * Mathf::perlinNoise(x * 0.27f + 9.1f, y * 0.27f + 4.2f);
                r += (w - 0.75f) * noise;
            }
            // Squaring the falloff makes it level out at the rim, so no edge shows. Half way out,
            // 1 - 0.25 = 0.75 gives an alpha of 0.5625; from radius 1 outwards, corners included,
            // it is 0.
            const float fall = Mathf::clamp01(1 - r * r);
            float a = fall * fall;
            // A third, finer noise mottles the inside of the puff, where the ragged radius alone
            // would leave it smooth.
            if (noise > 0) a *= 0.75f + 0.25f * Mathf::perlinNoise(x * 0.4f, y * 0.4f);
            // The colour stays white even where alpha is 0, so bilinear filtering blends in no
            // dark fringe and the particle's own colour sets the tint.
            img.setPixel(x, y, Color(1, 1, 1, Mathf::clamp01(a)));
        }
    }
    // Clamping keeps the filter from mixing in pixels of the opposite border at the quad's edges.
    return Texture::fromImage(std::move(img), TextureFilter::Bilinear, TextureWrap::Clamp);
}

// Each particle material is transparent; additive only selects how it blends. The base colour is
// white so that it leaves the texture unchanged.
std::shared_ptr<Material> particleMaterial(const char* name, std::shared_ptr<Texture> tex,
                                           bool additive, bool lit) {
    auto m = std::make_shared<Material>(Color::white(), lit);
    m->name = name;
    m->texture = std::move(tex);
    m->transparent = true;
    m->additive = additive;
    return m;
}

// A tag instead of a material pointer lets the table below be constexpr, while the materials
// themselves are built at run time by materialOf().
enum class PresetMaterial { Dot, Glow, Smoke };

// An emitter's settings as one preset gives them. Unnamed fields take the emitter's defaults;
// one-shot effects emit no steady rate, only their burst.
struct EmitterSettings {
    // Looping and ratePerSecond deliberately start from other values than the emitter's own true
    // and 10. The rows use designated initialisers, which must follow the order of these fields,
    // so moving a field means reordering the rows. A new field also needs a line in
    // applySettings().
    bool looping = false;
    float duration = 1;
    float startDelay = 0;
    int burstCount = 0;
    float ratePerSecond = 0;
    float lifetime = 1;
    float lifetimeVariation = 0;
    float startSpeed = 5;
    float speedVariation = 0;
    float spreadAngle = 25;
    Vector3 direction = Vector3::forward();
    bool worldDirection = false;
    float shapeRadius = 0;
    float startSize = 1;
    float endSize = 1;
    float sizeVariation = 0;
    Color startColor = Color::white();
    Color endColor = {1, 1, 1, 0};
    float gravityModifier = 0;
    float drag = 0;
    float rotationSpeed = 0;
    SimulationSpace simulationSpace = SimulationSpace::World;
    PresetMaterial material = PresetMaterial::Dot;
};

// A null childName means the effect has a single emitter, and child is then ignored.
struct PresetRow {
    ParticlePreset preset;
    const char* name;
    EmitterSettings emitter;
    const char* childName = nullptr;  // a second emitter under the first
    EmitterSettings child{};
};

// Rows are found by their preset value, so their order is free. The variations are fractions: the
// explosion's speed of 7 with 0.5 gives 3.5 to 10.5, and its smoke's lifetime of 3 with 0.3 gives
// 2.1 to 3.9 s. Steady effects hold about rate times lifetime particles: 45 * 0.8 = 36 for fire
// and 12 * 3.5 = 42 for smoke, far below the emitter's default cap of 1000.
constexpr PresetRow kPresets[] = {
    // A hot, very short star at the muzzle that moves with the gun.
    {ParticlePreset::MuzzleFlash,
     "MuzzleFlash",
     {.duration = 0.05f,
      .burstCount = 8,
      .lifetime = 0.06f,
      .lifetimeVariation = 0.3f,
      .startSpeed = 3,
      .speedVariation = 0.5f,
      .spreadAngle = 12,
      .startSize = 0.35f,
      .endSize = 0.15f,
      .sizeVariation = 0.3f,
      .startColor = {1.0f, 0.85f, 0.45f, 1.0f},
      .endColor = {1.0f, 0.4f, 0.1f, 0.0f},
      .simulationSpace = SimulationSpace::Local,
      .material = PresetMaterial::Glow}},
    // Dust kicked off a wall or the ground, spreading out and slowing fast.
    {ParticlePreset::ImpactPuff,
     "ImpactPuff",
     {.duration = 0.1f,
      .burstCount = 14,
      .lifetime = 0.6f,
      .lifetimeVariation = 0.4f,
      .startSpeed = 2.5f,
      .speedVariation = 0.6f,
      .spreadAngle = 35,
      .startSize = 0.12f,
      .endSize = 0.6f,
      .sizeVariation = 0.3f,
      .startColor = {0.55f, 0.50f, 0.42f, 0.8f},
      .endColor = {0.60f, 0.56f, 0.50f, 0.0f},
      .gravityModifier = 0.15f,
      .drag = 2.5f,
      .rotationSpeed = 60,
      .material = PresetMaterial::Smoke}},
    // Dark red droplets that fall.
    {ParticlePreset::Blood,
     "Blood",
     {.duration = 0.1f,
      .burstCount = 18,
      .lifetime = 0.45f,
      .lifetimeVariation = 0.3f,
      .startSpeed = 3,
      .speedVariation = 0.5f,
      .spreadAngle = 30,
      .startSize = 0.07f,
      .endSize = 0.16f,
      .sizeVariation = 0.3f,
      .startColor = {0.45f, 0.02f, 0.02f, 1.0f},
      .endColor = {0.30f, 0.0f, 0.0f, 0.0f},
      .gravityModifier = 1,
      .drag = 1,
      .material = PresetMaterial::Dot}},
    // A lasting grey column, widening as it rises: a first puff at once, then the steady column.
    {ParticlePreset::Smoke,
     "Smoke",
     {.looping = true,
      .duration = 5,
      .burstCount = 3,
      .ratePerSecond = 12,
      .lifetime = 3.5f,
      .lifetimeVariation = 0.3f,
      .startSpeed = 1.2f,
      .speedVariation = 0.3f,
      .spreadAngle = 15,
      .direction = Vector3::up(),
      .worldDirection = true,
      .shapeRadius = 0.3f,
      .startSize = 0.6f,
      .endSize = 3.0f,
      .sizeVariation = 0.2f,
      .startColor = {0.35f, 0.35f, 0.35f, 0.55f},
      .endColor = {0.55f, 0.55f, 0.55f, 0.0f},
      .gravityModifier = -0.03f,
      .drag = 0.4f,
      .rotationSpeed = 30,
      .material = PresetMaterial::Smoke}},
    // Flames licking upwards, yellow at the root, red and gone at the tips.
    {ParticlePreset::Fire,
     "Fire",
     {.looping = true,
      .duration = 5,
      .burstCount = 0,
      .ratePerSecond = 45,
      .lifetime = 0.8f,
      .lifetimeVariation = 0.3f,
      .startSpeed = 1.6f,
      .speedVariation = 0.3f,
      .spreadAngle = 12,
      .direction = Vector3::up(),
      .worldDirection = true,
      .shapeRadius = 0.25f,
      .startSize = 0.7f,
      .endSize = 0.15f,
      .sizeVariation = 0.25f,
      .startColor = {1.0f, 0.6f, 0.22f, 0.45f},
      .endColor = {0.8f, 0.12f, 0.02f, 0.0f},
      .gravityModifier = -0.2f,
      .rotationSpeed = 90,
      .material = PresetMaterial::Glow}},
    // A fireball thrown out all round, braking hard, then a dark cloud that lingers. Additive:
    // overlapping particles sum to a hot yellow core with orange edges.
    {ParticlePreset::Explosion,
     "Explosion",
     {.duration = 0.2f,
      .burstCount = 45,
      .lifetime = 0.9f,
      .lifetimeVariation = 0.3f,
      .startSpeed = 7,
      .speedVariation = 0.5f,
      .spreadAngle = 180,
      .shapeRadius = 0.5f,
      .startSize = 1.2f,
      .endSize = 3.5f,
      .sizeVariation = 0.3f,
      .startColor = {1.0f, 0.62f, 0.25f, 0.35f},
      .endColor = {0.6f, 0.1f, 0.0f, 0.0f},
      .gravityModifier = -0.1f,
      .drag = 3.5f,
      .rotationSpeed = 45,
      .material = PresetMaterial::Glow},
     "ExplosionSmoke",
     {.duration = 0.3f,
      .startDelay = 0.08f,  // the flash first, then the cloud rolls out of it
      .burstCount = 25,
      .lifetime = 3,
      .lifetimeVariation = 0.3f,
      .startSpeed = 3,
      .speedVariation = 0.5f,
      .spreadAngle = 180,
      .shapeRadius = 0.8f,
      .startSize = 1.5f,
      .endSize = 5,
      .sizeVariation = 0.3f,
      .startColor = {0.2f, 0.2f, 0.2f, 0.7f},
      .endColor = {0.4f, 0.4f, 0.4f, 0.0f},
      .gravityModifier = -0.06f,
      .drag = 1.5f,
      .rotationSpeed = 30,
      .material = PresetMaterial::Smoke}},
    // A white crown thrown up that falls back.
    {ParticlePreset::WaterSplash,
     "WaterSplash",
     {.duration = 0.1f,
      .burstCount = 35,
      .lifetime = 1.0f,
      .lifetimeVariation = 0.3f,
      .startSpeed = 5,
      .speedVariation = 0.4f,
      .spreadAngle = 20,
      .direction = Vector3::up(),
      .worldDirection = true,
      .shapeRadius = 0.2f,
      .startSize = 0.15f,
      .endSize = 0.45f,
      .sizeVariation = 0.3f,
      .startColor = {0.85f, 0.92f, 1.0f, 0.9f},
      .endColor = {0.9f, 0.95f, 1.0f, 0.0f},
      .gravityModifier = 1,
      .drag = 0.5f,
      .material = PresetMaterial::Dot}},
};

// Returns null for a value without a row; name() and apply() both handle that case. The pointer
// stays valid because the table is static.
const PresetRow* rowOf(ParticlePreset preset) {
    for (const PresetRow& row : kPresets)
        if (row.preset == preset) return &row;
    return nullptr;
}
}  // namespace

namespace ParticlePresets {

// The function-local static is built once, on the first call, and shared by its users, so a change
// made to this material shows on every emitter that holds it. The same goes for the two below.
const std::shared_ptr<Material>& defaultMaterial() {
    static const auto m = particleMaterial("ParticleDot", dotTexture(32, 0), false, true);
    return m;
}
// Unlit as well as additive, so flames and flashes add their full colour whatever the scene's
// light.
const std::shared_ptr<Material>& glowMaterial() {
    static const auto m = particleMaterial("ParticleGlow", dotTexture(32, 0), true, false);
    return m;
}
// Twice the resolution of the dot, to carry the detail of the noise.
const std::shared_ptr<Material>& smokeMaterial() {
    static const auto m = particleMaterial("ParticleSmoke", dotTexture(64, 0.6f), false, true);
    return m;
}

namespace {
// Dot leaves the switch and shares the final return, so a value outside the enum also gets the
// default material. The references are to statics and do not dangle.
const std::shared_ptr<Material>& materialOf(PresetMaterial m) {
    switch (m) {
        case PresetMaterial::Glow:
            return glowMaterial();
        case PresetMaterial::Smoke:
            return smokeMaterial();
        case PresetMaterial::Dot:
            break;
    }
    return defaultMaterial();
}

// Overwrites settings only: live particles and the cycle clock are left as they are, so an emitter
// already running goes on with the new values.
void applySettings(ParticleEmitter& e, const EmitterSettings& s) {
    e.looping = s.looping;
    e.duration = s.duration;
    e.startDelay = s.startDelay;
    e.burstCount = s.burstCount;
    e.ratePerSecond = s.ratePerSecond;
    e.lifetime = s.lifetime;
    e.lifetimeVariation = s.lifetimeVariation;
    e.startSpeed = s.startSpeed;
    e.speedVariation = s.speedVariation;
    e.spreadAngle = s.spreadAngle;
    e.direction = s.direction;
    e.worldDirection = s.worldDirection;
    e.shapeRadius = s.shapeRadius;
    e.startSize = s.startSize;
    e.endSize = s.endSize;
    e.sizeVariation = s.sizeVariation;
    e.startColor = s.startColor;
    e.endColor = s.endColor;
    e.gravityModifier = s.gravityModifier;
    e.drag = s.drag;
    // The table has no column for this: preset particles start at a random angle so that copies of
    // one texture do not look alike.
    e.randomRotation = true;
    e.rotationSpeed = s.rotationSpeed;
    e.simulationSpace = s.simulationSpace;
    e.material = materialOf(s.material);
}
}  // namespace

// The fallback gives spawn() a usable object name even for a value without a row.
const char* name(ParticlePreset preset) {
    const PresetRow* row = rowOf(preset);
    return row ? row->name : "Effect";
}

// An unknown preset leaves the emitter untouched. Each call with a row that has a child creates
// another child object, so applying Explosion twice to one emitter gives two smoke clouds.
void apply(ParticleEmitter& e, ParticlePreset preset) {
    const PresetRow* row = rowOf(preset);
    if (!row) return;
    applySettings(e, row->emitter);
    if (!row->childName) return;
    // Parenting the cloud to the emitter makes it share the pose, and lets the emitter's search of
    // its children find it, so destroyWhenDone on the parent waits for the smoke. The child's own
    // destroyWhenDone is not set here.
    SceneObject& child = e.scene().createObject(row->childName, &e.transform());
    applySettings(child.addComponent<ParticleEmitter>(), row->child);
}

// The pose is set before the emitter is added, so the emitter never exists at the default pose.
ParticleEmitter& spawn(Scene& scene, ParticlePreset preset, Vector3 position, Quaternion rotation) {
    SceneObject& o = scene.createObject(name(preset));
    o.transform().setPositionAndRotation(position, rotation);
    auto& e = o.addComponent<ParticleEmitter>();
    apply(e, preset);
    // Must come after apply(), which sets looping. Smoke and Fire loop, so they last until the
    // caller stops or destroys them; the other presets remove their object when done.
    e.destroyWhenDone = !e.looping;
    return e;
}

}  // namespace ParticlePresets
