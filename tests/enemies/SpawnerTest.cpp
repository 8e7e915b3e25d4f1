// The wave spawner's bounds (alive at a time, total, replacement of the destroyed) and the
// scatter spawner's placement on a terrain with trees.
#include "combat/Status.h"
#include "enemies/EnemyAIController.h"
#include "enemies/PatrolBehavior.h"
#include "platform/physics/Rigidbody.h"
#include "platform/audio/AudioSource.h"
#include "platform/animation/Animation.h"
#include "enemies/GeneratePoints.h"
#include "enemies/ObjectGenerator.h"
#include "platform/kits/Terrain.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/store/TemporaryStore.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "state/levelHandler.h"
#include "services/GoogleMobileAdsScript.h"
#include "state/Timer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Supplies a soldier template, one drop point and a spawner builder. With a single template and a
// single point to pick from, a random choice has only one outcome, which leaves just timing and
// counts to test.
class WaveSpawnerTest : public ::testing::Test {
protected:
    WaveSpawnerTest() {
        SceneObject& holder = world.spawn("Templates");
        // An inactive parent keeps the template inactive in the hierarchy, so it takes no part in
        // the world itself.
        holder.setActive(false);
        soldier = &world.spawn("Soldier", &holder.transform());
        // Off, so the bare soldier does nothing but announce its removal.
        soldier->addComponent<EnemyAIController>().setEnabled(false);
        drop = &world.spawn("Drop");
        drop->transform().setPosition({10, 0, 20});
    }

    // The fields are filled in after the component is added but before any frame runs, so the
    // first tick already sees them.
    GeneratePoints& spawner(int alive, int total, std::string id = "wave") {
        SceneObject& o = world.spawn("Spawner");
        auto& g = o.addComponent<GeneratePoints>();
        g.generateObjects = {soldier};
        g.objId = std::move(id);
        g.maxObsAtATime = alive;
        g.TotalObjectGen = total;
        GeneratePoints::ObjectRoot root;
        root.generatePoint = &drop->transform();
        g.objectRoot = {root};
        return g;
    }

    // The template is plain "Soldier", so only the spawned copies match this name.
    std::vector<SceneObject*> clones() { return world.liveNamed("Soldier(Clone)"); }

    TestWorld world;
    SceneObject* soldier = nullptr;
    SceneObject* drop = nullptr;
};

TEST_F(WaveSpawnerTest, NeverMoreAliveThanItsLimitAndExactlyItsTotal) {
    struct Case {
        int alive, total;
    };
    // A limit of one, a limit that does not divide the total, and a total just one above the
    // limit.
    for (const Case c : {Case{1, 3}, Case{2, 5}, Case{3, 4}}) {
        SCOPED_TRACE(testing::Message() << c.alive << " at a time, " << c.total << " in all");
        // A world of its own for each case, so no soldier or count carries over from the one
        // before.
        TestWorld w;
        SceneObject& holder = w.spawn("Templates");
        holder.setActive(false);
        SceneObject& s = w.spawn("Soldier", &holder.transform());
        s.addComponent<EnemyAIController>().setEnabled(false);
        auto& g = w.spawn("Spawner").addComponent<GeneratePoints>();
        g.generateObjects = {&s};
        g.objId = "wave";
        g.maxObsAtATime = c.alive;
        g.TotalObjectGen = c.total;
        GeneratePoints::ObjectRoot root;
        root.generatePoint = &w.spawn("Drop").transform();
        g.objectRoot = {root};

        int made = 0, mostAlive = 0;
        // A kill every four seconds, for far longer than the wave needs.
        for (int second = 0; second < 120; ++second) {
            w.run(1);
            const auto alive = w.liveNamed("Soldier(Clone)");
            mostAlive = std::max(mostAlive, static_cast<int>(alive.size()));
            ASSERT_LE(static_cast<int>(alive.size()), c.alive);
            // Despite its name this is the running count of soldiers made so far, which must end
            // at the total.
            made = g.totalObjs2Gen;
            // Kills fall in seconds 3, 7, 11 and so on. Four seconds is longer than the longest
            // spawn interval of 3 s, so a freed place can be filled before the next kill.
            if (second % 4 == 3 && !alive.empty()) destroy(*alive.front());
        }
        EXPECT_EQ(made, c.total);
        // The loop has already shown the limit is not exceeded; this shows that it is actually
        // reached.
        EXPECT_EQ(mostAlive, c.alive);
        EXPECT_FALSE(g.isInvoking(&GeneratePoints::WalkAndRun)) << "the wave is over";
    }
}

