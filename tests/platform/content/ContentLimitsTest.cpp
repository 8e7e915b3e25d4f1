// Content that would crash or exhaust the game if it were built: numbers beyond a double's
// range, nesting deeper than the loader walks, and sizes beyond a field's declared range. Each
// is a content error naming its place, and the scene is never built.
#include "ContentTestSupport.h"

#include "platform/core/ComponentType.h"

#include <gtest/gtest.h>

// A component whose fields size allocations, with their ranges beside them.
class Sized : public Behaviour {
public:
    // The default 4 lies inside the 1..512 that describe() declares below, and the failing cases
    // go to both sides of it with 0, 100000 and 2147483647.
    int cells = 4;
    float rate = 1;
    std::uint16_t small = 0;
    template <class V>
    void describe(V& v) {
        v("cells", cells, FieldRange{1, 512});
        v("rate", rate, FieldRange{0, 100});
        // The bounds that count are the narrower of the two at each end: 0..1000000 meets the
        // 0..65535 of a 16-bit unsigned field, so 70000 is refused with "(0..65535)" although the
        // declared range would take it.
        v("small", small, FieldRange{0, 1000000});  // the type's own range still holds
    }
};
REGISTER_COMPONENT(Sized)

namespace {
const char* kBuildA = R"({"scenes": [{"name": "A", "file": "scenes/A.json"}]})";

// Takes the JSON text of the whole object list, brackets included, and puts it in the one scene
// that kBuildA lists. The "scenes/A.json" key must stay equal to the path written there.
std::map<std::string, std::string> sceneA(const std::string& objects) {
    return {{"build.json", kBuildA}, {"scenes/A.json", R"({"objects": )" + objects + "}"}};
}

// Wraps one component in an object named "P", which is why the expected messages start with
// "scenes/A.json:P:". The fields go in as raw JSON pairs after a comma, so they must not be empty:
// "count": 1e999 gives {"type": "Probe", "count": 1e999}.
std::string component(const std::string& type, const std::string& fields) {
    return R"([{"name": "P", "components": [{"type": ")" + type + "\", " + fields + "}]}]";
}

// children nested `depth` levels below one root object.
std::string nestedChildren(int depth) {
    std::string s;
    // Each round opens two levels, an object and its children list, in 27 characters. The column
    // expected for the 10,000-deep case depends on that length, so a change to this text moves it.
    for (int i = 0; i < depth; ++i)
        s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i)
        s += "]}";
    return "[" + s + "]";
}

// An empty errors list means the content must load and leave its scene ready.
struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> errors;
};
}  // namespace

TEST(ContentLimits, EachFileBeyondALimitGivesItsExactMessages) {
    const std::string deep = "lists and objects nested deeper than 256 levels";
    // The columns point at the bracket that opens level 257. For nested children, 13 characters
    // open levels 1 and 2, then 127 rounds of 27 characters reach level 256 at column 3442, so the
    // next brace is at 3443. For lists in a field, 71 characters open 5 levels and 251 brackets
    // more end at 322, so the next is at 323. A depth of 120 uses 2 + 240 + 1 = 243 levels and
    // passes.
    const Case cases[] = {
        {"int field beyond a double", sceneA(component("Probe", R"("count": 1e999)")),
         {"scenes/A.json:P:Probe.count: the number is beyond the range of a double"}},
        {"negative float field beyond a double", sceneA(component("Probe", R"("speed": -1e400)")),
         {"scenes/A.json:P:Probe.speed: the number is beyond the range of a double"}},
        {"double field beyond a double", sceneA(component("Probe", R"("precise": 2E+308)")),
         {"scenes/A.json:P:Probe.precise: the number is beyond the range of a double"}},
        {"float field beyond a float", sceneA(component("Probe", R"("speed": 1e39)")),
         {"scenes/A.json:P:Probe.speed: 1e+39 is beyond the range of a 32-bit float"}},
        {"vector element beyond a double", sceneA(R"([{"name": "P", "position": [0, 1e999, 0]}])"),
         {"scenes/A.json:P:position: a number is beyond the range of a double"}},
        {"in a list of structs",
         sceneA(component("Probe", R"("styles": [{}, {"fontSize": 9e999}])")),
         {"scenes/A.json:P:Probe.styles[1].fontSize: the number is beyond the range of a double"}},
        {"where a string belongs", sceneA(component("Probe", R"("label": 1e999)")),
         {"scenes/A.json:P:Probe.label: expected a string, got a number beyond the range of a "
          "double"}},
        {"as an object's name", sceneA(R"([{"name": 1e999}])"),
         {"scenes/A.json:objects[0].name: expected a non-empty string, got a number beyond the "
          "range of a double",
          "scenes/A.json:objects[0].name: every object needs a name"}},
        {"the same text inside a string or a comment is no number",
         {{"build.json", kBuildA},
          {"scenes/A.json", "{\"objects\": [{\"name\": \"1e999\" /* 1e999 */}]\n// -1e999\n}"}},
         {}},
        {"small and finite numbers still read",
         sceneA(component("Probe", R"("speed": 1e-400, "precise": -1.5e300, "count": -0)")), {}},
        {"children nested 10,000 deep", sceneA(nestedChildren(10000)),
         {"scenes/A.json:1:3443: " + deep}},
        {"lists nested 100,000 deep in a field",
         sceneA(component("Probe", "\"numbers\": " + std::string(100000, '[') +
                                       std::string(100000, ']'))),
         {"scenes/A.json:1:323: " + deep}},
        {"children as deep as the limit allows", sceneA(nestedChildren(120)), {}},
        {"int field above its range", sceneA(component("Sized", R"("cells": 100000)")),
         {"scenes/A.json:P:Sized.cells: 100000 is out of range (1..512)"}},
        {"int field at the int maximum", sceneA(component("Sized", R"("cells": 2147483647)")),
         {"scenes/A.json:P:Sized.cells: 2147483647 is out of range (1..512)"}},
        {"int field below its range", sceneA(component("Sized", R"("cells": 0)")),
         {"scenes/A.json:P:Sized.cells: 0 is out of range (1..512)"}},
        {"float field above its range", sceneA(component("Sized", R"("rate": 100.5)")),
         {"scenes/A.json:P:Sized.rate: 100.5 is out of range (0..100)"}},
        {"float field below its range", sceneA(component("Sized", R"("rate": -0.001)")),
         {"scenes/A.json:P:Sized.rate: -0.001 is out of range (0..100)"}},
        {"a range wider than the type keeps the type's", sceneA(component("Sized", R"("small": 70000)")),
         {"scenes/A.json:P:Sized.small: 70000 is out of range (0..65535)"}},
        {"the ends of a range are in it",
         sceneA(component("Sized", R"("cells": 512, "rate": 0, "small": 65535)")), {}},
    };
    for (const Case& c : cases) {
        // A folder and library for each case keep errors from carrying over. The folder is
        // declared first, so it is destroyed after the library that reads it.
        TempContent dir(c.files);
        ContentLibrary library(dir.dir());
        EXPECT_EQ(errorLines(library.load()), c.errors) << c.what;
        // Readiness has to agree with the error list both ways: one error is enough to hold the
        // scene back, and none must leave it loadable.
        EXPECT_EQ(library.sceneReady("A"), c.errors.empty()) << c.what;
    }
}
