/*
 * Renders a sound recipe to mono samples and packs samples into a WAV file. renderSound takes its
 * layers from the recipe or from musicLayers, and renderLayer adds each one into a shared buffer.
 * The whole buffer then goes through drive, echo and offset removal, is faded out or turned to a
 * quiet start, and is scaled last. For loops, steady layers use whole cycles and a cross-fade,
 * other layers wrap round the end, and echo and offset removal run twice so their state carries
 * over the seam.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Noise.h"

namespace artgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = kSampleRate;

// Standard second-order sections; double state keeps low cut-offs quiet.
class Biquad {
public:
    // Replaces the coefficients but keeps the past samples, so renderLayer can move a cut-off in
    // the middle of a sound without restarting the filter. q must not be 0, as it is a divisor.
    void set(Filter::Type type, double freq, double q) {
        // Stays below half the sample rate, where the formulas stop making sense; the upper limit
        // is 19845 Hz.
        freq = std::clamp(freq, 10.0, 0.45 * kRate);
        double w = kTwoPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        switch (type) {
            case Filter::Type::Lowpass:
                b0_ = b2_ = (1 - c) / 2 / a0;
                b1_ = (1 - c) / a0;
                break;
            case Filter::Type::Highpass:
                b0_ = b2_ = (1 + c) / 2 / a0;
                b1_ = -(1 + c) / a0;
                break;
            case Filter::Type::Bandpass:  // unity gain at the centre
                b0_ = alpha / a0;
                b1_ = 0;
                b2_ = -alpha / a0;
                break;
        }
        // All coefficients are already divided by a0, so process() needs no division.
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }
    double process(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older sample must be moved before the newer one overwrites it.
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    // Until set() is called these pass the input through unchanged.
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Moves by equal ratios in equal times, then holds the end value. From 440 to 880 over 2 seconds,
// t = 1 gives 440 * 2^0.5, about 622. A glide that changes needs both ends nonzero and of the same
// sign.
double glideAt(const Glide& g, double t, double length) {
    if (g.constant()) return g.from;
    double span = g.time > 0 ? g.time : length;
    double k = span > 0 ? std::min(t / span, 1.0) : 1.0;
    return g.from * std::pow(double(g.to) / g.from, k);
}

double envelopeAt(const Envelope& e, double t, double length) {
    double v = 1;
    // An attack of 0 never enters this branch, so it cannot divide by zero.
    if (t < e.attack) {
        v = t / e.attack;
    } else if (e.decay > 0 && t > e.attack + e.hold) {
        // `decay` is the time to fall by 60 dB.
        v = e.sustain + (1 - e.sustain) * std::exp(-6.9078 * (t - e.attack - e.hold) / e.decay);
    }
    // The release multiplies whatever level the earlier stages gave, so it may overlap them. With
    // length 0.1 and release 0.02, t = 0.09 halves the level.
    if (e.release > 0 && t > length - e.release) v *= std::max(0.0, (length - t) / e.release);
    return v;
}

// Band-limited steps keep high saw and square notes from aliasing.
double polyBlep(double t, double dt) {
    // t is the phase since the step and dt the phase per sample. Only the sample on either side of
    // a step is bent: with dt = 0.1 and t = 0.05 the correction is -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Expects p from 0 up to but not including 1; dt is only used to smooth the jumps.
double waveAt(Wave w, double p, double dt) {
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Triangle:
            // Runs from -1 at phase 0 to 1 at phase 0.5 and back; it has no jump, so it gets no
            // step correction.
            return 1 - 4 * std::fabs(p - 0.5);
        case Wave::Square: {
            // The square rises at 0 and falls at 0.5. Shifting by half a cycle brings the fall to
            // phase 0, so the same correction serves with the opposite sign.
            double q = p + 0.5;
            q -= std::floor(q);
            return (p < 0.5 ? 1 : -1) + polyBlep(p, dt) - polyBlep(q, dt);
        }
        case Wave::Saw:
            return 2 * p - 1 - polyBlep(p, dt);
    }
    return 0;
}

class NoiseSource {
public:
    NoiseSource(NoiseColor color, std::uint64_t seed) : color_(color), rng_(seed) {}
    double next() {
        // Each call draws exactly one random number whatever the colour, so a seed fixes the whole
        // sequence.
        double w = rng_.signedUnit();
        switch (color_) {
            case NoiseColor::White:
                return w;
            case NoiseColor::Pink: {  // Paul Kellet's filter bank
                // Low-pass stages of different speeds are summed, which together approximate pink
                // noise's fall of 3 dB per octave.
                p_[0] = 0.99886 * p_[0] + w * 0.0555179;
                p_[1] = 0.99332 * p_[1] + w * 0.0750759;
                p_[2] = 0.96900 * p_[2] + w * 0.1538520;
                p_[3] = 0.86650 * p_[3] + w * 0.3104856;
                p_[4] = 0.55000 * p_[4] + w * 0.5329522;
                p_[5] = -0.7616 * p_[5] - w * 0.0168980;
                double pink = p_[0] + p_[1] + p_[2] + p_[3] + p_[4] + p_[5] + p_[6] + w * 0.5362;
                // Set after the sum, so it adds the previous call's white value to the next one.
                p_[6] = w * 0.115926;
                return pink * 0.11;
            }
            case NoiseColor::Brown:
                // A running sum that leaks: the division pulls it back towards 0, and input within
                // -1..1 can never push it outside that range.
                brown_ = (brown_ + 0.02 * w) / 1.02;
                return brown_ * 3.5;
        }
        return w;
    }

private:
    NoiseColor color_;
    Rng rng_;
    double p_[7] = {};
    double brown_ = 0;
};

// Smoothly joined random levels, 0..1, one per unit of `x`; repeating after `period` units
// when that is not 0.
double randomLevel(double x, std::uint32_t period, std::uint64_t seed) {
    double cell = std::floor(x);
    auto at = [&](std::uint32_t k) {
        // With a period of 4, x = 3.5 blends level 3 with level 0, so the sequence joins its own
        // start.
        if (period > 0) k %= period;
        return double(hash32(k ^ hash32(std::uint32_t(seed) ^ std::uint32_t(seed >> 32)))) /
               4294967295.0;
    };
    std::uint32_t k = std::uint32_t(std::int64_t(cell));
    double f = x - cell;
    // The blend is flat at both ends, so there is no kink where two levels meet.
    f = f * f * (3 - 2 * f);
    return at(k) + (at(k + 1) - at(k)) * f;
}

struct RenderContext {
    std::size_t length;  // samples in the sound
    bool loop;           // what runs past the end lands at the start
    std::size_t fade;    // a loop's steady layers cross-fade over this many samples
    std::uint32_t seed;
};

// Whole cycles per loop, so a steady tone or tremolo meets itself at the seam.
double snap(double freq, std::size_t loop) {
    // At least one cycle, so even a very slow rate closes on itself: 0.3 Hz in a 2 second loop is
    // 0.6 cycles, which becomes 1 cycle or 0.5 Hz. The loop length must not be 0.
    double cycles = std::max(1.0, std::round(freq * double(loop) / kRate));
    return cycles * kRate / double(loop);
}

void renderLayer(const SoundLayer& layer, std::size_t index, const RenderContext& ctx,
                 std::vector<float>& out) {
    const Wave* wave = std::get_if<Wave>(&layer.source);
    // In a loop, a layer without a length runs the whole loop and a little beyond; that
    // overrun fades into its start, which hides the seam even for noise.
    const bool steady = ctx.loop && layer.length <= 0 && layer.repeat == 1;
    auto rate = [&](double f) { return steady ? snap(f, ctx.length) : f; };
    // A gliding pitch has no whole number of cycles to snap to, so only the cross-fade covers its
    // seam.
    const bool glides = wave && !layer.freq.constant();
    const double baseFreq = glides ? layer.freq.from : rate(layer.freq.from);
    const double modFreq = rate(baseFreq * layer.fmRatio);
    const double vibratoFreq = rate(layer.vibratoFreq);
    const double amFreq = rate(layer.amFreq);
    // Random levels repeat with the loop too.
    const std::uint32_t amCycles =
        steady ? std::uint32_t(std::lround(amFreq * double(ctx.length) / kRate)) : 0;
    bool sweeping = false;
    for (const Filter& f : layer.filters)
        sweeping = sweeping || !f.freq.constant();
    for (int rep = 0; rep < layer.repeat; ++rep) {
        // Each start is computed from the layer's times and not from the previous start, so
        // rounding errors do not add up.
        std::size_t start = std::size_t(std::lround((layer.start + rep * layer.every) * kRate));
        if (!ctx.loop && start >= ctx.length) break;
        // A given length wins. A steady layer gets the loop plus its overrun, so 2 seconds is
        // 88200 + 11025 samples. Other layers get what is left after start, and the min keeps that
        // unsigned subtraction from wrapping.
        std::size_t count = layer.length > 0 ? std::size_t(std::lround(layer.length * kRate))
                            : steady         ? ctx.length + ctx.fade
                                             : ctx.length - std::min(start, ctx.length);
        double seconds = double(count) / kRate;
        // Mixes in the layer's position and the repeat, so repeated hits get different noise.
        // Moving a layer in the list changes its noise too.
        std::uint64_t seed = (std::uint64_t(ctx.seed) << 32) ^ (std::uint64_t(layer.seed) << 16) ^
                             (index * 977 + std::size_t(rep));
        std::optional<NoiseSource> noise;
        if (!wave) noise.emplace(std::get<NoiseColor>(layer.source), seed);
        // Filters are new for each repeat, so no ringing carries over from the one before.
        std::vector<Biquad> filters(layer.filters.size());
        for (std::size_t k = 0; k < filters.size(); ++k) {
            filters[k].set(layer.filters[k].type, layer.filters[k].freq.from, layer.filters[k].q);
        }
        std::vector<Biquad> formants(layer.formants.size());
        for (std::size_t k = 0; k < formants.size(); ++k) {
            formants[k].set(Filter::Type::Bandpass, layer.formants[k].freq, layer.formants[k].q);
        }
        double phase = 0, modPhase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            double t = double(i) / kRate;
            double x;
            if (wave) {
                double f = glides ? glideAt(layer.freq, t, seconds) : baseFreq;
                if (layer.vibratoDepth > 0) {
                    // Depth is a fraction of the pitch: 0.01 swings it by 1 percent each way.
                    f *= 1 + layer.vibratoDepth * std::sin(kTwoPi * vibratoFreq * t);
                }
                double offset = 0;
                if (layer.fmIndex > 0 || layer.fmIndexTo > 0) {
                    double k = seconds > 0 ? t / seconds : 0;
                    double depth = layer.fmIndex + (layer.fmIndexTo - layer.fmIndex) * k;
                    // The modulator follows a moving pitch, but otherwise keeps the rate that was
                    // snapped to the loop.
                    modPhase += (glides ? f * layer.fmRatio : modFreq) / kRate;
                    modPhase -= std::floor(modPhase);
                    // Depth is in radians and is turned into cycles here. The offset is added to a
                    // copy of the phase and never to the running phase, so it cannot make the
                    // pitch drift.
                    offset = depth * std::sin(kTwoPi * modPhase) / kTwoPi;
                }
                double p = phase + offset;
                p -= std::floor(p);
                x = waveAt(*wave, p, f / kRate);
                phase += f / kRate;
                phase -= std::floor(phase);
            } else {
                x = noise->next();
            }
            // Recomputing the cut-offs every 32 samples, about 0.7 ms, avoids the trigonometry on
            // each sample.
            if (sweeping && i % 32 == 0) {
                for (std::size_t k = 0; k < filters.size(); ++k) {
                    const Filter& f = layer.filters[k];
                    filters[k].set(f.type, glideAt(f.freq, t, seconds), f.q);
                }
            }
            for (Biquad& b : filters)
                x = b.process(x);
            // Filters run one after another, but formants run side by side on the same input, and
            // their sum replaces it.
            if (!formants.empty()) {
                double sum = 0;
                for (std::size_t k = 0; k < formants.size(); ++k) {
                    sum += layer.formants[k].gain * formants[k].process(x);
                }
                x = sum;
            }
            if (layer.amDepth > 0) {
                double level = layer.amRandom ? randomLevel(amFreq * t, amCycles, seed)
                                              : 0.5 + 0.5 * std::cos(kTwoPi * amFreq * t);
                // Depth sets how far the level may fall, and amSharp above 1 narrows the peaks.
                // Level 0.5 with sharp 3 is 0.125, so a depth of 0.8 gives 0.2 + 0.1 = 0.3.
                x *= 1 - layer.amDepth + layer.amDepth * std::pow(level, layer.amSharp);
            }
            x *= envelopeAt(layer.env, t, seconds);
            // Dividing by tanh(drive) keeps 1 at 1 while lifting quieter samples: with drive 2,
            // 0.5 becomes about 0.79.
            if (layer.drive > 0) x = std::tanh(layer.drive * x) / std::tanh(layer.drive);
            if (steady && ctx.fade > 0) {
                // Sample i and sample length + i land on the same place, and their weights add up
                // to 1, so a snapped tone keeps its level through the fade.
                if (i < ctx.fade) x *= double(i) / double(ctx.fade);
                if (i >= ctx.length) x *= 1 - double(i - ctx.length) / double(ctx.fade);
            }
            std::size_t at = start + i;
            if (ctx.loop) {
                at %= ctx.length;
            } else if (at >= ctx.length) {
                break;
            }
            out[at] += float(x * layer.gain);
        }
    }
}

void scaleToPeak(std::vector<float>& samples, float level) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    // Near silence is left as it is, which avoids dividing by zero or blowing up rounding noise.
    if (peak <= 1e-9f) return;
    for (float& s : samples)
        s *= level / peak;
}

void applyEcho(std::vector<float>& samples, const Echo& echo, bool loop) {
    // At least one sample, as the ring buffer cannot be empty.
    std::size_t delay = std::max<std::size_t>(1, std::size_t(std::lround(echo.delay * kRate)));
    std::vector<float> line(delay, 0.0f);
    std::size_t pos = 0;
    float lowpass = 0;
    const std::vector<float> dry = samples;
    // A loop's echoes carry over its seam: a first pass fills the delay line.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < dry.size(); ++i) {
            // Each repeat comes back duller, as from a far hillside.
            lowpass += (1 - echo.damp) * (line[pos] - lowpass);
            // The slot is read before it is overwritten, so what it held was written one delay
            // ago. With damp 0 and feedback 0.5, the first echo has level mix and the second half
            // of that. Feedback must stay below 1 for the echoes to die away.
            line[pos] = dry[i] + echo.feedback * lowpass;
            if (pass == 1) samples[i] = dry[i] + echo.mix * lowpass;
            pos = (pos + 1) % delay;
        }
    }
}

// Rumbles and drive leave a slow offset that would waste headroom and move zero crossings.
void removeDc(std::vector<float>& samples, bool loop) {
    const double r = 1 - kTwoPi * 10 / kRate;  // about 10 Hz
    double x1 = 0, y1 = 0;
    const std::vector<float> in = samples;
    // A loop gets a first pass that only settles the filter, so the state at its start matches the
    // state at its end.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            // A constant input has no differences, so its offset fades away through r while faster
            // movement passes nearly unchanged.
            double y = in[i] - x1 + r * y1;
            x1 = in[i];
            y1 = y;
            if (pass == 1) samples[i] = float(y);
        }
    }
}

// Turns the loop so it begins at the quietest zero crossing near its start; a loop's seam is
// continuous, so any rotation is still seamless.
void startAtZeroCrossing(std::vector<float>& samples) {
    const std::ptrdiff_t n = std::ptrdiff_t(samples.size());
    // Searches 882 samples each way, or half the sound if that is shorter.
    const std::ptrdiff_t window = std::min<std::ptrdiff_t>(n / 2, std::lround(0.02 * kRate));
    std::ptrdiff_t best = 0;
    // If no crossing scores below this, best stays 0 and the loop is not turned.
    float bestScore = 2;
    for (std::ptrdiff_t k = -window; k <= window; ++k) {
        // k may be negative, and adding n before the remainder wraps it to the end of the loop.
        float a = samples[std::size_t((k - 1 + n) % n)], b = samples[std::size_t((k + n) % n)];
        bool crosses = (a < 0 && b >= 0) || (a > 0 && b <= 0);
        float score = std::fabs(a) + std::fabs(b);
        if (crosses && score < bestScore) {
            bestScore = score;
            best = k;
        }
    }
    std::rotate(samples.begin(), samples.begin() + (best + n) % n, samples.end());
}

}  // namespace

std::vector<float> renderSound(const SoundRecipe& recipe) {
    const std::size_t n = std::size_t(recipe.sampleCount());
    std::vector<float> out(n, 0.0f);
    // The cross-fade lasts a quarter of a second, or a quarter of the loop when that is shorter.
    RenderContext ctx{n, recipe.loop,
                      recipe.loop ? std::min<std::size_t>(n / 4, kSampleRate / 4) : 0, recipe.seed};
    // Music replaces the recipe's own layers; the two are not mixed.
    const std::vector<SoundLayer> layers =
        recipe.music ? musicLayers(*recipe.music) : recipe.layers;
    for (std::size_t i = 0; i < layers.size(); ++i)
        renderLayer(layers[i], i, ctx, out);
    if (recipe.drive > 0) {
        // Brings the peak to 1 first, so drive bends the sound equally however loud the layers
        // added up.
        scaleToPeak(out, 1);
        float norm = std::tanh(recipe.drive);
        for (float& s : out)
            s = std::tanh(recipe.drive * s) / norm;
    }
    if (recipe.echo.mix > 0) applyEcho(out, recipe.echo, recipe.loop);
    removeDc(out, recipe.loop);
    if (!recipe.loop) {
        // A short fade so a one-shot never ends on a click.
        std::size_t tail = std::min<std::size_t>(n, 96);
        // The last sample is multiplied by 0 and the factor grows backwards from there to 95/96.
        for (std::size_t i = 0; i < tail; ++i)
            out[n - 1 - i] *= float(i) / float(tail);
    }
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::fabs(s));
    // Checked here because scaleToPeak would quietly let a silent buffer through.
    if (peak <= 1e-9f) throw RecipeError(recipe.name + ": the sound is silent");
    if (recipe.loop) startAtZeroCrossing(out);
    // Comes last so that no later step can move the peak.
    scaleToPeak(out, kPeakLevel);
    return out;
}

std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples) {
    const std::uint32_t data = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> out(44 + std::size_t(data));
    std::size_t at = 0;
    // Writes the low byte first, as WAV requires, and moves the shared position on, so the calls
    // below must follow the header's order.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at++] = std::uint8_t(v >> (8 * i));
    };
    auto tag = [&](const char(&s)[5]) {
        for (int i = 0; i < 4; ++i)
            out[at++] = std::uint8_t(s[i]);
    };
    tag("RIFF");
    // The size that follows this field: the 44 header bytes less the first 8, plus the samples.
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kSampleRate, 4);
    // Bytes per second, then bytes per sample frame and bits per sample; all three must agree with
    // 16-bit mono.
    put(kSampleRate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (float s : samples) {
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        // Going through int16 first keeps the two's complement bits, so -1 is stored as FFFF.
        put(std::uint16_t(std::int16_t(v)), 2);
    }
    return out;
}

}  // namespace artgen