TEST_F(WaveSpawnerTest, ADestroyedEnemyIsReplacedAtTheNextTickAndOnlyItsOwnIdCounts) {
    GeneratePoints& g = spawner(2, 5);
    world.run(10);
    ASSERT_EQ(clones().size(), 2u);
    EXPECT_EQ(g.aliveObjs, 2);

    // Another spawner's soldier going does not make room here.
    EnemyAIController::OnDestroyed.raise("otherWave");
    // Longer than one spawn interval, so a place wrongly freed by the other id would have been
    // filled by now.
    world.run(4);
    EXPECT_EQ(clones().size(), 2u);
    EXPECT_EQ(g.totalObjs2Gen, 2);

    destroy(*clones().front());
    // This frame carries out the removal. The soldier announces it with its id, and that lowers
    // aliveObjs, while the replacement has to wait for a tick.
    world.step();
    EXPECT_EQ(g.aliveObjs, 1);
    EXPECT_EQ(clones().size(), 1u);
    world.run(3.1f);  // the repeat interval is drawn between 2 and 3 s
    EXPECT_EQ(clones().size(), 2u);
    // The first two plus one replacement. Another tick inside the same span would find both places
    // taken.
    EXPECT_EQ(g.totalObjs2Gen, 3);
    for (SceneObject* c : clones()) {
        // The clone is given its spawner's id, without which its own removal would not be counted
        // here.
        EXPECT_EQ(c->getComponent<EnemyAIController>()->id, "wave");
        EXPECT_LT(Vector3::distance(c->transform().position(), drop->transform().position()),
                  1e-3f);
    }
}

TEST_F(WaveSpawnerTest, HoldsItsWaveWhileTheMissionIsStopped) {
    GeneratePoints& g = spawner(3, 6);
    Global::isPause = true;
    world.run(10);
    EXPECT_TRUE(clones().empty());
    Global::isPause = false;
    // Just over the longest interval, so a tick is sure to come. Exactly one soldier also shows
    // that the ticks lost in the ten paused seconds are not made up.
    world.run(3.1f);
    EXPECT_EQ(g.totalObjs2Gen, 1);
}

// ---- scatter over a terrain

class ScatterTest : public ::testing::Test {
protected:
    // 33 samples a side make 32 cells, each 2.5 units wide on the 80-unit terrain.
    static constexpr int kRes = 33;

