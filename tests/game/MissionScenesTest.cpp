// The shipped scenes as a player meets them: every scene of the build list loads, the loader and
// region scenes lead to the mission scene of the stored level, and every level started through
// its set-up puts the player in place with its objective up and enough enemies in sight.
#include "combat/Status.h"
#include "enemies/EnemyAIController.h"
#include "enemies/PatrolBehavior.h"
#include "game/ShippedContent.h"
#include "menus/ManuManger.h"
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/gui/UiGraphics.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Water.h"
#include "platform/sdk/Ads.h"
#include "platform/store/TemporaryStore.h"
#include "state/Global.h"
#include "state/LevelTestSupport.h"
#include "state/MissonObjective.h"
#include "state/SecurePrefs.h"
#include "state/Timer.h"
#include "state/levelHandler.h"
#include "support/TestWorld.h"
#include "vehicles/Rotate.h"
#include "vehicles/StopHeli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kContentDir = TORMEVIK_CONTENT_DIR;

struct Level {
    int level;
    const char* scene;
    bool aircraft;
    int target;
    const char* objective;  // the HUD's short objective
};

constexpr Level kLevels[] = {
    {1, "GamePlay1", true, 2, "Destroy 2 Aircraft "},
    {2, "GamePlay1", false, 7, "Kill 7 Enemy "},
    {3, "GamePlay2", false, 8, "Kill 8 Enemy "},
    {4, "GamePlay2", false, 6, "Kill 6 Enemy "},
    {5, "GamePlay1", false, 9, "Kill 9 Enemy "},
    {6, "GamePlay1", false, 8, "Kill 8 Enemy "},
    {7, "GamePlay1", true, 5, "Destroy 5 Aircraft "},
    {8, "GamePlay2", false, 12, "Kill 12 Enemy "},
    {9, "GamePlay1", false, 11, "Kill 11 Enemy "},
    {10, "GamePlay2", false, 16, "Kill 16 Enemy "},
};

class MissionScenesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { library = loadShippedContent(kContentDir); }
    static void TearDownTestSuite() { library.reset(); }

    void SetUp() override { registerShippedScenes(*library, world.engine()); }

    static void storeLevel(int level) {
        SecurePrefs::SetString("selectedLevel", std::to_string(level), Global::PASSWORD);
    }
    bool load(const char* scene) {
        if (!library->loadScene(world.engine(), scene)) return false;
        world.step();
        return true;
    }
    // The menu manager's start, as the briefing's start button reaches it.
    levelHandler* startMission() {
        SceneObject* holder = SceneObject::find("MenuManger");
        auto* manager = holder ? holder->getComponent<ManuManger>() : nullptr;
        if (!manager || !manager->levelhandlerScript) return nullptr;
        manager->gamePlayActive();
        world.step(3);
        return manager->levelhandlerScript.get();
    }
    // The player proper, whom the rig "Player(Clone)" carries.
    static SceneObject* player() { return SceneObject::findWithTag("Player"); }

    static inline std::unique_ptr<ContentLibrary> library;
    EngineStateGuard guard;
    ScopedSettingsStore prefs;
    TestWorld world;
};

// The living enemies a player could count towards the target: active, tagged, with health.
std::vector<SceneObject*> livingEnemies() {
    std::vector<SceneObject*> out;
    for (const char* tag : {"Enemy", "Ship"}) {
        for (SceneObject* o : SceneObject::findGameObjectsWithTag(tag)) {
            auto* status = o->getComponent<Status>();
            if (status && status->hp > 0) out.push_back(o);
        }
    }
    return out;
}

