// The shipped enemy aircraft, ship, missile and aircraft routes, cloned from content and run.
#include "combat/DamageControlar.h"
#include "combat/EnemyBulletCollision.h"
#include "combat/MissileMover.h"
#include "combat/ShipControler.h"
#include "combat/Status.h"
#include "enemies/WalkHandle.h"
#include "platform/animation/Animator.h"
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"
#include "support/TestWorld.h"
#include "vehicles/AirCraftHanddler.h"
#include "vehicles/RotateObject.h"
#include "platform/math/Mathf.h"
#include "vehicles/AircraftRotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Loads the real content directory, clones shipped templates into a TestWorld and runs them,
// checking both the wiring inside each clone and how it behaves. Assets are registered once for
// the suite, then each test loads its own library and sets the mission flags to a running game.
// Kill counters are global and are zeroed after each test, since two tests expect exactly one
// kill. The route test only measures positions and does not run the loops.
class EnemyVehicleContentTest : public ::testing::Test {
protected:
    // Runs before the first fixture is built, so the assets are registered by the time any library
    // loads.
    static void SetUpTestSuite() { registerGameAssets(TORMEVIK_ART_DIR); }

    void SetUp() override {
        Global::isPause = Global::isGameOver = Global::isSuccess = false;
        Global::isGameStarted = true;
        // Each content error becomes its own non-fatal failure, so one run reports them all.
        for (const ContentError& e : library.load())
            ADD_FAILURE() << e.text();
    }
    void TearDown() override {
        Global::totalKill = Global::headShots = Global::bodyshot = Global::legShot = 0;
    }
    SceneObject& clone(const std::string& name, Vector3 at = {}) {
        // Clones are placed unrotated, so a template's local axes match the world's at the start.
        SceneObject* t = library.findTemplate(name);
        EXPECT_NE(t, nullptr) << name;
        return instantiate(*t, at, Quaternion::identity());
    }

    // Declared before world and so destroyed after it: the clones go before the templates they
    // were made from.
    ContentLibrary library{TORMEVIK_CONTENT_DIR};
    TestWorld world;
};

TEST_F(EnemyVehicleContentTest, AircraftFiresItsRoundsThenFallsAndBlowsUpOnTheGround) {
    SceneObject& player = world.spawn("Player");
    player.setTag("Player");
    // Far along -z, the side the aircraft's nose faces, so the rounds should leave almost straight
    // along -z.
    player.transform().setPosition({0, 0, -300});
    SceneObject& ground = world.spawn("Ground");
    ground.setTag("scene");
    ground.addComponent<BoxCollider>().size = {400, 2, 400};
    // The box is 2 high and centred at -1, which puts the top of the ground at y = 0, 30 units
    // below the aircraft.
    ground.transform().setPosition({0, -1, 0});

    SceneObject& plane = clone("EnemyAircraft", {0, 30, 0});
    EXPECT_EQ(plane.tag(), "AirCraft");
    auto* guns = plane.getComponent<AirCraftHanddler>();
    auto* status = plane.getComponent<Status>();
    ASSERT_NE(guns, nullptr);
    ASSERT_EQ(guns->status.get(), status);  // remapped into the clone
    // The reference must lead to the clone's own animator, not to the one on the template.
    EXPECT_EQ(plane.getComponent<AircraftRotation>()->animator.get(),
              plane.getComponent<Animator>());
    world.step();

    const auto rounds = world.liveNamed("AircraftBullet(Clone)");
    ASSERT_EQ(rounds.size(), 2u);
    for (SceneObject* r : rounds) {
        EXPECT_EQ(r->getComponent<EnemyBulletCollision>()->status.get(), status);
        // Out in front of the nose (local -z), clear of the aircraft's own hit zones.
        EXPECT_LT(plane.transform().inverseTransformPoint(r->transform().position()).z, -6);
        EXPECT_LT(r->getComponent<Rigidbody>()->velocity().z, -300);  // toward the player
    }
    EXPECT_EQ(world.liveNamed("AircraftFlash(Clone)").size(), 2u);

    // The aircraft is destroyed during the run below, so after it only this Ref may be asked about
    // it; plane would dangle.
    Ref<SceneObject> planeRef = &plane;
    // Damage equal to the full hp kills in one hit, whatever value the content gives.
    status->ApplyDamage(status->hp, {}, "hit_body", plane.transform().position(), true);
    world.step();
    // These checks must come before the long run, while the aircraft still exists.
    EXPECT_EQ(plane.getComponent<WalkHandle>(), nullptr);
    EXPECT_TRUE(plane.getComponent<BoxCollider>()->enabled());
    world.run(3);  // 30 units of free fall take about 2.5 s
    EXPECT_FALSE(planeRef);
    EXPECT_GE(world.liveNamed("Explosion(Clone)").size(), 1u);
    // Being shot down and then hitting the ground count as one kill.
    EXPECT_EQ(Global::totalKill, 1);
}

