#pragma once
// Scenes, templates and UI screens from the JSON files of a content folder.
//
//   content/build.json        {"scenes": [{"name": "Menu", "file": "scenes/Menu.json"}, ...]}
//   content/scenes/*.json     {"objects": [object, ...]}
//   content/templates/*.json  one object: the template, named by its file ("Soldier.json")
//   content/ui/*.json         the same, for retained-mode screens
//   content/<folder>/*.json   asset files of the folders registered with AssetLibrary
//
// An object:
//   {"id": "gun", "name": "Gun", "tag": "Weapon", "layer": "Default", "active": true,
//    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "BoxCollider", "size": [1, 2, 1]}], "children": [object, ...]}
// A template instance: {"template": "Soldier", "name": "Enemy", "position": [...],
//   "components": [{"type": "Status", "health": 50}]}: the nth entry of a type overrides the
//   fields of the instance's nth component of that type; further entries add components.
// References: "#id", "#id/Child/Path", "#id:TypeName" (objects of the same file) and
// "@Template" (the template's root in the template store), or null.
//
// Loading reads everything up front and reports every error; a scene with errors is never
// built. Templates stay loaded; a scene is read from its file each time it is built, straight
// into the scene being loaded, so no copy of any scene stays in memory between loads.
#include "platform/content/ContentError.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Engine;
class Scene;
class SceneObject;

class ContentLibrary {
public:
    explicit ContentLibrary(std::string contentDir);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    // Drops what was loaded and reads the folder again: build list, registered asset folders,
    // templates and UI screens, then every scene file. Returns every error found.
    const std::vector<ContentError>& load();
    const std::vector<ContentError>& errors() const;
    const std::string& directory() const;

    // Scene names in build-index order, as build.json lists them.
    const std::vector<std::string>& buildList() const;
    int buildIndexOf(std::string_view name) const;
    // The file of a build-list scene, relative to the content folder; empty when not listed.
    std::string sceneFile(std::string_view name) const;

    // The template store: a non-live scene holding every template's and screen's root.
    Scene& templates();
    SceneObject* findTemplate(std::string_view name) const;

    // Registers one factory per build-list scene, in order, so build indices match build.json
    // when the engine had none before. The library must outlive the engine's use of them.
    void registerScenes(Engine& engine);
    // Whether the scene is in the build list and loaded without errors.
    bool sceneReady(std::string_view name) const;
    // Checks a build-list scene's file again, as load() does for every scene. Returns the
    // file's errors (empty when it built clean); with errors the scene is no longer ready.
    // The library's own error list is left as it was.
    std::vector<ContentError> reloadScene(std::string_view name);
    // Marks a scene not ready until it is reloaded; false when not listed.
    bool dropScene(std::string_view name);
    // Reads a ready scene's file and builds its objects into the given scene; false when it is
    // not ready, or when the file has changed since and has errors now (they are logged, the
    // scene is left without any of its objects and is no longer ready).
    bool buildScene(std::string_view name, Scene& into) const;
    // Makes it the engine's active scene now. Refused, with a log line and the active scene
    // kept, for a name that is not in the build list (paths never are) or a scene with errors.
    bool loadScene(Engine& engine, std::string_view name);
    bool loadScene(Engine& engine, int buildIndex);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// `tormevik check-content`: loads every file of the folder and prints every error, one per
// line, to stderr. Returns 1 when there were any, 0 otherwise.
int runCheckContent(const std::string& contentDir);
