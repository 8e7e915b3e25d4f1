#pragma once
// What a scene of the build list brings into play: its own objects and every template any of
// them (or any template so reached) refers to, which the game may clone at run time. The
// acceptance checks ask it which component types a scene places and whether an object a
// component looks up by name will be there.
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class ContentLibrary;
class SceneObject;

struct ContentReach {
    // The scene built into a scene of its own (never live: nothing of it runs).
    std::unique_ptr<Scene> scene;
    // Every object of the scene and of each reached template, in no particular order.
    std::vector<SceneObject*> objects;
    // The reached templates' roots: at run time they appear as clones, "<name>(Clone)".
    std::set<const SceneObject*> templateRoots;
    // Every component type on those objects.
    std::set<const ComponentType*> placed;

    bool places(const ComponentType& type) const { return placed.count(&type) > 0; }
    // The objects carrying a component of that type.
    std::vector<SceneObject*> carrying(const ComponentType& type) const;
    // The objects a run-time find by this name or "A/B" path could return (a template's root
    // answers to "<name>(Clone)" only); activity is not considered.
    std::vector<SceneObject*> find(std::string_view nameOrPath) const;
};

// Null when the scene is not in the build list or has errors.
std::unique_ptr<ContentReach> reachOf(ContentLibrary& library, std::string_view sceneName);