TEST_F(EnemyVehicleContentTest, ShipSinksOnceItsSailorsAreGone) {
    SceneObject& ship = clone("EnemyShip");
    auto* control = ship.getComponent<ShipControler>();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->boatEnemy.size(), 2u);
    // Each sailor must be a child of this ship; a reference left pointing at the template would
    // fail here.
    for (const auto& sailor : control->boatEnemy) {
        ASSERT_TRUE(sailor);
        EXPECT_TRUE(sailor->gameObject().transform().isChildOf(ship.transform()));
    }
    // Long enough to include the first crew check, which must leave a manned ship unharmed.
    world.run(16);  // crewed at the first check
    EXPECT_GT(ship.getComponent<Status>()->hp, 0);
    EXPECT_TRUE(ship.getComponent<Animator>()->enabled());

    // Only the sailors are removed and the ship is never damaged, so its hp reaching 0 below is
    // the crew check's work.
    for (const auto& sailor : control->boatEnemy)
        destroy(sailor->gameObject());
    world.run(4);
    EXPECT_LE(ship.getComponent<Status>()->hp, 0);
    EXPECT_EQ(Global::totalKill, 1);
    // The animator must let go and the body stop being kinematic before physics can take the ship
    // down.
    EXPECT_FALSE(ship.getComponent<Animator>()->enabled());
    EXPECT_FALSE(ship.getComponent<Rigidbody>()->isKinematic);
    const float y = ship.transform().position().y;
    Transform* sink = ship.transform().find("Sink");
    ASSERT_NE(sink, nullptr);
    world.run(3);
    EXPECT_LT(ship.transform().position().y, y - 2);
    // The remainder maps the angle to -180..180, so a list of 350 degrees counts as 10 and either
    // side passes.
    EXPECT_GT(std::abs(std::remainder(sink->localEulerAngles().z, 360.0f)), 5);  // listing
}

// The target is about 153 units away, so even at the top speed allowed here the missile is still
// in flight after one second.
TEST_F(EnemyVehicleContentTest, MissileHomesOnTheNearestAircraft) {
    SceneObject& target = world.spawn("Target");
    target.setTag("AirCraft");
    target.transform().setPosition({30, 0, 150});
    SceneObject& missile = clone("Missile");
    auto* mover = missile.getComponent<MissileMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_NE(missile.getComponent<DamageControlar>(), nullptr);
    world.run(1);
    EXPECT_EQ(mover->target.get(), &target);
    const Vector3 v = missile.getComponent<Rigidbody>()->velocity();
    EXPECT_GT(v.magnitude(), 40);
    EXPECT_LT(v.magnitude(), 110);
    // The clone starts facing +z with x at 0. Pointing straight at the target would give about
    // 0.2, so 0.05 asks only for a turn under way.
    EXPECT_GT(missile.transform().forward().x, 0.05f);  // turning toward it
}

// The route roots sit over the orbit camera's pivot and turn with the orbit, so the loops stay
// in front of the gun: it starts 700 units out at yaw 30 and circles at 11 (level 1) or 10
// (level 7) degrees a second, yaw falling.
TEST_F(EnemyVehicleContentTest, RoutesLoopInFrontOfTheOrbitingGun) {
    struct Case {
        const char* route;
        std::size_t aircraft;
        float turnRate;
    };
    // At yaw 30 the gun stands at about (-348, 0, -603). The routes are measured before any step,
    // while they still have their starting orientation.
    const float gunYaw = 30 * Mathf::Deg2Rad;
    const Vector3 gun{-std::sin(gunYaw) * 696, 0, -std::cos(gunYaw) * 696};
    for (Case c : {Case{"AircraftRouteLevel1", 2, -11}, Case{"AircraftRouteLevel7", 3, -10}}) {
        SCOPED_TRACE(c.route);
        SceneObject& root = clone(c.route);
        auto* turn = root.getComponent<RotateObject>();
        ASSERT_NE(turn, nullptr);
        EXPECT_FLOAT_EQ(turn->rotationSpeed, c.turnRate);
        std::vector<WalkHandle*> walkers = root.getComponentsInChildren<WalkHandle>();
        ASSERT_EQ(walkers.size(), c.aircraft);
        std::vector<Vector3> centres;
        for (WalkHandle* w : walkers) {
            EXPECT_EQ(w->gameObject().tag(), "AirCraft");
            ASSERT_GE(w->patrolPoints.size(), 4u);
            Vector3 centre;
            for (const auto& p : w->patrolPoints) {
                ASSERT_TRUE(p);
                const Vector3 at = p->position();
                // Height is dropped, so the limits apply to distance over the ground.
                const float range = Vector3::distance(Vector3(at.x, 0, at.z), gun);
                EXPECT_GT(range, 120) << "not on top of the gun";
                EXPECT_LT(range, 400) << "close enough to hit";
                // Adds each point's share, so centre ends as the average of the loop's points.
                centre += at / static_cast<float>(w->patrolPoints.size());
            }
            centres.push_back(centre);
        }
        // Every later loop is compared with the first one.
        for (std::size_t i = 1; i < centres.size(); ++i)
            EXPECT_GT(Vector3::distance(centres[i], centres[0]), 60) << "each has its own loop";
        // Clears this route away before the next one is cloned.
        destroy(root);
        world.step();
    }
}

}  // namespace
