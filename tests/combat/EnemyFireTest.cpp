// Enemy bullets: their push, their contact with the player and the world, and the
// destroy-on-contact component of vehicles and crates.
#include "CombatTestSupport.h"

#include "combat/BulletMover.h"
#include "combat/DestroyByTag.h"
#include "combat/EnemyBulletCollision.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "state/GamePlay.h"

namespace {

// Fixture for what enemy fire does on contact. Tests either call the contact method straight away,
// which isolates its rules, or give a bullet a collider and a velocity and let the physics bring
// the contact about. Removal is watched through a Ref taken beforehand: it turns false once the
// object is gone, while a plain reference to the bullet must not be used after that. World and
// shooter status come from the base fixture, and health and mission flags are statics that the
// tests set for themselves.
class EnemyFireTest : public CombatTest {
protected:
    void SetUp() override {
        // The base goes first, so the values below are laid over whatever it prepares.
        CombatTest::SetUp();
        // A static that outlives a test; several tests compare it with 0 or 1 and need a known
        // start.
        GamePlay::alphaHited = 0;
        player = &world.spawn("Player");
        player->setTag("Player");
    }
    void TearDown() override {
        // The one handler subscribed here captures a local vector by reference, and that vector is
        // gone when the test body returns. It has to be released before another test can announce
        // a destruction. Tests that never subscribed pass a default token.
        DestroyByTag::OnDestroyed.unsubscribe(destroyedToken);
        CombatTest::TearDown();
    }
    // A bullet fired by the soldier of the fixture.
    EnemyBulletCollision& bullet(Vector3 at = {}) {
        SceneObject& o = world.spawn("EnemyBullet");
        o.transform().setPosition(at);
        // Without gravity the velocity a test sets is the whole motion, so arrival times can be
        // worked out by hand.
        o.addComponent<Rigidbody>().useGravity = false;
        auto& c = o.addComponent<EnemyBulletCollision>();
        // Shared with the fixture: a test changes the shooter's health through status, or clears
        // this pointer to get a bullet without a shooter.
        c.status = status;
        return c;
    }
    // Templates sit under an inactive holder so they are never counted themselves.
    SceneObject& effectTemplate(const std::string& name) {
        // Created on first use, so tests without effects have no extra object in their world.
        if (!holder) {
            holder = &world.spawn("Templates");
            holder->setActive(false);
        }
        return world.spawn(name, &holder->transform());
    }
    SceneObject& tagged(const std::string& tag, Vector3 at = {}) {
        SceneObject& o = world.spawn(tag + "Thing");
        o.setTag(tag);
        o.transform().setPosition(at);
        return o;
    }

