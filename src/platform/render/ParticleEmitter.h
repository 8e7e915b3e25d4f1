#pragma once
// Billboard particles for effects: a burst when it starts, a steady rate while it runs, each
// particle flying from the emitter within a cone, growing or shrinking and fading between a
// start and an end colour, pulled by gravity, in game time. All emitters sharing a material
// are drawn as one batch of camera-facing quads.
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/RenderView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Fields.h"

enum class SimulationSpace {
    Local,  // particles move with the emitter (a torch flame carried along)
    World,  // particles stay where they were emitted (smoke behind a moving vehicle)
};
TORMEVIK_ENUM_NAMES(SimulationSpace, Local, World)

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float endSize = 1;
    float rotation = 0;         // radians
    float angularVelocity = 0;  // radians per second
};

class ParticleEmitter final : public Behaviour {
public:
    int burstCount = 0;        // emitted at the start of every cycle
    float ratePerSecond = 10;  // emission while the cycle runs
    float duration = 1;        // one cycle, seconds
    float startDelay = 0;      // seconds from play() to the first particle
    bool looping = true;
    bool playOnAwake = true;
    bool destroyWhenDone = false;  // destroy the object once stopped and every particle died
    int maxParticles = 1000;

    float lifetime = 1;
    float lifetimeVariation = 0;  // +- fraction of lifetime
    float startSpeed = 5;
    float speedVariation = 0;  // +- fraction of startSpeed
    float spreadAngle = 25;    // half-angle of the emission cone, degrees (180: all round)
    Vector3 direction = Vector3::forward();  // cone axis, in the object's space
    bool worldDirection = false;  // direction is in world space (smoke rises whatever the pose)
    float shapeRadius = 0;        // particles start within this sphere

    float startSize = 1;
    float endSize = 1;
    float sizeVariation = 0;  // +- fraction of both sizes
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};  // fades out by default
    float gravityModifier = 0;   // times 9.81 m/s^2 downwards
    float drag = 0;              // velocity *= 1 / (1 + drag * dt)
    bool randomRotation = true;
    float rotationSpeed = 0;  // +- degrees per second, chosen per particle
    SimulationSpace simulationSpace = SimulationSpace::World;

    std::shared_ptr<Material> material;  // null: a soft white dot, alpha-blended

    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter& other);  // settings only; starts with no particles

    template <class V>
    void describe(V& v) {
        v("burstCount", burstCount, FieldRange{0, 10000});
        v("ratePerSecond", ratePerSecond, FieldRange{0, 10000});
        v("duration", duration);
        v("startDelay", startDelay);
        v("looping", looping);
        v("playOnAwake", playOnAwake);
        v("destroyWhenDone", destroyWhenDone);
        v("maxParticles", maxParticles, FieldRange{0, 100000});
        v("lifetime", lifetime);
        v("lifetimeVariation", lifetimeVariation);
        v("startSpeed", startSpeed);
        v("speedVariation", speedVariation);
        v("spreadAngle", spreadAngle);
        v("direction", direction);
        v("worldDirection", worldDirection);
        v("shapeRadius", shapeRadius);
        v("startSize", startSize);
        v("endSize", endSize);
        v("sizeVariation", sizeVariation);
        v("startColor", startColor);
        v("endColor", endColor);
        v("gravityModifier", gravityModifier);
        v("drag", drag);
        v("randomRotation", randomRotation);
        v("rotationSpeed", rotationSpeed);
        v("simulationSpace", simulationSpace);
        v("material", material);
    }

    // Starts a new cycle (the burst comes with the next update). Particles alive stay.
    void play();
    // Stops emitting; particles alive live out their lifetime unless clear is set.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    // Emits count particles now.
    void emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    float cycleTime() const { return cycleTime_; }

    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the simulation by dt seconds (update() calls it with the frame's game time).
    void simulate(float dt);
    // Each live particle as a world-space quad.
    void forEachQuad(const std::function<void(const ParticleQuad&)>& fn) const;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    float random01();
    float randomSigned() { return random01() * 2 - 1; }
    Particle spawnOne();
    bool doneWithChildren() const;
    void advanceCycle(float dt);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool burstDue_ = false;
    bool playedOnce_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    float delayLeft_ = 0;
    std::uint64_t rng_ = 0;
};
