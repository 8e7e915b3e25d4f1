#pragma once
// The clip player: named clips, each with a playing state (time, speed, weight, layer, wrap).
// Playing states advance in game time after the frame's updates and their blend is written to
// the transforms below the object; events the playing time passes call methods by name on the
// object's components (Messages).
//
//   anim.addClip(walk);                      // under the clip's own name
//   anim.crossFade("Walk", 0.2f);            // fades the others out and stops them
//   anim.state("Die")->layer = 13;           // a higher layer overrides the lower ones
//   if (anim.state("Bolt")->normalizedTime() > 0.9f) …
#include "platform/animation/AnimationClip.h"
#include "platform/animation/internal/Playback.h"
#include "platform/core/Behaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

enum class PlayMode { StopAll, StopSameLayer };

// Poses are always sampled; the setting is kept for content.
enum class AnimationCullingType { AlwaysAnimate, BasedOnRenderers };
TORMEVIK_ENUM_NAMES(AnimationCullingType, AlwaysAnimate, BasedOnRenderers)
TORMEVIK_ENUM_NAMES(PlayMode, StopAll, StopSameLayer)

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0; }

    // Playing time in seconds; it keeps counting through loops.
    float time() const { return static_cast<float>(time_); }
    // Jumps there: the next pass starts at t, and events at t itself fire.
    void setTime(float t);
    // time / length.
    float normalizedTime() const;
    void setNormalizedTime(float n);

    float weight() const { return weight_; }
    void setWeight(float w);  // ends a fade in progress
    // Playing or not. Enabling plays from the current time without touching other states.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    float speed = 1;
    int layer = 0;
    WrapMode wrapMode = WrapMode::Once;  // the clip's, until changed

private:
    friend class Animation;
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip);
    void start();  // from the current time, counting a new run
    void halt();   // stops and rewinds
    void fadeTo(float target, float fadeLength, bool stopAtZero);

    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    double time_ = 0;
    float weight_ = 0;
    bool enabled_ = false;
    bool fresh_ = false;  // the next pass includes its start time
    bool fading_ = false;
    bool stopWhenFaded_ = false;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;  // weight per second
    std::uint64_t id_ = 0;
    std::uint64_t run_ = 0;  // changes on every start, stop and jump
};

class Animation : public Behaviour {
public:
    std::shared_ptr<AnimationClip> clip;  // what play() plays
    bool playAutomatically = true;
    bool animatePhysics = false;  // kept for content; poses follow the frame, not the physics step
    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;

    Animation() = default;
    // Settings only: the copy has fresh, stopped states.
    Animation(const Animation& other);
    ~Animation() override;

    template <class V>
    void describe(V& v) {
        v("clip", clip);
        v("clips", clips_);
        v("playAutomatically", playAutomatically);
        v("animatePhysics", animatePhysics);
        v("cullingType", cullingType);
    }

    // A clip under a name (replacing the clip of that name, whose state restarts stopped).
    void addClip(std::shared_ptr<AnimationClip> c, std::string name);
    void addClip(std::shared_ptr<AnimationClip> c);  // under its own name
    void removeClip(std::string_view name);
    bool hasClip(std::string_view name) const;
    std::shared_ptr<AnimationClip> getClip(std::string_view name) const;
    std::size_t clipCount() const { return clips_.size(); }

    // The default clip; false (and a log line) when there is none.
    bool play();
    // Plays the named clip at full weight, stopping the others (all, or those on its layer).
    // A clip that is already playing keeps its time. False when there is no such clip.
    bool play(std::string_view name, PlayMode mode = PlayMode::StopAll);
    // Fades the named clip in and the others out over fadeLength seconds; the faded-out ones
    // stop. Calling it again each frame does not restart the fade.
    bool crossFade(std::string_view name, float fadeLength = 0.3f,
                   PlayMode mode = PlayMode::StopAll);
    // Moves the clip's weight towards target over fadeLength without touching the others.
    bool blend(std::string_view name, float targetWeight = 1, float fadeLength = 0.3f);
    void stop();
    void stop(std::string_view name);

    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // Null when there is no clip of that name.
    AnimationState* state(std::string_view name);
    // In the order the clips were added; null when none plays.
    AnimationState* firstPlayingState();
    std::vector<AnimationState*> states();

protected:
    void onStart() override;
    void onEnable() override;
    void lateUpdate() override;

private:
    struct ClipEntry {
        std::string name;  // empty: the clip's own
        std::shared_ptr<AnimationClip> clip;
        template <class V>
        void describe(V& v) {
            v("name", name);
            v("clip", clip);
        }
    };
    struct PendingEvent {
        std::uint64_t state;
        std::uint64_t run;
        std::shared_ptr<AnimationClip> clip;  // kept alive while its events are delivered
        std::size_t index;
    };

    void syncStates();
    AnimationState* find(std::string_view name);
    AnimationState* defaultState();
    void stopOthers(const AnimationState& keep, PlayMode mode);
    void advance(float deltaTime);
    void deliverEvents();

    std::vector<ClipEntry> clips_;
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::size_t synced_ = 0;
    bool started_ = false;
    std::vector<animation_internal::Sample> samples_;
    std::vector<PendingEvent> pending_;
    animation_internal::BindingCache bindings_;
    animation_internal::PoseMixer mixer_;
    std::unordered_set<std::string> unanswered_;
};