    SceneObject* player = nullptr;
    SceneObject* holder = nullptr;
    // Holds the subscription for TearDown, which releases it even when an assertion ends the test
    // early.
    EventToken destroyedToken;
};

// The ratio is subtracted without a floor: 10 - 16.5 leaves -6.5. The second bullet finds health
// already below zero, so neither health nor overlay changes, yet it is used up all the same.
TEST_F(EnemyFireTest, PlayerHitCostsTheRatioOnlyWhileHealthRemains) {
    Global::playerHealth = 10;
    Global::playerHealthDecRatio = 16.5f;
    EnemyBulletCollision& first = bullet();
    Ref<SceneObject> firstRef = &first.gameObject();
    first.BulletCollision(*player);
    EXPECT_FLOAT_EQ(Global::playerHealth, -6.5f);
    EXPECT_EQ(GamePlay::alphaHited, 1);  // the blood overlay is back
    // Destruction is deferred; the step lets it take effect before the Ref is read.
    world.step();
    EXPECT_FALSE(firstRef);

    // Cleared so that an overlay raised by the second bullet would show.
    GamePlay::alphaHited = 0;
    EnemyBulletCollision& second = bullet();
    Ref<SceneObject> secondRef = &second.gameObject();
    second.BulletCollision(*player);
    EXPECT_FLOAT_EQ(Global::playerHealth, -6.5f);
    EXPECT_EQ(GamePlay::alphaHited, 0);
    world.step();
    EXPECT_FALSE(secondRef);  // still spent on the contact
}

// Each case differs from a running mission in a single flag, so each flag must be enough by itself
// to suppress the damage.
TEST_F(EnemyFireTest, HaltedMissionDestroysTheBulletWithoutDamage) {
    struct Case {
        const char* name;
        bool pause, success, started;
    };
    for (Case c : {Case{"paused", true, false, true}, Case{"won", false, true, true},
                   Case{"not started", false, false, false}}) {
        SCOPED_TRACE(c.name);
        Global::playerHealth = 50;
        Global::isPause = c.pause;
        Global::isSuccess = c.success;
        Global::isGameStarted = c.started;
        EnemyBulletCollision& b = bullet();
        Ref<SceneObject> ref = &b.gameObject();
        b.BulletCollision(*player);
        world.step();
        EXPECT_FLOAT_EQ(Global::playerHealth, 50);
        EXPECT_EQ(GamePlay::alphaHited, 0);
        EXPECT_FALSE(ref);
    }
}

// The shooter's health is read at the moment of contact, not when the bullet was fired: hp drops
// to 0 here before the bullet even exists, and the same bullet later counts once its status is
// cleared.
TEST_F(EnemyFireTest, DeadShootersBulletHarmsNobodyAndFliesOn) {
    Global::playerHealth = 50;
    Global::playerHealthDecRatio = 5;
    status->hp = 0;
    EnemyBulletCollision& b = bullet();
    Ref<SceneObject> ref = &b.gameObject();
    b.BulletCollision(*player);
    // Gives a pending destruction the chance to happen, otherwise the surviving Ref would prove
    // nothing.
    world.step();
    EXPECT_FLOAT_EQ(Global::playerHealth, 50);
    EXPECT_TRUE(ref);

    // Without a shooter on record the hit counts.
    b.status = nullptr;
    // The bullet can be used again because the first contact did not spend it: 50 - 5 = 45.
    b.BulletCollision(*player);
    EXPECT_FLOAT_EQ(Global::playerHealth, 45);
}

TEST_F(EnemyFireTest, FlyingIntoThePlayerHurtsThroughTheTrigger) {
    Global::playerHealth = 50;
    Global::playerHealthDecRatio = 2;
    player->transform().setPosition({0, 0, 5});
    // The box spans z from 4 to 6. A sphere of radius 0.1 at 20 m/s touches it after 3.9 m, about
    // 0.2 s, well inside the half second run below.
    player->addComponent<BoxCollider>().size = {2, 2, 2};
    EnemyBulletCollision& b = bullet();
    Ref<SceneObject> ref = &b.gameObject();
    auto& sphere = b.gameObject().addComponent<SphereCollider>();
    sphere.radius = 0.1f;
    sphere.isTrigger = true;
    b.getComponent<Rigidbody>()->setVelocity({0, 0, 20});
    world.run(0.5f);
    // One deduction of 2; a contact reported twice would leave 46.
    EXPECT_FLOAT_EQ(Global::playerHealth, 48);
    EXPECT_FALSE(ref);
}

// A soldier's round at its muzzle speed moves about two metres a step, wider than the player's
// capsule: whichever point of the step it starts from, a straight shot from 50 m lands once.
TEST_F(EnemyFireTest, RoundAtMuzzleSpeedNeverStepsOverThePlayersCapsule) {
    Global::playerHealthDecRatio = 2;
    player->transform().setPosition({0, 0, 0});
    auto& capsule = player->addComponent<CharacterController>();
    capsule.center = {0, 0.9f, 0};
    capsule.height = 1.8f;
    capsule.radius = 0.35f;
    const float stepLength = 100 * Time::fixedDeltaTime();
    for (int i = 0; i < 10; ++i) {
        // Shifts the start by tenths of a step, so the sampled positions fall differently around
        // the capsule each time. With a 2 m step, i = 5 starts at 51 m.
        const float start = 50 + stepLength * static_cast<float>(i) / 10;
        SCOPED_TRACE(start);
        Global::playerHealth = 50;
        // The capsule reaches from 0 to 1.8 m, so a height of 1.2 m meets its straight part, where
        // it is 0.7 m deep.
        EnemyBulletCollision& b = bullet({0, 1.2f, -start});
        Ref<SceneObject> ref = &b.gameObject();
        auto& sphere = b.gameObject().addComponent<SphereCollider>();
        sphere.radius = 0.12f;
        sphere.isTrigger = true;
        b.getComponent<Rigidbody>()->setVelocity({0, 0, 100});
        // 0.8 s at 100 m/s covers 80 m, far more than the longest start distance, so a round that
        // missed would be well past the player.
        world.run(0.8f);
        EXPECT_FLOAT_EQ(Global::playerHealth, 48);
        EXPECT_FALSE(ref);
    }
}

TEST_F(EnemyFireTest, RoundsOfOneShotPassThroughEachOther) {
    Global::playerHealth = 50;
    Global::playerHealthDecRatio = 2;
    player->transform().setPosition({0, 0, 5});
    player->addComponent<BoxCollider>().size = {2, 2, 2};
    std::vector<Ref<SceneObject>> rounds;
    // Both start at the same point and drift apart at 0.5 m/s. With radii of 0.1 they would need
    // 0.4 s to separate but reach the box in about 0.2 s, so they overlap for the whole flight.
    for (float vx : {0.0f, 0.5f}) {  // same muzzle, slightly different spread
        EnemyBulletCollision& b = bullet();
        auto& sphere = b.gameObject().addComponent<SphereCollider>();
        sphere.radius = 0.1f;
        sphere.isTrigger = true;
        b.getComponent<Rigidbody>()->setVelocity({vx, 0, 20});
        rounds.push_back(&b.gameObject());
    }
    // A few frames into the flight the overlap has already been noticed, but neither has reached
    // the player; a bullet spent on its neighbour would be gone by now.
    world.step(3);
    EXPECT_TRUE(rounds[0]);
    EXPECT_TRUE(rounds[1]);
    world.run(0.5f);
    EXPECT_FLOAT_EQ(Global::playerHealth, 46);  // both arrive
}

// The tag of the object that was hit selects the effect list. A tag without an entry, such as
// metal, shows nothing, even though default effects are set.
TEST_F(EnemyFireTest, ImpactEffectsComeOnlyFromTheTagsEntry) {
    SceneObject& dust = effectTemplate("Dust");
    SceneObject& splash = effectTemplate("Splash");
    SceneObject& spark = effectTemplate("Spark");
    struct Case {
        const char* tag;
        const char* effect;  // null: none
        bool water;
    };
    for (Case c : {Case{"scene", "Dust(Clone)", false}, Case{"water", "Splash(Clone)", true},
                   Case{"metal", nullptr, false}}) {
        SCOPED_TRACE(c.tag);
        SceneObject& wall = tagged(c.tag);
        // Turns the wall's forward to +x while the bullet keeps its own, so the check on the
        // effect can tell whose rotation was used.
        wall.transform().setRotation(Quaternion::euler(0, 90, 0));
        EnemyBulletCollision& b = bullet({1, 2, 3});
        b.HitedParticles = {{"scene", {&dust}}, {"water", {&splash}}};
        b.DefaultParticles = {&spark};  // enemy bullets never fall back to these
        b.BulletCollision(wall);
        // Read before the step, because the contact spends the bullet and its component goes with
        // it.
        EXPECT_EQ(b.isHitedToWater, c.water);
        world.step();
        EXPECT_EQ(countNamed("Spark(Clone)"), 0);
        if (!c.effect) {
            EXPECT_EQ(countNamed("Dust(Clone)") + countNamed("Splash(Clone)"), 0);
            continue;
        }
        // Objects awaiting removal can still be in the scene list, hence the destroyPending test
        // in the search.
        SceneObject* shown = nullptr;
        for (const auto& o : world.scene().objects())
            if (o->name() == c.effect && !o->destroyPending()) shown = o.get();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->transform().position(), Vector3(1, 2, 3));
        EXPECT_NEAR(shown->transform().forward().x, 1, 1e-4);  // the wall's rotation
        // Outlasts the effect, and also leaves no clones behind to upset the counts of the next
        // case.
        world.run(3.1f);
        EXPECT_EQ(countNamed(c.effect), 0);
    }
}

