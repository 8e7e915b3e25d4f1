/*
 * Plays named clips on an object, blending them by weight and layer and sending the events they
 * pass. Each usable entry of the clip list gets a state holding its time, weight and fade;
 * syncStates builds these late, so methods that look up a state to start it call it first. play,
 * crossFade and blend only change states; advance, run from lateUpdate, moves fades and times,
 * hands the samples to the mixer and delivers events last. A state's run number grows whenever it
 * starts, stops or jumps, which lets deliverEvents drop events of a run that is over.
 */
#include "platform/animation/Animation.h"

#include "platform/core/FrameProfile.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace {
// Ids are not reused, so a pending event cannot be matched to a new state that took over the name
// of a removed one.
std::uint64_t nextStateId() {
    static std::uint64_t id = 0;
    return ++id;
}
// The entry's own name wins over the clip's. The static empty string keeps the returned reference
// valid when there is neither.
const std::string& entryName(const std::string& name, const std::shared_ptr<AnimationClip>& c) {
    static const std::string none;
    if (!name.empty()) return name;
    return c ? c->name : none;
}
}  // namespace

using animation_internal::kTimeSlack;

// ---- AnimationState ---------------------------------------------------------------------

AnimationState::AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)), id_(nextStateId()) {
    if (clip_) wrapMode = clip_->wrapMode;
}

// Marking the state fresh lets an event exactly at the new time count, and the new run number
// discards events still pending from before the jump.
void AnimationState::setTime(float t) {
    time_ = t;
    fresh_ = true;
    ++run_;
}

// Not wrapped: advance lets the time of a looping clip grow, so time 3 in a clip of length 2 gives
// 1.5.
float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? static_cast<float>(time_ / len) : 0.0f;
}

void AnimationState::setNormalizedTime(float n) {
    setTime(n * length());
}

void AnimationState::setWeight(float w) {
    weight_ = w;
    // Ends a running fade, which would otherwise move the weight away again in the next advance.
    fading_ = false;
}

// Switching off keeps the time, so switching on again resumes there; halt is the one that rewinds
// to 0.
void AnimationState::setEnabled(bool on) {
    if (on == enabled_) return;
    if (on) {
        start();
    } else {
        enabled_ = false;
        fading_ = false;
        ++run_;
    }
}

void AnimationState::start() {
    enabled_ = true;
    fresh_ = true;
    ++run_;
}

void AnimationState::halt() {
    enabled_ = false;
    fading_ = false;
    time_ = 0;
    ++run_;
}

// The rate is for a full unit of weight, so a shorter way takes less time: from 0.5 to 1 with
// fadeLength 0.4 the rate is 2.5 and the fade lasts 0.2 seconds. fadeLength must be above 0;
// crossFade and blend handle the rest themselves.
void AnimationState::fadeTo(float target, float fadeLength, bool stopAtZero) {
    fading_ = true;
    fadeTarget_ = target;
    fadeRate_ = 1.0f / fadeLength;
    stopWhenFaded_ = stopAtZero;
}

// ---- Animation --------------------------------------------------------------------------

Animation::Animation(const Animation& other)
    : Behaviour(other),
      clip(other.clip),
      playAutomatically(other.playAutomatically),
      animatePhysics(other.animatePhysics),
      cullingType(other.cullingType),
      clips_(other.clips_) {}

Animation::~Animation() = default;

// Only the number of entries is compared, so code that swaps a clip in place must renew the state
// itself, as addClip does. Entries without a clip are skipped, and of several with one name the
// first gets the state.
void Animation::syncStates() {
    if (synced_ == clips_.size()) return;
    for (const ClipEntry& e : clips_) {
        const std::string& name = entryName(e.name, e.clip);
        if (!e.clip || find(name)) continue;
        states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(name, e.clip)));
    }
    synced_ = clips_.size();
}

AnimationState* Animation::find(std::string_view name) {
    for (auto& s : states_) {
        if (s->name_ == name) return s.get();
    }
    return nullptr;
}

void Animation::addClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) return;
    syncStates();
    if (name.empty()) name = c->name;
    auto it = std::find_if(clips_.begin(), clips_.end(),
                           [&](const ClipEntry& e) { return entryName(e.name, e.clip) == name; });
    if (it != clips_.end()) {
        it->clip = c;
        // The new state starts out stopped at time 0, and pointers to the old one become invalid.
        for (auto& s : states_) {
            if (s->name_ == name) s = std::unique_ptr<AnimationState>(new AnimationState(name, c));
        }
        return;
    }
    clips_.push_back({name, c});
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(std::move(name), c)));
    synced_ = clips_.size();
}

