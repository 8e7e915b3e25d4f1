/*
 * Plays the clips of a state machine whose transitions are driven by bool parameters and exit
 * times, blending from the old state to the new one. Each lateUpdate runs advance: bind picks up a
 * changed controller, takeTransitions may switch state, and advanceState moves the playing states
 * on while filling samples_ and pending_. The mixer then writes the pose and deliverEvents sends
 * the collected events. The parameter and state accessors also call bind first, so they work
 * before the first frame. Run numbers tie a pending event to the stay in a state that produced it.
 */
#include "platform/animation/Animator.h"

#include "platform/core/FrameProfile.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/core/Time.h"

#include <algorithm>

using animation_internal::kTimeSlack;

// ---- AnimatorController -----------------------------------------------------------------

int AnimatorController::stateIndex(std::string_view stateName) const {
    // The first state of a name wins when names repeat.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> AnimatorController::problems() const {
    std::vector<std::string> out;
    auto knownParameter = [&](const std::string& p) {
        return std::any_of(parameters.begin(), parameters.end(),
                           [&](const AnimatorParameter& x) { return x.name == p; });
    };
    // An empty default is not reported, since bind then starts in the first state.
    if (!defaultState.empty() && stateIndex(defaultState) < 0)
        out.push_back(fmt::format("default state \"{}\" is not a state", defaultState));
    for (const AnimatorTransition& t : transitions) {
        if (!t.anyState && stateIndex(t.from) < 0)
            out.push_back(fmt::format("transition from unknown state \"{}\"", t.from));
        if (stateIndex(t.to) < 0)
            out.push_back(fmt::format("transition to unknown state \"{}\"", t.to));
        if (t.conditions.empty() && !t.hasExitTime)
            out.push_back(
                fmt::format("transition to \"{}\" has neither conditions nor exit time", t.to));
        for (const AnimatorCondition& c : t.conditions) {
            if (!knownParameter(c.parameter))
                out.push_back(fmt::format("transition to \"{}\" tests unknown parameter \"{}\"",
                                          t.to, c.parameter));
        }
    }
    return out;
}

// ---- Animator ---------------------------------------------------------------------------

Animator::Animator(const Animator& other)
    : Behaviour(other), controller(other.controller), updateMode(other.updateMode) {}

Animator::~Animator() = default;

// Brings the playback data in line with controller; false when there is none. A new controller
// resets the parameters to their defaults and enters its start state, while an unchanged one
// returns early and keeps everything.
bool Animator::bind() {
    if (!controller) {
        // Forgetting the bound controller means that assigning it again later, even the same one,
        // starts it afresh.
        bound_ = nullptr;
        current_ = {};
        previous_ = {};
        return false;
    }
    if (controller.get() == bound_) return true;
    bound_ = controller.get();
    values_.clear();
    for (const AnimatorParameter& p : bound_->parameters)
        values_.push_back(p.defaultValue);
    int start = bound_->defaultState.empty() ? 0 : bound_->stateIndex(bound_->defaultState);
    if (start < 0) {
        Log::warn("animator on {}: no default state \"{}\"", name(), bound_->defaultState);
        start = 0;
    }
    current_ = {};
    previous_ = {};
    // A controller without states enters none, which is why callers test current_.index before
    // using it as an index.
    if (start < static_cast<int>(bound_->states.size())) enter(start);
    return true;
}

int Animator::parameterIndex(std::string_view parameter) {
    if (!bind()) return -1;
    const auto& params = bound_->parameters;
    // Parameters appended to the controller after binding get their defaults here, while earlier
    // values stay. With two values stored and three parameters, only the third is added.
    while (values_.size() < params.size())
        values_.push_back(params[values_.size()].defaultValue);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (params[i].name == parameter) return static_cast<int>(i);
    }
    return -1;
}

void Animator::setBool(std::string_view parameter, bool value) {
    const int i = parameterIndex(parameter);
    if (i < 0) {
        // The insert succeeds once per key, so a wrong name used each frame logs a single line.
        // The prefix keeps parameter names apart from the state names held in the same set.
        if (warned_.insert("parameter " + std::string(parameter)).second)
            Log::warn("animator on {}: no parameter \"{}\"", name(), parameter);
        return;
    }
    values_[static_cast<std::size_t>(i)] = value;
}

