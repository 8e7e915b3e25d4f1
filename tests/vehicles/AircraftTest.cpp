// Enemy aircraft: paired fire from two muzzles with magazine and reload, the fall on death, the
// random roll and the propellers.
#include "combat/EnemyBulletCollision.h"
#include "combat/Status.h"
#include "enemies/WalkHandle.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"
#include "support/TestWorld.h"
#include "vehicles/AirCraftFans.h"
#include "vehicles/AirCraftHanddler.h"
#include "vehicles/AircraftRotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Steps an enemy aircraft frame by frame in a TestWorld and reads the results from its shots,
// counters and physics body. The constructor builds the player, the plane and an inactive bullet
// template; arm() then adds the gun component and wires it to them. Shots are found by the name of
// the cloned template. The pause, lost and won flags are global, so they are cleared both before
// and after each test. The later tests skip the gun and add the roll, rocking or propeller
// component instead.
class AircraftTest : public ::testing::Test {
protected:
    AircraftTest() {
        Global::isPause = Global::isGameOver = Global::isSuccess = false;
        // The template sits under an inactive parent, so it takes no part in the world itself and
        // only its clones count as live.
        holder = &world.spawn("Templates");
        holder->setActive(false);
        round = &world.spawn("Round", &holder->transform());
        // Without gravity a shot keeps the velocity it was fired with until the test reads it.
        round->addComponent<Rigidbody>().useGravity = false;
        round->addComponent<EnemyBulletCollision>();

        player = &world.spawn("Player");
        player->setTag("Player");
        player->transform().setPosition({0, 0, 0});

        plane = &world.spawn("AirCraft");
        plane->setTag("AirCraft");
        plane->transform().setPosition({0, 60, 200});
        body = &plane->addComponent<Rigidbody>();
        // Gravity and the box collider both start off; the death test relies on this to see them
        // switched on.
        body->useGravity = false;
        box = &plane->addComponent<BoxCollider>();
        box->setEnabled(false);
        plane->addComponent<AudioSource>();
        status = &plane->addComponent<Status>();
        walker = &plane->addComponent<WalkHandle>();
        // The muzzles are 4 units to either side of the plane, which stands at x = 0, so every
        // shot should start near |x| = 4.
        left = &world.spawn("MuzzleL", &plane->transform());
        left->transform().setLocalPosition({-4, 0, 3});
        right = &world.spawn("MuzzleR", &plane->transform());
        right->transform().setLocalPosition({4, 0, 3});
    }
    ~AircraftTest() override { Global::isPause = Global::isGameOver = Global::isSuccess = false; }

    // Added last so a test can change the scene values first.
    AirCraftHanddler& arm() {
        // Call this once per test: a second call would put another gun on the same plane.
        guns = &plane->addComponent<AirCraftHanddler>();
        guns->bullet = &round->transform();
        guns->bulletPosition1 = &left->transform();
        guns->bulletPosition2 = &right->transform();
        guns->status = status;
        guns->walkHandle = walker;
        return *guns;
    }

    // Holds all the objects that the raw pointers below refer to.
    TestWorld world;
    SceneObject* holder = nullptr;
    SceneObject* round = nullptr;
    SceneObject* player = nullptr;
    SceneObject* plane = nullptr;
    Rigidbody* body = nullptr;
    BoxCollider* box = nullptr;
    Status* status = nullptr;
    WalkHandle* walker = nullptr;
    SceneObject* left = nullptr;
    SceneObject* right = nullptr;
    // Null until arm() has run, which lets a looping test arm on its first pass only.
    AirCraftHanddler* guns = nullptr;
};

// One pair must give 2 shots and leave 29 rounds, two pairs 4 shots and 28: a round is counted per
// pair, not per bullet.
TEST_F(AircraftTest, EachShotFiresAPairAndTakesOneRound) {
    for (int pairs : {1, 2}) {
        SCOPED_TRACE(pairs);
        AirCraftHanddler& g = guns ? *guns : arm();
        g.totalBulletsFireInSingleShoot = pairs;
        g.currentBulletsInMagazine = 30;
        // Makes the gun ready now, so the second pass need not wait out the interval started by
        // the first.
        g.nextFire = Time::time();
        world.step();
        const auto shots = world.liveNamed("Round(Clone)");
        ASSERT_EQ(shots.size(), static_cast<std::size_t>(2 * pairs));
        EXPECT_EQ(g.currentBulletsInMagazine, 30 - pairs);
        for (SceneObject* shot : shots) {
            // From a muzzle, toward the player at bullet speed plus at most 7 per axis.
            const Vector3 p = shot->transform().position();
            EXPECT_NEAR(std::abs(p.x), 4, 2.5f);
            const Vector3 v = shot->getComponent<Rigidbody>()->velocity();
            const Vector3 aimed = (player->transform().position() - p).normalized() * 100;
            // A spread of 7 on all three axes has a length of 7 * sqrt(3), about 12.1. The extra
            // 0.5 allows for aim being recomputed from where the shot is now.
            EXPECT_LE((v - aimed).magnitude(), 7 * std::sqrt(3.0f) + 0.5f);
            EXPECT_EQ(shot->getComponent<EnemyBulletCollision>()->status.get(), status);
        }
        // Removes this pass's shots and steps once so they are gone; otherwise the next pass would
        // count them too.
        for (SceneObject* shot : shots)
            destroy(*shot);
        world.step();
    }
}

