/*
 * Turns the JSON text of a recipe file into plain texture and sound structs, and stops at the
 * first bad value with an error that says where it is. loadRecipe reads the bytes, parseRecipe
 * parses them, and parseEntries hands the entries to parseTexture or parseSound, which call
 * smaller parsers for their parts. A parser reads the fields it knows and then calls finish(),
 * which rejects the leftovers, so a new field must be read before that call. Helpers that read
 * from their caller's object, such as parseRect and parseGlide, leave finish() to the caller. Note
 * names, chord names and lengths in samples are worked out at the end.
 */
#include "Recipe.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "JsonReader.h"
#include "Shapes.h"

namespace artgen {

namespace {

// The position of a name here is cast straight to the Wave enum, so both lists must keep the same
// order. The noise names below follow NoiseColor in the same way.
constexpr const char* kWaves[] = {"sine", "triangle", "square", "saw"};
constexpr const char* kNoises[] = {"white", "pink", "brown"};

// ---- Textures -------------------------------------------------------------------------------

std::vector<Stop> parseStops(const Node& owner) {
    // Stops must come in ascending order, but two may share a position: 0, 0.5, 0.5, 1 is
    // accepted, while 0.6 followed by 0.5 is refused. Errors are raised on the element at fault,
    // so the message points at one stop and not at the whole list.
    std::vector<Stop> stops;
    Node list = owner.need("stops");
    for (const Node& item : list.items()) {
        auto pair = item.items();
        if (pair.size() != 2) item.failSelf("expected [position, \"#colour\"]");
        Stop s{pair[0].number(), pair[1].color()};
        if (s.at < 0 || s.at > 1) pair[0].failSelf("must be between 0 and 1");
        if (!stops.empty() && s.at < stops.back().at) pair[0].failSelf("stops must ascend");
        stops.push_back(s);
    }
    if (stops.empty()) list.failSelf("needs at least one stop");
    return stops;
}

// The image size only supplies defaults, in pixels: a linear gradient runs from top to bottom, and
// a radial one is centred and reaches the corners. For a 30 x 40 image the default radius is
// sqrt(900 + 1600) / 2 = 25. Only the fields of the chosen type are read, so a "radius" on a
// linear gradient is rejected by finish().
Gradient parseGradient(const Node& n, int width, int height) {
    Gradient g;
    static constexpr const char* kTypes[] = {"linear", "radial"};
    g.type = Gradient::Type(n.choice("type", kTypes, 0));
    float w = float(width), h = float(height);
    if (g.type == Gradient::Type::Linear) {
        g.from = n.vec2("from", {0, 0});
        g.to = n.vec2("to", {0, h});
        // Equal ends give the gradient no direction. The defaults take part in this test: in an
        // image 32 high, "from": [0, 32] without a "to" also fails.
        if (g.from.x == g.to.x && g.from.y == g.to.y) n.fail("to", "must differ from \"from\"");
    } else {
        g.center = n.vec2("center", {w / 2, h / 2});
        g.radius = n.number("radius", std::sqrt(w * w + h * h) / 2, 0.5f, 1e5f);
    }
    g.stops = parseStops(n);
    g.bands = n.flag("bands", false);
    n.finish();
    return g;
}

// One number sets both axes and a pair sets them separately; without the field the result is 4 by
// 4. The range is left to the caller, which can then check both forms in one place.
std::pair<int, int> parseScale(const Node& n) {
    auto s = n.find("scale");
    if (!s) return {4, 4};
    if (s->isArray()) {
        auto v = s->items();
        if (v.size() != 2) s->failSelf("expected a whole number or [x, y]");
        return {v[0].integer(), v[1].integer()};
    }
    int k = s->integer();
    return {k, k};
}

Noise parseNoise(const Node& n) {
    Noise noise;
    static constexpr const char* kKinds[] = {"fbm", "ridged", "wood"};
    noise.kind = Noise::Kind(n.choice("kind", kKinds, 0));
    auto [sx, sy] = parseScale(n);
    if (sx < 1 || sy < 1 || sx > 256 || sy > 256) n.fail("scale", "must be between 1 and 256");
    noise.scaleX = sx;
    noise.scaleY = sy;
    noise.octaves = n.integer("octaves", 4, 1, 8);
    noise.gain = n.number("gain", 0.5f, 0, 1);
    noise.warp = n.number("warp", 0, 0, 2);
    noise.rings = n.integer("rings", 8, 1, 256);
    // The upper limit of 2^30 fits in an int and the lower one is 0, so the cast to unsigned keeps
    // the value as written.
    noise.seed = std::uint32_t(n.integer("seed", 1, 0, 1 << 30));
    noise.stops = parseStops(n);
    noise.bands = n.flag("bands", false);
    n.finish();
    return noise;
}

// Reads "rect" and "radius" from the shape's own object, so it must not call finish(); parseShape
// still has fields to read from it.
RectShape parseRect(const Node& n) {
    Node r = n.need("rect");
    auto v = r.items();
    if (v.size() != 4) r.failSelf("expected [x, y, width, height]");
    RectShape s{{v[0].number(), v[1].number()}, {v[2].number(), v[3].number()}, 0};
    if (s.size.x <= 0 || s.size.y <= 0) r.failSelf("width and height must be positive");
    s.radius = n.number("radius", 0, 0, 1e5f);
    return s;
}

// For required sizes where zero makes no sense. There is no fallback: a missing field fails in
// need(), and zero or less fails here.
float positive(const Node& n, std::string_view key) {
    Node v = n.need(key);
    float f = v.number();
    if (f <= 0) v.failSelf("must be positive");
    return f;
}

Shape parseShape(const Node& n, bool inGroup) {
    // The index of the name selects the case below, so a new type must be added at the matching
    // position in both. "group", at index 8, is handled by the default case.
    static constexpr const char* kTypes[] = {"rect", "circle", "segment", "polygon", "arc",
                                             "star", "gear",   "splat",   "group"};
    // choice() would fall back to index 0 and quietly read the shape as a rect, so a missing type
    // has to be caught first.
    if (!n.find("type")) n.fail("type", "missing");
    int type = n.choice("type", kTypes, 0);
    Shape shape;
    switch (type) {
        case 0:
            shape.geometry = parseRect(n);
            break;
        case 1:
            shape.geometry = CircleShape{n.need("center").vec2(), positive(n, "radius")};
            break;
        case 2:
            shape.geometry = SegmentShape{n.need("from").vec2(), n.need("to").vec2(),
                                          positive(n, "width"), n.flag("round", false)};
            break;
        case 3: {
            PolygonShape poly;
            Node pts = n.need("points");
            for (const Node& p : pts.items())
                poly.points.push_back(p.vec2());
            if (poly.points.size() < 3) pts.failSelf("needs at least three points");
            shape.geometry = poly;
            break;
        }
        case 4:
            shape.geometry =
                ArcShape{n.need("center").vec2(), positive(n, "radius"), positive(n, "width"),
                         n.number("from", 0), n.number("to", 360)};
            break;
        case 5: {
            Vec2 c = n.need("center").vec2();
            float r = positive(n, "radius");
            // The outer radius is read first because it sets both the default and the upper limit
            // of the inner one: with a radius of 100, "inner" defaults to 45 and may go from 0 to
            // 100.
            float inner = n.number("inner", r * 0.45f, 0, r);
            shape = makeStar(c, r, inner, n.integer("points", 5, 3, 64), n.number("rotation", -90));
            break;
        }
        case 6: {
            Vec2 c = n.need("center").vec2();
            float r = positive(n, "radius");
            // The limits are chained: a radius of 50 gives a default root of 39, and the hole may
            // then be at most 39, so it cannot reach past the base of the teeth.
            float root = n.number("root", r * 0.78f, 0, r);
            shape = makeGear(c, r, root, n.integer("teeth", 8, 3, 64), n.number("hole", 0, 0, root),
                             n.number("rotation", 0));
            break;
        }
        case 7: {
            Vec2 c = n.need("center").vec2();
            float r = positive(n, "radius");
            shape =
                makeSplat(c, r, n.number("roughness", 0.3f, 0, 1), n.integer("drops", 12, 0, 200),
                          std::uint32_t(n.integer("seed", 1, 0, 1 << 30)));
            break;
        }
        default: {
            GroupShape g;
            Node parts = n.need("parts");
            for (const Node& p : parts.items())
                g.parts.push_back(parseShape(p, true));
            // A group made only of subtracted parts would have nothing to cut from. An empty list
            // leaves this false too, so the same error covers it.
            bool anyAdded = false;
            for (const Shape& p : g.parts)
                anyAdded = anyAdded || !p.subtract;
            if (!anyAdded) parts.failSelf("needs at least one part that is not subtracted");
            shape.geometry = std::move(g);
            break;
        }
    }
    // This has to follow the switch, because the star, gear and splat cases replace the whole
    // Shape and would overwrite the flag. Outside a group "subtract" is not read, so finish()
    // reports it as an unknown field.
    if (inGroup) {
        shape.subtract = n.flag("subtract", false);
    }
    n.finish();
    return shape;
}

TextureLayer parseLayer(const Node& n, int width, int height) {
    TextureLayer layer;
    static constexpr const char* kBlends[] = {"over", "multiply", "erase"};
    layer.blend = Blend(n.choice("blend", kBlends, 0));
    if (auto s = n.find("shape")) layer.shape = parseShape(*s, false);
    // The three paints write to the same variant and a later one would replace an earlier one, so
    // they are counted and more than one is an error.
    int paints = 0;
    if (auto c = n.find("color")) {
        layer.fill.source = c->color();
        ++paints;
    }
    if (auto g = n.find("gradient")) {
        layer.fill.source = parseGradient(*g, width, height);
        ++paints;
    }
    if (auto z = n.find("noise")) {
        layer.fill.source = parseNoise(*z);
        ++paints;
    }
    if (paints > 1) n.fail("color", "give only one of color, gradient and noise");
    layer.border = n.number("border", 0, 0, 1e4f);
    layer.borderColor = n.color("borderColor", {0, 0, 0, 1});
    layer.soft = n.number("soft", 0, 0, 1e4f);
    layer.opacity = n.number("opacity", 1, 0, 1);
    n.finish();  // a misspelt field explains more than what its absence leads to
    if (layer.border > 0 && !layer.shape) n.fail("border", "a border needs a shape");
    // An empty fill is valid in two cases: an erase layer, which gets an opaque colour so that it
    // has something to remove with, and a layer that only draws a border. The check above has
    // already made sure that a border comes with a shape.
    if (layer.fill.empty()) {
        if (layer.blend == Blend::Erase) {
            layer.fill.source = Color{0, 0, 0, 1};  // erase everything the shape covers
        } else if (layer.border <= 0) {
            n.failSelf("draws nothing: give color, gradient, noise or border");
        }
    }
    return layer;
}

// Checks plain character ranges, so the result does not depend on the locale: "wood_1" passes,
// while "Wood", "wood-1" and an empty name fail.
void checkName(const Node& entry, const std::string& name) {
    bool ok = !name.empty();
    for (char c : name)
        ok = ok && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!ok) entry.fail("name", "\"" + name + "\" must be lower-case letters, digits and _");
}

TextureRecipe parseTexture(const Node& n) {
    TextureRecipe t;
    t.name = n.need("name").text();
    // The size has to be known and checked before the layers are parsed, since the default
    // positions of their gradients are derived from it.
    Node size = n.need("size");
    if (size.isArray()) {
        auto v = size.items();
        if (v.size() != 2) size.failSelf("expected a whole number or [width, height]");
        t.width = v[0].integer();
        t.height = v[1].integer();
    } else {
        t.width = t.height = size.integer();
    }
    if (t.width < 1 || t.height < 1 || t.width > 4096 || t.height > 4096) {
        size.failSelf("must be between 1 and 4096 pixels");
    }
    Node layers = n.need("layers");
    for (const Node& l : layers.items())
        t.layers.push_back(parseLayer(l, t.width, t.height));
    if (t.layers.empty()) layers.failSelf("needs at least one layer");
    // The extra sizes are square and strictly smaller than the picture, as they are scaled down
    // from it: a 256 x 256 texture may list 64 and 32, but not 256.
    if (auto sizes = n.find("alsoSizes")) {
        if (t.width != t.height) sizes->failSelf("only a square texture has extra sizes");
        for (const Node& s : sizes->items()) {
            const int side = s.integer();
            if (side < 1 || side >= t.width) s.failSelf("must be smaller than the texture");
            t.alsoSizes.push_back(side);
        }
    }
    n.finish();
    return t;
}

// ---- Sounds ---------------------------------------------------------------------------------

Glide parseGlide(const Node& n, const char* key, float fallback) {
    // Reads the start from `key`, and "to" and "glide" from the same object. Without "to" the end
    // equals the start, so constant() holds whatever "glide" says.
    Glide g;
    auto f = n.find(key);
    g.from = f ? f->frequency() : fallback;
    auto to = n.find("to");
    g.to = to ? to->frequency() : g.from;
    g.time = n.number("glide", 0, 0, 60);
    return g;
}

Filter parseFilter(const Node& n) {
    static constexpr const char* kTypes[] = {"lowpass", "highpass", "bandpass"};
    Filter f;
    if (!n.find("type")) n.fail("type", "missing");
    f.type = Filter::Type(n.choice("type", kTypes, 0));
    // parseGlide would fill in its fallback for a missing frequency, so the field is required here
    // and the 1000 passed below is never used.
    if (!n.find("freq")) n.fail("freq", "missing");
    f.freq = parseGlide(n, "freq", 1000);
    f.q = n.number("q", 0.707f, 0.05f, 100);
    n.finish();
    return f;
}

// The fallbacks are the struct's own initial values, so an envelope that sets only "decay" keeps
// the same attack and release as a layer with no "env".
Envelope parseEnvelope(const Node& n) {
    Envelope e;
    e.attack = n.number("attack", e.attack, 0, 60);
    e.hold = n.number("hold", e.hold, 0, 60);
    e.decay = n.number("decay", e.decay, 0, 60);
    e.sustain = n.number("sustain", e.sustain, 0, 1);
    e.release = n.number("release", e.release, 0, 60);
    n.finish();
    return e;
}

SoundLayer parseSoundLayer(const Node& n, float duration) {
    SoundLayer l;
    auto wave = n.find("wave");
    auto noise = n.find("noise");
    if (wave) l.source = Wave(n.choice("wave", kWaves, 0));
    if (noise) l.source = NoiseColor(n.choice("noise", kNoises, 0));
    // parseGlide fills in 440 when nothing is given, so its result cannot show whether the recipe
    // asked for a pitch. That is noted here for the check on noise layers at the end.
    bool pitched = n.find("freq") || n.find("to") || n.find("glide");
    l.freq = parseGlide(n, "freq", 440);
    auto fm = n.find("fm");
    if (fm) {
        l.fmRatio = fm->number("ratio", 1, 0.01f, 64);
        l.fmIndex = fm->number("index", 1, 0, 100);
        // The end index defaults to the start index, so giving only "index": 3 keeps the
        // modulation at 3 throughout.
        l.fmIndexTo = fm->number("to", l.fmIndex, 0, 100);
        fm->finish();
    }
    auto vibrato = n.find("vibrato");
    if (vibrato) {
        l.vibratoFreq = vibrato->number("freq", 5, 0.01f, 100);
        l.vibratoDepth = vibrato->number("depth", 0.01f, 0, 1);
        vibrato->finish();
    }
    if (auto am = n.find("am")) {
        l.amFreq = am->number("freq", 10, 0.01f, 2000);
        l.amDepth = am->number("depth", 1, 0, 1);
        l.amSharp = am->number("sharp", 1, 1, 64);
        l.amRandom = am->flag("random", false);
        am->finish();
    }
    if (auto f = n.find("filter")) {
        // A single filter may be written without the brackets; both forms end up as a list, in the
        // order written.
        if (f->isArray()) {
            for (const Node& item : f->items())
                l.filters.push_back(parseFilter(item));
        } else {
            l.filters.push_back(parseFilter(*f));
        }
    }
    if (auto fs = n.find("formants")) {
        for (const Node& item : fs->items()) {
            auto v = item.items();
            if (v.size() != 3) item.failSelf("expected [freq, q, gain]");
            Formant f{v[0].frequency(), v[1].number(), v[2].number()};
            if (f.q <= 0) v[1].failSelf("must be positive");
            l.formants.push_back(f);
        }
    }
    if (auto e = n.find("env")) l.env = parseEnvelope(*e);
    l.start = n.number("start", 0, 0, duration);
    // The range above ends at the duration itself, where the layer would have no time left to
    // play. In a 2 second sound a start of 1.5 is fine and 2 is refused.
    if (l.start >= duration) n.fail("start", "starts after the sound ends");
    l.length = n.number("length", 0, 0, 60);
    l.gain = n.number("gain", 1, 0, 100);
    l.drive = n.number("drive", 0, 0, 100);
    if (auto r = n.find("repeat")) {
        l.repeat = r->integer("count", 1, 1, 1000);
        // The fallback of 0 is there to fail the next check, so a repeat without "every" is
        // refused just like one with a spacing of zero.
        l.every = r->number("every", 0, 0, 60);
        if (l.every <= 0) r->fail("every", "must be positive");
        r->finish();
    }
    l.seed = std::uint32_t(n.integer("seed", 0, 0, 1 << 30));
    n.finish();
    // These rules on combinations wait until after finish(), so that a misspelt "wave" is reported
    // as an unknown field and not as a layer without a source.
    if (wave && noise) n.fail("noise", "give either wave or noise, not both");
    if (!wave && !noise) n.failSelf("needs a wave or a noise");
    if (noise && pitched) n.fail("freq", "a noise has no pitch; filter it instead");
    if (noise && (fm || vibrato)) n.fail(fm ? "fm" : "vibrato", "only a wave can be modulated");
    return l;
}

std::string parsePattern(const Node& owner, std::string_view key, bool required) {
    // An absent optional pattern comes back as an empty string, which is why an empty string in
    // the recipe is an error and not another way to leave it out. One character is one step: "X-..
    // x-.." gives eight steps once the space is removed.
    auto p = owner.find(key);
    if (!p) {
        if (required) owner.fail(key, "missing");
        return {};
    }
    std::string s = p->text();
    if (s.empty()) p->failSelf("must not be empty");
    for (char c : s) {
        if (c != 'x' && c != 'X' && c != '-' && c != '.' && c != ' ') {
            p->failSelf(std::string("unknown step '") + c + "' (x hit, X accent, - hold, . rest)");
        }
    }
    std::erase(s, ' ');  // spaces only group steps for the reader
    return s;
}

// `defaults` carries the settings that suit one instrument, and the fields in the recipe replace
// them one by one. The pattern is the exception: it comes from the recipe alone, and is empty when
// it is optional and not given.
Track parseTrack(const Node& n, bool patternRequired, Track defaults) {
    Track t = defaults;
    t.wave = Wave(n.choice("wave", kWaves, int(t.wave)));
    t.octave = n.integer("octave", t.octave, 0, 8);
    t.gain = n.number("gain", t.gain, 0, 10);
    t.cutoff = n.number("cutoff", t.cutoff, 20, 20000);
    t.attack = n.number("attack", t.attack, 0, 10);
    t.release = n.number("release", t.release, 0, 10);
    t.detune = n.number("detune", t.detune, 0, 100);
    t.pattern = parsePattern(n, "pattern", patternRequired);
    n.finish();
    return t;
}

Music parseMusic(const Node& n) {
    Music m;
    m.bpm = n.number("bpm", 120, 30, 300);
    m.bars = n.integer("bars", 4, 1, 64);
    m.beatsPerBar = n.integer("beatsPerBar", 4, 1, 16);
    m.stepsPerBeat = n.integer("stepsPerBeat", 4, 1, 8);
    Node chords = n.need("chords");
    for (const Node& c : chords.items()) {
        // The chord is kept as text first so that the error can quote what was written.
        std::string name = c.text();
        auto chord = parseChord(name);
        if (!chord) c.failSelf("unknown chord \"" + name + "\"");
        m.chords.push_back(*chord);
    }
    if (m.chords.empty()) chords.failSelf("needs at least one chord");
    if (auto p = n.find("pad"))
        m.pad = parseTrack(*p, false, {Wave::Saw, 4, 0.2f, 1500, 0.2f, 0.4f, 8, ""});
    if (auto b = n.find("bass"))
        m.bass = parseTrack(*b, true, {Wave::Square, 2, 0.4f, 700, 0.005f, 0.06f, 0, ""});
    if (auto a = n.find("arp"))
        m.arp = parseTrack(*a, true, {Wave::Triangle, 5, 0.15f, 4000, 0.005f, 0.08f, 0, ""});
    if (auto d = n.find("drums")) {
        m.kick = parsePattern(*d, "kick", false);
        m.snare = parsePattern(*d, "snare", false);
        m.hat = parsePattern(*d, "hat", false);
        m.drumGain = d->number("gain", m.drumGain, 0, 10);
        d->finish();
    }
    n.finish();
    return m;
}

SoundRecipe parseSound(const Node& n) {
    SoundRecipe s;
    s.name = n.need("name").text();
    s.seed = std::uint32_t(n.integer("seed", 1, 0, 1 << 30));
    if (auto m = n.find("music")) {
        // These fields would be refused by finish() anyway; asking for them here gives the reason
        // instead of a plain unknown-field error. "loop": true is harmless and accepted, but false
        // contradicts what music does.
        if (n.find("duration")) n.fail("duration", "a music loop's length comes from bpm and bars");
        if (n.find("layers")) n.fail("layers", "a music loop is made from its tracks");
        if (auto loop = n.find("loop"); loop && !loop->flag()) loop->failSelf("music always loops");
        s.music = parseMusic(*m);
        s.loop = true;
        // s.music must be set before this line, because sampleCount() would otherwise work from
        // the duration, which is still 0. "drive" and "echo" are not read on this path, so
        // finish() refuses them for music.
        s.duration = float(s.sampleCount()) / float(kSampleRate);
        n.finish();
        return s;
    }
    s.duration = positive(n, "duration");
    if (s.duration > 60) n.fail("duration", "must be at most 60 seconds");
    s.loop = n.flag("loop", false);
    s.drive = n.number("drive", 0, 0, 100);
    // An "echo" object, even an empty one, brings in the defaults below; without it the mix stays
    // at 0.
    if (auto e = n.find("echo")) {
        s.echo.delay = e->number("delay", 0.1f, 0.001f, 5);
        s.echo.feedback = e->number("feedback", 0.3f, 0, 0.95f);
        s.echo.mix = e->number("mix", 0.3f, 0, 1);
        s.echo.damp = e->number("damp", 0.3f, 0, 0.99f);
        e->finish();
    }
    Node layers = n.need("layers");
    for (const Node& l : layers.items())
        s.layers.push_back(parseSoundLayer(l, s.duration));
    if (s.layers.empty()) layers.failSelf("needs at least one layer");
    n.finish();
    return s;
}

// Names are unique per kind: textures and sounds go to separate folders.
template <typename T, typename Parse>
void parseEntries(const Node& root, std::string_view key, const std::string& label,
                  std::vector<T>& out, Parse parse) {
    // The set lives for one call, which covers one kind of entry. A missing list simply means
    // there are no entries of that kind.
    std::set<std::string> names;
    auto list = root.find(key);
    if (!list) return;
    auto items = list->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Node& item = items[i];
        // Errors name the entry once its name is known.
        std::string where = label + ":" + std::string(key) + "/" + std::to_string(i);
        if (item.isObject()) {
            // Until a usable name is found, an entry is known by its position, as in
            // "file:textures/2". A name that is not a string is left for the entry's parser to
            // report under that position.
            if (auto name = item.find("name"); name && name->isString()) {
                where = label + ":" + name->text();
            }
        }
        // renamed() builds a new Node with its own empty record of read fields, so the look at
        // "name" above does not count for it. The parser has to read "name" itself, and does.
        Node entry = item.renamed(where);
        out.push_back(parse(entry));
        // The name is checked after the whole entry has been parsed, so faults inside the entry
        // are reported before a badly formed or repeated name.
        checkName(entry, out.back().name);
        if (!names.insert(out.back().name).second) {
            entry.fail("name", "\"" + out.back().name + "\" is used twice");
        }
    }
}

}  // namespace

