/*
 * Declares the spawner's content settings, its running counters and the nested route types that
 * the settings are built from. WalkAndRun picks an ObjectRoot, starts the clone at its
 * generatePoint and gives it one of its walkPoints routes. The describe method hands settings and
 * counters alike to a visitor, so a visitor that writes values can also change how far the wave
 * has got.
 */
#pragma once
// The enemy-wave spawner: keeps at most maxObsAtATime of its clones alive, makes one at a spawn
// root every few seconds until TotalObjectGen were made, and sends each along a route, walking
// or running. A clone destroyed with this spawner's id makes room for the next.
#include "enemies/PositionPoints.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/math/Quaternion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AnimationClip;

class GeneratePoints : public Behaviour {
public:
    struct WalkPoints {
        std::vector<Ref<Transform>> points;

        template <class V>
        void describe(V& v) {
            v("points", points);
        }
    };
    // One spawn place with the routes that may begin there. Without a generatePoint nothing spawns
    // here; without routes the clone keeps the walkPoints it came with.
    struct ObjectRoot {
        std::vector<WalkPoints> walkPoints;
        Ref<Transform> generatePoint;

        template <class V>
        void describe(V& v) {
            v("walkPoints", walkPoints);
            v("generatePoint", generatePoint);
        }
    };
    // Value 2 is not in use: WalkAndRun would treat it as no choice and reuse currentAnimation and
    // currentSpeed.
    enum class WalkType : std::int32_t { WALK = 0, RUN = 1, RANDOM = 3 };

    // These two bound the delay before the first tick only.
    float genMinTime = 0;
    float genMaxTime = 0;
    std::vector<Ref<SceneObject>> generateObjects;
    std::string objId;
    // Limit for aliveObjs; at 1 the next clone waits until the last one is destroyed.
    int maxObsAtATime = 1;
    // Counts up towards TotalObjectGen and is not lowered when clones are destroyed.
    int totalObjs2Gen = 0;
    int TotalObjectGen = 3;
    std::vector<PositionPoints> positionPoints;
    std::vector<ObjectRoot> objectRoot;
    WalkType walkType = WalkType::RANDOM;
    float walkSpeed = 1;
    std::vector<std::shared_ptr<AnimationClip>> walkAnimationList;
    float runSpeed = 2;
    std::vector<std::shared_ptr<AnimationClip>> runAnimationList;
    Quaternion itemRotation = Quaternion::identity();
    int aliveObjs = 0;
    std::vector<std::shared_ptr<AnimationClip>> currentAnimation;
    float currentSpeed = 1;

    template <class V>
    void describe(V& v) {
        v("genMinTime", genMinTime);
        v("genMaxTime", genMaxTime);
        v("generateObjects", generateObjects);
        v("objId", objId);
        v("maxObsAtATime", maxObsAtATime);
        v("totalObjs2Gen", totalObjs2Gen);
        v("TotalObjectGen", TotalObjectGen);
        v("positionPoints", positionPoints);
        v("objectRoot", objectRoot);
        v("walkType", walkType);
        v("walkSpeed", walkSpeed);
        v("walkAnimationList", walkAnimationList);
        v("runSpeed", runSpeed);
        v("runAnimationList", runAnimationList);
        v("itemRotation", itemRotation);
        v("aliveObjs", aliveObjs);
        v("currentAnimation", currentAnimation);
        v("currentSpeed", currentSpeed);
    }

    void WalkAndRun();
    void ObjDestroyed(const std::string& parm);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    EventToken soldierToken_;
    EventToken shipToken_;
};
TORMEVIK_ENUM_NAMES(GeneratePoints::WalkType, WALK, RUN, RANDOM)