// Whether a straight shot from the eye reaches one of the enemy's hit zones first.
bool inSight(Vector3 eye, SceneObject& enemy, SceneObject& shooter) {
    for (Collider* zone : enemy.getComponentsInChildren<Collider>()) {
        const std::string& tag = zone->gameObject().tag();
        if (tag != "hit_head" && tag != "hit_body" && tag != "hit_leg") continue;
        const Vector3 aim = zone->bounds().center;
        auto hits = Physics::raycastAll(eye, aim - eye, Vector3::distance(eye, aim) + 1,
                                        Layers::kDefaultRaycastMask, QueryTriggers::Ignore);
        std::sort(hits.begin(), hits.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        for (const RaycastHit& h : hits) {
            Transform& t = h.collider->transform();
            if (&t.root() == &shooter.transform()) continue;
            // The enemy's own zone, not its cover or anything else of the level.
            if (&t == &enemy.transform() || t.isChildOf(enemy.transform())) return true;
            break;
        }
    }
    return false;
}

// The level's soldiers are armed soldiers; those with a route walk it, the others hold their
// ground, and none sinks into the island under his own weight.
void checkSoldiers(int level, const std::vector<std::pair<Ref<SceneObject>, float>>& soldiers) {
    const std::string prefix = "Soldier_L" + std::to_string(level) + "_";
    int named = 0, walking = 0;
    for (const auto& [ref, startY] : soldiers) {
        SceneObject* soldier = ref.get();
        if (!soldier || soldier->name().rfind(prefix, 0) != 0) continue;  // crews and others
        SCOPED_TRACE(soldier->name());
        ++named;
        auto* patrol = soldier->getComponent<PatrolBehavior>();
        ASSERT_NE(patrol, nullptr);
        SceneObject* route =
            SceneObject::find("Route_L" + soldier->name().substr(std::string("Soldier_L").size()));
        if (route) {
            ++walking;
            EXPECT_TRUE(patrol->enabled());
            ASSERT_EQ(patrol->walkPoints.size(), route->transform().childCount());
            for (std::size_t i = 0; i < patrol->walkPoints.size(); ++i) {
                ASSERT_TRUE(patrol->walkPoints[i]);
                EXPECT_EQ(patrol->walkPoints[i].get(), route->transform().child(i));
            }
        } else {
            EXPECT_FALSE(patrol->enabled());
        }
        EXPECT_NEAR(soldier->transform().position().y, startY, 0.3f) << "stands where placed";
    }
    EXPECT_GE(named, 1);
    EXPECT_LT(walking, named) << "some hold their ground";
}

TEST_F(MissionScenesTest, BuildListStartsWithTheLoaderAndTheMissionScenes) {
    const auto& list = library->buildList();
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0], "GameLoader");
    EXPECT_EQ(list[1], "GamePlay1");
    EXPECT_EQ(list[2], "GamePlay2");
    for (const char* region : {"gameplay1", "gameplay2", "gameplay3"})
        EXPECT_GE(library->buildIndexOf(region), 3) << region;
}

// The loader and the first two region scenes lead to the mission scene of the stored level;
// the regions' opening shot slows the game clock their short wait runs on.
TEST_F(MissionScenesTest, LoaderAndRegionScenesForwardToTheStoredLevelsScene) {
    struct Case {
        const char* scene;
        int level;
        const char* target;
        float within;  // seconds of real time
    };
    for (const Case& c :
         {Case{"GameLoader", 8, "GamePlay2", 1}, Case{"GameLoader", 2, "GamePlay1", 1},
          Case{"gameplay1", 10, "GamePlay2", 4}, Case{"gameplay2", 1, "GamePlay1", 4}}) {
        SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
        storeLevel(c.level);
        ASSERT_TRUE(load(c.scene));
        EXPECT_EQ(world.scene().name(), c.scene);
        world.run(c.within);
        EXPECT_EQ(world.scene().name(), c.target);
        EXPECT_EQ(Time::timeScale(), 1.0f) << "the mission starts at normal speed";
    }
}