TEST_F(AircraftTest, FiresContinuouslyThenReloads) {
    AirCraftHanddler& g = arm();
    g.currentBulletsInMagazine = 3;
    g.maximumBulletsInMagazine = 3;
    g.totalBullets = 10;
    std::vector<float> times;
    for (int i = 0; i < 200; ++i) {  // 4 s
        const int before = g.currentBulletsInMagazine;
        world.step();
        // A shot is a step in which the magazine drops by exactly one; a refill raises it and is
        // not recorded.
        if (g.currentBulletsInMagazine == before - 1) times.push_back(Time::time());
    }
    // Three pairs a fire interval apart, a two-second reload, three more.
    ASSERT_GE(times.size(), 6u);
    // Shots fall at about 0, 0.2, 0.4, 2.6, 2.8 and 3.0 s. The next reload would last beyond the 4
    // s run, so six are expected, and 10 less 6 leaves 4.
    EXPECT_NEAR(times[1] - times[0], 0.2f, 0.03f);
    EXPECT_NEAR(times[2] - times[1], 0.2f, 0.03f);
    EXPECT_NEAR(times[3] - times[2], 0.2f + 2, 0.05f);
    EXPECT_EQ(g.totalBullets, 4);
    EXPECT_EQ(g.countBullets, static_cast<int>(times.size()) % 15);
}

// Each case sets exactly one of the four blockers, so each is shown to hold fire by itself.
TEST_F(AircraftTest, HaltedMissionOrHitReactionHoldsFire) {
    struct Case {
        const char* name;
        bool pause, over, success, hited;
    };
    AirCraftHanddler& g = arm();
    for (Case c :
         {Case{"paused", true, false, false, false}, Case{"lost", false, true, false, false},
          Case{"won", false, false, true, false}, Case{"hit", false, false, false, true}}) {
        SCOPED_TRACE(c.name);
        Global::isPause = c.pause;
        Global::isGameOver = c.over;
        Global::isSuccess = c.success;
        status->isHited = c.hited;
        // One second is five fire intervals, so a gun that ignored the flag would certainly have
        // fired.
        world.run(1);
        EXPECT_TRUE(world.liveNamed("Round(Clone)").empty());
        // The full magazine shows that no rounds were used up while firing was held.
        EXPECT_EQ(g.currentBulletsInMagazine, 30);
    }
    Global::isPause = false;
    status->isHited = false;
    // A single step is enough: the time spent blocked does not delay the next pair.
    world.step();
    EXPECT_EQ(world.liveNamed("Round(Clone)").size(), 2u);
}

TEST_F(AircraftTest, DeathDropsTheRouteAndFallsOnceThePauseEnds) {
    AirCraftHanddler& g = arm();
    world.step();
    // A Ref turns false when the component is destroyed, whereas the raw walker pointer would
    // dangle.
    Ref<WalkHandle> route = walker;
    Global::isPause = true;
    status->hp = 0;
    // With hp already at 0, the pause must still hold back the whole death: the route stays and
    // gravity remains off.
    world.run(0.5f);
    EXPECT_TRUE(route);
    EXPECT_FALSE(body->useGravity);

    Global::isPause = false;
    const int magazine = g.currentBulletsInMagazine;
    world.step();
    EXPECT_FALSE(route);
    EXPECT_TRUE(body->useGravity);
    EXPECT_TRUE(box->enabled());
    const float y = plane->transform().position().y;
    world.run(1);
    // One second of free fall is about 4.9 units, so a drop of 2 is a loose lower bound.
    EXPECT_LT(plane->transform().position().y, y - 2);
    EXPECT_EQ(g.currentBulletsInMagazine, magazine);  // the dead do not shoot
}

