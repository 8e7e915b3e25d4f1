/*
 * Runs the game frame by frame and swaps its scenes. A load request is checked against the build
 * list and stored as an index; frame() acts on it after its last pass, while loadSceneNow() swaps
 * at once. The current engine is held in the EngineContext, and the SceneManager functions and
 * instantiate() go through it, so they need a live Engine.
 */
#include "platform/core/Engine.h"
#include "platform/core/EngineContext.h"
#include "platform/core/FrameProfile.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
struct CurrentEngine {
    Engine* engine = nullptr;
};
Engine*& currentEngine() {
    return EngineContext::current().get<CurrentEngine>().engine;
}
}  // namespace

// The body runs after the initialisers, so the first Scene is built while the previous engine is
// still the current one.
Engine::Engine() : scene_(std::make_unique<Scene>()), previous_(currentEngine()) {
    currentEngine() = this;
}

Engine::~Engine() {
    // The scene goes while this engine is still current, so callbacks run by its teardown find
    // this engine through current().
    scene_.reset();
    if (currentEngine() == this) currentEngine() = previous_;
}

Engine* Engine::current() {
    return currentEngine();
}

// A scene's build index is its position in both lists, so they must grow together. Of duplicate
// names, a lookup finds the first.
void Engine::registerScene(std::string name, SceneFactory factory) {
    buildNames_.push_back(std::move(name));
    factories_.push_back(std::move(factory));
}

int Engine::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildNames_.size(); ++i) {
        if (buildNames_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

bool Engine::requestLoad(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("scene '{}' is not in the build list", name);
        return false;
    }
    // A later request replaces an earlier one; a refused request leaves the earlier one pending.
    pendingLoad_ = index;
    return true;
}

bool Engine::requestLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildNames_.size())) {
        Log::error("no scene at build index {}", buildIndex);
        return false;
    }
    pendingLoad_ = buildIndex;
    return true;
}

bool Engine::loadSceneNow(std::string_view name) {
    if (!requestLoad(name)) return false;
    // The index is cleared before the swap, so a load requested while the new scene is being built
    // stays pending instead of being wiped.
    replaceScene(std::exchange(pendingLoad_, -1));
    return true;
}

bool Engine::loadSceneNow(int buildIndex) {
    if (!requestLoad(buildIndex)) return false;
    replaceScene(std::exchange(pendingLoad_, -1));
    return true;
}

void Engine::replaceScene(int buildIndex) {
    // The old scene goes first, so its objects' callbacks see the old world only.
    scene_.reset();
    scene_ = std::make_unique<Scene>(buildNames_[buildIndex], buildIndex);
    scene_->beginBatch();
    factories_[buildIndex](*scene_);
    scene_->endBatch();
}

void Engine::frame(float unscaledSeconds) {
    EngineContext& context = EngineContext::current();
    // A stage may add another while the frame runs; the list is read by index for that.
    const auto& stages = context.stages();
    bool covered = false;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        stages[i]->beginFrame(unscaledSeconds);
        covered = covered || stages[i]->coversScreen();
    }
    // A phone pauses an app under a full-screen ad: the game's clock stands still while one
    // covers the screen (the ad keeps its own time above).
    Time::beginFrame(covered ? 0.0f : unscaledSeconds);
    if (beforeFrame) {
        FrameProfile::Scope bot(FrameProfile::Section::Bot);
        beforeFrame();
    }
    for (std::size_t i = 0; i < stages.size(); ++i)
        stages[i]->afterInput();
    Scene& s = *scene_;
    s.runStarts();

    s.fixedAccumulator_ += Time::deltaTime();
    for (int steps = 0; steps < maxFixedStepsPerFrame; ++steps) {
        const float dt = Time::fixedDeltaTime();  // read each step: slow motion changes it
        // With a step of 0.02 and 0.05 gathered, two steps run (if the limit allows) and about
        // 0.01 carries over. The 1e-9 lets a step run when rounding leaves the sum a hair short.
        if (dt <= 0 || s.fixedAccumulator_ + 1e-9 < dt) break;
        Time::beginFixedStep();
        s.fixedStep();
        Time::endFixedStep();
        s.fixedAccumulator_ -= dt;
    }
    // Smaller leftovers carry over; a backlog above a whole frame's limit of steps is dropped, so
    // one long stall does not burden many later frames.
    if (s.fixedAccumulator_ > Time::fixedDeltaTime() * maxFixedStepsPerFrame)
        s.fixedAccumulator_ = 0;

    // Delayed calls and routines run after update and before late update; pending destroys are
    // processed before anything is drawn.
    s.updatePass();
    s.invokePass();
    s.routinePass();
    s.lateUpdatePass();
    s.processDestroys();
    {
        FrameProfile::Scope gui(FrameProfile::Section::Gui);
        s.renderPass();
        s.guiPass();
        for (std::size_t i = 0; i < stages.size(); ++i)
            stages[i]->drawOver();
    }
    s.processDestroys();  // what the GUI pass destroyed

    if (pendingLoad_ >= 0) replaceScene(std::exchange(pendingLoad_, -1));
}

namespace SceneManager {
Scene& activeScene() {
    return currentEngine()->activeScene();
}
bool loadScene(std::string_view name) {
    return currentEngine()->requestLoad(name);
}
bool loadScene(int buildIndex) {
    return currentEngine()->requestLoad(buildIndex);
}
const std::string& activeSceneName() {
    return currentEngine()->activeScene().name();
}
int activeSceneIndex() {
    return currentEngine()->activeScene().buildIndex();
}
int sceneCountInBuildSettings() {
    return static_cast<int>(currentEngine()->buildList().size());
}
}  // namespace SceneManager

// The copy goes into the active scene, whichever scene the original is in; destroy() uses the
// object's own scene.
SceneObject& instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent) {
    return SceneManager::activeScene().instantiate(original, position, rotation, parent);
}
SceneObject& instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    return SceneManager::activeScene().instantiate(original, parent, worldPositionStays);
}
void destroy(SceneObject& object, float delay) {
    object.scene().destroy(object, delay);
}
void destroy(Component& component, float delay) {
    component.gameObject().scene().destroy(component, delay);
}