    ScatterTest() {
        SceneObject& holder = world.spawn("Templates");
        holder.setActive(false);
        soldier = &world.spawn("Scattered", &holder.transform());
        palm = &world.spawn("Palm", &holder.transform());
        // A trunk that rays can hit, as the scene's palms have.
        auto& trunk = palm->addComponent<CapsuleCollider>();
        // Centred at 4 and 8 high, the trunk runs from its foot at 0 up to 8.
        trunk.height = 8;
        trunk.radius = 0.3f;
        trunk.center = {0, 4, 0};

        // Filled in before it wakes, as content is.
        SceneObject& t = world.spawn("Islet");
        t.setActive(false);
        t.setTag("scene");
        // The position is the terrain's corner, so its middle lies over the world origin. Its base
        // is at y = 2, which the tests add to every sampled height.
        t.transform().setPosition({-40, 2, -40});
        terrain = &t.addComponent<Terrain>();
        terrain->size = {80, 20, 80};
        terrain->resolution = kRes;
        for (int z = 0; z < kRes; ++z) {
            for (int x = 0; x < kRes; ++x) {
                // Maps sample 0 to -1, 16 to 0 and 32 to 1. The middle gets height 1, the middle
                // of an edge 0, and a corner would get -1 without the clamp.
                const float u = x / float(kRes - 1) * 2 - 1, v = z / float(kRes - 1) * 2 - 1;
                terrain->heights.push_back(std::max(0.0f, 1 - (u * u + v * v)));
            }
        }
        // A ring of trees round the top, where half the scatter lands.
        for (int i = 0; i < 12; ++i) {
            const float a = i * 3.14159265f / 6;
            TreeInstance tree;
            // Positions are fractions of the terrain's size, so 0.06 is a radius of 4.8 units
            // round the origin. With i = 3 the tree stands at x = 0, z = 4.8.
            tree.position = {0.5f + 0.06f * std::cos(a), 0, 0.5f + 0.06f * std::sin(a)};
            terrain->treeInstances.push_back(tree);
        }
        terrain->treePrototypes = {palm};
        t.setActive(true);
    }

    // The upper count is exclusive, so count to count + 1 always yields count, and equal radii
    // leave nothing to chance there. The centre is spawned at the origin, the top of the islet.
    ObjectGenerator& generator(int count, float radius) {
        SceneObject& o = world.spawn("Generator");
        auto& g = o.addComponent<ObjectGenerator>();
        ObjectGenerator::GenPoints p;
        p.genPoint = &world.spawn("Centre").transform();
        p.totalObjsToGenMin = count;
        p.totalObjsToGenMax = count + 1;
        p.genRadiusMin = radius;
        p.genRadiusMax = radius;
        p.objsToGen = {soldier};
        g.genratePoints = {p};
        return g;
    }

    // Declared before the world, so the scoped settings are in place before any component wakes
    // and outlast all of them.
    ScopedSettingsStore prefs;
    TestWorld world;
    SceneObject* soldier = nullptr;
    SceneObject* palm = nullptr;
    Terrain* terrain = nullptr;
};

TEST_F(ScatterTest, TheTerrainIsOneSurfaceForPhysicsAndItsHeightQuery) {
    world.step();
    // The first point lies on a height sample and the others between samples, so the interpolation
    // of the two surfaces is compared as well.
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{10, 0, -7}, Vector3{-25.3f, 0, 12.9f}}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(p + Vector3{0, 100, 0}, Vector3::down(), hit));
        if (hit.collider->gameObject().name() == "Palm(Clone)") continue;  // came down on a tree
        EXPECT_EQ(hit.collider->gameObject().name(), "Islet");
        EXPECT_NEAR(hit.point.y, 2 + terrain->SampleHeight(p), 0.05f);
    }
    EXPECT_EQ(world.countNamed("Palm(Clone)"), 12) << "every tree instance is planted";
    float d = 0;
    // The query is straight above the tree at x = 0, z = 4.8, so there is no horizontal offset to
    // it.
    EXPECT_GE(terrain->nearestTree({0, 10, 4.8f}, &d), 0);
    EXPECT_LT(d, 10.1f);
}

TEST_F(ScatterTest, ClonesStandOnTheSurfaceAndNeverNextToATree) {
    // Stored before the generator is added, because the spawner reads the level as it wakes.
    SecurePrefs::SetString("selectedLevel", "2", Global::PASSWORD);
    // A radius of 6 reaches past the ring of trees at 4.8, so plain random points would often land
    // beside a trunk.
    generator(40, 6);
    world.step();
    const auto placed = world.liveNamed("Scattered(Clone)");
    // All forty must be there: a point too near a tree may not simply be dropped.
    ASSERT_EQ(placed.size(), 40u);
    for (SceneObject* c : placed) {
        const Vector3 p = c->transform().position();
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        EXPECT_NEAR(p.y, 2 + terrain->SampleHeight(p) + 1, 0.05f) << "1 above the ground";
        for (const TreeInstance& tree : terrain->treeInstances) {
            const Vector3 t = terrain->treeWorldPosition(tree);
            // Measured in the ground plane only, so a difference in height cannot pass for
            // clearance.
            EXPECT_GT(std::hypot(t.x - p.x, t.z - p.z), 1.5f);
        }
    }
}

