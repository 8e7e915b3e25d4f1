// Particle emitters in game time: bursts, rates, lifetimes, cycles, self-destruction, presets.
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/RenderWorld.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Checks particle emitters in a small test world: a test sets an emitter's fields, advances the
// world by steps or seconds, then reads particle counts, play state, velocities or draw
// statistics. Fields may be set after the component is added, since a burst comes only with the
// next step. Time scale and current renderer are process-wide, so the tests that change them put
// them back. The seed test uses no fixture and builds a new seeded world for each run.
class ParticleTest : public ::testing::Test {
protected:
    // The spawned object owns the component, so the reference is good only while that object
    // lives. Another cycle length must be set before the first step.
    ParticleEmitter& emitter(int burst, float rate, float lifetime, bool loop = false) {
        SceneObject& o = world.spawn("FX");
        auto& e = o.addComponent<ParticleEmitter>();
        e.burstCount = burst;
        e.ratePerSecond = rate;
        e.lifetime = lifetime;
        e.looping = loop;
        e.duration = 1;
        return e;
    }
    TestWorld world;
};
}  // namespace

TEST_F(ParticleTest, ABurstOfNGivesNParticlesThatDieAfterTheirLifetime) {
    for (int n : {1, 7, 64}) {
        SCOPED_TRACE(n);
        auto& e = emitter(n, 0, 0.5f);
        // The cycle must be over by the last check, about 0.52 s in, or isPlaying would still be
        // true although the 0.5 s particles are dead.
        e.duration = 0.1f;
        world.step();
        EXPECT_EQ(e.particleCount(), static_cast<std::size_t>(n));
        EXPECT_TRUE(e.isPlaying());
        world.run(0.4f);
        EXPECT_EQ(e.particleCount(), static_cast<std::size_t>(n));  // not yet
        world.run(0.12f);
        EXPECT_EQ(e.particleCount(), 0u);
        EXPECT_FALSE(e.isPlaying());
    }
}

TEST_F(ParticleTest, RateEmitsOverTheCycleOnly) {
    // Nothing dies within a 10 s lifetime, so the living count equals the number emitted: 50 a
    // second for one second, although two seconds pass.
    auto& e = emitter(0, 50, 10);
    world.run(2.0f);  // one second of emission, then the cycle is over
    EXPECT_NEAR(static_cast<int>(e.particleCount()), 50, 1);
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isPlaying());  // its particles still live
}

TEST_F(ParticleTest, LoopingRepeatsTheBurstEveryCycle) {
    // Particles outlive both cycles, so the bursts add up: 5 at the start and 5 more when the
    // one-second cycle wraps. The run ends before a third burst at 2 s.
    auto& e = emitter(5, 0, 10, true);
    world.step();
    EXPECT_EQ(e.particleCount(), 5u);
    world.run(1.1f);
    EXPECT_EQ(e.particleCount(), 10u);
    EXPECT_TRUE(e.isEmitting());
}

TEST_F(ParticleTest, ParticlesLiveInGameTime) {
    auto& e = emitter(3, 0, 0.5f);
    world.step();
    Time::setTimeScale(0);
    world.run(2.0f);
    EXPECT_EQ(e.particleCount(), 3u);  // paused game, frozen effect
    Time::setTimeScale(1);
    world.run(0.6f);
    EXPECT_EQ(e.particleCount(), 0u);
}

TEST_F(ParticleTest, StopEndsEmissionAndClearRemovesParticles) {
    auto& e = emitter(4, 100, 5, true);
    world.step();
    e.stop();
    // Taken after the stop, so the check needs only that the count holds; at 100 a second, five
    // more steps would otherwise add to it.
    const auto n = e.particleCount();
    world.step(5);
    EXPECT_EQ(e.particleCount(), n);
    e.stop(true);
    EXPECT_EQ(e.particleCount(), 0u);
    EXPECT_FALSE(e.isPlaying());
    e.play();
    world.step();
    EXPECT_GE(e.particleCount(), 4u);
}

