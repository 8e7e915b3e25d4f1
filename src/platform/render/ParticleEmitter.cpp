/*
 * Simulates billboard particles for one emitter and hands them out as world-space quads. Each
 * update runs simulate(): live particles age and move first, then the cycle clock releases the
 * burst and the steady rate through emit(), and last comes the check for destroying the object.
 * New particles therefore first move on the following step. Positions and velocities are kept in
 * the chosen simulation space; spawnOne() and the gravity step convert into it, and forEachQuad()
 * converts back out. play() resets the cycle state that advanceCycle() works through.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kGravity = 9.81f;

// One step of the SplitMix64 generator: s moves on by a fixed odd amount and the result is a
// scrambled copy of it. The caller must keep s between calls, since it is the whole state.
std::uint64_t splitmix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

// Lists the settings by hand and leaves the particles, timers, flags and generator state at their
// defaults, so a copy starts fresh and draws its own random stream. A new setting must be added
// here as well as in describe(). The material is shared with the source, not duplicated.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& o)
    : Behaviour(o),
      burstCount(o.burstCount),
      ratePerSecond(o.ratePerSecond),
      duration(o.duration),
      startDelay(o.startDelay),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      destroyWhenDone(o.destroyWhenDone),
      maxParticles(o.maxParticles),
      lifetime(o.lifetime),
      lifetimeVariation(o.lifetimeVariation),
      startSpeed(o.startSpeed),
      speedVariation(o.speedVariation),
      spreadAngle(o.spreadAngle),
      direction(o.direction),
      worldDirection(o.worldDirection),
      shapeRadius(o.shapeRadius),
      startSize(o.startSize),
      endSize(o.endSize),
      sizeVariation(o.sizeVariation),
      startColor(o.startColor),
      endColor(o.endColor),
      gravityModifier(o.gravityModifier),
      drag(o.drag),
      randomRotation(o.randomRotation),
      rotationSpeed(o.rotationSpeed),
      simulationSpace(o.simulationSpace),
      material(o.material) {}

float ParticleEmitter::random01() {
    // Effects draw from their own generator, so what a player sees never moves the game's
    // seeded sequence. Seeded by the order they first draw in since the game's seed was set:
    // the same run gives the same particles, also after other runs in the same process.
    if (rng_ == 0) rng_ = 0x5DEECE66Dull + Random::nextStreamNumber() * 0x2545F4914F6CDD1Dull;
    // The shift keeps the top 24 bits, which a float holds exactly, so the result runs from 0 up
    // to but not including 1.
    return static_cast<float>(splitmix(rng_) >> 40) / static_cast<float>(1ull << 24);
}

// Particles are not emitted here: burstDue_ waits for advanceCycle(). playedOnce_ is never reset,
// which keeps onEnable() from starting the effect again and lets destroyWhenDone take effect.
void ParticleEmitter::play() {
    emitting_ = true;
    burstDue_ = true;
    playedOnce_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    delayLeft_ = startDelay;
}

void ParticleEmitter::stop(bool clearParticles) {
    emitting_ = false;
    burstDue_ = false;
    if (clearParticles) particles_.clear();
}

// Random numbers are drawn in a fixed order: direction, offset, speed, lifetime, size, rotation,
// spin. Reordering them, or adding a draw, changes the look of a seeded run.
Particle ParticleEmitter::spawnOne() {
    const Transform& t = transform();
    const Quaternion rot = t.rotation();
    const bool local = simulationSpace == SimulationSpace::Local;

    // Cone axis in the simulation space.
    Vector3 axis = direction.normalized();
    if (axis.sqrMagnitude() == 0) axis = Vector3::forward();
    // The axis is converted only when its space differs from the simulation's. In the local case
    // the inverse cancels the rotation that forEachQuad() applies later, so the world direction
    // survives.
    if (local && worldDirection) axis = Quaternion::inverse(rot) * axis;
    if (!local && !worldDirection) axis = rot * axis;

    // Uniform over the cone's cap of the unit sphere.
    const float cosMax = std::cos(Mathf::clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Equal steps of the cosine cover equal areas of a sphere, so drawing it evenly avoids
    // crowding at the axis. A spread of 180 gives cosMax = -1 and the whole sphere; 0 gives cosT =
    // 1, straight along the axis.
    const float cosT = 1 - random01() * (1 - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    const float phi = 2 * Mathf::PI * random01();
    const Vector3 around{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
    const Vector3 dir = Quaternion::fromToRotation(Vector3::forward(), axis) * around;

    Particle p;
    Vector3 offset;
    if (shapeRadius > 0) {
        Vector3 r{randomSigned(), randomSigned(), randomSigned()};
        // Points from the corners of the cube are pulled onto the unit sphere, so no particle
        // starts farther out than shapeRadius.
        if (r.sqrMagnitude() > 1) r = r.normalized();
        offset = r * shapeRadius;
    }
    p.position = local ? offset : t.position() + offset;
    p.velocity = dir * (startSpeed * (1 + speedVariation * randomSigned()));
    // The floor keeps the age / lifetime division in forEachQuad() finite, whatever the settings.
    p.lifetime = std::max(0.001f, lifetime * (1 + lifetimeVariation * randomSigned()));
    // One factor scales both sizes, so each particle keeps the same ratio of growth.
    const float s = 1 + sizeVariation * randomSigned();
    p.startSize = startSize * s;
    p.endSize = endSize * s;
    p.rotation = randomRotation ? random01() * 2 * Mathf::PI : 0;
    p.angularVelocity = rotationSpeed * Mathf::Deg2Rad * randomSigned();
    return p;
}

// What does not fit under maxParticles is dropped, not queued: with 990 of 1000 alive, emit(45)
// adds 10. Zero and negative counts do nothing.
void ParticleEmitter::emit(int count) {
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    // The cap is the most the emitter ever holds: take it at once rather than regrow the list
    // through a run of small emits.
    if (particles_.capacity() < static_cast<std::size_t>(maxParticles))
        particles_.reserve(static_cast<std::size_t>(maxParticles));
    for (int i = 0; i < count; ++i)
        particles_.push_back(spawnOne());
}

void ParticleEmitter::simulate(float dt) {
    if (dt > 0) {
        Vector3 g{0, -kGravity * gravityModifier, 0};
        // Local velocities are turned by the object's rotation when drawn, so gravity is turned
        // the opposite way first and still pulls down in the world.
        if (simulationSpace == SimulationSpace::Local)
            g = Quaternion::inverse(transform().rotation()) * g;
        // Dividing keeps the factor between 0 and 1 for a step of any length, so drag slows a
        // particle but cannot reverse it. Drag 2.5 over 0.02 s gives 1 / 1.05, about 0.95.
        const float damping = drag > 0 ? 1 / (1 + drag * dt) : 1;
        for (std::size_t i = 0; i < particles_.size();) {
            Particle& p = particles_[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // The last particle fills the gap, and i stays put so that the moved one is
                // handled in this step too. The order of the list is not kept.
                p = particles_.back();
                particles_.pop_back();
                continue;
            }
            p.velocity = (p.velocity + g * dt) * damping;
            p.position += p.velocity * dt;
            p.rotation += p.angularVelocity * dt;
            ++i;
        }
    }

    if (emitting_) {
        float emitDt = dt;
        // With 0.08 s left and steps of 0.05 s, the first step leaves 0.03 and emits nothing; the
        // second passes the end by 0.02 and runs the cycle for just that long.
        if (delayLeft_ > 0) {
            delayLeft_ -= dt;
            emitDt = delayLeft_ > 0 ? -1 : -delayLeft_;  // the part of the step after the delay
            if (delayLeft_ < 0) delayLeft_ = 0;
        }
        if (emitDt >= 0) advanceCycle(emitDt);
    }

    // Without playedOnce_, an emitter waiting for its first play() would count as finished and
    // destroy its object.
    if (destroyWhenDone && playedOnce_ && doneWithChildren() && !destroyPending())
        scene().destroy(gameObject());
}

void ParticleEmitter::advanceCycle(float dt) {
    if (burstDue_) {
        burstDue_ = false;
        emit(burstCount);
    }
    const float cycle = std::max(duration, 0.0001f);
    // Only the part of the step inside the cycle earns steady emission: at 0.95 of a 1 s cycle, a
    // step of 0.1 counts as 0.05.
    const float active = std::max(0.0f, std::min(dt, cycle - cycleTime_));
    emitCarry_ += ratePerSecond * active;
    // Whole particles are emitted and the fraction is carried over. At 10 per second and 0.016 s
    // steps each step adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    emit(n);
    cycleTime_ += dt;
    if (cycleTime_ >= cycle) {
        if (looping) {
            // The overshoot is kept so that loops hold their rhythm: 1.05 in a 1 s cycle becomes
            // 0.05. The next burst goes out at the start of the following call.
            cycleTime_ = std::fmod(cycleTime_, cycle);
            burstDue_ = burstCount > 0;
        } else {
            emitting_ = false;
        }
    }
}

// A child emitter still in its start delay counts as playing, so the object outlives its own
// particles until the children finish.
bool ParticleEmitter::doneWithChildren() const {
    if (isPlaying()) return false;
    for (const ParticleEmitter* e : gameObject().getComponentsInChildren<ParticleEmitter>()) {
        if (e != this && e->isPlaying()) return false;
    }
    return true;
}

void ParticleEmitter::forEachQuad(const std::function<void(const ParticleQuad&)>& fn) const {
    const bool local = simulationSpace == SimulationSpace::Local;
    const Vector3 origin = local ? transform().position() : Vector3::zero();
    const Quaternion rot = local ? transform().rotation() : Quaternion::identity();
    for (const Particle& p : particles_) {
        const float t = Mathf::clamp01(p.age / p.lifetime);
        ParticleQuad q;
        q.position = local ? origin + rot * p.position : p.position;
        q.size = Mathf::lerp(p.startSize, p.endSize, t);
        q.rotation = p.rotation;
        q.color = Color::lerp(startColor, endColor, t);
        fn(q);
    }
}

void ParticleEmitter::onEnable() {
    scene().service<RenderWorld>().add(*this);
    if (playOnAwake && !playedOnce_) play();
}

void ParticleEmitter::onDisable() {
    // The service is looked up in the form that can return null, so disabling without a
    // RenderWorld does nothing.
    if (auto* w = scene().findService<RenderWorld>()) w->remove(*this);
}

void ParticleEmitter::update() {
    simulate(Time::deltaTime());
}

REGISTER_COMPONENT(ParticleEmitter);
