/*
 * Keeps one program-wide list of declared content lookups and tests it against the scenes of the
 * build list. For each scene the check gathers what the scene can bring into play, skips lookups
 * whose using component is not placed there, and asks whether an object answers to the path. A
 * lookup required in every scene is reported in the scene that lacks it, while the others are
 * tallied during the scene loop and judged after it.
 */
#include "platform/content/ContentLookups.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentReach.h"
#include "platform/core/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace {
// The list is a function-local static because declarations add to it while namespace-scope
// constants of other source files are being initialised, which can happen before this file's own
// statics exist.
std::vector<ContentLookup>& registry() {
    static std::vector<ContentLookup> lookups;
    return lookups;
}

std::string objectPath(const SceneObject& o) {
    std::string path = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// With no type asked for, the first object found is enough. Otherwise the search goes on past
// objects that have the name but lack the component.
bool answered(const ContentReach& reach, const ContentLookup& l) {
    for (SceneObject* o : reach.find(l.path)) {
        if (!l.carrying) return true;
        const auto& cs = o->components();
        if (std::any_of(cs.begin(), cs.end(),
                        [&](const auto& c) { return &c->type() == l.carrying; }))
            return true;
    }
    return false;
}

std::string wanted(const ContentLookup& l) {
    return l.carrying ? fmt::format("\"{}\" with a {}", l.path, l.carrying->name)
                      : fmt::format("\"{}\"", l.path);
}
}  // namespace

void ContentLookups::add(ContentLookup lookup) {
    registry().push_back(std::move(lookup));
}

const std::vector<ContentLookup>& ContentLookups::all() {
    return registry();
}

std::vector<ContentError> checkContentLookups(ContentLibrary& library) {
    std::vector<ContentError> errors;
    const auto& lookups = ContentLookups::all();
    // For the lookups one scene may answer: whether a scene placed the user, and answered.
    std::vector<bool> placedSomewhere(lookups.size()), answeredSomewhere(lookups.size());
    for (const std::string& name : library.buildList()) {
        const auto reach = reachOf(library, name);
        if (!reach) continue;  // its own errors are already reported
        for (std::size_t i = 0; i < lookups.size(); ++i) {
            const ContentLookup& l = lookups[i];
            if (!reach->places(*l.user)) continue;
            const bool ok = answered(*reach, l);
            if (!l.everyScene) {
                placedSomewhere[i] = true;
                if (ok) answeredSomewhere[i] = true;
                continue;
            }
            if (ok) continue;
            // places() was true for this type, so at least one object carries it and front() is
            // valid.
            const auto users = reach->carrying(*l.user);
            errors.push_back({library.sceneFile(name), objectPath(*users.front()), l.user->name,
                              fmt::format("looks up {}, which nothing in the scene or the "
                                          "templates it reaches answers to",
                                          wanted(l))});
        }
    }
    // A lookup whose user no scene places is passed over, so unused components cause no errors
    // here.
    for (std::size_t i = 0; i < lookups.size(); ++i) {
        if (!placedSomewhere[i] || answeredSomewhere[i]) continue;
        const ContentLookup& l = lookups[i];
        errors.push_back({"build.json", "", l.user->name,
                          fmt::format("looks up {}, which no scene placing a {} answers to",
                                      wanted(l), l.user->name)});
    }
    return errors;
}