TEST_F(AircraftTest, MuzzleFlashRidesWithTheAircraftForItsLifetime) {
    SceneObject& flash = world.spawn("Flash", &holder->transform());
    AirCraftHanddler& g = arm();
    g.flame = &flash;
    world.step();
    auto flashes = world.liveNamed("Flash(Clone)");
    ASSERT_EQ(flashes.size(), 2u);
    Ref<SceneObject> one = flashes[0];
    // The flash hangs on the plane itself, not on the muzzle; that parent is what carries it along
    // in the move below.
    EXPECT_EQ(&one->transform().parent()->gameObject(), plane);
    const Vector3 before = one->transform().position();
    plane->transform().setPosition(plane->transform().position() + Vector3{0, 0, 5});
    EXPECT_NEAR(one->transform().position().z, before.z + 5, 1e-3);
    world.run(0.12f);
    EXPECT_FALSE(one);
}

TEST_F(AircraftTest, RollIsRedrawnFromTwoSecondsOnAboutThreeTimesInFive) {
    auto& roll = plane->addComponent<Animator>();
    // Starts disabled, so an enabled animator can only be the rotation script's doing.
    roll.setEnabled(false);
    auto& r = plane->addComponent<AircraftRotation>();
    r.animator = &roll;
    r.status = status;
    world.run(1.96f);
    EXPECT_TRUE(r.isRotateAirCraft);  // no decision yet
    EXPECT_FALSE(roll.enabled());
    // Takes the clock from 1.96 to 2.02 s, just past the first decision. Its outcome is random, so
    // the test only asks that the animator agrees with the flag.
    world.run(0.06f);
    EXPECT_EQ(roll.enabled(), r.isRotateAirCraft);

    int on = 0, ticks = 0;
    for (int i = 0; i < 20000; ++i) {  // 400 s: a few hundred draws
        world.step();
        ASSERT_EQ(roll.enabled(), r.isRotateAirCraft);
        if (i % 50 == 0) {  // sampled once a second
            ++ticks;
            on += r.isRotateAirCraft;
        }
    }
    // Measures the share of time spent rolling: of 400 samples about 240 should be on, and 200 to
    // 280 pass.
    EXPECT_NEAR(static_cast<float>(on) / ticks, 0.6f, 0.1f);
}

TEST_F(AircraftTest, RockingSwingsBetweenTwentyDegreesEachWay) {
    auto& r = plane->addComponent<AircraftRotation>();
    r.status = status;
    plane->transform().setRotation(Quaternion::euler(10, 30, 0));
    world.step();
    EXPECT_FLOAT_EQ(r.rotationSpeed, 6);
    status->isHited = true;
    world.step();
    EXPECT_FLOAT_EQ(r.rotationSpeed, 9);  // rocks harder while hit
    status->isHited = false;
    world.step();
    // Set by hand because the script draws this flag at random. The loop then calls RotateAirCraft
    // directly, without stepping the world, so no new draw can interfere.
    r.isRotateAirCraft = true;
    float lo = 0, hi = 0;
    for (int i = 0; i < 600; ++i) {  // 12 s at 6 degrees a second: up, down and up again
        r.RotateAirCraft();
        lo = std::min(lo, r.angle);
        hi = std::max(hi, r.angle);
    }
    EXPECT_NEAR(hi, 20, 0.2f);
    EXPECT_NEAR(lo, -20, 0.2f);
    const Vector3 e = plane->transform().eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-2);
    EXPECT_NEAR(e.y, 30, 1e-2);
    // The Euler angle may come back as 352 where angle holds -8; the remainder by 360 treats the
    // two as equal.
    EXPECT_NEAR(std::remainder(e.z - r.angle, 360.0f), 0, 1e-2);

    r.isRotateAirCraft = false;
    const float held = r.angle;
    r.RotateAirCraft();
    EXPECT_EQ(r.angle, held);
}

TEST_F(AircraftTest, PropellersSpinAboutTheirOwnAxes) {
    SceneObject& fan = world.spawn("Fan", &plane->transform());
    // Turned a quarter away from the plane, so spinning about the plane's axis instead of the
    // fan's own would show.
    fan.transform().setLocalRotation(Quaternion::euler(0, 90, 0));
    auto& fans = plane->addComponent<AirCraftFans>();
    fans.fan1 = &fan.transform();
    fans.speed = 500;
    const Vector3 axis = fan.transform().forward();
    world.step();
    EXPECT_NEAR(Vector3::dot(fan.transform().forward(), axis), 1, 1e-4);  // spins about it
    // 500 degrees a second over one 0.02 s frame is 10 degrees.
    EXPECT_NEAR(fan.transform().localEulerAngles().z, 10, 1e-2);
}

}  // namespace
