// What a full engine frame costs over the work it wraps: 2,000 objects with an empty update and
// 200 boxes falling onto a floor, against the same Bullet world stepped raw plus a plain loop of
// 2,000 virtual calls. Each measured run replays the same 100 frames (two seconds of falling,
// landing and settling) from the same start, ours and the baseline interleaved.
#include "AlternatingTimer.h"
#include "BoxField.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kIdleObjects = 2000;
constexpr int kBoxes = 200;
constexpr int kFramesPerRun = 100;
constexpr float kFrame = 0.02f;
// The same settings the engine gives its bodies, so both worlds simulate the same thing.
constexpr float kFriction = 0.8f;
constexpr float kSleep = 0.2f;

// An update with no body leaves just the cost of the engine finding the behaviour and calling it.
class Idle : public Behaviour {
protected:
    void update() override {}
};

// The baseline's 2,000 calls go through a vtable too.
struct Updatable {
    virtual ~Updatable() = default;
    virtual void update() = 0;
};
struct Plain final : Updatable {
    void update() override {}
};

// Boxes start in layers of 100, ten by ten, 1.6 apart and centred on the origin. Box 123 is in the
// second layer: x = 3 * 1.6 - 7.2 = -2.4, y = 2 + 2.5 + 4 * 0.1 = 4.9, z = 2 * 1.6 - 7.2 = -4. The
// i % 7 term staggers heights, so a layer does not land all at once.
Vector3 startPosition(int i) {
    return {(i % 10) * 1.6f - 7.2f, 2.0f + (i / 100) * 2.5f + (i % 7) * 0.1f,
            ((i / 10) % 10) * 1.6f - 7.2f};
}
// Tilts depend on the index alone, so both worlds and each replay get the same ones: box 10 gets
// 30, 40 and 5 degrees.
Quaternion startRotation(int i) {
    return Quaternion::euler(static_cast<float>(i * 7 % 40), static_cast<float>(i * 13 % 90),
                             static_cast<float>(i * 3 % 25));
}

struct EngineScene {
    Engine engine;
    std::vector<Rigidbody*> bodies;

    EngineScene() {
        Time::reset();
        Scene& scene = engine.activeScene();
        auto& floor = scene.createObject("floor");
        // The floor is one unit thick and centred at -0.5, which puts its top at y = 0.
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().size = {100, 1, 100};
        for (int i = 0; i < kIdleObjects; ++i)
            scene.createObject("idle").addComponent<Idle>();
        for (int i = 0; i < kBoxes; ++i) {
            auto& box = scene.createObject("box");
            box.transform().setPositionAndRotation(startPosition(i), startRotation(i));
            box.addComponent<BoxCollider>();
            bodies.push_back(&box.addComponent<Rigidbody>());
        }
        // One frame runs here, outside the timing, so first-frame work is not charged to a
        // measured run. The boxes fall a little, and reset() puts them back.
        engine.frame(kFrame);
    }
    // Velocities are cleared along with the poses, otherwise a replay would begin with the motion
    // left from the last one.
    void reset() {
        for (int i = 0; i < kBoxes; ++i) {
            bodies[i]->setPosition(startPosition(i));
            bodies[i]->setRotation(startRotation(i));
            bodies[i]->setVelocity({});
            bodies[i]->setAngularVelocity({});
        }
    }
    void frame() { engine.frame(kFrame); }
};

using box_field::toBt;

// The world is built from the addresses of the members above it, so they must stay declared first;
// they are then also destroyed after it.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents, so this is the same 100 x 1 x 100 floor as the engine's.
    btBoxShape floorShape{btVector3(50, 0.5f, 50)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<Updatable>> plain;

    RawScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor.setFriction(kFriction);
        world.addCollisionObject(&floor);
        // For mass 1 and a unit box this gives 1/6 on each axis. With zero inertia Bullet would
        // not let the boxes turn, and they would settle differently from the engine's.
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBoxes; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            info.m_friction = kFriction;
            info.m_linearSleepingThreshold = kSleep;
            info.m_angularSleepingThreshold = kSleep;
            info.m_startWorldTransform = toBt(startPosition(i), startRotation(i));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
        for (int i = 0; i < kIdleObjects; ++i)
            plain.push_back(std::make_unique<Plain>());
        frame();
    }
    // The world holds plain pointers, and the bodies and floor are declared after it, so they
    // would be destroyed first. They have to be taken out of it here.
    ~RawScene() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        world.removeCollisionObject(&floor);
    }
    void reset() {
        for (int i = 0; i < kBoxes; ++i) {
            btRigidBody& b = *bodies[i];
            b.setWorldTransform(toBt(startPosition(i), startRotation(i)));
            // Bullet keeps a second transform for interpolation, which must follow the jump or it
            // would still hold the old pose.
            b.setInterpolationWorldTransform(b.getWorldTransform());
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            // A box that fell asleep in the last run would stay hanging at its start position,
            // since setting a transform does not wake it.
            b.activate(true);
        }
    }
    void frame() {
        // Zero substeps makes Bullet take one step of exactly kFrame, with no time carried over
        // between calls.
        world.stepSimulation(kFrame, 0, kFrame);
        for (auto& p : plain)
            p->update();
        benchmark::ClobberMemory();
    }
};

// Each call of the benchmark overwrites this, so main prints the value of the last one. It stays 0
// if the benchmark is filtered out.
double gLastRatio = 0;

void BM_FrameOverhead(benchmark::State& state) {
    EngineScene ours;
    RawScene raw;
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, rawSeconds = 0;
    auto timed = [](auto&& run) {
        const auto t0 = Clock::now();
        run();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    auto runOurs = [&] {
        return timed([&] {
            for (int f = 0; f < kFramesPerRun; ++f)
                ours.frame();
        });
    };
    auto runRaw = [&] {
        return timed([&] {
            for (int f = 0; f < kFramesPerRun; ++f)
                raw.frame();
        });
    };
    AlternatingTimer timer;
    // Both worlds are rewound before each pair of runs, outside the two timed sections, so
    // whichever side goes first starts from the same state.
    timer.run(state, runOurs, runRaw, [&] {
        ours.reset();
        raw.reset();
    });
    oursSeconds = timer.oursSeconds;
    rawSeconds = timer.rawSeconds;
    // This divides total by total, so longer iterations weigh more than they would in an average
    // of ratios.
    gLastRatio = oursSeconds / rawSeconds;
    // Five iterations are 500 frames, so 2 s in total would be reported as 4 ms per frame.
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRun;
    state.counters["ours_ms_per_frame"] = oursSeconds * 1e3 / frames;
    state.counters["raw_ms_per_frame"] = rawSeconds * 1e3 / frames;
    state.counters["ratio"] = gLastRatio;
}
// Manual time counts our side alone towards the 3 s minimum; the baseline runs and resets make the
// real duration longer.
BENCHMARK(BM_FrameOverhead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
}  // namespace

// The target is printed beside the ratio but does not affect the exit code.
int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv,
                              "frame overhead ratio (engine frame / raw step + plain calls)", 1.25,
                              gLastRatio);
}
