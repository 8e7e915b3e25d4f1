// Names the code looks up at run time, checked against content: a scene that places the looking
// component must hold the name (a template it reaches answers as its clone), carrying the
// wanted component; a lookup declared for some scenes needs one of them.
#include "ContentTestSupport.h"
#include "platform/content/ContentLookups.h"
#include "platform/content/ContentReach.h"
#include "platform/core/ComponentType.h"

#include <gtest/gtest.h>

namespace lookuptest {
// Looks up a panel of a cloned menu screen, for its Marker.
class Looker : public Behaviour {
public:
    // The reference that brings the Menu template within reach. A Looker that leaves it out gets
    // no "Menu(Clone)" from the template, even though templates/Menu.json is in the folder.
    Ref<SceneObject> screen;
    template <class V>
    void describe(V& v) {
        v("screen", screen);
    }
};
// Looks up a pivot that only the scenes with an orbit have.
class Orbiter : public Behaviour {
public:
    // Has no fields, so an Orbiter refers to no template and only objects placed by other means
    // can answer its lookup.
    template <class V>
    void describe(V&) {}
};
}  // namespace lookuptest

using lookuptest::Looker;
using lookuptest::Orbiter;
// The using-declarations above let the macros take the bare name, while content and messages spell
// the type "lookuptest::Looker".
REGISTER_COMPONENT(Looker)
REGISTER_COMPONENT(Orbiter)
CONTENT_LOOKUP(Looker, "Menu(Clone)/Panel", Marker);
// Names no component, so an object called "Pivot" is enough by itself.
CONTENT_LOOKUP_SOMEWHERE(Orbiter, "Pivot");

namespace {

// Lists two scenes, so a folder built on it supplies both files, with an empty scene where one
// does not matter.
const char* kBuild =
    R"({"scenes": [{"name": "A", "file": "scenes/A.json"}, {"name": "B", "file": "scenes/B.json"}]})";
const char* kLooker = R"({"type": "lookuptest::Looker", "screen": "@Menu"})";
// A clone's root is looked up as "Menu(Clone)", which makes this child's path "Menu(Clone)/Panel",
// the one Looker asks for.
const char* kMenu =
    R"({"name": "Menu", "children": [{"name": "Panel", "components": [{"type": "Marker"}]}]})";

// Adds the list brackets itself: callers pass objects joined by commas, and "" gives a scene with
// no objects.
std::string scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

// Returns the lookup errors alone. Errors from load() fail the test here, so a mistake in a case's
// JSON is not taken for a lookup result.
std::vector<std::string> check(const std::map<std::string, std::string>& files) {
    TempContent dir(files);
    ContentLibrary library(dir.dir());
    const auto& loadErrors = library.load();
    // The text after << is evaluated only when the expectation fails, so element 0 is read only
    // from a list that has one.
    EXPECT_TRUE(loadErrors.empty()) << errorLines(loadErrors)[0];
    return errorLines(checkContentLookups(library));
}

TEST(ContentLookups, ASceneMustHoldWhatItsComponentsLookUp) {
    struct Case {
        const char* what;
        std::string a, menu;
        std::vector<std::string> errors;
    };
    const std::string looker =
        R"({"name": "Controller", "components": [)" + std::string(kLooker) + "]}";
    // In the first case Controller's screen leads to @Menu, whose clone supplies
    // "Menu(Clone)/Panel" with a Marker; the next two break the component and then the name. The
    // two scene-object cases leave screen out, so only an object literally named "Menu(Clone)"
    // answers. That text needs the j delimiter, because the characters )" inside it would end a
    // plain raw string. In the Hud case Probe.target reaches Hud, but Hud's Looker has no screen,
    // so Menu stays out of reach and the error names Hud under scene A.
    const Case cases[] = {
        {"the reached template's clone has the panel", looker, kMenu, {}},
        {"the panel lacks what the code takes from it", looker,
         R"({"name": "Menu", "children": [{"name": "Panel"}]})",
         {"scenes/A.json:Controller:lookuptest::Looker: looks up \"Menu(Clone)/Panel\" with a "
          "Marker, which nothing in the scene or the templates it reaches answers to"}},
        {"the panel is misnamed", looker,
         R"({"name": "Menu", "children": [{"name": "Pannel", "components": [{"type": "Marker"}]}]})",
         {"scenes/A.json:Controller:lookuptest::Looker: looks up \"Menu(Clone)/Panel\" with a "
          "Marker, which nothing in the scene or the templates it reaches answers to"}},
        // An object of the scene called "Menu" is no clone: the lookup would miss it.
        {"a scene object under the template's own name",
         R"({"name": "Controller", "components": [{"type": "lookuptest::Looker"}]},
            {"name": "Menu", "children": [{"name": "Panel", "components": [{"type": "Marker"}]}]})",
         kMenu,
         {"scenes/A.json:Controller:lookuptest::Looker: looks up \"Menu(Clone)/Panel\" with a "
          "Marker, which nothing in the scene or the templates it reaches answers to"}},
        {"a scene object named as the clone",
         R"j({"name": "Controller", "components": [{"type": "lookuptest::Looker"}]},
            {"name": "Menu(Clone)", "children": [{"name": "Panel",
             "components": [{"type": "Marker"}]}]})j",
         kMenu, {}},
        // The looking component inside a template the scene reaches is checked there too.
        {"the looker sits in a reached template",
         R"({"name": "Spawner", "components": [{"type": "Probe", "target": "@Hud"}]})", kMenu,
         {"scenes/A.json:Hud:lookuptest::Looker: looks up \"Menu(Clone)/Panel\" with a Marker, "
          "which nothing in the scene or the templates it reaches answers to"}},
        {"a scene without the looker is not asked", R"({"name": "Empty"})", kMenu, {}},
};
for (const Case& c : cases) {
    // Names the case for failures inside check() as well, which knows nothing of the table.
    SCOPED_TRACE(c.what);
    // Hud.json is present in each case but counts only where a scene refers to @Hud. The others
    // show that an unreferenced template's Looker is not checked.
    EXPECT_EQ(check({{"build.json", kBuild},
                     {"scenes/A.json", scene(c.a)},
                     {"scenes/B.json", scene("")},
                     {"templates/Menu.json", c.menu},
                     {"templates/Hud.json",
                      R"({"name": "Hud", "components": [{"type": "lookuptest::Looker"}]})"}}),
              c.errors);
}
}

