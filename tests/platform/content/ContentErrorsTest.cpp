// Bad content files against their exact messages: file:object/path:field: message.
#include "ContentTestSupport.h"

#include <gtest/gtest.h>

namespace {
// The smallest valid build list, naming one scene A, so that a case's messages come from the part
// it breaks.
const char* kBuildA = R"({"scenes": [{"name": "A", "file": "scenes/A.json"}]})";

// A scene A holding the given objects.
std::map<std::string, std::string> sceneA(const std::string& objects) {
    // The objects text is pasted in unparsed, which lets a case hand over a list with whatever
    // mistake it is about.
    return {{"build.json", kBuildA}, {"scenes/A.json", R"({"objects": )" + objects + "}"}};
}
// Takes the files by value and returns the changed copy, so calls can be nested. An existing path
// has its text replaced, as when a case rewrites scenes/A.json; a new path adds a file, such as a
// template.
std::map<std::string, std::string> with(std::map<std::string, std::string> files,
                                        const std::string& path, const std::string& text) {
    files[path] = text;
    return files;
}

// One content folder and what loading it must report. The files are keyed by their path inside the
// folder, and the errors are compared as a whole list, so a missing, extra or reordered message
// fails the case.
struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> errors;
};
}  // namespace

TEST(ContentErrors, EachBadFileGivesItsExactMessages) {
    // Makes "brick" a known texture, so the case naming "missing" fails on the name itself. It
    // stays in scope for every load below.
    FakeTextures textures({"brick"});
    const Case cases[] = {
        {"bad JSON",
         with(sceneA("[]"), "scenes/A.json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}"),
         {"scenes/A.json:3:18: bad JSON: syntax error while parsing object key - unexpected '}'; "
          "expected string literal"}},
        {"unknown component",
         sceneA(R"([{"name": "Player", "components": [{"type": "Nope"}]}])"),
         {"scenes/A.json:Player:components[0]: unknown component type 'Nope'"}},
        {"component without a type",
         sceneA(R"([{"name": "Player", "components": [{"count": 1}]}])"),
         {"scenes/A.json:Player:components[0]: a component needs a \"type\""}},
        {"unknown field",
         sceneA(R"([{"name": "Player", "components": [{"type": "Probe", "cuont": 3}]}])"),
         {"scenes/A.json:Player:Probe.cuont: unknown field"}},
        {"unknown object key",
         sceneA(R"([{"name": "Player", "colour": [1, 0, 0]}])"),
         {"scenes/A.json:Player:colour: unknown field"}},
        {"unknown scene key",
         with(sceneA("[]"), "scenes/A.json", R"({"objcts": []})"),
         {"scenes/A.json:objcts: unknown field"}},
        {"wrong type deep in the hierarchy",
         sceneA(R"([{"name": "Root", "children": [{"name": "Gun",
                   "components": [{"type": "Probe", "count": "x"}]}]}])"),
         {R"(scenes/A.json:Root/Gun:Probe.count: expected a whole number, got "x")"}},
        {"wrong transform type",
         sceneA(R"([{"name": "A", "position": [1, 2]}])"),
         {"scenes/A.json:A:position: expected a list of 3 numbers, got a list"}},
        {"dangling reference",
         sceneA(R"([{"name": "P", "components": [{"type": "Probe", "target": "#ghost"}]}])"),
         {"scenes/A.json:P:Probe.target: no object with id 'ghost' in this file"}},
        {"reference without # or @",
         sceneA(R"([{"name": "P", "components": [{"type": "Probe", "target": "ghost"}]}])"),
         {R"(scenes/A.json:P:Probe.target: expected a reference such as "#id", "#id/Child", )"
          R"("#id:Type" or "@Template", got "ghost")"}},
        {"reference to a component of another type",
         sceneA(R"([{"id": "a", "name": "A", "components": [{"type": "Marker"}]},
                   {"name": "B", "components": [{"type": "Probe", "peer": "#a:Marker"}]}])"),
         {"scenes/A.json:B:Probe.peer: '#a:Marker' is a Marker, not a Probe"}},
        {"reference to a component the object lacks",
         sceneA(R"([{"id": "a", "name": "A"},
                   {"name": "B", "components": [{"type": "Probe", "peer": "#a"}]}])"),
         {"scenes/A.json:B:Probe.peer: '#a' has no Probe"}},
        {"reference to a missing child",
         sceneA(R"([{"id": "a", "name": "A"},
                   {"name": "B", "components": [{"type": "Probe", "targets": ["#a", "#a/Barrel"]}]}])"),
         {"scenes/A.json:B:Probe.targets[1]: '#a' has no child 'Barrel'"}},
        {"unknown template",
         sceneA(R"([{"template": "Ghost", "name": "Enemy"}])"),
         {"scenes/A.json:Enemy:template: unknown template 'Ghost'"}},
        {"unknown template in a reference",
         sceneA(R"([{"name": "P", "components": [{"type": "Probe", "target": "@Ghost"}]}])"),
         {"scenes/A.json:P:Probe.target: unknown template 'Ghost'"}},
        {"unknown asset",
         sceneA(R"([{"name": "P", "components": [{"type": "Probe", "texture": "missing"}]}])"),
         {R"(scenes/A.json:P:Probe.texture: unknown texture "missing")"}},
        {"duplicate ids",
         sceneA(R"([{"id": "x", "name": "A"}, {"id": "x", "name": "B"}])"),
         {"scenes/A.json:B:id: duplicate id 'x' (also on A)"}},
        {"unknown layer",
         sceneA(R"([{"name": "A", "layer": "Lava"}])"),
         {R"(scenes/A.json:A:layer: unknown layer "Lava" (a layer name or 0..31))"}},
        {"object without a name",
         sceneA(R"([{"name": "A", "children": [{"tag": "x"}]}])"),
         {"scenes/A.json:A:children[0].name: every object needs a name"}},
        {"every error of a file, in order",
         sceneA(R"([{"name": "A", "components": [{"type": "Nope"},
                   {"type": "Probe", "count": "x", "peer": "#none"}]}])"),
         {"scenes/A.json:A:components[0]: unknown component type 'Nope'",
          R"(scenes/A.json:A:Probe.count: expected a whole number, got "x")",
          "scenes/A.json:A:Probe.peer: no object with id 'none' in this file"}},
        {"template with errors, and the scene using it",
         with(sceneA(R"([{"template": "Bad", "name": "E"}])"), "templates/Bad.json",
              R"({"components": [{"type": "Probe", "count": true}]})"),
         {"templates/Bad.json:Bad:Probe.count: expected a whole number, got true",
          "scenes/A.json:E:template: template 'Bad' has errors"}},
        {"template that includes itself",
         with(sceneA("[]"), "templates/Loop.json",
              R"({"children": [{"name": "Inner", "template": "Loop"}]})"),
         {"templates/Loop.json:Loop/Inner:template: template 'Loop' includes itself"}},
        {"template name used twice",
         with(with(sceneA("[]"), "templates/Hud.json", "{}"), "ui/Hud.json", "{}"),
         {"ui/Hud.json: template 'Hud' is also defined in templates/Hud.json"}},
        {"scene file outside the content folder",
         {{"build.json", R"({"scenes": [{"name": "A", "file": "../A.json"}]})"}},
         {"build.json:scenes[0]:file: the file must be a relative path inside the content folder"}},
        {"absolute scene file",
         {{"build.json", R"({"scenes": [{"name": "A", "file": "/etc/A.json"}]})"}},
         {"build.json:scenes[0]:file: the file must be a relative path inside the content folder"}},
        {"scene name that is a path",
         {{"build.json", R"({"scenes": [{"name": "levels/A", "file": "scenes/A.json"}]})"},
          {"scenes/A.json", "{}"}},
         {"build.json:scenes[0]:name: a scene name is a name, not a path"}},
        {"scene listed twice",
         with(sceneA("[]"), "build.json",
              R"({"scenes": [{"name": "A", "file": "scenes/A.json"},
                             {"name": "A", "file": "scenes/A.json"}]})"),
         {"build.json:scenes[1]:name: scene 'A' is listed twice"}},
        {"missing scene file",
         {{"build.json", R"({"scenes": [{"name": "A", "file": "scenes/Missing.json"}]})"}},
         {"scenes/Missing.json: cannot read the file"}},
        {"no build list", {{"scenes/A.json", "{}"}}, {"build.json: cannot read the file"}},
        {"bad animation file",
         with(sceneA("[]"), "anims/walk.json", "{\"length\": }"),
         {"anims/walk.json:1:12: bad JSON: syntax error while parsing value - unexpected '}'; "
          "expected '[', '{', or a literal"}},
    };
    // An EXPECT lets the remaining cases run after one fails, and c.what tells which it was.
    for (const Case& c : cases) {
        // Each case has a folder and a library of its own, so templates and ids from one case
        // cannot turn up as duplicates in the next. The folder is declared first and so outlives
        // the library that reads from it.
        TempContent dir(c.files);
        ContentLibrary library(dir.dir());
        EXPECT_EQ(errorLines(library.load()), c.errors) << c.what;
    }
}

TEST(ContentErrors, ASceneWithErrorsIsNeverReady) {
    // The reference "#x" matches no id in the file, which gives one error; the JSON and the
    // component type are otherwise fine.
    TempContent dir(sceneA(R"([{"name": "P", "components": [{"type": "Probe", "peer": "#x"}]}])"));
    ContentLibrary library(dir.dir());
    // Stops here if the content loaded without the error, since the checks below would then be
    // about a healthy scene.
    ASSERT_EQ(library.load().size(), 1u);
    // The scene keeps its place in the build list despite the error, so being listed does not mean
    // it can be built. Callers have to ask sceneReady() or heed the result of buildScene().
    EXPECT_EQ(library.buildList(), std::vector<std::string>{"A"});
    EXPECT_FALSE(library.sceneReady("A"));
    Scene into("into", -1, false);
    // Refusing has to leave the target scene untouched: P itself is well formed apart from its
    // reference, yet it must not appear as a half-built result.
    EXPECT_FALSE(library.buildScene("A", into));
    EXPECT_TRUE(into.objects().empty());
}
