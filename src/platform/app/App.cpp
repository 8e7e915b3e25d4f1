#include "platform/app/App.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/DataFolder.h"

#include <chrono>
#include <random>

namespace {
// Headless frames are of fixed length, so a run depends on nothing but the seed.
constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr std::int64_t kHeadlessDefaultFrames = 600;
}  // namespace

int runApp(const Options& options) {
    // Saved progress first: a data folder that cannot be written stops the game before any
    // scene could read or change progress.
    if (const std::string error = openPlayerSettings(options.dataDir); !error.empty()) {
        Log::error("{}", error);
        return 1;
    }

    Engine engine;
    registerBuiltInScenes(engine);

    const std::uint64_t seed = options.seedGiven ? options.seed : std::random_device{}();
    Random::seed(seed);
    Time::reset();
    Application::resetQuit();

    bool headless = options.headless;
    if (!headless) {
        Log::warn("this build has no window yet; running headless");
        headless = true;
    }
    Application::setHeadless(headless);

    const std::string first = options.scene.empty() ? engine.buildList().front() : options.scene;
    if (!engine.loadSceneNow(first)) return 2;
    Log::info("scene {} (seed {})", first, seed);

    const std::int64_t frames = options.frames.value_or(kHeadlessDefaultFrames);
    for (std::int64_t i = 0; i < frames && !Application::quitRequested(); ++i)
        engine.frame(kHeadlessFrame);
    Log::info("stopped after {} frames at game time {:.3f}", Time::frameCount(), Time::time());
    // Where every body came to rest: the headless run's record, compared across seeds.
    for (SceneObject* o : engine.activeScene().findAllWithTag("Crate")) {
        const Vector3 p = o->transform().position();
        Log::info("{} at {:.4f} {:.4f} {:.4f}", o->name(), p.x, p.y, p.z);
    }
    return 0;
}
