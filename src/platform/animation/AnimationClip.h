#pragma once
// Animation data: keyframed curves on the transforms below an animated object, and timed
// events that call a method by name. Clips are shared assets (std::shared_ptr<AnimationClip>);
// the components that play them keep their own per-object playback state.
#include "platform/core/Fields.h"
#include "platform/core/Messages.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class SceneObject;

enum class WrapMode {
    Once,          // stops at the end
    Loop,          // starts over
    PingPong,      // runs back and forth
    ClampForever,  // holds the last pose and keeps playing
};
TORMEVIK_ENUM_NAMES(WrapMode, Once, Loop, PingPong, ClampForever)

// One key of a curve. Tangents are slopes (value per second) on either side of the key; an
// infinite tangent makes the segment a step.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    template <class V>
    void describe(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

// A float over time, cubic Hermite between keys and flat outside them.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // sorted by time

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k);

    // Straight segments through (time, value) points: the tangents are the segment slopes.
    static AnimationCurve linear(std::vector<std::pair<float, float>> points);
    static AnimationCurve constant(float value, float start = 0, float end = 0);

    float evaluate(float time) const;
    // The same value as evaluate(time). `segment` keeps the key index the last call landed
    // on, so a curve sampled forward in time steps on from there instead of searching the
    // keys again; any other time still finds its segment. Keys must be sorted.
    float evaluate(float time, std::size_t& segment) const;
    // Inserts in time order.
    void addKey(Keyframe key);
    float duration() const { return keys.empty() ? 0 : keys.back().time; }

    template <class V>
    void describe(V& v) {
        v("keys", keys);
    }
};

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,  // local Euler angles in degrees, applied as a rotation
    EulerY,
    EulerZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Float,  // a named property registered with AnimatedFloats (UI colours, fill amounts)
};
TORMEVIK_ENUM_NAMES(AnimatedProperty, PositionX, PositionY, PositionZ, EulerX, EulerY, EulerZ,
                    ScaleX, ScaleY, ScaleZ, Float)

// A curve bound to a property of the object at path below the animated one ("" = itself).
struct CurveBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::string propertyName;  // only for Float
    AnimationCurve curve;

    template <class V>
    void describe(V& v) {
        v("path", path);
        v("property", property);
        v("propertyName", propertyName);
        v("curve", curve);
    }
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;

    // The one argument the receiver gets: the string when set, else a non-zero int, else the
    // float. Receivers convert it to their parameter type, so an unset one reads as 0 or "".
    MessageArg argument() const;

    template <class V>
    void describe(V& v) {
        v("time", time);
        v("functionName", functionName);
        v("stringParameter", stringParameter);
        v("intParameter", intParameter);
        v("floatParameter", floatParameter);
    }
};

class AnimationClip {
public:
    std::string name;
    float length = 0;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<CurveBinding> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, WrapMode mode = WrapMode::Once)
        : name(std::move(clipName)), length(clipLength), wrapMode(mode) {}

    // Adds or replaces the curve of path/property and stretches length to cover it.
    void setCurve(std::string path, AnimatedProperty property, AnimationCurve curve,
                  std::string propertyName = {});
    // Keeps events in time order; events at the same time keep the order they were added in.
    void addEvent(AnimationEvent event);
    void addEvent(float time, std::string functionName, std::string stringParameter = {});

    // Where a playing time lands on the clip under the given wrap mode.
    float wrapTime(double time, WrapMode mode) const;

    // Tells clips apart for the players that cache what a clip's curves drive: no two clips
    // alive share it, and a copy or an assignment gets a new one.
    std::uint64_t identity() const { return identity_.value; }

    template <class V>
    void describe(V& v) {
        v("name", name);
        v("length", length);
        v("wrapMode", wrapMode);
        v("curves", curves);
        v("events", events);
    }

private:
    struct Identity {
        std::uint64_t value = next();
        Identity() = default;
        Identity(const Identity&) : value(next()) {}
        Identity& operator=(const Identity&) {
            value = next();
            return *this;
        }
        static std::uint64_t next();
    };
    Identity identity_;
};

// Float properties other modules expose to curves by name, e.g. "Image.alpha".
namespace AnimatedFloats {
using Setter = std::function<void(SceneObject&, float)>;
// Returns the id curves resolve the name to.
int add(std::string name, Setter setter);
// The id of a name, or -1.
int find(std::string_view name);
void set(int id, SceneObject& target, float value);
}  // namespace AnimatedFloats
