#pragma once

// Art recipes: what a texture or a sound is made of, as read from content/art/*.json.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace artgen {

// Every recipe fault is reported as "file:entry/path:field: message".
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Vec2 {
    float x = 0, y = 0;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Stop {
    float at = 0;
    Color color;
};

// ---- Textures -------------------------------------------------------------------------------

struct Gradient {
    enum class Type { Linear, Radial };
    Type type = Type::Linear;
    Vec2 from, to;  // linear: colour runs from -> to
    Vec2 center;    // radial
    float radius = 0;
    std::vector<Stop> stops;
    bool bands = false;  // hard steps instead of blending
};

struct Noise {
    enum class Kind { Fbm, Ridged, Wood };
    Kind kind = Kind::Fbm;
    int scaleX = 4, scaleY = 4;  // cells across the image; whole numbers keep it tileable
    int octaves = 4;
    float gain = 0.5f;
    float warp = 0;  // domain warp, in image widths
    int rings = 8;   // wood only
    std::uint32_t seed = 1;
    std::vector<Stop> stops;
    bool bands = false;
};

struct Paint {
    std::variant<std::monostate, Color, Gradient, Noise> source;
    bool empty() const { return std::holds_alternative<std::monostate>(source); }
};

struct Shape;

struct RectShape {
    Vec2 pos, size;
    float radius = 0;
};
struct CircleShape {
    Vec2 center;
    float radius = 0;
};
struct SegmentShape {
    Vec2 from, to;
    float width = 1;
    bool round = false;
};
struct PolygonShape {
    std::vector<Vec2> points;
};
struct ArcShape {
    Vec2 center;
    float radius = 0, width = 1;
    float from = 0, to = 360;  // degrees, clockwise from +x (y points down)
};
// Union of the parts, minus the parts marked subtract.
struct GroupShape {
    std::vector<Shape> parts;
};

struct Shape {
    std::variant<RectShape, CircleShape, SegmentShape, PolygonShape, ArcShape, GroupShape> geometry;
    bool subtract = false;
};

enum class Blend { Over, Multiply, Erase };

struct TextureLayer {
    std::optional<Shape> shape;  // none: the whole image
    Paint fill;
    float border = 0;
    Color borderColor{0, 0, 0, 1};
    float soft = 0;  // edge feather in pixels
    Blend blend = Blend::Over;
    float opacity = 1;
};

struct TextureRecipe {
    std::string name;
    int width = 0, height = 0;
    std::vector<TextureLayer> layers;
    // Extra square copies, box-filtered down from the full picture: NAME_<size>.png (icons
    // for the desktop, which wants several sizes of one design).
    std::vector<int> alsoSizes;
};

// ---- Sounds ---------------------------------------------------------------------------------

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };
enum class NoiseColor { White, Pink, Brown };

// Exponential glide from `from` to `to` over `time` seconds (0: the layer's length).
struct Glide {
    float from = 0, to = 0, time = 0;
    bool constant() const { return from == to; }
};

struct Filter {
    enum class Type { Lowpass, Highpass, Bandpass };
    Type type = Type::Lowpass;
    Glide freq;
    float q = 0.707f;
};

struct Formant {
    float freq = 0, q = 5, gain = 1;
};

struct Envelope {
    float attack = 0.001f, hold = 0, decay = 0, sustain = 0, release = 0.005f;
};

struct SoundLayer {
    std::variant<Wave, NoiseColor> source = Wave::Sine;
    Glide freq{440, 440, 0};
    float fmRatio = 0, fmIndex = 0, fmIndexTo = 0;
    float amFreq = 0, amDepth = 0, amSharp = 1;
    bool amRandom = false;  // smooth random levels at amFreq instead of a steady wobble
    float vibratoFreq = 0, vibratoDepth = 0;
    std::vector<Filter> filters;
    std::vector<Formant> formants;
    Envelope env;
    float start = 0, length = 0;  // length 0: to the end of the sound
    float gain = 1, drive = 0;
    int repeat = 1;
    float every = 0;
    std::uint32_t seed = 0;
};

struct Echo {
    float delay = 0, feedback = 0, mix = 0, damp = 0;
};

struct Track {
    Wave wave = Wave::Saw;
    int octave = 3;
    float gain = 0.3f;
    float cutoff = 2000;
    float attack = 0.01f, release = 0.1f;
    float detune = 0;     // cents between two voices; 0: one voice
    std::string pattern;  // one char per step: x hit, X accent, - hold, . rest
};

struct Chord {
    int root = 0;  // semitones above C
    std::vector<int> intervals;
};

struct Music {
    float bpm = 120;
    int bars = 4, beatsPerBar = 4, stepsPerBeat = 4;
    std::vector<Chord> chords;  // one per bar, repeated
    std::optional<Track> pad, bass, arp;
    std::string kick, snare, hat;
    float drumGain = 0.8f;

    int stepsPerBar() const { return beatsPerBar * stepsPerBeat; }
    int stepSamples() const;
};

struct SoundRecipe {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::uint32_t seed = 1;
    float drive = 0;
    Echo echo;
    std::vector<SoundLayer> layers;
    std::optional<Music> music;

    int sampleCount() const;
};

struct RecipeFile {
    std::string path;
    std::vector<TextureRecipe> textures;
    std::vector<SoundRecipe> sounds;
};

// `label` names the file in error messages.
RecipeFile parseRecipe(std::string_view text, const std::string& label);
RecipeFile loadRecipe(const std::string& path);

// Note names such as "A4" or "C#3" as a frequency in hertz, nullopt when malformed.
std::optional<float> noteFrequency(std::string_view note);
std::optional<Chord> parseChord(std::string_view name);

}  // namespace artgen
