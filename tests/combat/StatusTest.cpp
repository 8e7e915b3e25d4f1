/*
 * Exercises how a Status component answers ApplyDamage: health falls, death is reported and
 * counted once, and reactions, fire, effects and the body's removal follow. The CombatTest fixture
 * supplies the body, its status and the recorded deaths, while Reaction adds an Animation for the
 * tests that follow clips. Kill counters live in Global, so they are shared by every target a test
 * spawns. Delayed results are checked by running the world to just before and just after they are
 * due.
 */
#include "CombatTestSupport.h"

#include "platform/physics/Rigidbody.h"

namespace {

// Three different coordinates, so an effect or report placed at the origin or at the body cannot
// pass for one placed at the hit.
const Vector3 kHitPoint{1, 2, 3};

TEST_F(CombatTest, DamageLowersHpAndDeathHappensOnce) {
    SceneObject& squad = world.spawn("Squad");
    // With a parent in place, the reported root can be told apart from the body itself.
    body->transform().setParent(&squad.transform());
    recordDeaths();
    world.step();
    EXPECT_EQ(status->HPmax, 100);

    status->ApplyDamage(30, {0, 0, 5}, "hit_body", kHitPoint);
    EXPECT_EQ(status->hp, 70);
    EXPECT_EQ(status->velositydamage, (Vector3{0, 0, 5}));
    EXPECT_EQ(Global::totalKill, 0);
    EXPECT_TRUE(deaths.empty());

    // 70 - 80 leaves -10: health is not clamped at zero, so a death check has to be hp <= 0, not
    // hp == 0.
    status->ApplyDamage(80, {}, "hit_body", kHitPoint);
    EXPECT_EQ(status->hp, -10);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].position, kHitPoint);
    EXPECT_EQ(deaths[0].tag, "Enemy");
    EXPECT_EQ(deaths[0].root, &squad);

    status->ApplyDamage(10, {1, 1, 1}, "hit_head", kHitPoint);  // already dead
    EXPECT_EQ(status->hp, -10);
    // Still the empty vector from the killing hit; the {1, 1, 1} of the late hit is ignored along
    // with its damage and its head zone.
    EXPECT_EQ(status->velositydamage, Vector3{});
    EXPECT_EQ(Global::totalKill, 1);
    EXPECT_EQ(Global::headShots, 0);
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(CombatTest, KillIsBookedByTheZoneThatKilled) {
    struct Case {
        const char* tag;
        bool byBullet;
        int total, head, body, leg;
    };
    // A zone hit raises the total and its own counter. "Ship" and "scene" raise the total alone,
    // "Heli" raises nothing, and a head hit that is not by bullet is not counted at all.
    const Case cases[] = {
        {"hit_head", true, 1, 1, 0, 0},  {"hit_body", true, 1, 0, 1, 0},
        {"hit_leg", true, 1, 0, 0, 1},   {"Ship", true, 1, 0, 0, 0},
        {"Heli", true, 0, 0, 0, 0},      {"scene", true, 1, 0, 0, 0},
        {"hit_head", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.byBullet ? " by bullet" : " otherwise"));
        // Each case needs a fresh target, because a dead one ignores further damage.
        auto& s = world.spawn("Target").addComponent<Status>();
        world.step();
        s.ApplyDamage(100, {}, c.tag, kHitPoint, c.byBullet);
        EXPECT_EQ(Global::totalKill, c.total);
        EXPECT_EQ(Global::headShots, c.head);
        EXPECT_EQ(Global::bodyshot, c.body);
        EXPECT_EQ(Global::legShot, c.leg);
        Global::resetToInitialValues();  // the next case counts from no kills
    }
}

TEST_F(CombatTest, FireStartsOnceBelowHalfHealth) {
    SceneObject& fire = world.spawn("Fire");
    status->OnFireParticle = &fire;
    world.step();

    status->ApplyDamage(50, {}, "hit_body", kHitPoint);  // 50 is not below half of 100
    EXPECT_EQ(countNamed("Fire(Clone)"), 0);
    // 50 - 1 leaves 49, the first value below half, and the fire appears as a child of the body.
    status->ApplyDamage(1, {}, "hit_body", kHitPoint);
    ASSERT_EQ(countNamed("Fire(Clone)"), 1);
    EXPECT_EQ(body->transform().childCount(), 1u);
    // The template reference is emptied once used, and the next hit leaves the count at one.
    EXPECT_FALSE(status->OnFireParticle);
    status->ApplyDamage(1, {}, "hit_body", kHitPoint);
    EXPECT_EQ(countNamed("Fire(Clone)"), 1);
}

