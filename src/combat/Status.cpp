/*
 * Turns hits into lost hit points and, when they run out, into a score entry, a death display and
 * an event. ApplyDamage is the way in: a survivor gets the Hited routine, while a fatal hit is
 * counted, passed to Dead and then announced through OnDead. Hited shows the reaction and
 * schedules PlayBeforeHitAnimation, which brings back the earlier clip and clears isHited. That
 * flag keeps reactions from overlapping, and hp is tested again after each delay because the body
 * may have died meanwhile.
 */
#include "combat/Status.h"

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"

// The half-health mark for catching fire rests on hp as it stands here; raising hp later does not
// move it.
void Status::onStart() {
    HPmax = hp;
}

// The short form counts as a bullet, so a fatal hit through it can enter the kill score.
void Status::ApplyDamage(int damage, Vector3 velosity, const std::string& objTag,
                         Vector3 hitedPosition) {
    ApplyDamage(damage, velosity, objTag, hitedPosition, true);
}

// Damage is subtracted without a floor: 20 points less 50 leaves -30, which is why death is tested
// as zero or below.
void Status::ApplyDamage(int damage, Vector3 velosity, const std::string& objTag,
                         Vector3 hitedPosition, bool isDestroyedByBullet) {
    if (hp <= 0) return;  // the dead take no damage and are not counted twice
    velositydamage = velosity;
    hp -= damage;

    // The half is cut to a whole number: with HPmax 75 the mark is 37, so 37 does not ignite and
    // 36 does. The test comes before the death check, so a fatal hit can light the fire too.
    if (OnFireParticle && hp < static_cast<int>(HPmax * 0.5f)) {
        instantiate(*OnFireParticle, &transform());
        OnFireParticle = nullptr;  // it catches fire once
    }

    if (hp > 0) {
        // With no hit clips the index means nothing, and Hited then takes its particle branch
        // without using it.
        startRoutine(
            Hited(Random::range(0, static_cast<int>(hitedAnimations.size())), hitedPosition));
        return;
    }

    // A hit tagged "Heli" adds nothing to the score, yet death and OnDead still follow.
    if (isDestroyedByBullet && objTag != "Heli") {
        ++Global::totalKill;
        Log::info("{} killed ({})", gameObject().name(), objTag);
        // Only the fatal hit's zone is counted; another tag raises totalKill alone.
        if (objTag == "hit_head")
            ++Global::headShots;
        else if (objTag == "hit_body")
            ++Global::bodyshot;
        else if (objTag == "hit_leg")
            ++Global::legShot;
    }

    // Taken before Dead, which may destroy this object at once.
    const std::string ownTag = tag();
    SceneObject* root = &transform().root().gameObject();
    Dead(Random::range(0, static_cast<int>(deadAnimations.size())));
    if (OnDead.subscriberCount() > 0) OnDead.raise(hitedPosition, ownTag, root);
}

// The position is taken by value because the routine can outlive the call that started it.
Routine Status::Hited(int index, Vector3 hitedPosition) {
    if (isHited) co_return;  // one reaction at a time
    isHited = true;

    // Must come before stop(), after which no clip would be found playing and idle would be saved
    // instead. A running hit clip is not saved, or the body would later return to its own flinch.
    if (!IsHitedAnimationPlaying()) animationNameBeforeHit = CurrentAnimationName();
    if (auto* anim = getComponent<Animation>()) anim->stop();

    if (hitedAnimations.empty()) {
        if (!hitedParticles.empty()) {
            const auto& effect =
                hitedParticles[Random::range(0, static_cast<int>(hitedParticles.size()))];
            if (effect) {
                SceneObject& clone =
                    instantiate(*effect, hitedPosition, Quaternion::identity(), &transform());
                destroy(clone, deadParticleTime);
            }
        }
    } else {
        // The index was drawn for hitedAnimations, so the two lists pair up by position and this
        // one needs an entry for each clip there.
        if (!hitedAnimations2.empty()) {
            if (auto* anim = getComponent<Animation>(); anim && hitedAnimations2[index])
                anim->play(hitedAnimations2[index]->name);
            co_await WaitForSeconds{1.1f};
        }
        // The body may have died during the 1.1 seconds above; a hit clip now would cut off the
        // death clip.
        if (hp > 0) {
            if (auto* anim = getComponent<Animation>(); anim && hitedAnimations[index]) {
                anim->stop();
                anim->play(hitedAnimations[index]->name);
            }
        }
    }

    // Dropping a pending call leaves one restore, 1.5 seconds from now. With the first-stage wait,
    // isHited stays set for about 2.6 seconds in all, and hits in that time cost hp without a
    // reaction.
    cancelInvoke(&Status::PlayBeforeHitAnimation);
    invoke(&Status::PlayBeforeHitAnimation, 1.5f);
}

