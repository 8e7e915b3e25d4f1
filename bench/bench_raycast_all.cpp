// Collect-all ray casts through the engine's API (filtering, one hit per collider, nearest
// first) against Bullet's raw rayTest with its all-hits callback, on the same 500 boxes.
#include "AlternatingTimer.h"
#include "BoxField.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
using namespace box_field;
// A row ray runs from x = -3 to 47 and so meets 24 of the 25 boxes, the last being centred at 48.
// A column ray ends at z = 47, past the last row at 38.
constexpr float kRayLength = 50;

struct TestRay {
    Vector3 origin, direction;
};

// Rays along rows and columns (a dozen or more boxes each) and across the field (a few).
std::vector<TestRay> makeRays() {
    std::vector<TestRay> rays;
    for (int r = 0; r < kRows; ++r)
        rays.push_back({{-3, 0, r * kSpacing}, {1, 0, 0}});
    for (int c = 0; c < kColumns; c += 2)
        rays.push_back({{c * kSpacing, 0.1f, -3}, {0, 0, 1}});
    // Headings go from 0.2 to 1.4 radians. Directions must be unit length, because cast()
    // multiplies them by kRayLength to find the end point. With 20 row rays and 13 column rays
    // this makes 49.
    for (int k = 0; k < 16; ++k) {
        const float a = 0.2f + k * 0.08f;
        rays.push_back(
            {{-3, 0.3f, k * 2.3f}, Vector3(std::cos(a), -0.01f, std::sin(a)).normalized()});
    }
    return rays;
}

// The world points at the members above it, so they must be declared before it.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> boxes;

    RawWorld() { box_field::addTo(world, shape, boxes); }
    // The boxes are destroyed before the world, which still holds plain pointers to them, so they
    // are removed first.
    ~RawWorld() {
        for (auto& b : boxes)
            world.removeCollisionObject(b.get());
    }
    // The callback stores one fraction per reported hit, unsorted, so the array's size is the hit
    // count. Sorting is part of what our side is timed for and this one is not.
    std::size_t cast(const TestRay& r) const {
        const btVector3 from = toBt(r.origin), to = toBt(r.origin + r.direction * kRayLength);
        btCollisionWorld::AllHitsRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        return static_cast<std::size_t>(cb.m_hitFractions.size());
    }
};

double gLastRatio = 0;

void BM_RaycastAll(benchmark::State& state) {
    Time::reset();
    Engine engine;
    Scene& scene = engine.activeScene();
    box_field::addTo(scene);
    PhysicsWorld& physics = PhysicsWorld::of(scene);
    RawWorld raw;
    // Both broadphases see the same number of updates, so their trees settle alike.
    for (int i = 0; i < 10; ++i) {
        engine.frame(0.02f);
        raw.world.stepSimulation(0.02f, 0, 0.02f);
    }
    const std::vector<TestRay> rays = makeRays();
    // The totals over all rays are compared, not each ray's count. A mismatch ends the benchmark
    // before any timing, leaving the ratio as it was.
    std::size_t oursHits = 0, rawHits = 0;
    for (const TestRay& r : rays) {
        oursHits += physics.raycastAll(r.origin, r.direction, kRayLength).size();
        rawHits += raw.cast(r);
    }
    if (oursHits != rawHits) {
        state.SkipWithError("the two worlds disagree on the hits");
        return;
    }

    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, rawSeconds = 0;
    // Both passes add their hit counts here, and the sum is handed to DoNotOptimize afterwards, so
    // the compiler cannot drop the casts as unused.
    std::size_t sink = 0;
    auto runOurs = [&] {
        const auto t0 = Clock::now();
        for (const TestRay& r : rays)
            sink += physics.raycastAll(r.origin, r.direction, kRayLength).size();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    auto runRaw = [&] {
        const auto t0 = Clock::now();
        for (const TestRay& r : rays)
            sink += raw.cast(r);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    AlternatingTimer timer;
    // No preparation is needed, since the same rays are cast at the same static boxes in each
    // iteration.
    timer.run(state, runOurs, runRaw, [] {});
    oursSeconds = timer.oursSeconds;
    rawSeconds = timer.rawSeconds;
    benchmark::DoNotOptimize(sink);
    gLastRatio = oursSeconds / rawSeconds;
    // With 49 rays, 1,000 iterations make 49,000 casts per side. Hits per ray comes from the
    // untimed check above instead.
    const double casts = static_cast<double>(state.iterations()) * static_cast<double>(rays.size());
    state.counters["hits_per_ray"] =
        static_cast<double>(oursHits) / static_cast<double>(rays.size());
    state.counters["ours_us_per_ray"] = oursSeconds * 1e6 / casts;
    state.counters["raw_us_per_ray"] = rawSeconds * 1e6 / casts;
    state.counters["ratio"] = gLastRatio;
}
// The time reported, and counted towards the 2 s minimum, is our side's alone.
BENCHMARK(BM_RaycastAll)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, "raycast-all ratio (engine API / raw Bullet all-hits)",
                              1.2, gLastRatio);
}
