// One describe drives reading and writing: every field kind reads from JSON, writes back and
// reads again unchanged, and each kind of bad value gets its own exact message.
#include "ContentTestSupport.h"

#include "platform/content/ContentFields.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

namespace {
// Sets every described field except the references and the two assets. readFields called this way
// rejects references, and an asset needs a registered type, so listing either would put entries
// into an error list the first test expects to be empty.
const char* kEveryKind = R"({
    "count": -3, "speed": 2.5, "precise": 0.125, "on": true, "label": "hello", "level": 200,
    "mode": "Fast", "paint": ["Red", "Blue"],
    "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4],
    "turn": [10, 20, 30], "tint": "#FF000080", "area": [10, 20, 300, 40],
    "numbers": [1, 2, 3], "switches": [true, false, true], "points": [[0, 1, 2], [3, 4, 5]],
    "style": {"fontSize": 20, "color": [0.5, 0.25, 1], "fonts": ["DejaVu Sans"]},
    "styles": [{"fontSize": 8}, {"color": "#00FF00"}]
})";

struct Fields : ::testing::Test {
    Scene scene{"fields", -1, false};
    // Each call adds another object named "P" with a default Probe, so one test can fill one and
    // read into a second. The scene owns both, which is why it is a fixture member and outlives
    // the returned reference.
    Probe& probe() { return scene.createObject("P").addComponent<Probe>(); }
};
}  // namespace

