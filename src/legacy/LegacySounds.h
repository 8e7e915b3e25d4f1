#pragma once
// One clip of a list at random, played where something happened.
#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <vector>

void playRandomClipAt(const std::vector<std::shared_ptr<AudioClip>>& clips, Vector3 position);