void Status::PlayBeforeHitAnimation() {
    if (hp > 0) {
        if (auto* anim = getComponent<Animation>()) {
            anim->stop();
            if (!animationNameBeforeHit.empty()) anim->play(animationNameBeforeHit);
        }
    }
    // Cleared even without an animation, or a body without one could never react again.
    isHited = false;
}

// Falls back from the playing clip to idle, then to an empty string, which PlayBeforeHitAnimation
// takes as nothing to replay.
std::string Status::CurrentAnimationName() {
    auto* anim = getComponent<Animation>();
    if (!anim) return {};
    if (auto* playing = anim->firstPlayingState()) return playing->name();
    return idleAnimation ? idleAnimation->name : std::string();
}

bool Status::IsHitedAnimationPlaying() {
    auto* anim = getComponent<Animation>();
    if (!anim) return false;
    for (const auto& clip : hitedAnimations) {
        if (clip && anim->isPlaying(clip->name)) return true;
    }
    return false;
}

// Clips take precedence: particles are used only when the list of death clips is empty, and index
// matters only when it is not.
void Status::Dead(int index) {
    auto* anim = getComponent<Animation>();
    if (anim) anim->stop();

    if (!deadAnimations.empty()) {
        if (anim && deadAnimations[index]) {
            if (AnimationState* state = anim->state(deadAnimations[index]->name)) {
                state->layer = 13;
                // At 0.7 speed a 2-second clip lasts about 2.9 seconds, so hideBodyAfter has to
                // allow for the stretched length.
                state->speed = 0.7f;
                anim->play(deadAnimations[index]->name);
            }
        }
    } else if (!deadParticles.empty()) {
        const auto& effect =
            deadParticles[Random::range(0, static_cast<int>(deadParticles.size()))];
        if (effect) {
            SceneObject& clone =
                instantiate(*effect, transform().position(), Quaternion::identity());
            // The effect takes over the body's motion plus a random spin. It is not parented here,
            // since it must outlast the object destroyed below.
            if (useRigidBody) {
                auto* body = getComponent<Rigidbody>();
                auto* cloneBody = clone.getComponent<Rigidbody>();
                if (body && cloneBody) {
                    cloneBody->setVelocity(body->velocity());
                    cloneBody->addTorque(Random::rotation().eulerAngles() *
                                         static_cast<float>(Random::range(100, 2000)));
                }
                destroy(gameObject());  // the effect carries on in the body's place
            } else {
                // As a child the effect follows the body, and goes with it if the body is removed
                // before deadParticleTime is up.
                clone.transform().setParent(&transform());
                destroy(clone, deadParticleTime);
            }
        }
    }

    destroy(gameObject(), hideBodyAfter);
    // Lets physics tip the body over during the time it remains.
    if (auto* body = getComponent<Rigidbody>()) body->setFreezeRotation(false);

    // The draw gives 0, 1 or 2, so about one death in three has a cry; without a tagged player it
    // stays silent.
    if (Random::range(0, 3) == 0 && !deadSound.empty()) {
        // The cry is heard at the player, wherever the body fell.
        if (SceneObject* player = SceneObject::findWithTag(playerTag)) {
            const auto& cry = deadSound[Random::range(0, static_cast<int>(deadSound.size()))];
            AudioSource::playClipAtPoint(cry, player->transform().position());
        }
    }
}

REGISTER_COMPONENT(Status);
