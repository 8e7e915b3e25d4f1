#pragma once
// Shared by the clip player and the animator: resolving curve paths, blending sampled clips
// into the pose, and finding the events a stretch of playing time passes.
#include "platform/animation/AnimationClip.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace animation_internal {

// Float slack on event and end checks: game time is summed from steps that are not exact in
// binary, and a clip of 0.1 s should end on its fifth 0.02 s frame, not its sixth.
constexpr double kTimeSlack = 1e-5;

struct Sample {
    const AnimationClip* clip = nullptr;
    float localTime = 0;
    float weight = 0;
    int layer = 0;
};

// Curve paths to the transforms below one animated object. Per object, so a copy starts empty.
class BindingCache {
public:
    BindingCache() = default;
    BindingCache(const BindingCache&) {}
    BindingCache& operator=(const BindingCache&) {
        paths_.clear();
        clips_.clear();
        return *this;
    }

    // Null (and one log line per path) when nothing lives at the path.
    Transform* resolve(Transform& root, const std::string& path);
    // The transform each curve of the clip drives, by curve index (null where nothing lives at
    // the path). Paths are looked up once per clip; a target destroyed since is looked up again.
    const std::vector<Transform*>& targets(Transform& root, const AnimationClip& clip);
    // -1 (and one log line per name) when no module registered the float property.
    int floatId(const std::string& name);

private:
    struct Entry {
        Ref<Transform> target;
        bool warned = false;
    };
    struct ClipTargets {
        const AnimationClip* clip = nullptr;
        std::vector<Ref<Transform>> refs;
        std::vector<Transform*> targets;
    };
    std::unordered_map<std::string, Entry> paths_;
    std::unordered_map<std::string, int> floats_;
    std::vector<ClipTargets> clips_;
};

// Blends samples into the pose. Higher layers take their weight first and lower layers get
// what is left, per property, so an upper-body layer leaves the legs to the walk below it.
// Within a layer weights are normalised when they sum above 1, and the result is divided by
// the weight that reached the property, so a lone clip fading in poses fully at once: fades
// blend between clips, not from the rest pose. Properties no sample animates are left alone.
class PoseMixer {
public:
    PoseMixer() = default;
    PoseMixer(const PoseMixer&) {}
    PoseMixer& operator=(const PoseMixer&) { return *this; }

    void apply(Transform& root, std::vector<Sample>& samples, BindingCache& bindings);

private:
    struct Channel {
        Transform* target = nullptr;
        AnimatedProperty property = AnimatedProperty::PositionX;  // EulerX stands for rotation
        int floatId = -1;
        float remaining = 1;
        float layerSum = 0;
        float total = 0;
        float value = 0;
        Quaternion rotation{0, 0, 0, 0};
        Vector3 euler;
        int contributors = 0;
        bool touched = false;
    };
    struct Contribution {
        std::size_t channel;
        float weight;
        float value;
        Quaternion rotation;
        Vector3 euler;
    };
    struct PartialEuler {
        Transform* target;
        Vector3 euler;
    };
    // The Euler angles last written to a transform, so a clip keying only some axes keeps the
    // others as written rather than as read back from the quaternion (which may flip them).
    struct EulerMemo {
        Transform* raw;  // compared first; the Ref says whether it is still the same transform
        Ref<Transform> target;
        Vector3 euler;
        Quaternion written;
    };

    std::size_t channelFor(Transform* target, AnimatedProperty property, int floatId);
    Vector3 baseEuler(Transform& target) const;
    void remember(Transform& target, Vector3 euler, Quaternion written);

    std::vector<Channel> channels_;
    std::vector<Contribution> contributions_;
    std::vector<PartialEuler> partial_;
    std::vector<EulerMemo> memos_;
};

// Calls fn(eventIndex) for every event the playing time passes going from `from` to `to`
// (state time, unwrapped), in the order it passes them. The window is (from, to], or [from, to]
// when the play has just started (or jumped) there. Loops and ping-pongs pass an event once per
// cycle; clamped clips pass the end once.
template <class F>
void forEachPassedEvent(const AnimationClip& clip, WrapMode mode, double from, double to,
                        bool includeFrom, F&& fn) {
    const auto& events = clip.events;
    if (events.empty()) return;
    const bool forward = to >= from;
    const double slack = forward ? kTimeSlack : -kTimeSlack;
    // Both ends shift by the slack, so consecutive windows still meet without overlapping.
    auto within = [&](double t, double a, double b) {
        const double lo = a + (includeFrom ? -slack : slack), hi = b + slack;
        if (forward) return (includeFrom ? t >= lo : t > lo) && t <= hi;
        return (includeFrom ? t <= lo : t < lo) && t >= hi;
    };
    const double length = clip.length;
    const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0;
    const std::size_t n = events.size();

    if (!repeats) {
        // Clamped: the window is cut to the clip, so the end passes once.
        auto clampT = [&](double t) { return t < 0 ? 0.0 : (t > length ? length : t); };
        const double a = clampT(from), b = clampT(to);
        if (!includeFrom && a == b) return;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = forward ? k : n - 1 - k;
            if (within(clampT(events[i].time), a, b)) fn(i);
        }
        return;
    }

    // Absolute time at which cycle c passes event i; ping-pong runs odd cycles backwards.
    const bool pingPong = mode == WrapMode::PingPong;
    auto at = [&](long long c, std::size_t i) {
        const double e = std::fmin(std::fmax(events[i].time, 0.0f), static_cast<float>(length));
        const bool backwards = pingPong && (c % 2 != 0);
        return static_cast<double>(c) * length + (backwards ? length - e : e);
    };
    // A ping-pong turn is one moment: the event there belongs to the cycle that reaches it.
    auto duplicate = [&](long long c, std::size_t i) {
        if (!pingPong) return false;
        const bool backwards = c % 2 != 0;
        const float e = events[i].time;
        return backwards ? e >= static_cast<float>(length) : (c != 0 && e <= 0);
    };
    // The cycle the play is in now (a start on a cycle boundary belongs to the new cycle, not
    // to the end of the one before) through the cycle the far end reaches, slack included.
    auto cycleOf = [&](double t) { return static_cast<long long>(std::floor(t / length)); };
    long long first = forward ? cycleOf(from) : cycleOf(to - kTimeSlack);
    long long last = forward ? cycleOf(to + kTimeSlack) : cycleOf(from);
    constexpr long long kMaxCycles = 64;  // a tiny looping clip in a long frame
    if (last - first > kMaxCycles) {
        if (forward)
            first = last - kMaxCycles;
        else
            last = first + kMaxCycles;
    }
    for (long long step = 0; step <= last - first; ++step) {
        const long long c = forward ? first + step : last - step;
        const bool backwards = pingPong && (c % 2 != 0);
        for (std::size_t k = 0; k < n; ++k) {
            // Within a cycle events come in time order, reversed when the cycle or play runs back.
            const bool reverse = backwards != !forward;
            const std::size_t i = reverse ? n - 1 - k : k;
            if (duplicate(c, i)) continue;
            if (within(at(c, i), from, to)) fn(i);
        }
    }
}

}  // namespace animation_internal
