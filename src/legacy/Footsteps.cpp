/*
 * Plays footstep sounds while its object moves sideways. Each update compares the flattened
 * position with the previous one, sets the volume from the controller's speed and, once the last
 * clip has ended, asks GetClip for a sound matching the ground below.
 */
#include "legacy/Footsteps.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cctype>

void Footsteps::onStart() {
    cc = getComponent<CharacterController>();
    t = &transform();
}

void Footsteps::update() {
    if (!t) t = &transform();
    lastPositon = currentPosition;
    const Vector3 p = t->position();
    // Height is dropped, so a straight jump or fall makes no steps.
    currentPosition = {p.x, 0, p.z};
    // The unit vector of the change is zero unless the object moved sideways at all.
    if ((currentPosition - lastPositon).normalized().magnitude() <= 0.2f) return;

    // Speed 1 gives 0.4 and speed 3 or more gives full volume.
    volume = cc ? Mathf::clamp01(cc->velocity().magnitude() * 0.3f + 0.1f) : 1.0f;
    AudioSource* source = footAudioSource.get();
    // Waiting for the clip to end lets its length set the pace, and the ray is cast only when a
    // new step is due.
    if (!source || source->isPlaying()) return;
    source->volume = volume;
    source->setClip(GetClip());
    if (source->clip()) source->play();
}

std::shared_ptr<AudioClip> Footsteps::GetClip() {
    RaycastHit hit;
    // Starting half a unit up keeps the ray's origin above ground that is level with the object's
    // position.
    if (!Physics::raycast(t->position() + Vector3{0, 0.5f, 0}, Vector3::down(), hit,
                          Mathf::Infinity, hitLayer)) {
        cTag.clear();
        return nullptr;
    }
    cTag = hit.collider->gameObject().tag();
    // Tags match in any letter case; the unsigned char parameter keeps tolower defined for
    // negative char values.
    std::transform(cTag.begin(), cTag.end(), cTag.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const Clips* list = nullptr;
    if (cTag == "scene" || cTag == "dirt" || cTag == "sand")
        list = &sandSteps;
    else if (cTag == "wood")
        list = &woodSteps;
    else if (cTag == "metal")
        list = &metalSteps;
    else if (cTag == "concrete")
        list = &concreteSteps;
    // Water and anything else: silent.
    if (!list || list->empty()) return nullptr;
    // The exclusive upper bound keeps the index valid: four clips give 0 to 3.
    return (*list)[static_cast<std::size_t>(Random::range(0, static_cast<int>(list->size())))];
}

REGISTER_COMPONENT(Footsteps);