// A region's opening shot: the round drops into slow motion, creeps up on the sentry and
// strikes him before the mission loads; his squad runs about and the helicopter patrols.
TEST_F(MissionScenesTest, TheRegionsOpeningShotStrikesTheSentryInSlowMotion) {
    for (const char* region : {"gameplay1", "gameplay2"}) {
        SCOPED_TRACE(region);
        storeLevel(1);
        ASSERT_TRUE(load(region));
        SceneObject* roundObject = SceneObject::find("Round");
        ASSERT_NE(roundObject, nullptr);
        Ref<Rotate> round = roundObject->getComponent<Rotate>();
        ASSERT_TRUE(round);
        SceneObject* sentry = SceneObject::find("Sentry");
        SceneObject* runner = SceneObject::find("Runner1");
        SceneObject* heli = SceneObject::find("PatrolHeli");
        ASSERT_TRUE(sentry && runner && heli);
        const Vector3 runnerFrom = runner->transform().position();
        const float startedAt = Time::time();
        float lastSeen = startedAt;
        const Vector3 heliFrom = heli->transform().position();
        Vector3 runnerTo, heliTo;
        float slowest = 1;
        bool struck = false;
        int frames = 0;
        while (world.scene().name() == region && frames++ < 400) {
            runnerTo = runner->transform().position();
            lastSeen = Time::time();
            heliTo = heli->transform().position();
            if (round && round->Stop && !struck) {
                struck = true;
                EXPECT_LT(Vector3::distance(round->transform().position(),
                                            sentry->transform().position() + Vector3(0, 1.1f, 0)),
                          1.5f)
                    << "stopped short of the sentry";
            }
            world.step();
            slowest = std::min(slowest, Time::timeScale());
        }
        EXPECT_TRUE(struck) << "the mission loaded before the round arrived";
        EXPECT_LT(slowest, 0.1f);
        EXPECT_GT(Vector3::distance(runnerFrom, runnerTo), 0.3f) << "the squad stands still";
        // At a run (3 m/s of game time), with nothing but a step off walls on top.
        EXPECT_LT(Vector3::distance(runnerFrom, runnerTo), 3 * (lastSeen - startedAt) + 0.5f);
        EXPECT_GT(Vector3::distance(heliFrom, heliTo), 3.0f) << "the helicopter hangs in the air";
        EXPECT_EQ(world.scene().name(), "GamePlay1");
    }
}

// The third region has no missions: its closing picture stays until a touch goes back to the
// region screen.
TEST_F(MissionScenesTest, RegionThreeShowsTheClosingPictureUntilATouch) {
    storeLevel(4);
    ASSERT_TRUE(load("gameplay3"));
    world.run(20);
    EXPECT_EQ(world.scene().name(), "gameplay3");
    auto& input = installScriptedInput(world.engine());
    input.click({200.0f, 200.0f});
    world.step(3);
    EXPECT_EQ(world.scene().name(), "Menu");
}

TEST_F(MissionScenesTest, MissionScenesWaitForTheMenuWithTheMenuCameraOn) {
    for (const char* scene : {"GamePlay1", "GamePlay2"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(load(scene));
        world.step(5);
        EXPECT_EQ(player(), nullptr);
        EXPECT_TRUE(livingEnemies().empty()) << "every enemy waits in an inactive level group";
        SceneObject* cam = SceneObject::find("MenuCamera");
        ASSERT_NE(cam, nullptr);
        SceneObject* manager = SceneObject::find("MenuManger");
        ASSERT_NE(manager, nullptr);
        auto* menu = manager->getComponent<ManuManger>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->gamePlay);
        EXPECT_FALSE(menu->gamePlay->activeSelf())
            << "the mission controller sleeps under the menu";
        EXPECT_NE(SceneObject::find("MainMenu(Clone)"), nullptr);
        EXPECT_NE(SceneObject::find("GoogleAdsObj"), nullptr);
    }
}

