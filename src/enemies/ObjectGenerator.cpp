/*
 * Spawns random clones around each generation point and decides when the level is won. onCreate
 * turns the stored level into global targets, onStart either spawns at once or sets the first
 * timer, and the trigger and update cover the other two modes. All three modes go through
 * GenerateObjects, which picks places and templates, and GenObj, which moves a place off the trees
 * before cloning. update also declares success once the trigger has fired on the last point and no
 * enemy is left.
 */
#include "enemies/ObjectGenerator.h"

#include "enemies/RandomWalk.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSettings.h"
#include "state/Global.h"
#include "state/StoredValues.h"

#include <charconv>

namespace {
int storedLevel() {
    const std::string text = stored::selectedLevel.text();
    int level = 1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    // The whole text must be a number: 6 gives 6, while 6a, an empty text or an overflow gives
    // level 1.
    if (ec != std::errc() || end != text.data() + text.size()) level = 1;
    return level;
}

// The sky takes the material's colour: the scene's sky is a colour gradient.
void useSky(const std::shared_ptr<Material>& sky) {
    if (sky) RenderSettings::active().skyColor = sky->color;
}
}  // namespace

void ObjectGenerator::onCreate() {
    switch (storedLevel()) {
        case 5:
            Global::targetKill = 2;
            Global::targetHeadShots = 0;
            break;
        case 6:
            Global::targetKill = 3;
            Global::targetHeadShots = 1;
            useSky(skb5);
            break;
        case 8:
            Global::targetKill = 3;
            Global::targetHeadShots = 2;
            useSky(skb6);
            break;
        default:
            Global::targetKill = 5;
            Global::targetHeadShots = 2;
            break;
    }
}

void ObjectGenerator::onStart() {
    objTerrainHandler.emplace(1.5f);
    if (!genUnlimitedObjects && !genOnTrigger)
        GenerateObjects();
    else
        genTime = Time::time() + Random::range(minimumGenTime, maximumGenTime);
}

void ObjectGenerator::onTriggerEnter(Collider& other) {
    if (!genOnTrigger || isTriggerDone || other.tag() != playerTag) return;
    // Limits the trigger to one spawn; update also needs this flag before it can declare success.
    isTriggerDone = true;
    GenerateObjects();
}

void ObjectGenerator::update() {
    // The enemy search stands last so that it runs only when the cheap checks pass.
    if (isLastGeneratingPoint && isTriggerDone && !Global::isSuccess &&
        SceneObject::findGameObjectsWithTag(enemyTag).empty()) {
        Global::isSuccess = true;
        if (!soundOnGameEnd.empty()) {
            if (auto* source = getComponent<AudioSource>()) {
                source->stop();
                source->playOneShot(
                    soundOnGameEnd[Random::range(0, static_cast<int>(soundOnGameEnd.size()))]);
            }
        }
        return;
    }
    // Pausing does not move genTime, so if it passes during a pause, the spawn comes on the first
    // frame after it.
    if (genUnlimitedObjects && !genOnTrigger && !Global::isPause && !Global::isSuccess &&
        Time::time() >= genTime) {
        genTime = Time::time() + Random::range(minimumGenTime, maximumGenTime);
        GenerateObjects();
    }
}

void ObjectGenerator::GenerateObjects() {
    if (!objTerrainHandler) objTerrainHandler.emplace(1.5f);
    for (const GenPoints& g : genratePoints) {
        objGenPoint = &g;
        // The upper bound is exclusive: 5 and 10 give 5 to 9 objects.
        const int count = Random::range(g.totalObjsToGenMin, g.totalObjsToGenMax);
        totalGenerated += count;
        if (!g.genPoint || g.objsToGen.empty()) continue;
        for (int i = 0; i < count; ++i) {
            // r is half the side of a square, not a distance kept: with r at 6 a clone may land on
            // the point itself or about 8.5 away at a corner.
            const float r = Random::range(g.genRadiusMin, g.genRadiusMax);
            Vector3 p = g.genPoint->position() +
                        Vector3{Random::range(-r, r), 0, Random::range(-r, r)};
            if (checkTerrainHeight) p = objTerrainHandler->TerrainFloor(p);
            const Ref<SceneObject>& original =
                g.objsToGen[Random::range(0, static_cast<int>(g.objsToGen.size()))];
            if (original) GenObj(p, *original);
        }
    }
    // It points into genratePoints, so it is cleared before that list can change.
    objGenPoint = nullptr;
}

void ObjectGenerator::GenObj(Vector3 genPosition, const SceneObject& objToGenerate) {
    // GenObj is public and may be called before onStart has made the handler.
    if (!objTerrainHandler) objTerrainHandler.emplace(1.5f);
    // A new spot a step away until one is clear of the trees; in a forest too dense for that,
    // the last spot tried is taken rather than searching for ever.
    int tries = 0;
    while (objTerrainHandler->IsNearToTree(genPosition)) {
        if (++tries > kTreeRetries) {
            Log::warn("{}: no spot clear of the trees near ({:.1f}, {:.1f})", name(),
                      genPosition.x, genPosition.z);
            break;
        }
        // Each step starts from the last spot tried, so the place can drift by more than one unit.
        genPosition = objTerrainHandler->TerrainFloor(
            genPosition + Vector3{Random::range(-1.0f, 1.0f), 0, Random::range(-1.0f, 1.0f)});
    }
    SceneObject& clone = instantiate(objToGenerate, genPosition,
                                     Quaternion::euler(0, Random::range(0.0f, 360.0f), 0));
    // One clone in three wanders, provided it has a RandomWalk.
    if (Random::range(0, 3) == 0) {
        if (auto* wander = clone.getComponent<RandomWalk>()) wander->setEnabled(true);
    }
}

REGISTER_COMPONENT(ObjectGenerator);