TEST_F(EnemyFireTest, DefaultEffectsKeepAtMostFiveAround) {
    SceneObject& spark = effectTemplate("Spark");
    spark.setTag("bullethitEffect");
    EnemyBulletCollision& b = bullet();
    b.DefaultParticles = {&spark};
    for (int i = 0; i < 7; ++i) {
        // Called directly, an unlisted tag does fall back to the default effects, unlike the
        // contact path above. The count runs 1 to 5, then 5 - 2 + 1 = 4 on the sixth call and 5 on
        // the seventh.
        b.HandleParticles("metal", {}, Quaternion::identity(), false);
        world.step();
    }
    // Two go whenever a sixth would join five.
    EXPECT_LE(countNamed("Spark(Clone)"), 5);
    EXPECT_GE(countNamed("Spark(Clone)"), 3);
}

// Each frame adds Speed times the frame time to the velocity, and Speed then grows by SpeedMult
// while it is below SpeedMax. So the pushes are 50, then 52, and 54 is reached because 52 was
// still under 53.
TEST_F(EnemyFireTest, MoverPushesAlongForwardUpToItsCeilingAndExpires) {
    SceneObject& o = world.spawn("Round");
    o.transform().setRotation(Quaternion::euler(0, 90, 0));  // along +x
    auto& rb = o.addComponent<Rigidbody>();
    rb.useGravity = false;
    auto& mover = o.addComponent<BulletMover>();
    mover.Lifetime = 1;
    mover.Speed = 50;
    mover.SpeedMax = 53;
    mover.SpeedMult = 2;
    Ref<SceneObject> ref = &o;

    world.step();
    EXPECT_NEAR(rb.velocity().x, 50 * TestWorld::kFrame, 1e-3);
    EXPECT_FLOAT_EQ(mover.Speed, 52);
    world.step();
    EXPECT_NEAR(rb.velocity().x, (50 + 52) * TestWorld::kFrame, 1e-3);
    EXPECT_FLOAT_EQ(mover.Speed, 54);  // passes the ceiling by the last step, then holds
    world.step();
    EXPECT_FLOAT_EQ(mover.Speed, 54);
    EXPECT_NEAR(rb.velocity().z, 0, 1e-4);

    // Three frames have passed already; with 0.9 s more the age is still under the Lifetime of 1.
    world.run(0.9f);
    EXPECT_TRUE(ref);
    world.run(0.1f);  // a second after its first frame
    EXPECT_FALSE(ref);
}