TEST(ContentLookups, ALookupForSomeScenesNeedsOneOfThem) {
    const std::string orbiter =
        R"({"name": "Gun", "components": [{"type": "lookuptest::Orbiter"}]})";
    const std::string pivot = R"({"name": "Pivot"})";
    auto files = [&](const std::string& a, const std::string& b) {
        return std::map<std::string, std::string>{
            {"build.json", kBuild}, {"scenes/A.json", scene(a)}, {"scenes/B.json", scene(b)}};
    };
    // Scene B places an Orbiter without a Pivot and still passes, since scene A has both. An
    // ordinary CONTENT_LOOKUP would ask each placing scene.
    EXPECT_EQ(check(files(orbiter + "," + pivot, orbiter)), std::vector<std::string>{});
    // With no Pivot in either scene there is one error for both, placed at build.json because no
    // single scene is at fault.
    EXPECT_EQ(check(files(orbiter, orbiter)),
              std::vector<std::string>{
                  "build.json:lookuptest::Orbiter: looks up \"Pivot\", which no scene placing a "
                  "lookuptest::Orbiter answers to"});
    // Not placed at all: nothing to answer.
    EXPECT_EQ(check(files(pivot, "")), std::vector<std::string>{});
}

TEST(ContentLookups, CheckContentReportsAMissingNameAsAnError) {
    const std::string looker =
        R"({"name": "Controller", "components": [)" + std::string(kLooker) + "]}";
    TempContent good({{"build.json", kBuild},
                      {"scenes/A.json", scene(looker)},
                      {"scenes/B.json", scene("")},
                      {"templates/Menu.json", kMenu}});
    EXPECT_EQ(runCheckContent(good.dir()), 0);
    // The folders differ only in Menu.json: this root has no Panel child, so the JSON is valid and
    // the lookup alone turns the result from 0 to 1.
    TempContent bad({{"build.json", kBuild},
                     {"scenes/A.json", scene(looker)},
                     {"scenes/B.json", scene("")},
                     {"templates/Menu.json", R"({"name": "Menu"})"}});
    EXPECT_EQ(runCheckContent(bad.dir()), 1);
}

TEST(ContentReach, ASceneReachesTheTemplatesItsObjectsAndThoseTemplatesReferTo) {
    // The chain under test is Spawner to @Wave through a list field, then Wave to @Unit through a
    // component reference. Unused has no reference to it, and scene B is empty.
    TempContent dir(
        {{"build.json", kBuild},
         {"scenes/A.json", scene(R"({"name": "Spawner", "components": [{"type": "Probe",
                                "targets": ["@Wave"]}]})")},
         {"scenes/B.json", scene("")},
         {"templates/Wave.json",
          R"({"name": "Wave", "components": [{"type": "Probe", "peer": "@Unit:Probe"}]})"},
         {"templates/Unit.json",
          R"({"name": "Unit", "components": [{"type": "Probe"}],
                          "children": [{"name": "Tag", "components": [{"type": "Marker"}]}]})"},
         {"templates/Unused.json",
          R"({"name": "Unused", "components": [{"type": "lookuptest::Orbiter"}]})"}});
    ContentLibrary library(dir.dir());
    ASSERT_TRUE(library.load().empty());
    const auto a = reachOf(library, "A");
    ASSERT_NE(a, nullptr);
    // The only Marker sits on Tag, a child inside Unit, so this needs both steps of the chain and
    // a walk through the template's children.
    EXPECT_TRUE(a->places(componentTypeOf<Marker>()));
    // The only Orbiter is in Unused, which shows that being in the templates folder does not count
    // as being reached.
    EXPECT_FALSE(a->places(componentTypeOf<Orbiter>()));
    // A reached template answers under its clone's name, so the path starts at "Unit(Clone)" and
    // the bare "Unit" finds nothing.
    EXPECT_EQ(a->find("Unit(Clone)/Tag").size(), 1u);
    EXPECT_TRUE(a->find("Unit").empty());
    // An empty scene still has a reach, with nothing placed in it, while a name absent from
    // build.json gives null.
    EXPECT_TRUE(reachOf(library, "B")->placed.empty());
    EXPECT_EQ(reachOf(library, "C"), nullptr);
}

}  // namespace