void Animation::addClip(std::shared_ptr<AnimationClip> c) {
    if (c) addClip(c, c->name);
}

void Animation::removeClip(std::string_view name) {
    syncStates();
    std::erase_if(clips_, [&](const ClipEntry& e) { return entryName(e.name, e.clip) == name; });
    std::erase_if(states_, [&](const auto& s) { return s->name_ == name; });
    synced_ = clips_.size();
}

bool Animation::hasClip(std::string_view name) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](const ClipEntry& e) {
        return e.clip && entryName(e.name, e.clip) == name;
    });
}

std::shared_ptr<AnimationClip> Animation::getClip(std::string_view name) const {
    for (const ClipEntry& e : clips_) {
        if (e.clip && entryName(e.name, e.clip) == name) return e.clip;
    }
    return nullptr;
}

AnimationState* Animation::state(std::string_view name) {
    syncStates();
    return find(name);
}

std::vector<AnimationState*> Animation::states() {
    syncStates();
    std::vector<AnimationState*> out;
    out.reserve(states_.size());
    for (auto& s : states_)
        out.push_back(s.get());
    return out;
}

AnimationState* Animation::firstPlayingState() {
    syncStates();
    for (auto& s : states_) {
        if (s->enabled_) return s.get();
    }
    return nullptr;
}

// Needs no syncStates: an entry that has no state yet cannot be playing.
bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

bool Animation::isPlaying(std::string_view name) const {
    for (const auto& s : states_) {
        if (s->name_ == name) return s->enabled_;
    }
    return false;
}

// Matches the clip itself first, since its entry may carry another name, then the clip's name. A
// default clip missing from the list is added to it, so it can still be played.
AnimationState* Animation::defaultState() {
    if (!clip) return nullptr;
    syncStates();
    for (auto& s : states_) {
        if (s->clip_ == clip) return s.get();
    }
    if (AnimationState* s = find(clip->name)) return s;
    addClip(clip);
    return find(clip->name);
}

void Animation::stopOthers(const AnimationState& keep, PlayMode mode) {
    for (auto& s : states_) {
        if (s.get() == &keep || !s->enabled_) continue;
        if (mode == PlayMode::StopAll || s->layer == keep.layer) s->halt();
    }
}

bool Animation::play() {
    AnimationState* s = defaultState();
    if (!s) {
        Log::warn("animation on {}: no default clip to play", name());
        return false;
    }
    return play(s->name_, PlayMode::StopAll);
}

bool Animation::play(std::string_view clipName, PlayMode mode) {
    syncStates();
    AnimationState* s = find(clipName);
    if (!s) {
        Log::warn("animation on {}: no clip \"{}\" to play", name(), clipName);
        return false;
    }
    stopOthers(*s, mode);
    // A state already running goes on from its current time instead of restarting. Setting the
    // weight also cancels a fade-out that would have stopped it.
    if (!s->enabled_) s->start();
    s->setWeight(1);
    return true;
}

bool Animation::crossFade(std::string_view clipName, float fadeLength, PlayMode mode) {
    if (fadeLength <= 0) return play(clipName, mode);
    syncStates();
    AnimationState* s = find(clipName);
    if (!s) {
        Log::warn("animation on {}: no clip \"{}\" to fade to", name(), clipName);
        return false;
    }
    for (auto& other : states_) {
        if (other.get() == s || !other->enabled_) continue;
        if (mode == PlayMode::StopAll || other->layer == s->layer)
            other->fadeTo(0, fadeLength, true);
    }
    // A running state fades from the weight it has, so turning back in the middle of a crossfade
    // does not jump.
    if (!s->enabled_) {
        s->start();
        s->weight_ = 0;
    }
    s->fadeTo(1, fadeLength, false);
    return true;
}

// Leaves the other states alone, and a state blended to 0 stays enabled and keeps advancing.
bool Animation::blend(std::string_view clipName, float targetWeight, float fadeLength) {
    syncStates();
    AnimationState* s = find(clipName);
    if (!s) {
        Log::warn("animation on {}: no clip \"{}\" to blend", name(), clipName);
        return false;
    }
    if (!s->enabled_) {
        s->start();
        s->weight_ = 0;
    }
    if (fadeLength <= 0) {
        s->setWeight(targetWeight);
    } else {
        s->fadeTo(targetWeight, fadeLength, false);
    }
    return true;
}