// In this mode no push is applied, but Speed still grows: three steps take it from 10 to 13 with
// SpeedMult left at its default.
TEST_F(EnemyFireTest, ProjectileMoverLeavesTheVelocityAlone) {
    SceneObject& o = world.spawn("Round");
    auto& rb = o.addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.setVelocity({0, 0, 30});
    auto& mover = o.addComponent<BulletMover>();
    mover.Lifetime = 5;
    mover.Projectile = true;
    mover.Speed = 10;
    mover.SpeedMax = 20;
    world.step(3);
    EXPECT_NEAR(rb.velocity().z, 30, 1e-4);
    EXPECT_FLOAT_EQ(mover.Speed, 13);
}

TEST_F(EnemyFireTest, TouchingTheDestroyerKillsThePlayerWhateverTheHealth) {
    // The last value is already below zero; it must come back up to exactly 0, which shows that
    // health is set and not reduced.
    for (float health : {100.0f, 0.5f, -4.0f}) {
        SCOPED_TRACE(health);
        SceneObject& crate = world.spawn("Crate");
        auto& d = crate.addComponent<DestroyByTag>();
        // A victim is named so that its survival proves the player's tag alone does not trigger
        // the removal.
        d.destroyObject = &crate;
        Global::playerHealth = health;
        d.onCollider(*player);
        EXPECT_EQ(Global::playerHealth, 0);
        world.step();
        EXPECT_TRUE(crate.alive());  // the player is not in the destroying tags
    }
    SceneObject& safe = world.spawn("Safe");
    safe.addComponent<DestroyByTag>().destroyPlayerIfHited = false;
    Global::playerHealth = 30;
    safe.getComponent<DestroyByTag>()->onCollider(*player);
    EXPECT_EQ(Global::playerHealth, 30);
}

