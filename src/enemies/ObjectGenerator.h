#pragma once
// The scatter spawner: drops clones at random points around its generation points, on the
// terrain and away from its trees: once at start, once when the player walks in, or on a timer.
// The last one of a level wins the mission when its area is clear. It also sets the kill and
// head-shot targets of the level it is created in.
#include "enemies/TerrainHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AudioClip;

class ObjectGenerator : public Behaviour {
public:
    struct GenPoints {
        Ref<Transform> genPoint;
        int totalObjsToGenMin = 5;
        int totalObjsToGenMax = 10;
        float genRadiusMin = 5;
        float genRadiusMax = 10;
        std::vector<Ref<SceneObject>> objsToGen;

        template <class V>
        void describe(V& v) {
            v("genPoint", genPoint);
            v("totalObjsToGenMin", totalObjsToGenMin);
            v("totalObjsToGenMax", totalObjsToGenMax);
            v("genRadiusMin", genRadiusMin);
            v("genRadiusMax", genRadiusMax);
            v("objsToGen", objsToGen);
        }
    };

    std::string playerTag = "Player";
    std::string enemyTag = "Enemy";
    std::vector<GenPoints> genratePoints;
    bool checkTerrainHeight = true;
    bool genOnTrigger = false;
    bool isLastGeneratingPoint = false;
    std::vector<std::shared_ptr<AudioClip>> soundOnGameEnd;
    bool isTriggerDone = false;
    bool genUnlimitedObjects = false;
    float minimumGenTime = 5;
    float maximumGenTime = 10;
    float genTime = 10;
    std::optional<TerrainHandler> objTerrainHandler;
    int totalGenerated = 0;
    std::shared_ptr<Material> skb5;
    std::shared_ptr<Material> skb6;
    const GenPoints* objGenPoint = nullptr;

    template <class V>
    void describe(V& v) {
        v("playerTag", playerTag);
        v("enemyTag", enemyTag);
        v("genratePoints", genratePoints);
        v("checkTerrainHeight", checkTerrainHeight);
        v("genOnTrigger", genOnTrigger);
        v("isLastGeneratingPoint", isLastGeneratingPoint);
        v("soundOnGameEnd", soundOnGameEnd);
        v("isTriggerDone", isTriggerDone);
        v("genUnlimitedObjects", genUnlimitedObjects);
        v("minimumGenTime", minimumGenTime);
        v("maximumGenTime", maximumGenTime);
        v("genTime", genTime);
        v("totalGenerated", totalGenerated);
        v("skb5", skb5);
        v("skb6", skb6);
    }

    void GenerateObjects();
    void GenObj(Vector3 genPosition, const SceneObject& objToGenerate);

    // How often GenObj looks for a spot away from the trees before it gives up looking.
    static constexpr int kTreeRetries = 200;

protected:
    void onCreate() override;
    void onStart() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
};
