/*
 * Evaluates keyframed float curves, edits a clip's curves and events, maps playing time onto a
 * clip and keeps the table of named float setters. The curve code rests on keys being sorted by
 * time: constructors and addKey establish that order, and both evaluate overloads use it to find a
 * segment by binary search before handing its two keys to hermite. The setter table is shared by
 * the whole program: add hands out an id, find looks it up by name, and set calls through it.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <map>

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    // The sort is stable, so keys that share a time keep their given order and can form a jump.
    // With keys (0, 0), (1, 5), (1, 9), (2, 9) the curve heads for 5 just before 1 and reads 9 at
    // 1, because the search lands on the last key of equal time.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(std::vector<std::pair<float, float>> points) {
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    AnimationCurve c;
    c.keys.reserve(points.size());
    for (const auto& [t, v] : points)
        c.keys.push_back({t, v, 0, 0});
    for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) {
        const float dt = c.keys[i + 1].time - c.keys[i].time;
        // Two points at the same time get slope 0 instead of a division by zero. Otherwise both
        // facing tangents equal the segment slope, which reduces the Hermite form to a straight
        // line: (0, 0) to (2, 6) gives slope 3, and time 1 evaluates to 3.
        const float slope = dt > 0 ? (c.keys[i + 1].value - c.keys[i].value) / dt : 0;
        c.keys[i].outTangent = slope;
        c.keys[i + 1].inTangent = slope;
    }
    return c;
}

AnimationCurve AnimationCurve::constant(float value, float start, float end) {
    // An empty or reversed range collapses to one key, which evaluates to the same value at any
    // time.
    if (end <= start) return AnimationCurve({{start, value, 0, 0}});
    return AnimationCurve({{start, value, 0, 0}, {end, value, 0, 0}});
}

void AnimationCurve::addKey(Keyframe key) {
    // upper_bound places the new key after those of equal time, the same tie rule as the
    // constructor's stable sort.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys.insert(at, key);
}

namespace {
// Cubic Hermite between k0 and k1; a step when either tangent is infinite.
float hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    const float dt = k1.time - k0.time;
    // An infinite tangent has to be caught before the polynomial, where it would be multiplied by
    // zero at s = 0 and give NaN. The step holds k0's value until the next key takes over.
    if (dt <= 0 || std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per second while s runs from 0 to 1, so each is scaled by dt.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// Index of the last key at or before time. Needs keys.front().time <= time, or the subtraction
// below wraps around; callers also ensure time < keys.back().time, so that index + 1 is a valid
// key.
std::size_t segmentOf(const std::vector<Keyframe>& keys, float time) {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<std::size_t>(next - keys.begin()) - 1;
}
}  // namespace

float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const std::size_t i = segmentOf(keys, time);
    return hermite(keys[i], keys[i + 1], time);
}

float AnimationCurve::evaluate(float time, std::size_t& segment) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The segment the search would find: its first key at or before time, its second after.
    const std::size_t n = keys.size();
    // Half-open like the search, so a zero-length segment between keys of equal time never matches
    // and both overloads agree. The bounds test also rejects an index left over from a longer key
    // list.
    auto holds = [&](std::size_t i) {
        return i + 1 < n && keys[i].time <= time && time < keys[i + 1].time;
    };
    std::size_t i = segment;
    if (!holds(i)) {
        // Tries the following segment first, which suits small forward steps; a jump, such as a
        // loop returning to the start, falls back to the search.
        i = holds(i + 1) ? i + 1 : segmentOf(keys, time);
        segment = i;
    }
    return hermite(keys[i], keys[i + 1], time);
}

MessageArg AnimationEvent::argument() const {
    if (!stringParameter.empty()) return stringParameter;
    if (intParameter != 0) return intParameter;
    if (floatParameter != 0) return floatParameter;
    return {};
}

void AnimationClip::setCurve(std::string path, AnimatedProperty property, AnimationCurve curve,
                             std::string propertyName) {
    // Has to read the duration before curve is moved from below. Length only grows: putting a 1.5
    // s curve on a 2 s clip leaves it at 2.
    length = std::max(length, curve.duration());
    for (auto& c : curves) {
        // The name is part of the match, so several Float curves can drive different properties of
        // one object.
        if (c.path == path && c.property == property && c.propertyName == propertyName) {
            c.curve = std::move(curve);
            return;
        }
    }
    curves.push_back({std::move(path), property, std::move(propertyName), std::move(curve)});
}

void AnimationClip::addEvent(AnimationEvent event) {
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
}

void AnimationClip::addEvent(float time, std::string functionName, std::string stringParameter) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    e.stringParameter = std::move(stringParameter);
    addEvent(std::move(e));
}

float AnimationClip::wrapTime(double time, WrapMode mode) const {
    // A clip without length has only time 0, and the wrapping below never has to work with a zero
    // length.
    if (length <= 0) return 0;
    const float t = static_cast<float>(time);
    // For a 2 s clip at playing time 2.5, Loop gives 0.5, PingPong gives 1.5 on the way back, and
    // the other modes hold 2.
    switch (mode) {
        case WrapMode::Loop:
            return Mathf::repeat(t, length);
        case WrapMode::PingPong:
            return Mathf::pingPong(t, length);
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return Mathf::clamp(t, 0.0f, length);
}

// Counting starts at 1, so 0 is not handed out as an identity.
std::uint64_t AnimationClip::Identity::next() {
    static std::uint64_t last = 0;
    return ++last;
}

namespace AnimatedFloats {
namespace {
// An id is an index into setters. Entries are replaced but not removed, so an id stays valid once
// given out.
struct Table {
    std::vector<Setter> setters;
    std::map<std::string, int, std::less<>> ids;
};
Table& table() {
    // Built on first use, so a registration made during static initialization finds the table
    // ready whatever the order of the source files.
    static Table t;
    return t;
}
}  // namespace

int add(std::string name, Setter setter) {
    Table& t = table();
    if (auto it = t.ids.find(name); it != t.ids.end()) {
        // Registering a name again keeps its id, so curves already resolved to it reach the new
        // setter.
        t.setters[static_cast<std::size_t>(it->second)] = std::move(setter);
        return it->second;
    }
    const int id = static_cast<int>(t.setters.size());
    t.setters.push_back(std::move(setter));
    t.ids.emplace(std::move(name), id);
    return id;
}

int find(std::string_view name) {
    const Table& t = table();
    auto it = t.ids.find(name);
    return it == t.ids.end() ? -1 : it->second;
}

void set(int id, SceneObject& target, float value) {
    const Table& t = table();
    if (id < 0 || static_cast<std::size_t>(id) >= t.setters.size()) return;
    // Calling an empty std::function would throw, so a name registered without a setter is ignored
    // here.
    if (t.setters[static_cast<std::size_t>(id)])
        t.setters[static_cast<std::size_t>(id)](target, value);
}
}  // namespace AnimatedFloats