void Animation::stop() {
    for (auto& s : states_) {
        // The time is tested too, because a state switched off by setEnabled keeps its position
        // and has to be rewound as well.
        if (s->enabled_ || s->time_ != 0) s->halt();
    }
}

void Animation::stop(std::string_view clipName) {
    if (AnimationState* s = find(clipName)) s->halt();
}

void Animation::onStart() {
    started_ = true;
    if (playAutomatically && clip && !isPlaying()) play();
}

void Animation::onEnable() {
    // The first enable comes before the fields are set; onStart handles that one.
    if (started_ && playAutomatically && clip && !isPlaying()) play();
}

void Animation::lateUpdate() {
    FrameProfile::Scope scope(FrameProfile::Section::Animation);
    advance(Time::deltaTime());
}

void Animation::advance(float deltaTime) {
    syncStates();
    samples_.clear();
    pending_.clear();

    // Fades go first, so this frame's samples use the new weights and a state that has just faded
    // out is not sampled.
    for (auto& s : states_) {
        if (!s->enabled_ || !s->fading_) continue;
        const float step = s->fadeRate_ * deltaTime;
        // Snaps to the target when the rest is within one step: at 0.9 with a step of 0.2 the
        // weight becomes 1, not 1.1.
        if (std::abs(s->fadeTarget_ - s->weight_) <= step) {
            s->weight_ = s->fadeTarget_;
            s->fading_ = false;
            if (s->stopWhenFaded_ && s->fadeTarget_ <= 0) s->halt();
        } else {
            s->weight_ += s->fadeTarget_ > s->weight_ ? step : -step;
        }
    }

    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_ || !s.clip_) continue;
        const AnimationClip& c = *s.clip_;
        const double from = s.time_;
        double to = from + static_cast<double>(deltaTime) * s.speed;
        // An event exactly at the starting time counts only in the first frame of a run; later
        // frames start where the previous one ended.
        const bool includeFrom = s.fresh_;
        s.fresh_ = false;
        const bool ended = s.wrapMode == WrapMode::Once &&
                           (s.speed >= 0 ? to >= c.length - kTimeSlack : to <= kTimeSlack);
        // Clamped so that the last sample is the exact end of the clip, or its start when played
        // backwards.
        if (ended) to = s.speed >= 0 ? c.length : 0.0;
        s.time_ = to;
        samples_.push_back({&c, c.wrapTime(to, s.wrapMode), s.weight_, s.layer});
        // Must come before the events are queued: halt raises the run number, and events queued
        // with the old one would be dropped as outdated. It also zeroes the time, which is why
        // from and to are locals.
        if (ended) s.halt();
        animation_internal::forEachPassedEvent(c, s.wrapMode, from, to, includeFrom,
                                               [&](std::size_t i) {
                                                   pending_.push_back({s.id_, s.run_, s.clip_, i});
                                               });
    }

    if (!samples_.empty()) mixer_.apply(transform(), samples_, bindings_);
    if (!pending_.empty()) deliverEvents();
}

void Animation::deliverEvents() {
    const Ref<Animation> self(this);
    // A receiver may stop, restart or remove clips, play this very component again or destroy
    // the object; the list is ours, and each event checks that its run is still the one that
    // passed it.
    std::vector<PendingEvent> events;
    events.swap(pending_);
    // Hands the emptied vector back to keep its capacity, unless new events were queued in the
    // meantime.
    auto keepBuffer = [&] {  // for the next frame's events
        events.clear();
        if (pending_.empty()) pending_.swap(events);
    };
    for (const PendingEvent& p : events) {
        auto it = std::find_if(states_.begin(), states_.end(),
                               [&](const auto& s) { return s->id_ == p.state; });
        // If a receiver stops this state, its remaining events are dropped while those of other
        // states still go out.
        if (it == states_.end() || (*it)->run_ != p.run) continue;
        const AnimationEvent& e = p.clip->events[p.index];
        // The name is inserted only when nobody answered, and only the first insertion warns, so a
        // missing receiver is logged once per function name.
        if (!Messages::send(gameObject(), e.functionName, e.argument()) &&
            unanswered_.insert(e.functionName).second) {
            Log::warn("animation event {} on {} has no receiver", e.functionName, name());
        }
        // The component itself is gone here, so not even keepBuffer may touch its members.
        if (!self) return;
        if (!enabled() || !gameObject().activeInHierarchy()) {
            keepBuffer();
            return;
        }
    }
    keepBuffer();
}

REGISTER_COMPONENT(Animation)