// The animated sea and the open ocean beyond it read as one surface: the far plane lies below
// the deepest trough the sea can draw (no two surfaces fighting for a depth far away) and
// takes the colour the near water shows over it (no seam where the near sea ends).
TEST_F(MissionScenesTest, TheSeaIsOneSurface) {
    for (const char* scene : {"GamePlay1", "GamePlay2"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(load(scene));
        SceneObject* seaObject = SceneObject::find("WaterBody");
        SceneObject* far = SceneObject::find("FarSea");
        ASSERT_NE(seaObject, nullptr);
        ASSERT_NE(far, nullptr);
        const Water* sea = seaObject->getComponent<Water>();
        const MeshRenderer* farLook = far->getComponent<MeshRenderer>();
        ASSERT_NE(sea, nullptr);
        ASSERT_NE(farLook, nullptr);
        ASSERT_NE(farLook->material, nullptr);
        // The deepest trough: the lowest the surface goes over a grid of points and times.
        float deepest = 0;
        for (float x = -600; x <= 600; x += 37)
            for (float z = -600; z <= 600; z += 41)
                for (float t = 0; t < 20; t += 1.7f)
                    deepest = std::min(deepest, sea->waveHeight({x, 0, z}, t));
        const float seaY = seaObject->transform().position().y;
        EXPECT_LT(far->transform().position().y, seaY + deepest - 0.5f);
        // What the near water shows: its tint over its ripple picture (about 0.9 on average).
        const Color near = sea->material->color;
        const Color farColor = farLook->material->color;
        EXPECT_NEAR(farColor.r, near.r * 0.9f, 0.03f);
        EXPECT_NEAR(farColor.g, near.g * 0.95f, 0.03f);
        EXPECT_NEAR(farColor.b, near.b, 0.03f);
        EXPECT_EQ(farLook->material->texture, nullptr) << "a darker picture would show a seam";
    }
}

TEST_F(MissionScenesTest, EveryLevelPlacesThePlayerShowsItsObjectiveAndItsEnemies) {
    for (const Level& row : kLevels) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        storeLevel(row.level);
        ASSERT_TRUE(load(row.scene));
        levelHandler* handler = startMission();
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(Global::targetKill, row.target);
        EXPECT_TRUE(Global::useTimer);

        SceneObject* p = player();
        ASSERT_NE(p, nullptr);
        SceneObject* menuCam = SceneObject::find("MenuCamera");
        EXPECT_EQ(menuCam, nullptr) << "the menu camera is off once the mission runs";

        // The HUD is up with the level's objective and the kill count.
        SceneObject* hud = SceneObject::find("GameOn(Clone)");
        ASSERT_NE(hud, nullptr);
        auto* objective = hud->getComponent<MissonObjective>();
        ASSERT_NE(objective, nullptr);
        ASSERT_TRUE(objective->missionObjective);
        EXPECT_EQ(objective->missionObjective->text,
                  std::string(row.objective) + "   0/" + std::to_string(row.target));

        // The level's soldiers as they stand when it starts.
        std::vector<std::pair<Ref<SceneObject>, float>> soldiers;
        for (SceneObject* e : livingEnemies())
            if (e->getComponent<EnemyAIController>())
                soldiers.emplace_back(e, e->transform().position().y);

        world.run(1.0f);
        const Vector3 at = p->transform().position();
        if (row.aircraft) {
            // The gun rides the orbit around the battle.
            SceneObject* pivot = SceneObject::find("RotatePoint");
            ASSERT_NE(pivot, nullptr);
            EXPECT_NEAR(Vector3::distance(at, pivot->transform().position()), 700, 5);
            EXPECT_NE(SceneObject::find("AircraftLevel" + std::to_string(row.level)), nullptr);
            // It keeps its height through the mission rather than sinking under gravity.
            for (int i = 0; i < 100; ++i)
                world.engine().frame(0.1f);
            const Vector3 later = p->transform().position();
            const Vector3 centre = pivot->transform().position();
            EXPECT_NEAR(Vector3::distance(later, centre), 700, 2);
            EXPECT_NEAR(later.y - centre.y, at.y - centre.y, 1);
            EXPECT_GT(Vector3::distance(later, at), 100) << "the orbit moves on";
            continue;
        }
        const Vector3 spawn = handler->PlyerGenPos->position();
        if (row.level == 6) {
            // The gunner rides in the helicopter, which sets him down at the firing position.
            SceneObject* heli = SceneObject::findWithTag("PlayerHeli");
            ASSERT_NE(heli, nullptr);
            EXPECT_TRUE(p->transform().isChildOf(heli->transform())) << "seated in it";
            EXPECT_GT(at.y, spawn.y + 10) << "in the air";
            world.run(15);
            ASSERT_EQ(SceneObject::findWithTag("PlayerHeli"), heli) << "still on its ride";
            EXPECT_TRUE(p->transform().isChildOf(heli->transform()));
            EXPECT_GT(Vector3::distance(heli->transform().position(), at), 60) << "it flies on";
            // Kept in fuel, as the canisters shot on the way keep it, the ride ends at the
            // set-down over the firing position.
            for (int i = 0; i < 700 && SceneObject::findWithTag("PlayerHeli"); ++i) {
                Global::heliFuel = 100;
                world.engine().frame(0.1f);
            }
            EXPECT_EQ(SceneObject::findWithTag("PlayerHeli"), nullptr) << "the ride is over";
            SceneObject* down = player();
            ASSERT_NE(down, nullptr);
            const Vector3 ground = down->transform().position();
            EXPECT_LT(
                Vector3::distance(Vector3(ground.x, 0, ground.z), Vector3(spawn.x, 0, spawn.z)),
                0.2f);
            EXPECT_NEAR(ground.y, spawn.y, 0.3f);
            continue;  // its soldiers come by helicopter
        }
        // On the ground the player stands on the firing position and does not sink.
        EXPECT_LT(Vector3::distance(Vector3(at.x, 0, at.z), Vector3(spawn.x, 0, spawn.z)), 0.2f);
        EXPECT_NEAR(at.y, spawn.y, 0.3f);

        checkSoldiers(row.level, soldiers);
        const auto enemies = livingEnemies();
        EXPECT_GE(static_cast<int>(enemies.size()), row.target + 2) << "a margin over the target";
        const std::string mark = "_L" + std::to_string(row.level) + "_";
        int visible = 0;
        Transform* cam = p->transform().find("FPSCamera");
        ASSERT_NE(cam, nullptr);
        for (SceneObject* e : enemies) {
            // A spawner's clones are the level's by where they were made, not by name.
            if (e->name().ends_with("(Clone)")) continue;
            // A ship's crew carry their ship's name.
            bool ofThisLevel = false;
            for (Transform* t = &e->transform(); t && !ofThisLevel; t = t->parent())
                ofThisLevel = t->gameObject().name().find(mark) != std::string::npos;
            EXPECT_TRUE(ofThisLevel) << e->name() << " shows up here";
            const float range = Vector3::distance(cam->position(), e->transform().position());
            EXPECT_LT(range, 260) << e->name();
            if (inSight(cam->position(), *e, p->transform().root().gameObject())) ++visible;
        }
        EXPECT_GE(visible, row.target) << "enemies in a clear line of fire";
    }
}