bool Animator::getBool(std::string_view parameter) {
    const int i = parameterIndex(parameter);
    if (i < 0) {
        if (warned_.insert("parameter " + std::string(parameter)).second)
            Log::warn("animator on {}: no parameter \"{}\"", name(), parameter);
        return false;
    }
    return values_[static_cast<std::size_t>(i)];
}

const std::string& Animator::currentStateName() {
    // Gives the returned reference something lasting to point at when no state is playing.
    static const std::string none;
    if (!bind() || current_.index < 0) return none;
    return bound_->states[static_cast<std::size_t>(current_.index)].name;
}

float Animator::currentNormalizedTime() {
    if (!bind() || current_.index < 0) return 0;
    const auto& clip = bound_->states[static_cast<std::size_t>(current_.index)].clip;
    // A state without a clip (or an empty one) is done as soon as it starts.
    if (!clip || clip->length <= 0) return 1;
    // Not wrapped, so it passes 1 on looping clips: 5 s into a 2 s loop reads 2.5, and an exit
    // time of 2.5 means two and a half passes.
    return static_cast<float>(current_.time / clip->length);
}

void Animator::enter(int stateIndex) {
    // A new run number even when the same state is entered again, so events still pending from the
    // earlier stay no longer match. The fresh flag makes the first pass include time 0.
    current_ = {stateIndex, 0.0, true, ++runs_};
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every frame
    // Conditions are joined by "and". An unknown parameter, or one with no stored value yet,
    // counts as not holding. With an exit time and no conditions the loop is skipped and the exit
    // time alone decides.
    for (const AnimatorCondition& c : t.conditions) {
        const auto& params = bound_->parameters;
        auto it = std::find_if(params.begin(), params.end(),
                               [&](const AnimatorParameter& p) { return p.name == c.parameter; });
        if (it == params.end()) return false;
        const auto i = static_cast<std::size_t>(it - params.begin());
        if (i >= values_.size() || values_[i] != c.value) return false;
    }
    return true;
}

void Animator::takeTransitions() {
    // A blend runs to its end before another transition is considered, so there are never more
    // than two states to mix.
    if (isInTransition() || current_.index < 0) return;
    const float normalized = currentNormalizedTime();
    const std::string& here = bound_->states[static_cast<std::size_t>(current_.index)].name;
    // The first pass looks at any-state transitions, the second at those leaving the current
    // state. Within a pass the controller's order decides, and at most one transition is taken per
    // call.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : bound_->transitions) {
            if (t.anyState != (pass == 0)) continue;
            if (!t.anyState && t.from != here) continue;
            const int target = bound_->stateIndex(t.to);
            if (target < 0) {
                if (warned_.insert("state " + t.to).second)
                    Log::warn("animator on {}: no state \"{}\"", name(), t.to);
                continue;
            }
            // Without this, an any-state transition would restart its own target for as long as
            // its conditions hold. A transition that names the state as its own source may still
            // restart it.
            if (t.anyState && target == current_.index) continue;
            if (!conditionsHold(t)) continue;
            // The slack absorbs rounding in summed frame times. With exitTime 0.9 on a 2 s clip
            // the transition opens at about 1.8 s.
            if (t.hasExitTime && normalized < t.exitTime - kTimeSlack) continue;
            if (t.duration > 0) {
                // Must come before enter, which overwrites current_. The copy keeps its time and
                // run number, so the outgoing state plays on and its events still count. With no
                // duration the switch is immediate.
                previous_ = current_;
                blendElapsed_ = 0;
                blendDuration_ = t.duration;
            }
            enter(target);
            return;
        }
    }
}

void Animator::onEnable() {
    // Only the playing state restarts; parameter values are kept. If the controller was swapped in
    // the meantime, bind does the start instead.
    if (restartOnEnable_ && bound_ && bound_ == controller.get()) {
        previous_ = {};
        const int start = bound_->defaultState.empty()
                              ? 0
                              : std::max(0, bound_->stateIndex(bound_->defaultState));
        if (start < static_cast<int>(bound_->states.size())) enter(start);
    }
    restartOnEnable_ = false;
}

