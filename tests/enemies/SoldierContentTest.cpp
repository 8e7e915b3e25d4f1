// The shipped soldier and its bullet, cloned from content: wired up, animated, and firing real
// rounds that leave the soldier cleanly.
#include "combat/BulletMover.h"
#include "combat/EnemyBulletCollision.h"
#include "combat/Status.h"
#include "enemies/AttackOnPlayer.h"
#include "enemies/EnemyAIController.h"
#include "enemies/PatrolBehavior.h"
#include "platform/animation/Animation.h"
#include "platform/app/Assets.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/kits/ActionCamera.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <string>

namespace {

const std::string kContentDir = TORMEVIK_CONTENT_DIR;

// Each test starts from a freshly loaded library and an empty world with one shipped soldier at
// the origin of a flat floor and the player 15 units away down -z. The raw pointers are borrowed
// from the library or the world and are only good while the fixture lives.
class SoldierContent : public ::testing::Test {
protected:
    // Runs once, before the first SetUp of this suite. The library itself is loaded again for each
    // test.
    static void SetUpTestSuite() { registerGameAssets(TORMEVIK_ART_DIR); }

    void SetUp() override {
        // Load errors are reported without stopping, so one run lists them all. The ASSERT on the
        // template below does stop: gtest then skips the test body but still runs TearDown.
        for (const ContentError& e : library.load())
            ADD_FAILURE() << e.text();
        soldierTemplate = library.findTemplate("EnemySoldier");
        ASSERT_NE(soldierTemplate, nullptr);
        ground = &world.spawn("Ground");
        ground->setTag("scene");
        // The box is 1 high and centred at -0.5, which puts its top face at y = 0, the height the
        // soldier is placed at.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>().size = {100, 1, 100};
        player = &world.spawn("Player");
        player->setTag("Player");
        // A bare tagged object without a collider. The aim check in the firing test measures
        // towards this exact point, so moving it moves what the rounds should fly at.
        player->transform().setPosition({0, 1.6f, -15});
        soldier = &instantiate(*soldierTemplate, Vector3{0, 0, 0}, Quaternion::identity());
        status = soldier->getComponent<Status>();
        gun = soldier->getComponent<EnemyAIController>();
        ASSERT_NE(status, nullptr);
        ASSERT_NE(gun, nullptr);
    }
    // Both are statics that outlive the world. A texture left over from one test would let the
    // non-null check in IsWiredForBattle pass without this soldier having loaded anything.
    void TearDown() override {
        Global::isGameOver = false;
        AttackOnPlayer::killScreenEffect = nullptr;
    }

