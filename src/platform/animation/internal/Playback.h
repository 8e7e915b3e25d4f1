#pragma once
// Shared by the clip player and the animator: resolving curve paths, blending sampled clips
// into the pose, and finding the events a stretch of playing time passes.
#include "platform/animation/AnimationClip.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <cmath>
#include <cstdint>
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
        return *this;
    }

    // Null (and one log line per path) when nothing lives at the path.
    Transform* resolve(Transform& root, const std::string& path);
    // -1 (and one log line per name) when no module registered the float property.
    int floatId(const std::string& name);

private:
    struct Entry {
        Ref<Transform> target;
        bool warned = false;
    };
    std::unordered_map<std::string, Entry> paths_;
    std::unordered_map<std::string, int> floats_;
};

// Blends samples into the pose. Higher layers take their weight first and lower layers get
// what is left, per property, so an upper-body layer leaves the legs to the walk below it.
// Within a layer weights are normalised when they sum above 1, and the result is divided by
// the weight that reached the property, so a lone clip fading in poses fully at once: fades
// blend between clips, not from the rest pose. Properties no sample animates are left alone.
//
// Each clip's curves are bound once to the transforms they drive (a table per clip, rebuilt
// when the clip changes or a target is destroyed), so a frame neither searches paths nor
// matches curves to properties; curves keep the key segment they were last sampled in.
class PoseMixer {
public:
    PoseMixer() = default;
    PoseMixer(const PoseMixer&) {}
    PoseMixer& operator=(const PoseMixer&) {
        slots_.clear();
        channels_.clear();
        clips_.clear();
        touched_.clear();
        contributions_.clear();
        return *this;
    }

    void apply(Transform& root, std::vector<Sample>& samples, BindingCache& bindings);

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    // One transform the object animates. The Euler angles last written to it are kept, so a
    // clip keying only some axes keeps the others as written rather than as read back from
    // the quaternion (which may flip them).
    struct Slot {
        Transform* raw = nullptr;  // compared first; the Ref says whether it still lives
        Ref<Transform> ref;
        bool memo = false;
        bool memoEulerKnown = false;  // else it is read back from `written` when first needed
        Vector3 memoEuler;
        Quaternion written;
        // This frame: the Euler angles the unkeyed axes start from, read once per frame.
        std::uint64_t baseFrame = 0;
        Vector3 base;
        // Position and scale axes set this frame, written to the transform together.
        Vector3 position;
        Vector3 scale;
        bool positionPending = false;
        bool scalePending = false;
    };
    struct Channel {
        std::uint32_t slot = 0;
        AnimatedProperty property = AnimatedProperty::PositionX;  // EulerX stands for rotation
        int floatId = -1;
        std::uint64_t frame = 0;  // the frame it was last touched in
        bool inLayer = false;
        float remaining = 1;
        float layerSum = 0;
        float total = 0;
        float value = 0;
        Quaternion rotation{0, 0, 0, 0};
        Vector3 euler;
        int contributors = 0;
        // The last blended rotation normalised, for a pose that holds.
        bool normalised = false;
        Quaternion blended;
        Quaternion unit;
    };
    // A curve of a bound clip: the channel it feeds (kNone: nothing to drive), or for an
    // Euler axis the group of its transform.
    struct BoundCurve {
        std::uint32_t channel = kNone;
        std::uint32_t group = kNone;
        AnimatedProperty property = AnimatedProperty::PositionX;  // as bound
        int axis = 0;
        std::size_t keyHint = 0;
        bool sorted = false;
        std::size_t keyCount = 0;
        Ref<Transform> target;  // what the curve drove when bound; kept while it lives
        bool unresolved = false;  // no target or no float property: looked up again each frame
    };
    // The Euler curves of a clip on one transform, turned into one rotation.
    struct EulerGroup {
        std::uint32_t slot = 0;
        std::uint32_t channel = 0;
        int axes = 0;  // bit per keyed axis
        Vector3 euler;  // this sample's angles
        // The last angles turned into a rotation: held poses and still bones repeat them.
        bool converted = false;
        Vector3 convertedEuler;
        Quaternion rotation;
    };
    struct SlotUse {
        std::uint32_t slot;
        Ref<Transform> ref;  // the transform the slot held when bound
    };
    struct ClipBinding {
        const AnimationClip* clip = nullptr;
        std::uint64_t identity = 0;
        std::size_t curveCount = 0;
        const CurveBinding* curveData = nullptr;  // a reallocated curve list is bound again
        std::vector<BoundCurve> curves;
        std::vector<EulerGroup> groups;
        std::vector<SlotUse> slots;  // every slot the binding drives, to check they live
        bool retry = false;               // some curve is unresolved
        bool bound = false;
    };
    struct Contribution {
        std::uint32_t channel;
        float weight;
        float value;
        Quaternion rotation;
        Vector3 euler;
    };

    ClipBinding& bindingFor(Transform& root, const AnimationClip& clip, BindingCache& bindings);
    void bind(ClipBinding& b, Transform& root, BindingCache& bindings);
    bool stillValid(ClipBinding& b, Transform& root, BindingCache& bindings);
    std::uint32_t slotFor(Transform* target);
    std::uint32_t channelFor(std::uint32_t slot, AnimatedProperty property, int floatId);
    const Vector3& baseEuler(Slot& slot);
    void gather(std::uint32_t index, float weight);
    void flushPending();
    void write(Channel& ch);

    std::vector<Slot> slots_;
    std::vector<Channel> channels_;
    std::vector<ClipBinding> clips_;
    std::vector<std::uint32_t> touched_;  // channels touched this frame, in first-touch order
    std::vector<std::uint32_t> layerTouched_;
    std::vector<std::uint32_t> pendingSlots_;
    std::vector<Contribution> contributions_;
    std::uint64_t frame_ = 0;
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