TEST_F(Fields, EveryFieldKindReads) {
    Probe& p = probe();
    EXPECT_EQ(errorLines(readFields(p, kEveryKind)), std::vector<std::string>{});
    EXPECT_EQ(p.count, -3);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_DOUBLE_EQ(p.precise, 0.125);
    EXPECT_TRUE(p.on);
    EXPECT_EQ(p.label, "hello");
    EXPECT_EQ(p.level, 200);
    EXPECT_EQ(p.mode, Mode::Fast);
    // Red is 1 and Blue is 4, so the set is 5. No single enumerator has that value, hence the
    // cast.
    EXPECT_EQ(p.paint, static_cast<Paint>(5));
    EXPECT_EQ(p.v2, (Vector2{1, 2}));
    EXPECT_EQ(p.v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(p.v4, (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(p.turn, Quaternion::euler(10, 20, 30));
    // In the eight-digit form the last pair is alpha: 0x80 is 128, about 0.502 after dividing by
    // 255.
    EXPECT_EQ(p.tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(p.area, (Rect{10, 20, 300, 40}));
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p.points, (std::vector<Vector3>{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_EQ(p.style.fontSize, 20);
    // The JSON lists only three numbers here, and alpha still has to come out as 1.
    EXPECT_EQ(p.style.color, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(p.style.fonts, std::vector<std::string>{"DejaVu Sans"});
    ASSERT_EQ(p.styles.size(), 2u);
    EXPECT_EQ(p.styles[0].fontSize, 8);
    EXPECT_EQ(p.styles[0].color, Color::white());  // unlisted fields keep their defaults
    EXPECT_EQ(p.styles[1].fontSize, 12);
    EXPECT_EQ(p.styles[1].color, Color::green());
}

TEST_F(Fields, WrittenFieldsReadBackUnchanged) {
    Probe& original = probe();
    readFields(original, kEveryKind);
    // The original also holds unset references and null assets, so whatever the writer emits for
    // those must be accepted by the reader too, even with no texture type registered.
    const std::string written = writeFields(original);

    Probe& copy = probe();
    EXPECT_TRUE(readFields(copy, written).empty()) << written;
    // Comparing the two texts covers every written field at once. The value checks below catch
    // what equal texts could hide, such as a rotation that changes on its way through Euler
    // degrees.
    EXPECT_EQ(writeFields(copy), written);
    EXPECT_EQ(copy.turn, original.turn);
    EXPECT_EQ(copy.tint, original.tint);
    EXPECT_EQ(copy.mode, Mode::Fast);
    EXPECT_EQ(copy.paint, original.paint);
    EXPECT_EQ(copy.points, original.points);
    EXPECT_EQ(copy.styles[1].color, Color::green());
    // Enums and flag sets are written by name, floats without float noise.
    EXPECT_NE(written.find(R"("mode":"Fast")"), std::string::npos) << written;
    EXPECT_NE(written.find(R"("paint":["Red","Blue"])"), std::string::npos) << written;
    // The color was read from three numbers but is written with all four, and whole values keep a
    // decimal point. The search string has no spaces, so it also depends on the compact output
    // format.
    EXPECT_NE(written.find(R"("color":[0.5,0.25,1.0,1.0])"), std::string::npos) << written;
}

TEST_F(Fields, EachBadValueHasItsMessage) {
    // Each message begins with the path to the bad value: the type, the field, then [index] for a
    // list element and .name for a nested field. In the styles row the first element is good and
    // the second has an unknown key, which gives Probe.styles[1].size. Text that does not parse
    // gets line:column instead; there the stray brace opens the third line, so 3:1.
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"count": "three"})", R"(Probe.count: expected a whole number, got "three")"},
        {R"({"count": 1.5})", "Probe.count: expected a whole number, got 1.5"},
        {R"({"level": 300})", "Probe.level: 300 is out of range (0..255)"},
        {R"({"on": 1})", "Probe.on: expected true or false, got 1"},
        {R"({"speed": "fast"})", R"(Probe.speed: expected a number, got "fast")"},
        {R"({"label": 7})", "Probe.label: expected a string, got 7"},
        {R"({"mode": "Turbo"})",
         R"(Probe.mode: unknown Mode "Turbo" (one of: Slow, Normal, Fast))"},
        {R"({"mode": ["Slow"]})", "Probe.mode: expected a Mode name, got a list"},
        {R"({"paint": ["Red", "Pink"]})",
         R"(Probe.paint: unknown Paint "Pink" (one of: None, Red, Green, Blue))"},
        {R"({"v3": [1, 2]})", "Probe.v3: expected a list of 3 numbers, got a list"},
        {R"({"turn": [0, 0, 0, 1]})",
         "Probe.turn: expected Euler angles [x, y, z] in degrees, got a list"},
        {R"({"tint": "#GG0000"})",
         R"(Probe.tint: expected [r, g, b], [r, g, b, a] or "#RRGGBB[AA]", got "#GG0000")"},
        {R"({"numbers": [1, true]})", "Probe.numbers[1]: expected a whole number, got true"},
        {R"({"points": [[0, 0, 0], {}]})",
         "Probe.points[1]: expected a list of 3 numbers, got an object"},
        {R"({"styles": [{"fontSize": 1}, {"size": 3}]})", "Probe.styles[1].size: unknown field"},
        {R"({"style": 5})", "Probe.style: expected an object, got 5"},
        {R"({"numbers": {"a": 1}})", "Probe.numbers: expected a list, got an object"},
        {R"({"spede": 1})", "Probe.spede: unknown field"},
        {R"({"texture": "brick"})", "Probe.texture: no assets of type FakeTexture can be loaded"},
        {R"({"target": 5})",
         R"(Probe.target: expected a reference such as "#id" or "@Template", got 5)"},
        {R"({"target": "#x"})", "Probe.target: references cannot be used here"},
        {"[1, 2]", "Probe: expected an object, got a list"},
        {"{\n  \"count\": 1,\n}",
         "3:1: bad JSON: syntax error while parsing object key - unexpected '}'; expected string "
         "literal"},
    };
    for (const Case& c : cases) {
        // A new Probe for each row keeps values set by one row from reaching the next.
        Probe& p = probe();
        // Comparing with a one-element list also requires that a bad value is reported once, with
        // no follow-up errors.
        EXPECT_EQ(errorLines(readFields(p, c.json)), std::vector<std::string>{c.message}) << c.json;
        // In the last row a good count of 1 comes before the syntax error and must still not be
        // applied.
        EXPECT_EQ(p.count, 0) << "a bad value leaves the field alone: " << c.json;
    }
}

TEST_F(Fields, AssetsResolveByNameThroughTheirKind) {
    // Without this registration the read below would fail with "no assets of type FakeTexture can
    // be loaded", as in the table above. That row in turn relies on the destructor unregistering
    // the type when this test ends, whichever runs first.
    FakeTextures textures({"brick"});
    Probe& p = probe();
    EXPECT_TRUE(readFields(p, R"({"texture": "brick"})").empty());
    ASSERT_NE(p.texture, nullptr);
    // Pointer equality: the field shares the loader's instance and does not hold a copy with the
    // same name.
    EXPECT_EQ(p.texture, textures.get("brick"));
    // Here the type is known but get() returns null for the name, so the message uses the
    // registered word "texture" and the field keeps the brick.
    EXPECT_EQ(errorLines(readFields(p, R"({"texture": "sand"})")),
              std::vector<std::string>{R"(Probe.texture: unknown texture "sand")"});
    EXPECT_EQ(p.texture, textures.get("brick"));
    // An explicit null is a valid value that clears the field, unlike a name that fails to
    // resolve.
    EXPECT_TRUE(readFields(p, R"({"texture": null})").empty());
    EXPECT_EQ(p.texture, nullptr);
}
