// Loading a mission scene cold from its file against parsing the same file alone: how much
// reading it into objects (templates placed, references resolved), building them into the live
// scene with their physics, and their first frame cost over reading the JSON. After one untimed
// warm-up load, each pass first stands on the menu (untimed, so leaving the mission of the pass
// before is not counted), then times the load: the menu's teardown, the scene file's read and
// its objects built into the live scene, and its first frame. Nothing of the scene stays in
// memory between loads (templates and assets do, as in the game). Times are this thread's CPU
// time.
//   cold load (file, build, first frame) / parse of the scene file      target at most 3
//   build alone (teardown, file read, objects made live) / parse        reported beside it
//   first load of the process (the warm-up) / parse                     reported beside it
// Usage: bench_scene_load [--scene NAME] [--from NAME] [benchmark flags]; the defaults are
// GamePlay1 loaded from Menu.
#include "AlternatingTimer.h"
#include "platform/app/Assets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/NullRenderer.h"

#include <nlohmann/json.hpp>

#include <time.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::string g_scene = "GamePlay1";
std::string g_from = "Menu";
double g_ratio = 0;
double g_buildOnlyRatio = 0;
double g_firstLoadRatio = 0;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_SceneLoad(benchmark::State& state) {
    Log::setConsoleLevel(LogLevel::Warning);
    NullRenderer renderer;
    Renderer::setCurrent(&renderer);
    Audio::init(true);
    registerGameAssets(TORMEVIK_ART_DIR);
    ContentLibrary content(TORMEVIK_CONTENT_DIR);
    for (const ContentError& e : content.load())
        std::fprintf(stderr, "%s\n", e.text().c_str());
    for (const std::string& name : {g_scene, g_from}) {
        if (!content.sceneReady(name)) {
            state.SkipWithError(("scene not in the build list or has errors: " + name).c_str());
            return;
        }
    }
    const std::string file = std::string(TORMEVIK_CONTENT_DIR) + "/scenes/" + g_scene + ".json";
    const std::string text = readFile(file);
    if (text.empty()) {
        state.SkipWithError(("cannot read " + file).c_str());
        return;
    }

    Engine engine;
    content.registerScenes(engine);
    // One load first, as in any warm-up: the glyphs of the mission's texts are drawn into the
    // font pages once per run, not once per load. It is timed on its own, for the figure of
    // the first load in a fresh process.
    engine.loadSceneNow(g_from);
    engine.frame(1.0f / 60);
    double firstSeconds = threadCpuSeconds();
    engine.loadSceneNow(g_scene);
    engine.frame(1.0f / 60);
    firstSeconds = threadCpuSeconds() - firstSeconds;
    AlternatingTimer timer;
    double buildSeconds = 0;
    timer.run(
        state,
        [&] {
            const double t0 = threadCpuSeconds();
            engine.loadSceneNow(g_scene);
            buildSeconds += threadCpuSeconds() - t0;
            engine.frame(1.0f / 60);
            return threadCpuSeconds() - t0;
        },
        [&] {
            const double t0 = threadCpuSeconds();
            auto parsed = nlohmann::json::parse(text, nullptr, true, true);
            benchmark::DoNotOptimize(parsed);
            return threadCpuSeconds() - t0;
        },
        [&] {
            engine.loadSceneNow(g_from);
            engine.frame(1.0f / 60);
        });
    g_ratio = timer.ratio();
    g_buildOnlyRatio = buildSeconds / timer.rawSeconds;
    g_firstLoadRatio = firstSeconds / (timer.rawSeconds / static_cast<double>(state.iterations()));
    state.counters["build_only_ratio"] = g_buildOnlyRatio;
    state.counters["first_load_ratio"] = g_firstLoadRatio;
    Audio::shutdown();
    Renderer::setCurrent(nullptr);
}
BENCHMARK(BM_SceneLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc;) {
        const std::string flag = argv[i];
        if (flag != "--scene" && flag != "--from") {
            ++i;
            continue;
        }
        (flag == "--scene" ? g_scene : g_from) = argv[i + 1];
        for (int j = i; j + 2 < argc; ++j)
            argv[j] = argv[j + 2];
        argc -= 2;
    }
    const int code = runRatioBenchmarks(argc, argv, "cold scene load with its first frame / JSON parse",
                                        3.0, g_ratio);
    std::printf("scene build alone / JSON parse: %.3f\n", g_buildOnlyRatio);
    std::printf("first load of the process with its first frame / JSON parse: %.3f\n",
                g_firstLoadRatio);
    return code;
}