TEST_F(ParticleTest, DestroyWhenDoneRemovesTheObjectAfterTheLastParticle) {
    auto& e = emitter(3, 0, 0.3f);
    e.duration = 0.1f;
    e.destroyWhenDone = true;
    // The handle, unlike e, can be asked after the object is gone. At 0.2 s the cycle is over but
    // the particles have 0.1 s left; at 0.5 s both are done.
    Ref<SceneObject> obj = &e.gameObject();
    world.run(0.2f);
    EXPECT_TRUE(obj);
    world.run(0.3f);
    EXPECT_FALSE(obj);
}

TEST_F(ParticleTest, GravityPullsAndTheConeAimsAlongForward) {
    auto& e = emitter(200, 0, 5);
    e.startSpeed = 10;
    e.spreadAngle = 10;
    e.gameObject().transform().setRotation(Quaternion::euler(0, 90, 0));  // forward = +x
    world.step();
    for (const Particle& p : e.particles()) {
        const Vector3 d = p.velocity.normalized();
        // The x part of a unit vector is the cosine of its angle to +x, so this bounds the angle
        // by the 10 degree spread plus half a degree.
        EXPECT_GT(d.x, std::cos(10.5f * Mathf::Deg2Rad));
    }
    e.clear();
    e.gravityModifier = 1;
    e.startSpeed = 0;
    // This cycle's burst has already been given, so after the clear this is the only particle. It
    // starts at rest and has gravity alone: 0 - 9.81 x 1 s.
    e.emit(1);
    world.run(1.0f);
    ASSERT_EQ(e.particleCount(), 1u);
    EXPECT_NEAR(e.particles()[0].velocity.y, -9.81f, 0.05f);
}

TEST_F(ParticleTest, LocalSpaceParticlesFollowTheEmitter) {
    auto& e = emitter(1, 0, 5);
    e.simulationSpace = SimulationSpace::Local;
    e.startSpeed = 0;
    world.step();
    e.gameObject().transform().setPosition({10, 0, 0});
    Vector3 at;
    e.forEachQuad([&](const ParticleQuad& q) { at = q.position; });
    EXPECT_TRUE(at == Vector3(10, 0, 0));
}

TEST_F(ParticleTest, SizeAndColourRunFromStartToEnd) {
    auto& e = emitter(1, 0, 1);
    e.startSpeed = 0;
    e.randomRotation = false;
    e.startSize = 1;
    e.endSize = 3;
    e.startColor = Color(1, 0, 0, 1);
    e.endColor = Color(0, 0, 1, 0);
    world.step();
    // Half of the one-second life: size 1 + (3 - 1) x 0.5 = 2, alpha and red 1 - 0.5. The
    // tolerances leave room for the age gained in the first step.
    world.run(0.5f);
    ParticleQuad q;
    e.forEachQuad([&](const ParticleQuad& x) { q = x; });
    EXPECT_NEAR(q.size, 2, 0.05f);
    EXPECT_NEAR(q.color.a, 0.5f, 0.03f);
    EXPECT_NEAR(q.color.r, 0.5f, 0.03f);
}

TEST_F(ParticleTest, EmittersSharingAMaterialDrawAsOneBatch) {
    NullRenderer null;
    Renderer::setCurrent(&null);
    RenderSettings::of(world.scene()).skyGradient = false;
    SceneObject& cam = world.spawn("Cam");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>();
    auto mat = ParticlePresets::smokeMaterial();
    for (int i = 0; i < 3; ++i) {
        auto& e = emitter(10, 0, 5);
        e.startSpeed = 0.1f;
        e.material = mat;
        e.gameObject().transform().setPosition({static_cast<float>(i), 0, 0});
    }
    world.step();
    null.endFrame();
    EXPECT_EQ(null.stats().particles, 30);
    EXPECT_EQ(null.stats().sceneDrawCalls, 1);
    // The renderer is a local, so it must stop being current before it goes out of scope.
    Renderer::setCurrent(nullptr);
}

