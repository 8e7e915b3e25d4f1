#pragma once
// The walkers' one-off sound at a point: its own object, heard far off, gone when it ends.
#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"

#include <memory>

void playAnimalHit(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume);