// Component, victim and effect sit on separate objects. That lets the test tell where the blast is
// placed, and keeps the component usable after its victim has been destroyed.
TEST_F(EnemyFireTest, ContactWithADestroyingTagAnnouncesAndRemoves) {
    std::vector<std::string> heard;
    destroyedToken =
        DestroyByTag::OnDestroyed.subscribe([&](std::string p) { heard.push_back(p); });
    SceneObject& boom = effectTemplate("Boom");
    SceneObject& heli = world.spawn("Heli");
    heli.transform().setPosition({10, 0, 0});
    SceneObject& hull = world.spawn("Hull", &heli.transform());
    hull.transform().setLocalPosition({0, 3, 0});
    // The box is centred on the hull, so its centre in the world is (10, 0, 0) + (0, 3, 0) = (10,
    // 3, 0).
    hull.addComponent<MeshRenderer>(Mesh::box({2, 2, 2}), nullptr);
    SceneObject& skid = world.spawn("Skid", &heli.transform());
    auto& d = skid.addComponent<DestroyByTag>();
    d.destroyObject = &hull;  // the renderer's centre marks the blast
    d.destroyObjectAfterTime = 0.5f;
    d.destroyParticles = &boom;
    d.destroyParticlesAfterTime = 1;
    d.delegateParam = "PlayerHeli";
    d.destroyObjectByTag = {"scene", "water"};
    Ref<SceneObject> hullRef = &hull;

    d.onCollider(tagged("Enemy"));  // not a destroying tag, not the player
    world.step();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(countNamed("Boom(Clone)"), 0);

    d.onCollider(tagged("water"));
    // Checked before any step: listeners are told during the contact itself, not when the victim
    // disappears half a second later.
    EXPECT_EQ(heard, std::vector<std::string>{"PlayerHeli"});
    world.step();
    SceneObject* blast = world.scene().find("Boom(Clone)");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform().position(), Vector3(10, 3, 0));
    EXPECT_TRUE(hullRef);
    world.run(0.5f);
    EXPECT_FALSE(hullRef);
    // Together with the earlier frames this exceeds the blast's one second, and clears it before
    // the second blast is looked up by name.
    world.run(0.6f);
    EXPECT_EQ(countNamed("Boom(Clone)"), 0);

    // Without a victim the blast marks the carrier and nothing is removed.
    d.destroyObject = nullptr;
    // Moves the carrier off its parent's origin, so a blast at (10, -1, 0) can only have come from
    // the skid and not from the helicopter.
    skid.transform().setLocalPosition({0, -1, 0});
    d.onCollider(tagged("scene"));
    world.step();
    EXPECT_EQ(heard.size(), 2u);
    blast = world.scene().find("Boom(Clone)");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform().position(), Vector3(10, -1, 0));
    EXPECT_TRUE(skid.alive());
}

}  // namespace