TEST_F(ParticleTest, EveryPresetEmitsAndOneShotsCleanUpAfterThemselves) {
    const ParticlePreset presets[] = {ParticlePreset::MuzzleFlash, ParticlePreset::ImpactPuff,
                                      ParticlePreset::Blood,       ParticlePreset::Smoke,
                                      ParticlePreset::Fire,        ParticlePreset::Explosion,
                                      ParticlePreset::WaterSplash};
    for (ParticlePreset p : presets) {
        SCOPED_TRACE(ParticlePresets::name(p));
        ParticleEmitter& e = ParticlePresets::spawn(world.scene(), p, {0, 1, 0});
        Ref<SceneObject> obj = &e.gameObject();
        world.step(3);
        ASSERT_TRUE(obj);
        EXPECT_GT(e.particleCount(), 0u);
        EXPECT_TRUE(e.material);
        // Read now, because a one-shot's emitter is destroyed during the long run and e must not
        // be touched afterwards.
        const bool looping = e.looping;
        world.run(8.0f);
        if (looping) {
            EXPECT_TRUE(obj);
            EXPECT_GT(e.particleCount(), 0u);
            destroy(*obj);
        } else {
            EXPECT_FALSE(obj) << "one-shot effects destroy themselves";
        }
        world.step();
    }
}

TEST_F(ParticleTest, SmokeRisesAndBloodFalls) {
    ParticleEmitter& smoke = ParticlePresets::spawn(world.scene(), ParticlePreset::Smoke, {},
                                                    Quaternion::euler(90, 0, 0));
    ParticleEmitter& blood = ParticlePresets::spawn(world.scene(), ParticlePreset::Blood, {});
    world.run(0.4f);
    float smokeY = 0, bloodVy = 0;
    for (const Particle& p : smoke.particles())
        smokeY += p.position.y;
    for (const Particle& p : blood.particles())
        bloodVy += p.velocity.y;
    // With no particles this is 0 / 0, a NaN, which fails both comparisons.
    EXPECT_GT(smokeY / smoke.particleCount(), 0.1f);
    EXPECT_LT(bloodVy / blood.particleCount(), 0);
}

TEST_F(ParticleTest, AClonedEmitterStartsItsOwnEffect) {
    auto& e = emitter(6, 0, 1);
    world.step();
    // The source already has 6 live particles. The copy takes its settings but none of those, and
    // its own burst appears around x = 5.
    SceneObject& copy = instantiate(e.gameObject(), Vector3{5, 0, 0}, Quaternion::identity());
    auto* c = copy.getComponent<ParticleEmitter>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->particleCount(), 0u);
    world.step();
    EXPECT_EQ(c->particleCount(), 6u);
    for (const Particle& p : c->particles())
        EXPECT_NEAR(p.position.x, 5, 0.5f);
}

TEST_F(ParticleTest, StartDelayHoldsTheFirstParticles) {
    auto& e = emitter(5, 0, 1);
    e.startDelay = 0.1f;
    e.play();
    world.step(4);
    EXPECT_EQ(e.particleCount(), 0u);
    world.step(2);
    EXPECT_EQ(e.particleCount(), 5u);
}

// A run after another in the same process gets the particles a fresh process gets, and effects
// never take numbers from the game's sequence.
TEST(ParticleSeeds, TheSameSeedGivesTheSameParticlesWhateverRanBefore) {
    auto run = [](int emittersBefore) {
        TestWorld world(7);
        for (int i = 0; i < emittersBefore; ++i)
            world.spawn("Earlier").addComponent<ParticleEmitter>().burstCount = 3;
        world.step();
        auto& e = world.spawn("FX").addComponent<ParticleEmitter>();
        e.burstCount = 8;
        // Without variation and spread the particles would hardly depend on the random numbers,
        // and equal runs would prove little.
        e.lifetimeVariation = 0.5f;
        e.speedVariation = 0.5f;
        e.spreadAngle = 40;
        world.step();
        std::vector<float> drawn;
        for (const Particle& p : e.particles()) {
            drawn.push_back(p.lifetime);
            drawn.push_back(p.velocity.x);
        }
        drawn.push_back(static_cast<float>(Random::next() % 1000));  // the game's next number
        return drawn;
    };
    const std::vector<float> first = run(0);
    ASSERT_EQ(first.size(), 17u);
    EXPECT_EQ(run(0), first);  // in the same process, after a run of the same effects
    run(5);                    // a run with other effects
    EXPECT_EQ(run(0), first);
    // Effects drawn before the same game draw leave the game's number as it was.
    EXPECT_EQ(run(4).back(), first.back());
}