// Gives the body named clips and starts "walk", so a test can see a hit interrupt it and see it
// come back. The clips are added before the first step, and "walk" starts after it.
class Reaction : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        anim = &body->addComponent<Animation>();
        for (const char* name : {"walk", "lead", "hit1", "die"})
            anim->addClip(clip(name, 5));
        status->hitedAnimations = {clip("hit1")};
        world.step();
        anim->play("walk");
    }
    Animation* anim = nullptr;
};

TEST_F(Reaction, SecondHitCostsHealthButDoesNotRestartTheReaction) {
    status->ApplyDamage(10, {}, "hit_body", kHitPoint);
    EXPECT_TRUE(status->isHited);
    EXPECT_TRUE(anim->isPlaying("hit1"));
    EXPECT_FALSE(anim->isPlaying("walk"));
    EXPECT_EQ(status->animationNameBeforeHit, "walk");

    world.run(1.0f);
    const float reactionTime = anim->state("hit1")->time();
    status->ApplyDamage(10, {}, "hit_body", kHitPoint);
    EXPECT_EQ(status->hp, 80);
    // An unchanged clip time shows that the second hit did not rewind the reaction.
    EXPECT_FLOAT_EQ(anim->state("hit1")->time(), reactionTime);
    // If the second hit stored the current clip here, the body would return to "hit1" instead of
    // "walk".
    EXPECT_EQ(status->animationNameBeforeHit, "walk");

    // The clock runs from the first hit: 1.0 + 0.6 = 1.6 is past 1.5, whereas a return counted
    // from the second hit would wait until 2.5.
    world.run(0.6f);  // 1.5 s after the first hit
    EXPECT_TRUE(anim->isPlaying("walk"));
    EXPECT_FALSE(status->isHited);
}

// With a lead-in the return comes 2.6 s after the hit, so the first is due at 2.6 and the second
// at 1.4 + 2.6 = 4.0. The first must not cut the newer reaction short.
TEST_F(Reaction, LeadInPlaysFirstAndANewReactionPostponesTheReturn) {
    status->hitedAnimations2 = {clip("lead")};
    status->ApplyDamage(10, {}, "hit_body", kHitPoint);
    EXPECT_TRUE(anim->isPlaying("lead"));
    world.run(1.0f);
    EXPECT_TRUE(anim->isPlaying("lead"));
    world.run(0.2f);
    EXPECT_TRUE(anim->isPlaying("hit1"));
    EXPECT_TRUE(status->IsHitedAnimationPlaying());

    // Another component frees the body for a new reaction before the return is due.
    status->isHited = false;
    world.run(0.2f);
    status->ApplyDamage(10, {}, "hit_body", kHitPoint);  // t = 1.4: its return is due at 4.0
    world.run(1.4f);                                     // t = 2.8: the first return was due
    EXPECT_TRUE(anim->isPlaying("hit1"));
    EXPECT_TRUE(status->isHited);
    // t = 4.1, just past the second return.
    world.run(1.3f);
    EXPECT_TRUE(anim->isPlaying("walk"));
    EXPECT_FALSE(status->isHited);
}

TEST_F(Reaction, KillingHitPlaysTheDeathNotAReaction) {
    status->deadAnimations = {clip("die")};
    status->ApplyDamage(100, {}, "hit_head", kHitPoint);
    EXPECT_FALSE(status->isHited);
    EXPECT_FALSE(anim->isPlaying("hit1"));
    ASSERT_TRUE(anim->isPlaying("die"));
    EXPECT_EQ(anim->state("die")->layer, 13);
    EXPECT_FLOAT_EQ(anim->state("die")->speed, 0.7f);

    // The body goes about 6 s after death: present at 5.9, gone at 6.1. Only bodyRef may be asked
    // after that, since status and anim go with the body.
    world.run(5.9f);
    EXPECT_TRUE(bodyRef);
    world.run(0.2f);
    EXPECT_FALSE(bodyRef);
}

// The playing clip wins, then the name of idleAnimation, then an empty string. "idle" is never
// added to the Animation, so its name can only come from the field.
TEST_F(Reaction, CurrentAnimationNameFallsBackToIdle) {
    EXPECT_EQ(status->CurrentAnimationName(), "walk");
    anim->stop();
    EXPECT_EQ(status->CurrentAnimationName(), "");
    status->idleAnimation = clip("idle");
    EXPECT_EQ(status->CurrentAnimationName(), "idle");
}

