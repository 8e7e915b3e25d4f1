#pragma once
// Object names and paths that game code looks up in content at run time, declared beside the
// lookup so that `check-content` reports content that no longer has them:
//
//   SceneObject* menu = SceneObject::find("MainMenu(Clone)");
//   CONTENT_LOOKUP(MainMenuBtnClick, "MainMenu(Clone)", MainMenu);
//
// Every scene of the build list whose objects, or the templates they reach, carry the first
// type must then hold an object answering to the name or "A/B" path (a template the scene
// reaches answers as "<name>(Clone)"), carrying the third type when one is given. Lookups that
// only some scenes can answer (the orbit's pivot exists where aircraft fly) use
// CONTENT_LOOKUP_SOMEWHERE: one scene placing the type must have it.
#include "platform/content/ContentError.h"
#include "platform/core/ComponentType.h"

#include <string>
#include <vector>

class ContentLibrary;

struct ContentLookup {
    const ComponentType* user = nullptr;      // the component whose code looks it up
    std::string path;                         // a name or "A/B" path, as the code passes it
    const ComponentType* carrying = nullptr;  // what the code takes from it; null: nothing
    bool everyScene = true;                   // false: one scene placing the user is enough
};

namespace ContentLookups {
void add(ContentLookup lookup);
const std::vector<ContentLookup>& all();
}  // namespace ContentLookups

// Checks the declared lookups against the library's loaded scenes; the errors name the scene
// file (or build.json for a lookup no scene answers) and the looking component.
std::vector<ContentError> checkContentLookups(ContentLibrary& library);

namespace content_lookup_detail {
template <class... Carrying>
const ComponentType* carrying() {
    if constexpr (sizeof...(Carrying) == 0)
        return nullptr;
    else
        return &componentTypeOf<Carrying...>();
}
}  // namespace content_lookup_detail

#define TORMEVIK_CONTENT_LOOKUP(user, path, every, ...)                                \
    namespace {                                                                        \
    const bool TORMEVIK_CONCAT(content_lookup_, __LINE__) =                            \
        (ContentLookups::add({&componentTypeOf<user>(), path,                          \
                              content_lookup_detail::carrying<__VA_ARGS__>(), every}), \
         true);                                                                        \
    }
#define CONTENT_LOOKUP(user, path, ...) TORMEVIK_CONTENT_LOOKUP(user, path, true, __VA_ARGS__)
#define CONTENT_LOOKUP_SOMEWHERE(user, path, ...) \
    TORMEVIK_CONTENT_LOOKUP(user, path, false, __VA_ARGS__)