TEST_F(MissionScenesTest, LevelSixOnTheGroundIsLostWhenItsTimerRunsOut) {
    // As on a desktop without --ads: no interstitial covers the game-over screen (one would
    // hold the game's clock until it closed).
    MobileAds::setNoFill(true);
    storeLevel(6);
    ASSERT_TRUE(load("GamePlay1"));
    ASSERT_NE(startMission(), nullptr);
    auto* timer = SceneObject::find("Timer")->getComponent<Timer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_NEAR(timer->targetTime, 70, 0.2f);
    // The ride skipped, as later runs may: no tank to run dry, the gunner on the ground until
    // the countdown ends it (a ride flown ends by its fuel or at its end before the 70 s).
    SceneObject* stop = SceneObject::find("StopHeli");
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(stop->getComponent<StopHeli>(), nullptr);
    stop->getComponent<StopHeli>()->btnSkipClick();
    world.step();
    EXPECT_EQ(SceneObject::findWithTag("PlayerHeli"), nullptr);
    // Coarse frames keep the 70 s countdown cheap; the timer only sums frame times.
    for (int i = 0; i < 300 && !Global::isGameOver; ++i)
        world.engine().frame(0.3f);
    EXPECT_TRUE(Global::isGameOver);
    EXPECT_FALSE(Global::isSuccess);
    EXPECT_FLOAT_EQ(timer->targetTime, 0);
    world.run(2.5f);
    EXPECT_NE(SceneObject::find("GameOver(Clone)"), nullptr);
}

}  // namespace