TEST_F(CombatTest, WithoutAnimationAHitSpawnsAnEffectAndTheBodyCanReactAgain) {
    SceneObject& spark = world.spawn("Spark");
    status->hitedParticles = {&spark};
    world.step();
    status->ApplyDamage(10, {}, "hit_body", kHitPoint);
    ASSERT_EQ(countNamed("Spark(Clone)"), 1);
    EXPECT_EQ(body->transform().childCount(), 1u);
    // The effect is parented to the body yet keeps the hit's world position.
    EXPECT_EQ(body->transform().child(0)->position(), kHitPoint);
    EXPECT_TRUE(status->isHited);

    world.run(1.6f);
    EXPECT_FALSE(status->isHited);  // or soldiers without clips would freeze after one hit
    world.run(2.5f);
    EXPECT_EQ(countNamed("Spark(Clone)"), 0);  // gone after deadParticleTime
}

TEST_F(CombatTest, DeathEffectStaysWithTheBodyWithoutRigidBody) {
    SceneObject& smoke = world.spawn("Smoke");
    status->deadParticles = {&smoke};
    body->transform().setPosition({4, 0, 4});
    world.step();
    status->ApplyDamage(100, {}, "hit_body", kHitPoint);
    ASSERT_EQ(body->transform().childCount(), 1u);
    EXPECT_EQ(body->transform().child(0)->gameObject().name(), "Smoke(Clone)");
    // A death effect sits at the body's position, not at kHitPoint as a hit effect does.
    EXPECT_EQ(body->transform().child(0)->position(), (Vector3{4, 0, 4}));
    // The effect is gone by 4.1 s while the body is still there.
    world.run(4.1f);
    EXPECT_EQ(countNamed("Smoke(Clone)"), 0);
    EXPECT_TRUE(bodyRef);
}

TEST_F(CombatTest, RigidBodyDeathEffectTakesOverTheBodysMotion) {
    SceneObject& debris = world.spawn("Debris");
    debris.addComponent<Rigidbody>().useGravity = false;
    auto& rb = body->addComponent<Rigidbody>();
    rb.useGravity = false;
    status->deadParticles = {&debris};
    status->useRigidBody = true;
    world.step();
    rb.setVelocity({3, 0, 0});

    status->ApplyDamage(100, {}, "hit_body", kHitPoint);
    // Here the body is gone as soon as ApplyDamage returns, with no step between, so rb and status
    // must not be used below.
    EXPECT_FALSE(bodyRef);
    SceneObject* clone = SceneObject::find("Debris(Clone)");
    ASSERT_NE(clone, nullptr);
    auto* cloneBody = clone->getComponent<Rigidbody>();
    EXPECT_EQ(cloneBody->velocity(), (Vector3{3, 0, 0}));
    // The velocity is checked at once, but the spin only after a step.
    world.step();
    EXPECT_GT(cloneBody->angularVelocity().magnitude(), 0.0f);
}

TEST_F(CombatTest, BareBodyStaysUntilHiddenAndItsRotationIsReleased) {
    auto& rb = body->addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.setFreezeRotation(true);
    world.step();
    status->ApplyDamage(100, {}, "hit_leg", kHitPoint);
    EXPECT_FALSE(rb.freezeRotation());
    world.run(5.9f);
    EXPECT_TRUE(bodyRef);
    world.run(0.2f);
    EXPECT_FALSE(bodyRef);
}

// The cry is a matter of chance: 30 deaths give about 10 cries, and the test accepts 1 to 14. No
// step runs between the deaths and the count, so no playing time passes for the sounds.
TEST_F(CombatTest, DeathCryPlaysAtThePlayerAboutOnceInThree) {
    SceneObject& player = world.spawn("Player");
    player.setTag("Player");
    player.transform().setPosition({0, 1, -9});
    world.step();
    constexpr int kDeaths = 30;
    for (int i = 0; i < kDeaths; ++i) {
        auto& s = world.spawn("Target").addComponent<Status>();
        s.deadSound = {sound("cry")};
        s.ApplyDamage(100, {}, "hit_body", kHitPoint);
    }
    int cries = 0;
    for (const auto& o : world.scene().objects()) {
        if (o->name() != "One shot audio") continue;
        ++cries;
        EXPECT_EQ(o->transform().position(), (Vector3{0, 1, -9}));
    }
    EXPECT_GT(cries, 0);
    EXPECT_LT(cries, kDeaths / 2);
}

}  // namespace
