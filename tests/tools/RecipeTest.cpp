/*
 * Checks how recipe text becomes texture and sound descriptions, and how mistakes in it are
 * reported. Small inline recipes pin down parsed values, note and chord names and the exact error
 * messages. The last test loads the real recipe folder, so a broken or clashing recipe fails here
 * before anything is drawn or rendered from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ArtFixtures.h"
#include "Recipe.h"

using namespace artgen;
using ::testing::HasSubstr;

TEST(Recipe, ReadsTexturesAndSoundsWithComments) {
    RecipeFile f = parseRecipe(R"({
        // comments are allowed
        "textures": [{
            "name": "panel", "size": [128, 64],
            "layers": [{"shape": {"type": "rect", "rect": [2, 2, 124, 60], "radius": 8},
                        "gradient": {"stops": [[0, "#ff000080"], [1, "#0000ff"]]},
                        "border": 2}]
        }],
        "sounds": [{
            "name": "blip", "duration": 0.25,
            "layers": [{"wave": "saw", "freq": "A4", "to": 220,
                        "filter": {"type": "lowpass", "freq": 800, "to": 200}}]
        }]
    })",
                               "ok.json");
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(f.textures.size(), 1u);
    const TextureRecipe& t = f.textures[0];
    EXPECT_EQ(t.name, "panel");
    EXPECT_EQ(t.width, 128);
    EXPECT_EQ(t.height, 64);
    ASSERT_EQ(t.layers.size(), 1u);
    // std::get throws if the variant holds another shape, so this line also checks that "rect" was
    // read as a rectangle; the gradient below works the same way.
    const auto& rect = std::get<RectShape>(t.layers[0].shape->geometry);
    EXPECT_FLOAT_EQ(rect.radius, 8);
    const auto& g = std::get<Gradient>(t.layers[0].fill.source);
    EXPECT_FLOAT_EQ(g.to.y, 64);  // vertical across the image by default
    // The last two hex digits are the alpha: 80 is 128 of 255, about half. The second stop leaves
    // them out and is opaque.
    EXPECT_FLOAT_EQ(g.stops[0].color.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(g.stops[1].color.a, 1);

    ASSERT_EQ(f.sounds.size(), 1u);
    const SoundRecipe& s = f.sounds[0];
    // A quarter of a second at 44100 samples per second.
    EXPECT_EQ(s.sampleCount(), 11025);
    EXPECT_FALSE(s.loop);
    // A pitch may be a note name or a plain number of hertz, and here one sweep uses both: from
    // A4, which is 440, down to 220.
    EXPECT_FLOAT_EQ(s.layers[0].freq.from, 440);
    EXPECT_FLOAT_EQ(s.layers[0].freq.to, 220);
    EXPECT_FLOAT_EQ(s.layers[0].filters[0].freq.to, 200);
}

TEST(Recipe, NotesAndChords) {
    EXPECT_NEAR(*noteFrequency("A4"), 440.0f, 1e-3);
    // C4 lies nine semitones below A4, so it is 440 divided by 2 to the power 9/12, about 261.626.
    EXPECT_NEAR(*noteFrequency("C4"), 261.626f, 1e-2);
    // A sharp and the flat of the next letter up are the same pitch.
    EXPECT_NEAR(*noteFrequency("A#3"), *noteFrequency("Bb3"), 1e-3);
    // In turn: a letter outside A to G, no octave, a two-digit octave, a lower-case letter, and a
    // sharp without an octave.
    for (const char* bad : {"H4", "A", "A10", "a4", "C#"})
        EXPECT_FALSE(noteFrequency(bad)) << bad;

    auto c = parseChord("C#m7");
    ASSERT_TRUE(c);
    // Roots count semitones up from C, so C# is 1 and Bb is 10. The intervals count from the root:
    // a minor third, a fifth and a minor seventh.
    EXPECT_EQ(c->root, 1);
    EXPECT_EQ(c->intervals, (std::vector<int>{0, 3, 7, 10}));
    EXPECT_EQ(parseChord("Bb")->root, 10);
    // An unknown ending rejects the whole name; it does not fall back to a plain C chord.
    EXPECT_FALSE(parseChord("Cmaj9"));
}

// A message reads file, entry, field, problem. The entry goes by its name once that is known and
// by its place in the list before that, so a texture without a name is "textures/0" but a later
// fault is under "panel". Layers go by index from 0, and a bad list item has its index in the
// field's place, as in "chords:1" for the second chord.
TEST(Recipe, BadRecipesNameFileEntryAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages are compared whole, so a new shape type or a changed wording has to be entered here
    // as well.
    const Case cases[] = {
        {R"({"textures": [{"size": 8, "layers": [{"color": "#fff"}]}]})",
         "bad.json:textures/0:name: missing"},
        {R"({"textures": [{"name": "panel", "size": "big", "layers": []}]})",
         "bad.json:panel:size: expected a whole number, got a string"},
        {R"({"textures": [{"name": "panel", "size": 8, "layers": [{"colour": "#ffffff"}]}]})",
         "bad.json:panel/layers/0:colour: unknown field"},
        {R"({"textures": [{"name": "panel", "size": 8, "layers": [{"color": "#fff"}]}]})",
         "bad.json:panel/layers/0:color: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got "
         "\"#fff\""},
        {R"({"textures": [{"name": "icon", "size": 8,
             "layers": [{"shape": {"type": "hexagon"}, "color": "#ffffff"}]}]})",
         "bad.json:icon/layers/0/shape:type: unknown value \"hexagon\" (expected rect, circle, "
         "segment, polygon, arc, star, gear, splat, group)"},
        {R"({"textures": [{"name": "icon", "size": 8, "layers": [{"border": 2}]}]})",
         "bad.json:icon/layers/0:border: a border needs a shape"},
        {R"({"textures": [{"name": "Icon", "size": 8, "layers": [{"color": "#ffffff"}]}]})",
         "bad.json:Icon:name: \"Icon\" must be lower-case letters, digits and _"},
        {R"({"textures": [{"name": "dup", "size": 8, "layers": [{"color": "#ffffff"}]},
                          {"name": "dup", "size": 8, "layers": [{"color": "#000000"}]}]})",
         "bad.json:dup:name: \"dup\" is used twice"},
        {R"({"sounds": [{"name": "shot", "duration": 1,
             "layers": [{"wave": "sine", "noise": "white"}]}]})",
         "bad.json:shot/layers/0:noise: give either wave or noise, not both"},
        {R"({"sounds": [{"name": "shot", "duration": 1,
             "layers": [{"noise": "pink", "filter": {"type": "lowpass", "freq": 500, "q": 0}}]}]})",
         "bad.json:shot/layers/0/filter:q: must be between 0.05 and 100"},
        {R"({"sounds": [{"name": "song", "music": {"chords": ["Am", "H7"]}}]})",
         "bad.json:song/music/chords:1: unknown chord \"H7\""},
        {R"({"sounds": [{"name": "song", "music": {"chords": ["Am"],
             "bass": {"pattern": "x.o."}}}]})",
         "bad.json:song/music/bass:pattern: unknown step 'o' (x hit, X accent, - hold, . rest)"},
        {R"({"textures": [], "sound": []})", "bad.json:sound: unknown field"},
        {R"({"textures": [{"name": "wide", "size": [16, 8], "alsoSizes": [4],
             "layers": [{"color": "#ffffff"}]}]})",
         "bad.json:wide:alsoSizes: only a square texture has extra sizes"},
        {R"({"textures": [{"name": "icon", "size": 16, "alsoSizes": [8, 16],
             "layers": [{"color": "#ffffff"}]}]})",
         "bad.json:icon/alsoSizes:1: must be smaller than the texture"},
    };
    for (const Case& c : cases) {
        try {
            parseRecipe(c.text, "bad.json");
            // Not fatal, so the remaining cases still run after a bad recipe was accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RecipeError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(Recipe, SyntaxErrorGivesFileAndLine) {
    try {
        // The value after "name" is missing on the third line of this text, which is the line the
        // message must give.
        parseRecipe("{\n  \"textures\": [\n    {\"name\": }\n  ]\n}", "bad.json");
        FAIL() << "accepted broken JSON";
    } catch (const RecipeError& e) {
        // Just the file and the line are checked, which leaves the rest of the wording free.
        EXPECT_THAT(e.what(), HasSubstr("bad.json: "));
        EXPECT_THAT(e.what(), HasSubstr("line 3"));
    }
}

// Every recipe file writes into the same two folders, so a name may appear only once.
TEST(Recipe, ShippedRecipesLoadWithUniqueNamesAndSensibleSizes) {
    // Holds textures and sounds together, each name with its kind in front, so a texture and a
    // sound may share a name but two of one kind may not, even across files.
    std::set<std::string> names;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TORMEVIK_ART_RECIPES)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        // A recipe that does not load throws, which fails the test at that file.
        RecipeFile f = loadRecipe(entry.path().string());
        for (const auto& t : f.textures) {
            EXPECT_TRUE(names.insert("texture " + t.name).second) << t.name;
            // The shorter side must be at least 64 and the longer at most 512, so 64 by 512 passes
            // and 32 by 128 does not.
            EXPECT_GE(std::min(t.width, t.height), 64) << t.name;
            EXPECT_LE(std::max(t.width, t.height), 512) << t.name;
        }
        for (const auto& s : f.sounds)
            EXPECT_TRUE(names.insert("sound " + s.name).second) << s.name;
    }
    // Without this, a folder with no recipes would pass the loop with nothing checked.
    EXPECT_GT(files, 0);
    // Names that have to exist whichever file holds them; they carry the same kind prefix as the
    // set.
    for (const char* must : {"texture crosshair", "texture scope_overlay", "texture blood_vignette",
                             "texture kill_screen", "sound sniper_shot", "sound helicopter_loop",
                             "sound music_menu"}) {
        EXPECT_TRUE(names.count(must)) << must;
    }
}
