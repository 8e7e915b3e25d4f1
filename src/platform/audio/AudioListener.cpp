/*
 * Keeps the listener registered with its scene's AudioWorld for exactly as long as it is enabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioWorld.h"
#include "platform/core/ComponentType.h"

void AudioListener::onEnable() {
    world_ = &scene().service<AudioWorld>();
    world_->add(*this);
}

void AudioListener::onDisable() {
    if (world_) world_->remove(*this);
    world_ = nullptr;
}

REGISTER_COMPONENT(AudioListener);
