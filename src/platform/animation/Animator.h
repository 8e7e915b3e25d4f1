#pragma once
// A small state machine over clips: boolean parameters, states that each play a clip, and
// transitions taken when their conditions hold. Menus and result screens use it to slide in
// and out; their closing clips raise the events the controllers handle by name.
//
//   auto pause = std::make_shared<AnimatorController>();
//   pause->parameters = {{"Pause", true}};
//   pause->states = {{"Open", openClip}, {"Close", closeClip}};
//   pause->transitions = {{.from = "Open", .to = "Close", .conditions = {{"Pause", false}}}};
//   animator.controller = pause;
//   animator.setBool("Pause", false);   // taken at the next evaluation
#include "platform/animation/AnimationClip.h"
#include "platform/animation/internal/Playback.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;

    template <class V>
    void describe(V& v) {
        v("name", name);
        v("defaultValue", defaultValue);
    }
};

struct AnimatorStateDesc {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the state holds the pose
    float speed = 1;

    template <class V>
    void describe(V& v) {
        v("name", name);
        v("clip", clip);
        v("speed", speed);
    }
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;

    template <class V>
    void describe(V& v) {
        v("parameter", parameter);
        v("value", value);
    }
};

struct AnimatorTransition {
    std::string from;  // ignored when anyState
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    float duration = 0;  // seconds of blending from the old pose into the new
    bool anyState = false;

    template <class V>
    void describe(V& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
        v("duration", duration);
        v("anyState", anyState);
    }
};

// Content builds one per screen or rig; animators share it and keep their own state.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDesc> states;
    std::string defaultState;                     // empty: the first state
    std::vector<AnimatorTransition> transitions;  // tried in order, any-state ones first

    // -1 when there is no such state.
    int stateIndex(std::string_view stateName) const;
    // One line per name that does not resolve (content checks report them).
    std::vector<std::string> problems() const;

    template <class V>
    void describe(V& v) {
        v("name", name);
        v("parameters", parameters);
        v("states", states);
        v("defaultState", defaultState);
        v("transitions", transitions);
    }
};

enum class AnimatorUpdateMode {
    Normal,        // game time
    UnscaledTime,  // keeps moving while the game is slowed or paused
};
TORMEVIK_ENUM_NAMES(AnimatorUpdateMode, Normal, UnscaledTime)

class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    Animator() = default;
    // Settings only: the copy starts in the default state with default parameters.
    Animator(const Animator& other);
    ~Animator() override;

    template <class V>
    void describe(V& v) {
        v("controller", controller);
        v("updateMode", updateMode);
    }

    // Unknown names log once and change nothing (get reads false).
    void setBool(std::string_view parameter, bool value);
    bool getBool(std::string_view parameter);

    // Empty without a controller. During a transition: the state being blended in.
    const std::string& currentStateName();
    // Time in the current state over its clip's length (keeps counting through loops).
    float currentNormalizedTime();
    bool isInTransition() const { return previous_.index >= 0; }

protected:
    // Object deactivation restarts the default state (parameters keep their values); switching
    // the component off only pauses it, holding the pose.
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    struct Playing {
        int index = -1;
        double time = 0;
        bool fresh = false;
        std::uint64_t run = 0;
    };
    struct PendingEvent {
        std::uint64_t run;
        std::shared_ptr<AnimationClip> clip;
        std::size_t index;
    };

    bool bind();
    int parameterIndex(std::string_view parameter);
    void enter(int stateIndex);
    bool conditionsHold(const AnimatorTransition& t) const;
    void takeTransitions();
    void advance(float deltaTime);
    void advanceState(Playing& p, float deltaTime, float weight);
    void deliverEvents();

    const AnimatorController* bound_ = nullptr;
    std::vector<bool> values_;
    Playing current_;
    Playing previous_;  // the state blending out during a transition
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    std::uint64_t runs_ = 0;
    bool restartOnEnable_ = false;
    std::vector<animation_internal::Sample> samples_;
    std::vector<PendingEvent> pending_;
    animation_internal::BindingCache bindings_;
    animation_internal::PoseMixer mixer_;
    std::unordered_set<std::string> warned_;
    std::unordered_set<std::string> unanswered_;  // event names, warned about once
};
