/*
 * Spawns patrolling clones on a repeating timer and keeps count of them through destruction
 * events. Each tick of WalkAndRun passes the pause and limit checks, picks a random root and
 * template, then hands the clone its route, speed and objId through whichever behaviours it
 * carries. When a destruction event arrives with the same id, ObjDestroyed lowers aliveObjs, and a
 * later tick can fill the gap.
 */
#include "enemies/GeneratePoints.h"

#include "combat/ShipControler.h"
#include "enemies/EnemyAIController.h"
#include "enemies/PatrolBehavior.h"
#include "enemies/WalkHandle.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "state/Global.h"

namespace {
template <class T>
const T& pick(const std::vector<T>& list) {
    // The list must not be empty, so callers check first. The upper bound is exclusive: three
    // entries give index 0, 1 or 2.
    return list[Random::range(0, static_cast<int>(list.size()))];
}
}  // namespace

void GeneratePoints::onCreate() {
    // Both random values are drawn once: a first delay, then one interval of 2 to 3 seconds kept
    // for the later ticks.
    invokeRepeating(&GeneratePoints::WalkAndRun, Random::range(genMinTime, genMaxTime),
                    Random::range(2.0f, 3.0f));
}

void GeneratePoints::onEnable() {
    // The handlers capture this, so onDisable has to drop both tokens before the object goes away.
    soldierToken_ = EnemyAIController::OnDestroyed.subscribe(
        [this](std::string parm) { ObjDestroyed(parm); });
    shipToken_ =
        ShipControler::OnDestroyed.subscribe([this](std::string parm) { ObjDestroyed(parm); });
}

void GeneratePoints::onDisable() {
    EnemyAIController::OnDestroyed.unsubscribe(soldierToken_);
    ShipControler::OnDestroyed.unsubscribe(shipToken_);
}

void GeneratePoints::WalkAndRun() {
    if (!Global::genObjs || Global::isPause || Global::isGameOver || Global::isSuccess) return;
    if (aliveObjs >= maxObsAtATime) return;
    // Content must give roots and templates; without them there is nothing to spawn.
    if (objectRoot.empty() || generateObjects.empty()) return;

    totalObjs2Gen += 1;
    const ObjectRoot& root = pick(objectRoot);
    const Ref<SceneObject>& original = pick(generateObjects);
    if (!original || !root.generatePoint) return;
    SceneObject& clone = instantiate(*original, root.generatePoint->position(), itemRotation);

    if (auto* patrol = clone.getComponent<PatrolBehavior>()) {
        if (!root.walkPoints.empty()) patrol->walkPoints = pick(root.walkPoints).points;
        switch (walkType) {
            case WalkType::WALK:
                currentAnimation = walkAnimationList;
                currentSpeed = walkSpeed;
                break;
            case WalkType::RUN:
                currentAnimation = runAnimationList;
                currentSpeed = runSpeed;
                break;
            case WalkType::RANDOM:
                // An even draw between 0 and 1, made afresh for each clone.
                if (Random::range(0, 2) == 1) {
                    currentAnimation = runAnimationList;
                    currentSpeed = runSpeed;
                } else {
                    currentAnimation = walkAnimationList;
                    currentSpeed = walkSpeed;
                }
                break;
            default:
                break;  // keeps the last clone's choice
        }
        patrol->patrolWalkAnimationList = currentAnimation;
        patrol->patrolWalkSpeed = currentSpeed;
        // Enabled last, once route, clips and speed are in place.
        patrol->setEnabled(true);
    }
    if (auto* walker = clone.getComponent<WalkHandle>()) {
        if (!root.walkPoints.empty()) walker->patrolPoints = pick(root.walkPoints).points;
        // This walker takes walkSpeed whatever walkType says.
        walker->patrolWalkSpeed = walkSpeed;
        walker->setEnabled(true);
    }
    if (auto* soldier = clone.getComponent<EnemyAIController>()) {
        soldier->id = objId;
        soldier->positionPoints = positionPoints;
    }
    if (auto* ship = clone.getComponent<ShipControler>()) ship->id = objId;

    aliveObjs += 1;
    // Ticks stopped by the pause or alive checks are not counted. With TotalObjectGen at 3 and the
    // count starting at 0, three successful spawns in a row end the timer.
    if (totalObjs2Gen >= TotalObjectGen) cancelInvoke(&GeneratePoints::WalkAndRun);
}

void GeneratePoints::ObjDestroyed(const std::string& parm) {
    // Each enabled spawner hears these events, so the id filters out clones of other spawners.
    if (parm == objId) aliveObjs -= 1;
}

REGISTER_COMPONENT(GeneratePoints);