int Music::stepSamples() const {
    // A step is a whole number of samples, so that all steps are equally long. At 120 bpm with 4
    // steps per beat, 44100 * 60 / 480 = 5512.5, which lround takes away from zero to 5513.
    return int(std::lround(double(kSampleRate) * 60.0 / (double(bpm) * stepsPerBeat)));
}

int SoundRecipe::sampleCount() const {
    // Music is counted in rounded steps and not from the duration, so its bars fall on exact
    // samples. Four bars of 16 steps at 5513 samples make 352832, slightly more than the 352800 of
    // 8 seconds. The limits in parseMusic keep the product near 90 million at most, well within an
    // int.
    if (music) return music->stepSamples() * music->stepsPerBar() * music->bars;
    return int(std::lround(double(duration) * kSampleRate));
}

std::optional<float> noteFrequency(std::string_view note) {
    // Semitones above C, but listed from A because the letter is the index. Octave numbers change
    // at C, so A4 lies above C4.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return std::nullopt;
    int semi = kSemitone[note[0] - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++semi;
        ++i;
    } else if (note[i] == 'b') {
        --semi;
        ++i;
    }
    // Exactly one digit must remain. For "A#" the index is already 2, so the length test fails
    // first and nothing past the end is read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return std::nullopt;
    // MIDI numbering, where A4 is 12 * 5 + 9 = 69 and gives 440 Hz; C#3 is 49, about 138.6 Hz. An
    // accidental may cross the octave: Cb4 becomes 59, the same as B3.
    int midi = 12 * (note[i] - '0' + 1) + semi;
    return float(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

std::optional<Chord> parseChord(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    Chord c;
    c.root = kSemitone[name[0] - 'A'];
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        c.root += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // Adding 12 first keeps the remainder from going negative: Cb is -1 and becomes 11, while B#
    // is 12 and becomes 0.
    c.root = (c.root + 12) % 12;
    // The rest of the name must match one quality in full, so "m", "m7" and "maj7" cannot be
    // confused. "Am7" gives root 9 with intervals 0, 3, 7, 10.
    std::string_view q = name.substr(i);
    if (q == "")
        c.intervals = {0, 4, 7};
    else if (q == "m")
        c.intervals = {0, 3, 7};
    else if (q == "7")
        c.intervals = {0, 4, 7, 10};
    else if (q == "m7")
        c.intervals = {0, 3, 7, 10};
    else if (q == "maj7")
        c.intervals = {0, 4, 7, 11};
    else if (q == "sus2")
        c.intervals = {0, 2, 7};
    else if (q == "sus4")
        c.intervals = {0, 5, 7};
    else if (q == "dim")
        c.intervals = {0, 3, 6};
    else if (q == "5")
        c.intervals = {0, 7};
    else
        return std::nullopt;
    return c;
}

RecipeFile parseRecipe(std::string_view text, const std::string& label) {
    // The nodes below hold pointers into this document, so it must outlive them. The returned
    // structs own their data and do not refer to it.
    nlohmann::json doc;
    try {
        // The last two arguments turn on exceptions and let recipes contain comments.
        doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // The library's messages start with a tag in square brackets; the text after it is kept,
        // or the whole message if there is no tag.
        auto cut = what.find("] ");
        throw RecipeError(label + ": " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    }
    Node root(doc, label, label);
    if (!root.isObject()) root.failSelf("expected an object with \"textures\" and \"sounds\"");
    RecipeFile file;
    file.path = label;
    parseEntries(root, "textures", label, file.textures, parseTexture);
    parseEntries(root, "sounds", label, file.sounds, parseSound);
    // Runs after both lists have been asked for, so another top-level key is an error, such as a
    // misspelt "sound".
    root.finish();
    return file;
}

RecipeFile loadRecipe(const std::string& path) {
    // Binary mode passes the bytes on unchanged, so positions in parse errors match the file. An
    // empty file opens normally and then fails in parseRecipe as invalid JSON.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(path + ": cannot open");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseRecipe(buffer.str(), path);
}

}  // namespace artgen
