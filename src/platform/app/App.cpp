#include "platform/app/App.h"

#include "platform/app/AppHooks.h"
#include "platform/app/Assets.h"
#include "platform/app/DisplayCheck.h"
#include "platform/app/RunReport.h"
#include "platform/app/SaveNotice.h"
#include "platform/app/Script.h"
#include "platform/app/ScriptRunner.h"
#include "platform/audio/AudioDevice.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameProfile.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Font.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SdlWindow.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Browser.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"

#include <fmt/ranges.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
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
        PlayerSettingsService::attachWindow(nullptr);
        Share::setClipboard(nullptr);
        Renderer::setCurrent(nullptr);
        renderer.reset();  // GL objects go before their context
        window.reset();
    }

    void openNull() {
        renderer = std::make_unique<NullRenderer>();
        renderer->setViewsWanted(false);  // nobody looks at a plain headless run
        Renderer::setCurrent(renderer.get());
    }

    // A window for play, or a hidden offscreen one when a headless run wants a picture.
    bool open(const Options& o, bool headless, bool wantsPictures) {
        if (headless && !wantsPictures) {
            openNull();
            return true;
        }
        WindowSettings ws;
        ws.width = o.windowWidth;
        ws.height = o.windowHeight;
        ws.fullscreen = o.fullscreen && !headless;
        if (!headless) {
            // The player's own display settings, unless the command line says otherwise.
            const PlayerSettings& p = PlayerSettingsService::current();
            if (!o.windowGiven) {
                ws.width = p.windowWidth;
                ws.height = p.windowHeight;
                ws.fullscreen = p.fullscreen;
            }
            ws.vsync = p.vsync;
        }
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
        if (!headless) PlayerSettingsService::attachWindow(window.get());
        // Pads only reach a game with a window (its event loop delivers them).
        input.enableGameControllers();
        Share::setClipboard([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
        Log::info("display: {}", window->graphicsInfo());
        return true;
    }

    // Start of every frame: window events...
    void poll() {
        if (!window) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            window->handleEvent(e);
            if (AdOverlay::handleEvent(e)) continue;
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 &&
                !e.key.repeat) {
                window->toggleFullscreen();
                PlayerSettings p = PlayerSettingsService::current();
                p.fullscreen = window->fullscreen();
                PlayerSettingsService::change(p);  // the settings screen shows it, and it stays
            }
            input.feed(e);
        }
        if (window->closeRequested()) Application::quit();
    }
    // ...then what scripts and the bot feed, then the input frame starts.
    void beginInput() {
        if (window)
            input.beginFrame(Time::unscaledDeltaTime());
        else
            Input::state().beginFrame(Time::unscaledDeltaTime());
    }
    void pump() {
        poll();
        beginInput();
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
    // A bad script stops the run before anything starts.
    std::optional<Script> script;
    if (!options.script.empty()) {
        ScriptParse parsed = loadScript(options.script);
        if (!parsed.error.empty()) {
            Log::error("{}", parsed.error);
            return 2;
        }
        script = std::move(parsed.script);
    }
    if (!options.report.empty()) {
        Log::startCapture();
        Log::setCaptureLimit(kReportLogLines);
    }

    // Saved progress first: a data folder that cannot be written stops the game before any
    // scene could read or change progress.
    // A second copy on the same folder would lose one copy's progress: it stops (exit code 2).
    SettingsStore::OpenOptions storeOptions;
    storeOptions.check = appHooks().checkStore;
    if (const PlayerSettingsOpen opened = openPlayerSettings(options.dataDir, storeOptions);
        !opened.error.empty()) {
        Log::error("{}", opened.error);
        return opened.inUse ? 2 : 1;
    }
    PlayerSettingsService::loadFromStore();

    if (const DataFolder data = resolveDataFolder(options.dataDir); data.error.empty())
        Analytics::setFile((data.folder / "analytics.jsonl").string());
    MobileAds::setEnabled(!options.noAds);
    MobileAds::setNoFill(!options.ads);
    if (std::string error; !Font::checkBuiltin(&error)) Log::error("{}", error);

    bool headless = options.headless;
    if (!headless && !displayAvailable()) {
        Log::info(
            "no display found (DISPLAY is not set): running headless; "
            "run from a desktop session to play in a window");
        headless = true;
    }
    Application::setHeadless(headless);
    Application::setTargetFrameRate(kFrameCap);
    Application::resetQuit();
    if (headless) Screen::setSize(options.windowWidth, options.windowHeight);

    Display display;
    const bool scriptPictures = script && script->wantsScreenshot();
    if (!display.open(options, headless, !options.screenshot.empty() || scriptPictures)) {
        // A script's screenshot line reports the missing context itself; the rest still runs.
        if (!scriptPictures || !options.screenshot.empty()) return 1;
        display.openNull();
    }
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

    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<Autoplayer> demo;
    if (script) {
        ScriptRunner::Screenshot shoot;
        if (display.window) {
            shoot = [&display](const std::string& file, std::function<void(bool)> done) {
                display.renderer->requestScreenshot(
                    file, 1, [done = std::move(done)](bool ok, const std::string& path) {
                        if (!ok) Log::error("could not save the screenshot to {}", path);
                        done(ok);
                    });
            };
        }
        runner = std::make_unique<ScriptRunner>(std::move(*script), Input::state(), shoot);
        if (options.autoplay && appHooks().makeAutoplayer)
            runner->setAutoplayer(appHooks().makeAutoplayer(false));
    } else if (options.autoplay) {
        if (appHooks().makeAutoplayer) demo = appHooks().makeAutoplayer(true);
        if (!demo) Log::error("this build has no autoplay bot");
    }
    // The frame's real length: the game's clock stands still under a full-screen ad, but the
    // bot watching the ad for its close button does not.
    float realFrame = kHeadlessFrame;
    engine.beforeFrame = [&display, &runner, &demo, &engine, &realFrame] {
        display.poll();
        if (runner) runner->beforeFrame(engine.activeScene(), Time::unscaledDeltaTime());
        if (demo) demo->feed(Input::state(), realFrame);
        display.beginInput();
    };
    // Whatever ends the run, the report says how far it got.
    const auto finish = [&](int code) {
        if (options.report.empty()) return code;
        ScriptOutcome outcome;
        if (runner) {
            outcome.given = true;
            outcome.ok = runner->finished();
            outcome.line = runner->failedLine();
            outcome.message = runner->message();
        }
        std::string error;
        if (!writeRunReport(options.report, buildRunReport(engine.activeScene(), outcome),
                            &error)) {
            Log::error("{}", error);
            return code == 0 ? 1 : code;
        }
        return code;
    };

    const std::uint64_t seed = options.seedGiven ? options.seed : std::random_device{}();
    Random::seed(seed);
    Time::reset();

    const std::string first = options.scene.empty() ? engine.buildList().front() : options.scene;
    if (engine.buildIndexOf(first) < 0) {
        Log::error("unknown scene '{}'; the scenes are: {}", first,
                   fmt::join(engine.buildList(), ", "));
        if (runner) runner->interrupt("scene '" + first + "' is not in the build list");
        const int code = finish(2);
        Audio::shutdown();
        return code;
    }
    if (!engine.loadSceneNow(first)) {
        if (runner) runner->interrupt("scene '" + first + "' could not be loaded");
        const int code = finish(2);
        Audio::shutdown();
        return code;
    }
    Log::info("scene {} (seed {})", first, seed);

    ScreenshotPlan shot{options.screenshot, options.screenshotAt};
    // A headless run stops by itself: after its script, its time limit, or a default length.
    const bool endsItself = !shot.file.empty() || runner || options.maxSeconds;
    const std::int64_t frames =
        options.frames.value_or(headless && !endsItself ? kHeadlessDefaultFrames : -1);
    std::string stopReason;
    auto last = Clock::now();
    for (std::int64_t i = 0; (frames < 0 || i < frames) && !Application::quitRequested(); ++i) {
        if (runner && runner->stopped()) break;
        if (options.maxSeconds && Time::unscaledTime() + 1e-6f >= *options.maxSeconds) {
            stopReason = fmt::format("the run reached --max-seconds {} before the script ended",
                                     *options.maxSeconds);
            break;
        }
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
        // What a benchmark's frame split covers: the whole loop body, drawing included.
        FrameProfile::Frame profiled;
        shot.beforeFrame(*display.renderer);
        Browser::reapOpeners();
        realFrame = dt;
        const auto frameStart = Clock::now();
        // The frame also runs the ad network: its loads, its overlay above the game, and the
        // game's clock and input held while a full-screen ad covers the screen.
        engine.frame(dt);
        SaveNotice::update(dt);
        SaveNotice::draw();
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
    if (runner && !runner->stopped()) {
        if (stopReason.empty())
            stopReason = Application::quitRequested()
                             ? "the run was ended (window closed or quit) before the script ended"
                             : "the run reached its frame limit before the script ended";
        runner->interrupt(stopReason);
    }
    if (demo) demo->release(Input::state());
    Log::info("stopped after {} frames at game time {:.3f}", Time::frameCount(), Time::time());
    logRestingBodies(engine.activeScene());
    int code = shot.file.empty() || shot.ok ? 0 : 1;
    if (runner && !runner->finished()) code = 1;
    // The last chance for progress that could not be saved yet; a run that loses it fails.
    if (!Settings::store().save() && Settings::store().readOnlyReason().empty()) {
        Log::error("progress since the last save is lost: {}", Settings::store().saveProblem());
        if (code == 0) code = 1;
    }
    code = finish(code);
    Audio::shutdown();
    Settings::install(nullptr);  // closes the file and lets go of the data folder
    return code;
}
