// What batching buys a mission-sized frame: 2,000 objects (4 meshes x 3 materials, one of them
// transparent) under a sky, sun and fog, plus a small GUI overlay, drawn at 1280x720 through
// the GL back end on SDL's offscreen driver. Each measured run draws the same frames instanced
// and then with one call per object (the baseline), so both are measured on the same machine
// in the same minute. Counters are per frame: draw calls, CPU submit time (building the views,
// batching and issuing GL calls, up to the end of the frame) and the whole frame including
// the GPU finishing it.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SdlWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
constexpr int kObjects = 2000;
constexpr int kFramesPerRun = 10;
constexpr int kGuiQuads = 12;

using Clock = std::chrono::steady_clock;

struct Bench {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<Engine> engine;
    int pairs = 0;

    bool start() {
        std::string error;
        WindowSettings s;
        s.hidden = true;
        s.offscreen = true;
        s.vsync = false;
        window = SdlWindow::create(s, &error);
        if (window) renderer = GlRenderer::create(*window, &error);
        if (!renderer) {
            std::fprintf(stderr, "bench_render_batching: %s\n", error.c_str());
            return false;
        }
        std::fprintf(stderr, "bench_render_batching: %s\n", window->graphicsInfo().c_str());
        Renderer::setCurrent(renderer.get());
        Log::setConsoleLevel(LogLevel::Warning);
        Time::reset();
        engine = std::make_unique<Engine>();
        build(engine->activeScene());
        return true;
    }

    void build(Scene& scene) {
        RenderSettings& rs = RenderSettings::of(scene);
        rs.fog = true;
        rs.fogStartDistance = 40;
        rs.fogEndDistance = 250;
        SceneObject& cam = scene.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPositionAndRotation({0, 28, -70}, Quaternion::euler(22, 0, 0));
        cam.addComponent<Camera>().fieldOfView = 65;
        scene.createObject("Sun").addComponent<Light>().transform().setRotation(
            Quaternion::euler(50, -30, 0));

        // Low-poly, as the phone build will want them.
        const std::shared_ptr<Mesh> meshes[] = {Mesh::box(), Mesh::sphere(0.5f, 12, 8),
                                                Mesh::cylinder(0.5f, 2, 12),
                                                Mesh::capsule(0.5f, 2, 12, 3)};
        const std::shared_ptr<Material> materials[] = {
            Material::create(Color(0.45f, 0.5f, 0.35f)),
            Material::create(Color(0.6f, 0.55f, 0.5f)),
            Material::createTransparent(Color(0.6f, 0.8f, 1.0f, 0.45f)),
        };
        pairs = 4 * 3;
        for (int i = 0; i < kObjects; ++i) {
            SceneObject& o = scene.createObject("Obj");
            const int gx = i % 50, gz = i / 50;
            o.transform().setPositionAndRotation(
                {gx * 2.4f - 60, 0.5f + (i % 5) * 0.3f, gz * 2.4f - 20},
                Quaternion::euler(0, static_cast<float>(i * 37 % 360), 0));
            auto& r = o.addComponent<MeshRenderer>(meshes[i % 4], materials[(i / 4) % 3]);
            r.color = Color(0.8f + 0.2f * ((i * 7) % 10) / 10.0f, 1, 1);
        }
    }

    // A crosshair, an ammo panel and a health bar: the overlay the HUD draws.
    void gui() { gui(*Renderer::current()); }

    struct Run {
        double submitMs = 0, frameMs = 0;
        int drawCalls = 0, sceneDrawCalls = 0;
    };

    // The engine's own share of the submit time: the same frames through the null back end
    // (views, culling, sorting and batching, no GL).
    double engineOnlyMs() {
        NullRenderer null;
        Renderer::setCurrent(&null);
        const auto t0 = Clock::now();
        for (int f = 0; f < kFramesPerRun; ++f) {
            engine->frame(1.0f / 60.0f);
            gui();
            null.endFrame();
        }
        const auto t1 = Clock::now();
        Renderer::setCurrent(renderer.get());
        return std::chrono::duration<double, std::milli>(t1 - t0).count() / kFramesPerRun;
    }

    void gui(Renderer& r) {
        for (int q = 0; q < kGuiQuads; ++q)
            r.drawQuad({20.0f + q * 30, 660, 24, 24}, Color(1, 1, 1, 0.8f));
    }

    // Draws kFramesPerRun frames; per-frame averages.
    Run run(bool instancing) {
        renderer->setInstancing(instancing);
        Run r;
        for (int f = 0; f < kFramesPerRun; ++f) {
            const auto t0 = Clock::now();
            engine->frame(1.0f / 60.0f);
            gui();
            renderer->endFrame();
            const auto t1 = Clock::now();
            renderer->finish();
            const auto t2 = Clock::now();
            window->swap();
            r.submitMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
            r.frameMs += std::chrono::duration<double, std::milli>(t2 - t0).count();
            r.drawCalls = renderer->stats().drawCalls;
            r.sceneDrawCalls = renderer->stats().sceneDrawCalls;
        }
        r.submitMs /= kFramesPerRun;
        r.frameMs /= kFramesPerRun;
        return r;
    }
};

Bench* gBench = nullptr;

void BM_RenderBatching(benchmark::State& state) {
    if (!gBench) {
        state.SkipWithError("no GL context");
        return;
    }
    gBench->run(true);  // warm-up: uploads, shader caches
    gBench->run(false);
    Bench::Run inst, base;
    double engineMs = 0;
    int runs = 0;
    for (auto _ : state) {
        const Bench::Run a = gBench->run(true);
        const Bench::Run b = gBench->run(false);
        engineMs += gBench->engineOnlyMs();
        inst.submitMs += a.submitMs;
        inst.frameMs += a.frameMs;
        base.submitMs += b.submitMs;
        base.frameMs += b.frameMs;
        inst.drawCalls = a.drawCalls;
        inst.sceneDrawCalls = a.sceneDrawCalls;
        base.drawCalls = b.drawCalls;
        base.sceneDrawCalls = b.sceneDrawCalls;
        ++runs;
    }
    const double n = runs > 0 ? runs : 1;
    state.counters["objects"] = kObjects;
    state.counters["pairs"] = gBench->pairs;
    state.counters["draw_calls"] = inst.drawCalls;
    state.counters["scene_calls"] = inst.sceneDrawCalls;
    state.counters["submit_ms"] = inst.submitMs / n;
    state.counters["frame_ms"] = inst.frameMs / n;
    state.counters["engine_ms"] = engineMs / n;
    state.counters["base_draw_calls"] = base.drawCalls;
    state.counters["base_submit_ms"] = base.submitMs / n;
    state.counters["base_frame_ms"] = base.frameMs / n;
    state.counters["submit_speedup"] = base.submitMs / std::max(inst.submitMs, 1e-9);
    state.counters["frame_speedup"] = base.frameMs / std::max(inst.frameMs, 1e-9);
    // The target: one call per mesh-material pair, plus the sky and the GUI.
    if (inst.sceneDrawCalls > gBench->pairs) state.SkipWithError("more calls than pairs");
}
BENCHMARK(BM_RenderBatching)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    Bench bench;
    if (bench.start()) gBench = &bench;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gBench = nullptr;
    bench.engine.reset();  // the scene's meshes before the renderer, the renderer before the window
    bench.renderer.reset();
    bench.window.reset();
    return 0;
}
