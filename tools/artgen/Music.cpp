// Music loops: chords, bass, arpeggio and drums laid out on a step grid as plain layers.

#include <cmath>

#include "Sound.h"

namespace artgen {

namespace {

struct Hit {
    int step;
    int steps;  // how long it sounds, counting held steps
    float velocity;
};

// "x" and "X" start notes, "-" holds the one before, "." rests; the pattern repeats.
std::vector<Hit> hits(const std::string& pattern, int totalSteps) {
    std::vector<Hit> out;
    if (pattern.empty()) return out;
    const int len = int(pattern.size());
    for (int s = 0; s < totalSteps; ++s) {
        // The pattern wraps by its own length, so it need not match a bar: 12 steps over a 16-step
        // bar drift against the bar line.
        char c = pattern[std::size_t(s % len)];
        if (c != 'x' && c != 'X') continue;
        int steps = 1;
        // The scan for holds wraps too, so a hold at the front of the pattern lengthens the last
        // note of the repeat before it: "--x-" gives a note of 4 steps. The cap keeps a note no
        // longer than the loop, though one near the end may still reach past it.
        while (steps < totalSteps && pattern[std::size_t((s + steps) % len)] == '-')
            ++steps;
        out.push_back({s, steps, c == 'X' ? 1.0f : 0.75f});
    }
    return out;
}

float midiFrequency(int midi) {
    return float(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

// Keeps a reference to the Music, so it must not outlive the one passed to musicLayers.
struct Grid {
    const Music& music;
    double stepSeconds;
    int totalSteps;

    double at(int step) const { return step * stepSeconds; }
    const Chord& chordAt(int step) const {
        // One chord covers a whole bar and the list cycles: with 16 steps per bar, step 35 lies in
        // bar 2, which takes chord 0 of two. The remainder needs at least one chord, which
        // parseMusic insists on.
        return music.chords[std::size_t(step / music.stepsPerBar()) % music.chords.size()];
    }
};

SoundLayer tone(const Track& track, float freq, double start, double seconds, float gain) {
    SoundLayer l;
    l.source = track.wave;
    l.freq = {freq, freq, 0};
    l.filters.push_back({Filter::Type::Lowpass, {track.cutoff, track.cutoff, 0}, 0.8f});
    l.env = {track.attack, 0, 0, 0, track.release};
    l.start = float(start);
    // The release is added on top of the held steps: a note held for 0.5 s with a release of 0.4 s
    // gets a layer of 0.9 s.
    l.length = float(seconds + track.release);
    l.gain = gain;
    return l;
}

void addPad(const Grid& g, const Track& pad, std::vector<SoundLayer>& out) {
    std::vector<Hit> list;
    if (pad.pattern.empty()) {
        for (int bar = 0; bar < g.music.bars; ++bar) {
            list.push_back({bar * g.music.stepsPerBar(), g.music.stepsPerBar(), 0.75f});
        }
    } else {
        list = hits(pad.pattern, g.totalSteps);
    }
    for (const Hit& h : list) {
        const Chord& chord = g.chordAt(h.step);
        for (int interval : chord.intervals) {
            float f = midiFrequency(12 * (pad.octave + 1) + chord.root + interval);
            // Dividing by the square root of the note count keeps the power of a chord about level
            // as notes are added: with four notes, each gets half the gain.
            float gain = pad.gain * h.velocity / std::sqrt(float(chord.intervals.size()));
            // The voices split detune between them, since 2400 is twice the 1200 cents of an
            // octave: a detune of 8 puts them 4 cents either side of f. They share the gain as
            // well.
            if (pad.detune > 0) {
                // Two voices a few cents apart beat slowly, which keeps a held chord alive.
                float spread = std::pow(2.0f, pad.detune / 2400.0f);
                out.push_back(
                    tone(pad, f * spread, g.at(h.step), h.steps * g.stepSeconds, gain / 2));
                out.push_back(
                    tone(pad, f / spread, g.at(h.step), h.steps * g.stepSeconds, gain / 2));
            } else {
                out.push_back(tone(pad, f, g.at(h.step), h.steps * g.stepSeconds, gain));
            }
        }
    }
}

void addBass(const Grid& g, const Track& bass, std::vector<SoundLayer>& out) {
    for (const Hit& h : hits(bass.pattern, g.totalSteps)) {
        const Chord& chord = g.chordAt(h.step);
        float f = midiFrequency(12 * (bass.octave + 1) + chord.root);
        // The layer from tone already has its lowpass at index 0, which the bass then sweeps: a
        // cutoff of 700 starts at 2100 Hz and falls to 700.
        SoundLayer l = tone(bass, f, g.at(h.step), h.steps * g.stepSeconds, bass.gain * h.velocity);
        // A plucked attack: the filter opens and closes on each note.
        l.filters[0].freq = {bass.cutoff * 3, bass.cutoff, 0.12f};
        l.env.decay = 1.2f;
        l.env.sustain = 0.5f;
        out.push_back(l);
    }
}

void addArp(const Grid& g, const Track& arp, std::vector<SoundLayer>& out) {
    int k = 0;
    for (const Hit& h : hits(arp.pattern, g.totalSteps)) {
        const Chord& chord = g.chordAt(h.step);
        int n = int(chord.intervals.size());
        // Walks up the chord, then again an octave higher, then starts over: {0, 4, 7} gives 0, 4,
        // 7, 12, 16, 19. The count k runs on across bars, so a new chord does not restart the
        // climb.
        int interval = chord.intervals[std::size_t(k % n)] + 12 * ((k / n) % 2);
        ++k;
        float f = midiFrequency(12 * (arp.octave + 1) + chord.root + interval);
        SoundLayer l = tone(arp, f, g.at(h.step), h.steps * g.stepSeconds, arp.gain * h.velocity);
        l.env.decay = 0.5f;
        out.push_back(l);
    }
}

void addDrums(const Grid& g, std::vector<SoundLayer>& out) {
    const Music& m = g.music;
    // One counter serves kick, snare and hat, so no two noise layers made here share a seed.
    // Adding a kick hit therefore shifts the seeds of the snares and hats.
    std::uint32_t seed = 1;
    for (const Hit& h : hits(m.kick, g.totalSteps)) {
        SoundLayer body;
        body.source = Wave::Sine;
        body.freq = {150, 42, 0.07f};
        body.env = {0.001f, 0.02f, 0.5f, 0, 0.02f};
        body.start = float(g.at(h.step));
        body.length = 0.4f;
        body.gain = m.drumGain * h.velocity;
        out.push_back(body);
        SoundLayer click;
        click.source = NoiseColor::White;
        click.filters.push_back({Filter::Type::Lowpass, {3500, 3500, 0}, 0.7f});
        click.env = {0.0005f, 0, 0.015f, 0, 0.005f};
        click.start = body.start;
        click.length = 0.03f;
        click.gain = 0.4f * body.gain;
        click.seed = seed++;
        out.push_back(click);
    }
    for (const Hit& h : hits(m.snare, g.totalSteps)) {
        SoundLayer rattle;
        rattle.source = NoiseColor::White;
        rattle.filters.push_back({Filter::Type::Bandpass, {1900, 1900, 0}, 0.7f});
        rattle.env = {0.001f, 0, 0.22f, 0, 0.02f};
        rattle.start = float(g.at(h.step));
        rattle.length = 0.28f;
        rattle.gain = 1.6f * m.drumGain * h.velocity;
        rattle.seed = seed++;
        out.push_back(rattle);
        SoundLayer body;
        body.source = Wave::Triangle;
        body.freq = {200, 160, 0.05f};
        body.env = {0.001f, 0, 0.12f, 0, 0.01f};
        body.start = rattle.start;
        body.length = 0.15f;
        body.gain = 0.5f * m.drumGain * h.velocity;
        out.push_back(body);
    }
    for (const Hit& h : hits(m.hat, g.totalSteps)) {
        SoundLayer hat;
        hat.source = NoiseColor::White;
        hat.filters.push_back({Filter::Type::Highpass, {7500, 7500, 0}, 0.7f});
        hat.env = {0.0005f, 0, 0.06f, 0, 0.01f};
        hat.start = float(g.at(h.step));
        hat.length = 0.08f;
        hat.gain = 0.35f * m.drumGain * h.velocity;
        hat.seed = seed++;
        out.push_back(hat);
    }
}

}  // namespace

std::vector<SoundLayer> musicLayers(const Music& music) {
    // The step length comes from the rounded sample count, the same one SoundRecipe::sampleCount
    // multiplies up, so notes stay in line with the loop's length. Taken straight from bpm, they
    // could drift.
    Grid g{music, double(music.stepSamples()) / kSampleRate, music.stepsPerBar() * music.bars};
    std::vector<SoundLayer> out;
    if (music.pad) addPad(g, *music.pad, out);
    if (music.bass) addBass(g, *music.bass, out);
    if (music.arp) addArp(g, *music.arp, out);
    addDrums(g, out);
    return out;
}

}  // namespace artgen
