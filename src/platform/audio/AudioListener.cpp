/*
 * Keeps the master volume and pause flag in the engine context, so the static proxy objects hold
 * no data themselves, and lists a listener in its scene's AudioWorld only while it is enabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioWorld.h"
#include "platform/core/ComponentType.h"
#include "platform/core/EngineContext.h"

namespace {
struct ListenerState {
    float volume = 1;
    bool pause = false;
};
ListenerState& st() {
    return EngineContext::current().get<ListenerState>();
}
}  // namespace

ListenerVolume::operator float() const {
    return st().volume;
}
ListenerVolume& ListenerVolume::operator=(float v) {
    // Stored as given, even outside 0..1; AudioWorld clamps it when it builds the listener's pose.
    st().volume = v;
    return *this;
}
ListenerPause::operator bool() const {
    return st().pause;
}
ListenerPause& ListenerPause::operator=(bool on) {
    st().pause = on;
    return *this;
}

void AudioListener::onEnable() {
    world_ = &scene().service<AudioWorld>();
    world_->add(*this);
}

void AudioListener::onDisable() {
    if (world_) world_->remove(*this);
    world_ = nullptr;
}

REGISTER_COMPONENT(AudioListener);
