#pragma once
// Ready-made effects, kept as a table of emitter settings: the engine's own, usable without
// any content (the game's effects are content templates). apply() gives an emitter every
// setting of the preset but its playOnAwake, destroyWhenDone and maxParticles (Explosion also
// adds a child emitter for its smoke cloud); spawn() makes a new object at a pose carrying it,
// which destroys itself when a one-shot effect is over. Impact effects (puff, blood) fly along the
// object's forward: spawn them with the hit normal as forward. Smoke, fire and splashes rise in
// world space whatever the pose.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"

#include <memory>

class Scene;

enum class ParticlePreset { MuzzleFlash, ImpactPuff, Blood, Smoke, Fire, Explosion, WaterSplash };

namespace ParticlePresets {
const char* name(ParticlePreset preset);
void apply(ParticleEmitter& emitter, ParticlePreset preset);
ParticleEmitter& spawn(Scene& scene, ParticlePreset preset, Vector3 position,
                       Quaternion rotation = Quaternion::identity());

// Shared materials the presets use: a soft dot (alpha-blended), the same dot glowing
// (additive), and a ragged smoke puff (alpha-blended, lit by the scene).
const std::shared_ptr<Material>& defaultMaterial();
const std::shared_ptr<Material>& glowMaterial();
const std::shared_ptr<Material>& smokeMaterial();
}  // namespace ParticlePresets