void Animator::onDisable() {
    // Switching off just the component keeps the state and its time for later; only an inactive
    // object leads to a restart.
    if (!gameObject().activeInHierarchy()) restartOnEnable_ = true;
}

void Animator::lateUpdate() {
    FrameProfile::Scope scope(FrameProfile::Section::Animation);
    advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                           : Time::deltaTime());
}

void Animator::advanceState(Playing& p, float deltaTime, float weight) {
    const AnimatorStateDesc& desc = bound_->states[static_cast<std::size_t>(p.index)];
    const double from = p.time;
    // Time runs on even without a clip. The unwrapped value is stored, so loops keep counting and
    // the event search gets the whole span from the old time to the new.
    p.time = from + static_cast<double>(deltaTime) * desc.speed;
    const bool includeFrom = p.fresh;
    p.fresh = false;
    if (!desc.clip) return;
    const AnimationClip& clip = *desc.clip;
    // A state stays until a transition leaves it, so a clip that would stop holds its end.
    const WrapMode mode = clip.wrapMode == WrapMode::Once ? WrapMode::ClampForever : clip.wrapMode;
    // For a 1 s clip at playing time 1.4, Once samples the end at 1.0 and Loop samples 0.4.
    samples_.push_back({&clip, clip.wrapTime(p.time, mode), weight, 0});
    animation_internal::forEachPassedEvent(clip, mode, from, p.time, includeFrom,
                                           [&](std::size_t i) {
                                               pending_.push_back({p.run, desc.clip, i});
                                           });
}

void Animator::advance(float deltaTime) {
    if (!bind()) return;
    // Transitions are judged on the time reached in the previous frame, so a state that passes its
    // exit time now is left on the next call.
    takeTransitions();
    if (current_.index < 0) return;
    samples_.clear();
    pending_.clear();

    float weight = 1;
    if (isInTransition()) {
        blendElapsed_ += deltaTime;
        // The two weights add up to 1: 0.05 s into a 0.25 s blend the new state has 0.2 and the
        // old one 0.8.
        weight = blendDuration_ > 0 ? std::min(1.0f, blendElapsed_ / blendDuration_) : 1.0f;
        if (weight >= 1 - kTimeSlack) {  // summed frame times land a hair short
            previous_ = {};
        } else {
            advanceState(previous_, deltaTime, 1 - weight);
        }
    }
    advanceState(current_, deltaTime, weight);

    // The pose is written before events go out, so receivers see this frame's transforms.
    if (!samples_.empty()) mixer_.apply(transform(), samples_, bindings_);
    if (!pending_.empty()) deliverEvents();
}

void Animator::deliverEvents() {
    const Ref<Animator> self(this);
    // The list is ours while a receiver runs; its buffer comes back for the next frame.
    std::vector<PendingEvent> events;
    // Swapping lets a receiver cause new entries in pending_ without disturbing this loop.
    events.swap(pending_);
    auto keepBuffer = [&] {
        events.clear();
        // The emptied buffer is handed back only if nothing was queued meanwhile, so new entries
        // are not lost.
        if (pending_.empty()) pending_.swap(events);
    };
    for (const PendingEvent& p : events) {
        // An earlier receiver may have caused a state to be entered again; events of a run that is
        // neither current nor blending out are dropped.
        if (p.run != current_.run && p.run != previous_.run) continue;
        const AnimationEvent& e = p.clip->events[p.index];
        if (!Messages::send(gameObject(), e.functionName, e.argument()) &&
            unanswered_.insert(e.functionName).second) {
            Log::warn("animation event {} on {} has no receiver", e.functionName, name());
        }
        // The receiver may have closed the screen this animator belongs to.
        if (!self) return;
        // Once a receiver has disabled the animator or its object, the remaining events of this
        // frame are discarded.
        if (!enabled() || !gameObject().activeInHierarchy()) {
            keepBuffer();
            return;
        }
    }
    keepBuffer();
}

REGISTER_COMPONENT(Animator)