    // Declared before the world on purpose of lifetime: members are destroyed in reverse, so the
    // clones go before the templates they were made from.
    ContentLibrary library{kContentDir};
    TestWorld world;
    SceneObject* soldierTemplate = nullptr;
    SceneObject* ground = nullptr;
    SceneObject* player = nullptr;
    SceneObject* soldier = nullptr;
    Status* status = nullptr;
    EnemyAIController* gun = nullptr;
};

// What is checked before world.step() comes from the content and the cloning alone, as no frame
// has run yet. The kill screen and the audio source are looked at only after one frame.
TEST_F(SoldierContent, IsWiredForBattle) {
    EXPECT_EQ(soldier->tag(), "Enemy");
    std::set<std::string> zones;
    for (auto* receiver : soldier->getComponentsInChildren<HitReceiver>()) {
        SceneObject& zone = receiver->gameObject();
        zones.insert(zone.tag());
        // The root must be this clone. A reference still pointing at the template's own object
        // would fail here.
        EXPECT_EQ(receiver->root.get(), soldier) << zone.name();
        EXPECT_NE(receiver->hitEffect.get(), nullptr) << zone.name();
        EXPECT_NE(zone.getComponent<Collider>(), nullptr) << zone.name();
    }
    // A set, so several zones may share a tag and count once, while a missing tag or an unexpected
    // one both fail.
    EXPECT_EQ(zones, (std::set<std::string>{"hit_head", "hit_body", "hit_leg"}));

    auto* patrol = soldier->getComponent<PatrolBehavior>();
    ASSERT_NE(patrol, nullptr);
    // As shipped the soldier stands still: its patrol is off and has no route. The patrol test
    // further down supplies both.
    EXPECT_FALSE(patrol->enabled());
    EXPECT_TRUE(patrol->walkPoints.empty());
    EXPECT_EQ(gun->patrolBehavior.get(), patrol);
    EXPECT_EQ(gun->status.get(), status);
    auto* melee = soldier->getComponent<AttackOnPlayer>();
    ASSERT_NE(melee, nullptr);
    EXPECT_EQ(melee->status.get(), status);

    // Every clip a component asks for is on the soldier and moves some part of it.
    auto* anim = soldier->getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    std::vector<std::shared_ptr<AnimationClip>> wanted;
    for (const auto* list :
         {&gun->idleAnim, &gun->attackAnim, &gun->reloadAnim, &patrol->patrolWalkAnimationList,
          &patrol->patrolIdleAnimationList, &melee->attackAnimation, &status->hitedAnimations,
          &status->deadAnimations})
        wanted.insert(wanted.end(), list->begin(), list->end());
    // Counts list entries, not distinct clips: a clip named in two lists counts twice. Adding or
    // removing a clip in the content means changing this number.
    EXPECT_EQ(wanted.size(), 12u);
    for (const auto& c : wanted) {
        ASSERT_NE(c, nullptr);
        // Clips are looked up by name, and each curve finds its target by a path from the
        // soldier's root. A renamed bone would leave the curve with nothing to move, which the
        // find() below catches.
        EXPECT_TRUE(anim->hasClip(c->name)) << c->name;
        EXPECT_FALSE(c->curves.empty()) << c->name;
        for (const CurveBinding& b : c->curves)
            EXPECT_NE(soldier->transform().find(b.path), nullptr) << c->name << " " << b.path;
    }

    world.step();
    ASSERT_NE(AttackOnPlayer::killScreenEffect, nullptr);  // the "kill-screen-effect" resource
    EXPECT_GE(AttackOnPlayer::killScreenEffect->width(), 256);
    ASSERT_NE(gun->audioSource, nullptr);
    ASSERT_NE(gun->audioSource->clip(), nullptr);
    // Only the beginning of the name is compared, so any clip of that family passes.
    EXPECT_TRUE(gun->audioSource->clip()->name().starts_with("enemy_rifle_burst"));
}

TEST_F(SoldierContent, FiresRoundsThatLeaveTheSoldierCleanly) {
    // Objects by slot and generation: a finished round's memory is reused by the next one.
    std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
    int rounds = 0, flashes = 0;
    // Collected once before any round exists. The pointers stay valid because the soldier lives
    // through the whole loop.
    std::vector<Collider*> own = soldier->getComponentsInChildren<Collider>();
    while (Time::time() < 4) {
        world.step();
        for (const auto& o : world.scene().objects()) {
            // insert() reports false for an object already seen, so each one is examined only
            // once, on the frame it first shows up. That is what lets the counters count rounds,
            // and lets the position checks see a round close to where it was born.
            if (o->destroyPending() || !seen.insert({o->slot(), o->generation()}).second)
                continue;
            if (o->name() == "EnemyMuzzleFlash(Clone)") {
                EXPECT_TRUE(o->activeInHierarchy());
                EXPECT_FALSE(o->getComponentsInChildren<MeshRenderer>().empty());
                ++flashes;
            }
            if (o->name() != "EnemyBullet(Clone)") continue;
            ++rounds;
            // The round carries the Status of the soldier that fired it, not that of the template.
            EXPECT_EQ(o->getComponent<EnemyBulletCollision>()->status.get(), status);
            auto* body = o->getComponent<Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_FALSE(body->useGravity);
            // Aimed at the player, give or take the spread (at most 7 units a second per axis).
            const Vector3 toPlayer =
                (player->transform().position() - o->transform().position()).normalized();
            // The dot product of two unit vectors is the cosine of the angle between them, so 0.98
            // allows about 11.5 degrees. The direction is taken from the round's own position, not
            // from the soldier's origin.
            EXPECT_GT(Vector3::dot(body->velocity().normalized(), toPlayer), 0.98f);
            // No collider: it finds its hits by casting, and stays out of the broadphase.
            EXPECT_TRUE(o->getComponentsInChildren<Collider>().empty());
            EXPECT_FALSE(PhysicsWorld::of(world.scene()).inBroadphase(*o));
            EXPECT_GE(o->getComponent<BulletMover>()->Lifetime, 2.5f);
            // Born clear of the shooter's own colliders (a round is 0.12 across).
            for (Collider* c : Physics::overlapSphere(o->transform().position(), 0.12f))
                EXPECT_EQ(std::find(own.begin(), own.end(), c), own.end())
                    << c->gameObject().name() << " at t=" << Time::time();
        }
    }
    // From 1.0 to 3.8 s is 2.8 s, which at one round every 0.2 s makes 14 gaps and so 15 rounds.
    // Each round has its own flash, hence the same number below.
    EXPECT_EQ(rounds, 15);  // the first burst: 1.0 to 3.8
    EXPECT_EQ(flashes, 15);
    // Which of the two idle clips is playing does not matter, only that the soldier is back to
    // idling after the burst.
    EXPECT_TRUE(soldier->getComponent<Animation>()->isPlaying("SoldierIdle") ||
                soldier->getComponent<Animation>()->isPlaying("SoldierIdleLook"));
}

// What the physics world carries while a soldier stands and fires: its body held still (not
// re-paired against the ground every step), none of its rounds; once dead it falls as a body.
TEST_F(SoldierContent, StandingSoldierIsHeldStillAndFallsAsABodyWhenItDies) {
    PhysicsWorld& physics = PhysicsWorld::of(world.scene());
    auto* body = soldier->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    int rounds = 0;
    while (Time::time() < 3) {
        world.step();
        for (const auto& o : world.scene().objects()) {
            if (o->destroyPending() || o->name() != "EnemyBullet(Clone)") continue;
            // Here a round counts again on every frame it is alive, unlike in the firing test. The
            // total only proves that the broadphase check inside the loop had something to look
            // at.
            ++rounds;
            EXPECT_FALSE(physics.inBroadphase(*o)) << "at t=" << Time::time();
        }
    }
    EXPECT_GT(rounds, 0);
    // Either state will do: a kinematic body is not moved by the solver, and a sleeping one is
    // left alone until something wakes it.
    EXPECT_TRUE(body->isKinematic || body->isSleeping());
    // Its reach is tested against the player alone, outside the physics world.
    auto* reach = soldier->getComponent<SphereCollider>();
    ASSERT_NE(reach, nullptr);
    EXPECT_FALSE(reach->enabled());
    // Its hit zones still take the player's rays.
    RaycastHit hit;
    // The ray starts between player and soldier and runs from z = -5 to z = 5 through the origin.
    // The zones carry their own tags and so are separate objects from the soldier, which is why
    // the hit is matched by its attached body.
    ASSERT_TRUE(Physics::raycast({0, 1.4f, -5}, Vector3::forward(), hit, 10));
    EXPECT_EQ(hit.collider->attachedRigidbody(), body);

    // Lifted a little: a dead soldier drops under gravity again.
    soldier->transform().setPosition({0, 0.5f, 0});
    // Damage equal to all the health it has left, so this one blow kills whatever the content sets
    // hp to.
    status->ApplyDamage(status->hp, Vector3{}, "hit_body", soldier->transform().position(), true);
    // Thirty frames of 0.02 s are 0.6 s. Falling the 0.2 units needed to get below 0.3 takes about
    // 0.2 s under earth gravity.
    for (int i = 0; i < 30; ++i)
        world.step();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_LT(soldier->transform().position().y, 0.3f);
}

TEST_F(SoldierContent, ClipsMoveTheBodyOnPatrolAndInDeath) {
    SceneObject& a = world.spawn("A");
    a.transform().setPosition({0, 0, 10});
    SceneObject& b = world.spawn("B");
    b.transform().setPosition({10, 0, 10});
    auto* patrol = soldier->getComponent<PatrolBehavior>();
    // The route goes in before the component is switched on, so the patrol never runs with an
    // empty list.
    patrol->walkPoints = {&a.transform(), &b.transform()};
    patrol->setEnabled(true);
    Transform* hip = soldier->transform().find("Model/Hips/HipL");
    ASSERT_NE(hip, nullptr);
    std::set<int> legAngles;
    for (int i = 0; i < 50; ++i) {
        world.step();
        // Angles are sorted into steps of 10 degrees, 37 becoming 3. Small jitter stays within a
        // step or two, so reaching four of them takes a real swing.
        legAngles.insert(static_cast<int>(hip->localEulerAngles().x / 10));
    }
    EXPECT_TRUE(soldier->getComponent<Animation>()->isPlaying("SoldierWalk"));
    EXPECT_GE(legAngles.size(), 4u);                             // the legs swing
    // Fifty frames of 0.02 s are one second, so 2 units are covered. The first point lies straight
    // ahead at z = 10, so it is still walking the first leg.
    EXPECT_NEAR(soldier->transform().position().z, 2.0f, 0.2f);  // 2 units a second
    EXPECT_TRUE(soldier->getComponentsInChildren<EnemyBulletCollision>().empty());

    status->ApplyDamage(200, {}, "hit_body", soldier->transform().position());
    world.run(2);
    // deltaAngle gives the shortest turn from 0, so 270 counts as 90. Taking the larger of x and z
    // accepts a fall forwards, backwards or to either side.
    const Vector3 model = soldier->transform().find("Model")->localEulerAngles();
    const float tilt =
        std::max(std::abs(Mathf::deltaAngle(0, model.x)), std::abs(Mathf::deltaAngle(0, model.z)));
    EXPECT_GT(tilt, 80) << "lying on the ground";
}

}  // namespace

