#include "enemies/WalkHandle.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentType.h"

// The walking lands with the walker work; the fields are in place for the aircraft.
Vector3 WalkHandle::GetCurrentDestination() const { return {}; }
void WalkHandle::ChooseNextDestination() {}
void WalkHandle::UpdateMovingToNextPatrolPoint() {}
void WalkHandle::UpdateWaitingForNextMove() {}
void WalkHandle::UseGravity() {}
void WalkHandle::PlayAudioClipAnimalHit(std::shared_ptr<AudioClip>, Vector3, float) {}
void WalkHandle::onStart() {}
void WalkHandle::update() {}

REGISTER_COMPONENT(WalkHandle);
