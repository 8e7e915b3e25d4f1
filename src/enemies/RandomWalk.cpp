/*
 * Lets a character wander around the place it started from. While the game runs and the character
 * is alive and not flagged isHited, update picks a random target when timethink runs out, replaces
 * it when something stands ahead, then turns and moves one step towards it. playerStatus keeps the
 * walk clip from restarting each frame, and isPause1stTime limits the switch to idle to the first
 * paused frame.
 */
#include "enemies/RandomWalk.h"

#include "combat/Status.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "state/Global.h"

namespace {
void playRandom(Animation* anim, const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    if (!anim || clips.empty()) return;
    const auto& clip = clips[Random::range(0, static_cast<int>(clips.size()))];
    if (clip) anim->play(clip->name);
}
}  // namespace

RandomWalk::RandomWalk() : DebugMode(Global::IS_DEBUG_MODE) {}

void RandomWalk::playIdle() {
    playRandom(getComponent<Animation>(), patrolIdleAnimationList);
}

void RandomWalk::onCreate() {
    playerStatus = PLAYER_STATUS::IDLE;
    playIdle();
}

void RandomWalk::onStart() {
    if (!status) status = getComponent<Status>();
    positionFrom1StTime = transform().position();
}

Vector3 RandomWalk::awayFromHere(Vector3 candidate) const {
    const Vector3 here = transform().position();
    // A target under 5 away is swapped for one walkRange along X: from (10, 0, 10), the point (12,
    // 0, 13) is 3.6 away and, with walkRange 20, becomes (30, 0, 10).
    if (Vector3::distance(candidate, here) < 5) return {here.x + walkRange, 0, here.z};
    return candidate;
}

void RandomWalk::update() {
    Status* own = status.get();
    // Without a Status the character does not move at all.
    if (!own || own->isHited) return;
    const bool active = own->hp >= 1 && Global::isGameStarted && Global::playerHealth > 0 &&
                        !Global::isPause && !Global::isSuccess && !Global::isGameOver;
    if (!active) {
        if (own->hp >= 1 && (Global::isPause || Global::isSuccess)) {
            if (isPause1stTime) {
                isPause1stTime = false;
                if (playerStatus == PLAYER_STATUS::WALK) {
                    playerStatus = PLAYER_STATUS::IDLE;
                    playIdle();
                }
            }
            wasPause = true;
        }
        return;
    }
    isPause1stTime = true;
    wasPause = false;
    if (playerStatus != PLAYER_STATUS::WALK) {
        playerStatus = PLAYER_STATUS::WALK;
        if (Transform* model = Myself.get())
            playRandom(model->gameObject().getComponent<Animation>(), walkAnimation);
    }

    const Vector3 here = transform().position();
    if (timethink > 0) {
        // Counts frames, not seconds: 500 to 800 frames are about 8 to 13 seconds at 60 frames per
        // second.
        timethink -= 1;
    } else {
        // The square is centred on the starting place, not on the current one, which draws the
        // walker back.
        targetPosition = awayFromHere({positionFrom1StTime.x + Random::range(-walkRange, walkRange),
                                       0,
                                       positionFrom1StTime.z + Random::range(-walkRange, walkRange)});
        timethink = Random::range(500, 800);
    }

    if (CheckCollider()) {
        const Vector3 sides[] = {{here.x + 10, 0, here.z}, {here.x - 10, 0, here.z},
                                 {here.x, 0, here.z + 10}};
        // Fixed world directions are tried in the order +X, -X, +Z; this one, -Z, is the fallback
        // and is not tested.
        Vector3 taken{here.x, 0, here.z - 10};
        for (const Vector3& s : sides) {
            if (!CheckColliderForPoints(s)) {
                taken = s;
                break;
            }
        }
        // These points are at least 10 away, so awayFromHere returns them unchanged.
        targetPosition = awayFromHere(taken);
    }

    // Keeps the target level with the walker, so that the step and the turn stay flat.
    targetPosition.y = here.y;
    const Vector3 d = (targetPosition - here).normalized();
    if (d != Vector3::zero()) {
        // A 0.02 s frame covers a tenth of the remaining turn, so the facing eases in while the
        // step below already heads straight for the target.
        transform().setRotation(Quaternion::lerp(transform().rotation(),
                                                 Quaternion::lookRotation(d),
                                                 Time::deltaTime() * 5));
        transform().setPosition(
            Vector3::moveTowards(here, targetPosition, Speed * Time::deltaTime()));
    }
}

bool RandomWalk::CheckCollider() {
    RaycastHit hit;
    const Vector3 from = transform().position() + Vector3{0, 1, 0};
    if (!Physics::raycast(from, transform().forward(), hit, turnDisFromCollider, mask))
        return false;
    // The player does not count as an obstacle, so the walker keeps its course.
    return hit.collider && hit.collider->tag() != "Player";
}

bool RandomWalk::CheckColliderForPoints(Vector3 endPoint) {
    return Physics::linecast(transform().position() + Vector3{0, 1, 0}, endPoint, mask);
}

REGISTER_COMPONENT(RandomWalk);