namespace {

// Melee against the shipped rig: the soldier's reach finds the player, and the hide-all step
// finds the rig's weapon holder by the name the soldier looks it up by.
TEST(SoldierMelee, ReachingTheShippedRigEndsTheMissionAndPutsItsGunsAway) {
    // This test does not use the fixture, so the suite's set-up does not run for it and it
    // registers the assets itself.
    registerGameAssets(TORMEVIK_ART_DIR);
    ContentLibrary library{kContentDir};
    for (const ContentError& e : library.load())
        ADD_FAILURE() << e.text();
    TestWorld world;
    SceneObject& ground = world.spawn("Ground");
    ground.setTag("scene");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {100, 1, 100};
    SceneObject* rigTemplate = library.findTemplate("Player");
    SceneObject* soldierTemplate = library.findTemplate("EnemySoldier");
    ASSERT_NE(rigTemplate, nullptr);
    ASSERT_NE(soldierTemplate, nullptr);
    SceneObject& rig = instantiate(*rigTemplate, Vector3{0, 0, 0}, Quaternion::identity());
    // Starts 12 units off and turned by 180 degrees to face the rig, so the first five frames can
    // do the look-up before there is any contact.
    SceneObject& soldier =
        instantiate(*soldierTemplate, Vector3{0, 0, 12}, Quaternion::euler(0, 180, 0));
    world.step(5);
    auto* melee = soldier.getComponent<AttackOnPlayer>();
    ASSERT_NE(melee, nullptr);
    ASSERT_TRUE(melee->gunHanddler) << "the holder of the object named \"Player\"";
    // The holder has to belong to this rig clone, not to the template in the library.
    EXPECT_TRUE(melee->gunHanddler->gameObject().transform().isChildOf(rig.transform()));
    SceneObject* gun = melee->gunHanddler->currentGun();
    ASSERT_NE(gun, nullptr);
    // The gun must be showing before contact, or finding it inactive afterwards would prove
    // nothing.
    ASSERT_TRUE(gun->activeInHierarchy());

    soldier.transform().setPosition({0, 0, 0.6f});  // within arm's reach
    world.step(3);
    EXPECT_TRUE(Global::isGameOver);
    EXPECT_TRUE(melee->showKillScreenEffect);
    EXPECT_FALSE(gun->activeInHierarchy());
    // There is no TearDown here, so the statics are put back by hand for the tests that follow.
    Global::isGameOver = false;
    AttackOnPlayer::killScreenEffect = nullptr;
}

}  // namespace
