#include "platform/app/App.h"

#include "platform/app/AdOverlay.h"
#include "platform/app/Assets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Font.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SdlWindow.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Browser.h"
#include "platform/store/DataFolder.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

namespace {
// Headless frames are of fixed length, so a run depends on nothing but the seed.
constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr std::int64_t kHeadlessDefaultFrames = 600;
constexpr int kFrameCap = 60;

using Clock = std::chrono::steady_clock;

// The window, its renderer and the SDL side of input, or a null renderer when headless.
struct Display {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    SdlInput input;

    ~Display() {
        Share::setClipboard(nullptr);
        Renderer::setCurrent(nullptr);
        renderer.reset();  // GL objects go before their context
        window.reset();
    }

    // A window for play, or a hidden offscreen one when a headless run wants a picture.
    bool open(const Options& o, bool headless) {
        if (headless && o.screenshot.empty()) {
            renderer = std::make_unique<NullRenderer>();
            Renderer::setCurrent(renderer.get());
            return true;
        }
        WindowSettings ws;
        ws.width = o.windowWidth;
        ws.height = o.windowHeight;
        ws.fullscreen = o.fullscreen && !headless;
        ws.hidden = headless;
        ws.offscreen = headless;
        std::string error;
        window = SdlWindow::create(ws, &error);
        if (window) renderer = GlRenderer::create(*window, &error);
        if (!renderer) {
            Log::error("cannot open a window: {}{}", error,
                       headless ? "" : " (--headless runs without one)");
            return false;
        }
        Renderer::setCurrent(renderer.get());
        // Pads only reach a game with a window (its event loop delivers them).
        input.enableGameControllers();
        Share::setClipboard([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
        Log::info("display: {}", window->graphicsInfo());
        return true;
    }

    // Start of every frame: window events, then input.
    void pump() {
        if (!window) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            window->handleEvent(e);
            if (AdOverlay::handleEvent(e)) continue;
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
                window->toggleFullscreen();
            input.feed(e);
        }
        if (window->closeRequested()) Application::quit();
        input.beginFrame(Time::unscaledDeltaTime());
    }
};

// One picture of the game after a given time, then the run ends.
struct ScreenshotPlan {
    std::string file;
    float at = 0;
    bool requested = false;
    bool finished = false;
    bool ok = false;

    void beforeFrame(Renderer& r) {
        if (file.empty() || requested || Time::unscaledTime() + 1e-6f < at) return;
        requested = true;
        r.requestScreenshot(file, 1, [this](bool good, const std::string& path) {
            finished = true;
            ok = good;
            if (!good) Log::error("could not save the screenshot to {}", path);
            Application::quit();
        });
    }
};

void logRestingBodies(Scene& scene) {
    // Where every crate came to rest: the headless run's record, compared across seeds.
    for (SceneObject* o : scene.findAllWithTag("Crate")) {
        const Vector3 p = o->transform().position();
        Log::info("{} at {:.4f} {:.4f} {:.4f}", o->name(), p.x, p.y, p.z);
    }
}
}  // namespace

int runApp(const Options& options) {
    // Saved progress first: a data folder that cannot be written stops the game before any
    // scene could read or change progress.
    if (const std::string error = openPlayerSettings(options.dataDir); !error.empty()) {
        Log::error("{}", error);
        return 1;
    }

    if (const DataFolder data = resolveDataFolder(options.dataDir); data.error.empty())
        Analytics::setFile((data.folder / "analytics.jsonl").string());
    MobileAds::setEnabled(!options.noAds);
    if (std::string error; !Font::checkBuiltin(&error)) Log::error("{}", error);

    const bool headless = options.headless;
    Application::setHeadless(headless);
    Application::setTargetFrameRate(kFrameCap);
    Application::resetQuit();
    if (headless) Screen::setSize(options.windowWidth, options.windowHeight);

    Display display;
    if (!display.open(options, headless)) return 1;
    Audio::init(headless);

    // Content first in the build list, then the scenes built in code. A scene whose files have
    // errors is left out (each error is logged), so it can never half-load.
    registerGameAssets(options.artDir);
    ContentLibrary content(options.contentDir);
    for (const ContentError& e : content.load())
        Log::error("{}", e.text());
    Engine engine;
    content.registerScenes(engine);
    registerBuiltInScenes(engine);
    engine.beforeFrame = [&display] { display.pump(); };

    const std::uint64_t seed = options.seedGiven ? options.seed : std::random_device{}();
    Random::seed(seed);
    Time::reset();

    const std::string first = options.scene.empty() ? engine.buildList().front() : options.scene;
    if (!engine.loadSceneNow(first)) {
        Audio::shutdown();
        return 2;
    }
    Log::info("scene {} (seed {})", first, seed);

    ScreenshotPlan shot{options.screenshot, options.screenshotAt};
    const std::int64_t frames =
        options.frames.value_or(headless && shot.file.empty() ? kHeadlessDefaultFrames : -1);
    auto last = Clock::now();
    for (std::int64_t i = 0; (frames < 0 || i < frames) && !Application::quitRequested(); ++i) {
        float dt = kHeadlessFrame;
        if (display.window) {
            // A minimised window neither draws nor advances the game.
            if (display.window->minimized()) {
                SDL_WaitEventTimeout(nullptr, 100);
                display.pump();
                last = Clock::now();
                --i;
                continue;
            }
            if (!headless) {
                const auto now = Clock::now();
                dt = std::chrono::duration<float>(now - last).count();
                last = now;
            }
        }
        shot.beforeFrame(*display.renderer);
        MobileAds::update(dt);
        const auto frameStart = Clock::now();
        engine.frame(dt);
        AdOverlay::draw();
        display.renderer->endFrame();
        if (display.window) display.window->swap();
        if (!headless) {
            // vsync usually paces us; the cap holds where it is off or the display is faster.
            const int cap = Application::targetFrameRate();
            if (cap > 0)
                std::this_thread::sleep_until(frameStart +
                                              std::chrono::duration<double>(1.0 / cap));
        }
    }
    Log::info("stopped after {} frames at game time {:.3f}", Time::frameCount(), Time::time());
    logRestingBodies(engine.activeScene());
    Audio::shutdown();
    return shot.file.empty() || shot.ok ? 0 : 1;
}
