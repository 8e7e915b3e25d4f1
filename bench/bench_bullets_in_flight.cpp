// Bullets in flight: 200 piercing AS_Bullets crossing a field of 500 boxes, one fixed step at a
// time. Ours is the bullets' own backward ray pass (bullet_flight::rayShoot: the collect-all cast
// plus the per-hit handling); the baseline is one raw Bullet rayTest with the all-hits callback
// over the same segment, in a Bullet world holding the same boxes. The bullets' bodies have no
// shape, and the engine keeps such bodies out of Bullet's world, so the raw world holds none
// either: its rays would otherwise wade through 200 extra broadphase leaves ours never has.
// Both worlds are stepped by hand, so only the bullets' work is timed, not a frame.
#include "AlternatingTimer.h"
#include "BoxField.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "combat/AS_Bullet.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
using namespace box_field;
constexpr int kBullets = 200;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 500;  // ten units a step: a segment crosses a few boxes in the field
constexpr int kStepsPerLap = 8;

// Each bullet enters from the -x side at its own height and heading and leaves past the far side.
Vector3 bulletDirection(int i) {
    const float a = (static_cast<float>(i % 13) - 6) * 0.06f;
    return Vector3(std::cos(a), ((i % 5) - 2) * 0.004f, std::sin(a)).normalized();
}
Vector3 bulletStart(int i) {
    return {-14, ((i % 9) - 4) * 0.1f, (i % 50) * 0.78f};
}
Vector3 bulletAt(int i, int step) {
    return bulletStart(i) + bulletDirection(i) * (kSpeed * kStep * static_cast<float>(step));
}
constexpr float kSegment = kSpeed * kStep;

struct EngineScene {
    Engine engine;
    std::vector<AS_Bullet*> bullets;

    EngineScene() {
        Time::reset();
        Scene& scene = engine.activeScene();
        box_field::addTo(scene);
        for (int i = 0; i < kBullets; ++i) {
            auto& o = scene.createObject("bullet");
            o.transform().setPosition(bulletStart(i));
            o.transform().setForward(bulletDirection(i));
            o.addComponent<Rigidbody>().useGravity = false;
            auto& b = o.addComponent<AS_Bullet>();
            // Piercing and long-lived, so the same 200 keep flying for the whole run.
            b.DestroyWhenHit = false;
            b.HitCountMax = 1 << 20;
            b.LifeTime = 1 << 20;
            bullets.push_back(&b);
        }
        // Both broadphases see the same number of updates, so their trees settle alike.
        for (int i = 0; i < 10; ++i)
            engine.frame(kStep);
    }
    void place(int step) {
        for (int i = 0; i < kBullets; ++i) {
            AS_Bullet& b = *bullets[i];
            Rigidbody* rb = b.getComponent<Rigidbody>();
            rb->setPosition(bulletAt(i, step));
            rb->setVelocity(bulletDirection(i) * kSpeed);
            b.transform().setForward(bulletDirection(i));
            b.runningmMagnitude = kSegment;
            if (step == 0) {
                b.hittedList.clear();
                b.hited = false;
            }
        }
    }
};

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> boxes;

    RawScene() {
        world.setGravity(btVector3(0, 0, 0));
        box_field::addTo(world, boxShape, boxes);
        for (int i = 0; i < 10; ++i)
            world.stepSimulation(kStep, 0, kStep);
    }
    ~RawScene() {
        for (auto& b : boxes)
            world.removeCollisionObject(b.get());
    }
    // Nothing of the bullets lives in this world: each cast takes its segment from the step.
    void place(int) {}
    // The segment the bullet's backward ray covers: from where it was a step ago to where it is.
    std::size_t cast(int i, int step) const {
        const Vector3 to = bulletAt(i, step);
        const btVector3 from = toBt(to - bulletDirection(i) * kSegment), end = toBt(to);
        btCollisionWorld::AllHitsRayResultCallback cb(from, end);
        world.rayTest(from, end, cb);
        return static_cast<std::size_t>(cb.m_hitFractions.size());
    }
};

double gLastRatio = 0;

using Clock = std::chrono::steady_clock;
template <class F>
double timed(F&& run) {
    const auto t0 = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// One iteration is one fixed step of all 200 bullets; a lap of steps carries them across.
template <class OursPass>
void runBullets(benchmark::State& state, OursPass&& oursPass, double* ratioOut) {
    EngineScene ours;
    RawScene raw;

    // The two worlds must agree on what each segment meets before their times mean anything.
    std::size_t oursHits = 0, rawHits = 0;
    for (int s = 0; s < kStepsPerLap; ++s) {
        ours.place(s);
        raw.place(s);
        for (int i = 0; i < kBullets; ++i) {
            const Vector3 to = bulletAt(i, s), dir = bulletDirection(i);
            oursHits += Physics::raycastAll(to - dir * kSegment, dir, kSegment).size();
            rawHits += raw.cast(i, s);
        }
    }
    if (oursHits != rawHits || oursHits == 0) {
        state.SkipWithError("the two worlds disagree on the hits");
        return;
    }

    int step = 0;
    std::size_t sink = 0;
    auto runOurs = [&] {
        return timed([&] {
            for (AS_Bullet* b : ours.bullets)
                sink += oursPass(*b) ? 1 : 0;
        });
    };
    auto runRaw = [&] {
        return timed([&] {
            for (int i = 0; i < kBullets; ++i)
                sink += raw.cast(i, step);
        });
    };
    AlternatingTimer timer;
    timer.run(state, runOurs, runRaw, [&] {
        step = (step + 1) % kStepsPerLap;
        ours.place(step);
        raw.place(step);
    });
    benchmark::DoNotOptimize(sink);
    const double ratio = timer.ratio();
    if (ratioOut) *ratioOut = ratio;
    const double passes = static_cast<double>(state.iterations()) * kBullets;
    state.counters["hits_per_segment"] =
        static_cast<double>(rawHits) / (static_cast<double>(kStepsPerLap) * kBullets);
    state.counters["ours_us_per_bullet"] = timer.oursSeconds * 1e6 / passes;
    state.counters["raw_us_per_bullet"] = timer.rawSeconds * 1e6 / passes;
    state.counters["ratio"] = ratio;
}

// The ray pass the target is about: the backward collect-all cast and its hit handling.
void BM_BulletRayPass(benchmark::State& state) {
    runBullets(
        state, [](AS_Bullet& b) { return bullet_flight::rayShoot(b, false); }, &gLastRatio);
}
BENCHMARK(BM_BulletRayPass)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// For reference, the whole fixed step (heading, ray pass, forward look-ahead while nothing has
// been hit yet) against the same single raw cast; not part of the target.
void BM_BulletFixedStep(benchmark::State& state) {
    runBullets(
        state,
        [](AS_Bullet& b) {
            bullet_flight::fixedUpdate(b);
            return b.hited;
        },
        nullptr);
}
BENCHMARK(BM_BulletFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv,
                              "bullets-in-flight ratio (bullet ray pass / raw Bullet all-hits)",
                              1.5, gLastRatio);
}