TEST_F(ScatterTest, WithoutATerrainAPointIsRaisedAHundredAndOne) {
    destroy(terrain->gameObject());
    // Lets the removal take effect before the handler is built, so that it finds no terrain.
    world.step();
    TerrainHandler handler(1.5f);
    const Vector3 p = handler.TerrainFloor({3, 4, 5});
    EXPECT_FLOAT_EQ(p.x, 3);
    // 4 + 100 + 1: the last 1 is the same height above ground that the scattered clones stand at.
    EXPECT_FLOAT_EQ(p.y, 105);
    EXPECT_FLOAT_EQ(p.z, 5);
}

TEST_F(ScatterTest, TheLevelDecidesTheKillAndHeadShotTargetsItWrites) {
    struct Case {
        const char* level;
        int kills, heads;
    };
    // The last case is not a number and ends up with the same targets as level 7.
    for (const Case c : {Case{"5", 2, 0}, Case{"6", 3, 1}, Case{"7", 5, 2}, Case{"8", 3, 2},
                         Case{"x", 5, 2}}) {
        SCOPED_TRACE(c.level);
        SecurePrefs::SetString("selectedLevel", c.level, Global::PASSWORD);
        // No case expects -1, so a target the spawner failed to write shows up at once instead of
        // passing on the previous case's value.
        Global::targetKill = Global::targetHeadShots = -1;
        ObjectGenerator& g = generator(1, 5);
        // No frame has run since generator() returned, so the targets are written while the
        // component is being added.
        EXPECT_EQ(Global::targetKill, c.kills);
        EXPECT_EQ(Global::targetHeadShots, c.heads);
        destroy(g.gameObject());
        world.step();
    }
}

}  // namespace

namespace {

// Who writes the kill target last: the level set-up activates its groups first and writes the
// level's own target after, so a scatter spawner waking in a group loses to it; one that comes
// later (a group shown mid-mission) has the last word.
TEST(ScatterTargets, TheLevelSetUpWritesAfterTheSpawnersItWakes) {
    ScopedSettingsStore prefs;
    TestWorld world;
    SecurePrefs::SetString("selectedLevel", "6", Global::PASSWORD);
    SceneObject& group = world.spawn("ObjectsLevel4");
    group.setActive(false);
    // Added under an inactive group, the spawner does not wake yet and writes nothing until the
    // group is shown.
    world.spawn("Scatter", &group.transform()).addComponent<ObjectGenerator>();
    SceneObject& later = world.spawn("ShownLater");
    later.setActive(false);
    world.spawn("Scatter", &later.transform()).addComponent<ObjectGenerator>();

    SceneObject& setup = world.spawn("LevelHandler");
    // Kept inactive so that the list of groups is filled in before the handler wakes.
    setup.setActive(false);
    setup.addComponent<levelHandler>().ObjectsShowInLevel4 = {&group};
    Global::targetHeadShots = -1;
    // Everything happens inside this call: the handler shows the group, the spawner in it writes 3
    // kills and 1 head shot for level 6, then the handler overwrites the kills with 8.
    setup.setActive(true);
    EXPECT_TRUE(group.activeSelf());
    EXPECT_EQ(Global::targetKill, 8) << "the level's own target";
    EXPECT_EQ(Global::targetHeadShots, 1) << "the spawner's, which the set-up leaves alone";

    // Nothing writes after this spawner, so its 3 for level 6 replaces the 8.
    later.setActive(true);
    EXPECT_EQ(Global::targetKill, 3);
}

}  // namespace
