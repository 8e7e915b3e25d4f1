// Twenty soldiers firing at the player for a minute of game time, headless: game seconds
// simulated per wall second, against the same scene with the soldiers' own components (gun,
// patrol, melee) switched off. The ratio is the price of the soldiers' AI and of what it sets
// going (the rounds in flight, the clips it plays), on top of bodies that merely stand there.
#include "AlternatingTimer.h"

#include <benchmark/benchmark.h>

#include "enemies/AttackOnPlayer.h"
#include "enemies/EnemyAIController.h"
#include "enemies/PatrolBehavior.h"
#include "game/GameHooks.h"
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/PrimitiveColliders.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kSoldiers = 20;
constexpr float kFrame = 0.02f;
constexpr int kFrames = 3000;  // 60 s of game time
constexpr float kRing = 20;    // soldiers stand this far round the player

// Loaded once in main, before the benchmarks, and dropped after them.
ContentLibrary* gContent = nullptr;

struct Result {
    double seconds = 0;
    long shots = 0;
};

// Builds the scene in a fresh engine (not timed) and runs the minute (timed).
Result runMinute(bool withAi) {
    Time::reset();
    Random::seed(7);
    Engine engine;
    Scene& scene = engine.activeScene();
    SceneObject& ground = scene.createObject("Ground");
    ground.setTag("scene");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {100, 1, 100};
    SceneObject& player = scene.createObject("Player");
    player.setTag("Player");
    player.transform().setPosition({0, 1.6f, 0});
    player.addComponent<BoxCollider>().size = {0.7f, 1.8f, 0.7f};

    SceneObject* soldierTemplate = gContent->findTemplate("EnemySoldier");
    std::vector<EnemyAIController*> guns;
    long ammoAtSpawn = 0;  // rounds in the pouches and the magazines
    for (int i = 0; i < kSoldiers; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSoldiers;
        SceneObject& s =
            instantiate(*soldierTemplate, Vector3{kRing * std::cos(a), 0, kRing * std::sin(a)},
                        Quaternion::euler(0, static_cast<float>(i * 37), 0));
        auto* gun = s.getComponent<EnemyAIController>();
        guns.push_back(gun);
        ammoAtSpawn += gun->totalBullets + gun->currentBulletsInMagazine;
        if (!withAi) {
            gun->setEnabled(false);
            s.getComponent<PatrolBehavior>()->setEnabled(false);
            s.getComponent<AttackOnPlayer>()->setEnabled(false);
        }
    }
    engine.frame(kFrame);  // creation and first frame outside the timing

    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f)
        engine.frame(kFrame);
    Result r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.shots = ammoAtSpawn;
    for (EnemyAIController* g : guns)
        r.shots -= g->totalBullets + g->currentBulletsInMagazine;
    return r;
}

double gRatio = 0;

void BM_TwentySoldiersFiringForAMinute(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Warning);
    if (!gContent || !gContent->findTemplate("EnemySoldier")) {
        state.SkipWithError("no EnemySoldier template");
        return;
    }
    long shots = 0;
    AlternatingTimer timer;
    timer.run(
        state,
        [&] {
            const Result r = runMinute(true);
            shots = r.shots;
            return r.seconds;
        },
        [&] { return runMinute(false).seconds; }, [] {});
    if (shots < kSoldiers * 150) {  // about 185 each: 30 rounds every 9.6 s
        state.SkipWithError(("the soldiers hardly fired: " + std::to_string(shots)).c_str());
        return;
    }
    const double passes = static_cast<double>(state.iterations());
    gRatio = timer.ratio();
    state.counters["ai_game_s_per_wall_s"] = 60.0 * passes / timer.oursSeconds;
    state.counters["no_ai_game_s_per_wall_s"] = 60.0 * passes / timer.rawSeconds;
    state.counters["shots_per_minute"] = static_cast<double>(shots);
    state.counters["ratio"] = gRatio;
}
BENCHMARK(BM_TwentySoldiersFiringForAMinute)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
}  // namespace

int main(int argc, char** argv) {
    installGameHooks();
    registerGameAssets(TORMEVIK_ART_DIR);
    ContentLibrary library(TORMEVIK_CONTENT_DIR);
    for (const ContentError& e : library.load())
        std::fprintf(stderr, "%s\n", e.text().c_str());
    gContent = &library;
    // Twenty soldiers with everything they set going (a round and a flash every frame or so)
    // may cost up to three times their standing bodies; measured at about 25 game seconds per
    // wall second, that is well inside a frame.
    const int status = runRatioBenchmarks(
        argc, argv, "soldiers ratio (20 soldiers with their AI / the same without)", 3.0, gRatio);
    gContent = nullptr;
    return status;
}
