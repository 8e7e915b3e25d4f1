#pragma once
// The engine: the scene build list, the active scene and the frame order.
//
// One frame: the context's frame stages (a full-screen ad) -> input -> the stages' look at the
// input -> fixed steps (each: fixedUpdate, physics step, contacts) -> update -> due delayed
// calls -> routines -> lateUpdate -> pending destroys -> render -> GUI passes -> what the stages
// draw above -> scene change, if one was asked for. The same code runs with a window, headless
// and in the tests.
#include "platform/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using SceneFactory = std::function<void(Scene&)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game's static lookups use (the last one constructed that still lives).
    static Engine* current();

    // Adds a scene to the build list; its place in the list is its build index.
    void registerScene(std::string name, SceneFactory factory);
    const std::vector<std::string>& buildList() const { return buildNames_; }
    int buildIndexOf(std::string_view name) const;

    // Replaces the active scene now (outside a frame). False, and a log line, when unknown.
    bool loadSceneNow(std::string_view name);
    bool loadSceneNow(int buildIndex);
    // Asks for the change at the end of the current frame.
    bool requestLoad(std::string_view name);
    bool requestLoad(int buildIndex);

    Scene& activeScene() { return *scene_; }

    // Runs one frame of the given wall-clock length (none of it reaches the game's clock while
    // a frame stage covers the screen).
    void frame(float unscaledSeconds);
    // Called at the start of every frame, before the fixed steps (input polling).
    std::function<void()> beforeFrame;

    // Fixed steps run per frame at most; the rest of a long frame is dropped.
    int maxFixedStepsPerFrame = 8;

private:
    void replaceScene(int buildIndex);

    std::vector<std::string> buildNames_;
    std::vector<SceneFactory> factories_;
    std::unique_ptr<Scene> scene_;
    int pendingLoad_ = -1;
    Engine* previous_ = nullptr;
};

// Scene loading as the game calls it: always at the end of the frame.
namespace SceneManager {
Scene& activeScene();
bool loadScene(std::string_view name);
bool loadScene(int buildIndex);
const std::string& activeSceneName();
int activeSceneIndex();
int sceneCountInBuildSettings();
}  // namespace SceneManager

// Clones into the active scene.
SceneObject& instantiate(const SceneObject& original, const Vector3& position,
                         const Quaternion& rotation, Transform* parent = nullptr);
SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr,
                         bool worldPositionStays = false);
template <class T>
requires std::is_base_of_v<Component, T> T* instantiate(const T& component, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
    return SceneManager::activeScene().instantiate(component, position, rotation, parent);
}
// Destroys in the object's own scene.
void destroy(SceneObject& object, float delay = 0);
void destroy(Component& component, float delay = 0);
template <class T>
T* findObjectOfType(bool includeInactive = false) {
    return SceneManager::activeScene().findObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    return SceneManager::activeScene().findObjectsOfType<T>(includeInactive);
}
