#include "CombatTestSupport.h"

#include "combat/AS_Bullet.h"
#include "combat/AS_Bullet_RL.h"
#include "combat/DamageControlar.h"
#include "combat/Hit_Body.h"
#include "combat/Hit_Head.h"
#include "platform/core/Engine.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"

namespace {

// The frame lengths a player's machine may run at. At 60 frames a second some frames run no
// physics step, at 30 some run two; either way the step after covers the whole way the bullet
// came.
constexpr float kFrameLengths[] = {0.02f, 1.0f / 60, 1.0f / 30};

class BulletTest : public CombatTest {
protected:
    void TearDown() override {
        ActionBullet::OnHited.unsubscribe(hitedToken);
        Global::isBulletFired = false;
        Global::targetKill = 19;
        CombatTest::TearDown();
        Time::reset();
    }
    // A thin box zone at z on the enemy body.
    template <class Zone = Hit_Body>
    Zone& zone(const std::string& tag, float z, float ratio = 1) {
        SceneObject& o = world.spawn(tag, &body->transform());
        o.setTag(tag);
        o.transform().setPosition({0, 0, z});
        o.addComponent<BoxCollider>().size = {1, 1, 0.05f};
        auto& h = o.addComponent<Zone>();
        h.root = body;
        h.damageRatio = ratio;
        return h;
    }
    SceneObject& box(const std::string& tag, Vector3 at) {
        SceneObject& o = world.spawn(tag);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = {1, 1, 0.05f};
        return o;
    }
    // A bullet at the origin flying along +z without gravity.
    template <class B>
    B& fire(Vector3 at = {}) {
        SceneObject& o = world.spawn("Bullet");
        o.transform().setPosition(at);
        auto& rb = o.addComponent<Rigidbody>();
        rb.useGravity = false;
        auto& b = o.addComponent<B>();
        bulletRef = &o;
        return b;
    }
    // Templates sit under an inactive holder so they are never counted or hit themselves.
    SceneObject* effectTemplate(const std::string& name, const std::string& tag) {
        if (!holder) {
            holder = &world.spawn("Templates");
            holder->setActive(false);
        }
        SceneObject& t = world.spawn(name, &holder->transform());
        t.setTag(tag);
        return &t;
    }

    SceneObject* holder = nullptr;
    Ref<SceneObject> bulletRef;
    EventToken hitedToken;
};

// A bullet at 3000 units/s moves 60 units per step, far past a 0.05-thick zone at 25.
template <class B>
class EveryBullet : public BulletTest {};
using Bullets = ::testing::Types<DamageControlar, AS_Bullet_RL, AS_Bullet>;
TYPED_TEST_SUITE(EveryBullet, Bullets);

TYPED_TEST(EveryBullet, BackwardRayCatchesAFastBulletAndRestoresTime) {
    // Steps cover 6, then 60 units: the 0.05-thick zone at 45 lies between two positions.
    this->template zone<Hit_Body>("hit_body", 45, 0.5f);
    auto& b = this->template fire<TypeParam>();
    b.ForceShoot = 3000;
    b.initialVelocity = {0, 0, 3000};
    b.template getComponent<Rigidbody>()->setVelocity({0, 0, 3000});
    EXPECT_TRUE(Global::isBulletFired);
    Time::setTimeScale(0.1f);  // as the action camera leaves it mid-shot
    Time::setFixedDeltaTime(0.002f);
    this->world.step(1);
    Time::setTimeScale(1);
    Time::setFixedDeltaTime(0.02f);
    this->world.step(2);
    EXPECT_LT(this->status->hp, 100);
    EXPECT_FALSE(this->bulletRef);
    EXPECT_FALSE(Global::isBulletFired);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TYPED_TEST(EveryBullet, DestroysItselfAfterLifeTime) {
    auto& b = this->template fire<TypeParam>();
    b.LifeTime = 1;
    Time::setTimeScale(0.5f);
    this->world.step(1);
    Time::setTimeScale(1);
    this->world.run(0.9f);
    EXPECT_TRUE(this->bulletRef);
    EXPECT_TRUE(Global::isBulletFired);
    Time::setTimeScale(0.3f);
    Time::setFixedDeltaTime(0.006f);
    this->world.run(1.0f);
    EXPECT_FALSE(this->bulletRef);
    EXPECT_FALSE(Global::isBulletFired);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TYPED_TEST(EveryBullet, PushesRigidBodyOnItsPath) {
    SceneObject& crate = this->box("crate", {0, 0, 10});
    auto& rb = crate.template addComponent<Rigidbody>();
    rb.useGravity = false;
    auto& b = this->template fire<TypeParam>();
    b.ForceShoot = 500;
    b.template getComponent<Rigidbody>()->setVelocity({0, 0, 500});
    this->world.step(3);
    EXPECT_FALSE(this->bulletRef);
    EXPECT_GT(rb.velocity().z, 0.1f);
}

// The single-target bullet scales damage by zone; pickups are reported and flown through.
TEST_F(BulletTest, SingleTargetDamageIsScaledByZone) {
    struct Case {
        float ratio;
        int damage;
        int hp;
    } cases[] = {{1, 30, 70}, {0.55f, 10, 95}, {2, 30, 40}};
    for (float dt : kFrameLengths) {
        SCOPED_TRACE(dt);
        world.setFrameLength(dt);
        for (const auto& c : cases) {
            status->hp = 100;
            auto& z = zone("hit_body", 5, c.ratio);
            auto& b = fire<AS_Bullet>();
            b.Damage = c.damage;
            b.ForceShoot = 300;
            world.run(0.06f);
            EXPECT_EQ(status->hp, c.hp) << c.ratio;
            EXPECT_EQ(status->velositydamage, (Vector3{0, 0, 3000}));
            destroy(z.gameObject());
            world.step();
        }
    }
}

TEST_F(BulletTest, PickupsRaiseOnHitedAndDoNotStopTheBullet) {
    std::vector<std::pair<SceneObject*, std::string>> seen;
    hitedToken = ActionBullet::OnHited.subscribe(
        [&](SceneObject* o, std::string t) { seen.emplace_back(o, std::move(t)); });
    for (const char* tag : {"RewCoin", "RewHeliFuel", "RewMedicalKit"}) {
        seen.clear();
        status->hp = 100;
        SceneObject& pickup = box(tag, {0, 0, 4});
        zone("hit_body", 12);
        auto& b = fire<AS_Bullet>();
        b.IgnoreTag.push_back(tag);
        b.Damage = 10;
        b.ForceShoot = 300;
        world.step(4);
        ASSERT_EQ(seen.size(), 1u) << tag;
        EXPECT_EQ(seen[0].first, &pickup);
        EXPECT_EQ(seen[0].second, tag);
        EXPECT_EQ(status->hp, 90) << tag;  // flew on to the body behind
        destroy(pickup);
        for (auto* z : body->getComponentsInChildren<Hit_Body>())
            destroy(z->gameObject());
        world.step();
    }
}

// Area bullets collect the medical kits they pass (the kit's tag is in their ignore list).
template <class B>
class AreaBullet : public BulletTest {};
using AreaBullets = ::testing::Types<DamageControlar, AS_Bullet_RL>;
TYPED_TEST_SUITE(AreaBullet, AreaBullets);

TYPED_TEST(AreaBullet, ShootingAColliderTaggedMedicalKitCollectsItAndTheBulletFliesOn) {
    struct Case {
        float frame;  // long frames run several physics steps whose rays all see the kit
        float start, healed;
    };
    for (const Case c : {Case{0.02f, 50, 60}, Case{0.1f, 50, 60}, Case{0.02f, 95, 100}}) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << ", health " << c.start);
        Global::playerHealth = c.start;
        this->status->hp = 100;
        // Past the gaps the first long frame leaves between its steps' short rays.
        Ref<SceneObject> kit = &this->box("medicalKit", {0, 0, 20});
        Ref<SceneObject> other = &this->box("RewCoin", {0, 0, 22});  // ignored, not a kit
        this->zone("hit_body", 50);
        auto& b = this->template fire<TypeParam>();
        b.IgnoreTag = {"Player", "medicalKit", "RewCoin"};
        b.Damage = 10;
        b.ForceShoot = 300;
        b.initialVelocity = {0, 0, 300};
        b.template getComponent<Rigidbody>()->setVelocity({0, 0, 300});
        for (float t = 0; t < 0.6f; t += c.frame)
            this->world.engine().frame(c.frame);
        EXPECT_FALSE(kit);
        EXPECT_TRUE(other);
        EXPECT_FLOAT_EQ(Global::playerHealth, c.healed);
        EXPECT_LT(this->status->hp, 100);  // the body behind the kit still took the shot
        if (other) destroy(*other);
        for (auto* z : this->body->template getComponentsInChildren<Hit_Body>())
            destroy(z->gameObject());
        this->world.step();
    }
}

TEST_F(BulletTest, AreaDamageReachesEveryZoneOfOneBody) {
    status->hp = 1000;
    zone<Hit_Head>("hit_head", 5, 2);
    // Only the head lies on the path; the others are reached by the blast alone.
    zone("hit_body", 5, 1).transform().setPosition({2, 0, 5});
    zone("hit_leg", 6, 0.5f).transform().setPosition({2, 0, 6});
    auto& b = fire<DamageControlar>();
    b.ForceShoot = 100;
    b.explosionRadius = 25;
    b.getComponent<Rigidbody>()->setVelocity({0, 0, 100});
    world.step(5);
    // Each zone takes (1 - falloff) × 100 × ratio; the bullet is moved onto each zone in turn.
    EXPECT_LT(status->hp, 1000 - 250);  // more than the head alone could take
    EXPECT_GE(status->hp, 1000 - 350);  // and in one pass only
}

TEST_F(BulletTest, KeepsFlyingUntilHitCountMaxOrAScene) {
    // Each zone a Damage-1 bullet hits takes one point off the body.
    struct Case {
        int zones;
        bool sceneAtEnd;
        int hits;
    } cases[] = {{12, false, 10}, {4, true, 4}};
    for (const auto& c : cases) {
        status->hp = 100;
        std::vector<SceneObject*> made;
        for (int i = 0; i < c.zones; ++i)
            made.push_back(&zone("hit_body", 3.0f + 0.5f * static_cast<float>(i)).gameObject());
        if (c.sceneAtEnd) made.push_back(&box("scene", {0, 0, 3.0f + 0.5f * c.zones}));
        made.push_back(&box("wall", {0, 0, 20}));  // beyond: must never be reached
        auto& b = fire<AS_Bullet>();
        b.DestroyWhenHit = false;
        b.Damage = 1;
        b.ForceShoot = 50;
        world.step(40);
        EXPECT_FALSE(bulletRef) << c.zones;
        EXPECT_EQ(100 - status->hp, c.hits) << c.zones;
        for (auto* o : made)
            destroy(*o);
        world.step();
    }
}

TEST_F(BulletTest, ImpactEffectsAreCapped) {
    SceneObject* fx = effectTemplate("Spark", "bullethitEffect");
    box("wall", {0, 0, 3});  // the effects stay parented to it
    for (int i = 0; i < 8; ++i) {
        auto& b = fire<AS_Bullet>();
        b.DefaultParticles = {fx};
        b.ForceShoot = 300;
        world.step(2);
        EXPECT_FALSE(bulletRef);
        EXPECT_LE(SceneObject::findGameObjectsWithTag("bullethitEffect").size(), 5u);
    }
    EXPECT_GE(SceneObject::findGameObjectsWithTag("bullethitEffect").size(), 4u);
}

TEST_F(BulletTest, WaterStopsLaterImpactEffects) {
    SceneObject* splash = effectTemplate("Splash", "fx");
    SceneObject* spark = effectTemplate("Spark", "fx");
    box("water", {0, 0, 3});
    box("wall", {0, 0, 6});
    auto& b = fire<AS_Bullet>();
    b.DestroyWhenHit = false;
    b.HitedParticles = {{"water", {splash}}};
    b.DefaultParticles = {spark};
    b.ForceShoot = 100;
    world.step(10);
    EXPECT_TRUE(b.isHitedToWater);
    EXPECT_EQ(countNamed("Splash(Clone)") + countNamed("Splash"), 2);  // template + one
    EXPECT_EQ(countNamed("Spark(Clone)") + countNamed("Spark"), 1);    // the template only
}

// The camera hears "first detected" only for a coming head shot or the final kill.
TEST_F(BulletTest, ActionCameraFollowsHeadShotsAndTheFinalKill) {
    SceneObject& camObj = world.spawn("ActionCam");
    camObj.addComponent<Camera>();
    auto& cam = camObj.addComponent<ActionCamera>();
    world.spawn("Main").addComponent<Camera>();
    struct Case {
        const char* tag;
        int targetKill, totalKill, hp;
        bool follow;
    } cases[] = {
        {"hit_body", 19, 0, 100, false},
        {"hit_head", 19, 0, 100, true},
        {"hit_body", 5, 4, 100, true},   // last kill, and this hit kills
        {"hit_body", 5, 4, 500, false},  // last kill needed, but this hit will not kill
    };
    for (const auto& c : cases) {
        Global::targetKill = c.targetKill;
        Global::totalKill = c.totalKill;
        status->hp = c.hp;
        auto& z = zone(c.tag, 30);
        world.step();
        auto& b = fire<AS_Bullet>();
        b.ForceShoot = 300;
        world.step();
        EXPECT_EQ(cam.following(), c.follow) << c.tag << " " << c.hp;
        world.step(10);
        EXPECT_FALSE(cam.following());
        EXPECT_EQ(Time::timeScale(), 1);
        destroy(z.gameObject());
        world.step();
    }
}

// A bullet that stands still still tests the two units behind it, along its facing.
TYPED_TEST(EveryBullet, StillBulletTestsTwoUnitsBehindIt) {
    auto& b = this->template fire<TypeParam>();
    b.ForceShoot = 0;
    b.initialVelocity = {};
    b.FirstRaylength = 0;
    this->world.step();  // its first pass: nothing there yet
    this->template zone<Hit_Body>("hit_body", -3);
    this->world.step(3);
    EXPECT_FLOAT_EQ(b.runningmMagnitude, 0.2f);
    EXPECT_EQ(this->status->hp, 100);  // out of reach
    ASSERT_TRUE(this->bulletRef);

    this->template zone<Hit_Body>("hit_body", -1.5f);
    this->world.step(2);
    EXPECT_LT(this->status->hp, 100);
    EXPECT_FALSE(this->bulletRef);
}

// Wherever a thin target stands on a fast bullet's path, it is hit, at every frame length.
TYPED_TEST(EveryBullet, FastBulletHitsAThinTargetAtEveryFrameLength) {
    for (float dt : kFrameLengths) {
        SCOPED_TRACE(dt);
        this->world.setFrameLength(dt);
        int missed = 0;
        for (float z = 12; z < 400; z += 7) {
            SCOPED_TRACE(z);
            this->status->hp = 100;
            auto& zoneHit = this->template zone<Hit_Body>("hit_body", z);
            auto& b = this->template fire<TypeParam>();
            b.ForceShoot = 3000;
            b.Damage = 10;  // the body lives through every case
            b.initialVelocity = {0, 0, 3000};
            b.template getComponent<Rigidbody>()->setVelocity({0, 0, 3000});
            // A fifth of a second: 600 units of flight.
            for (int f = 0; f * dt < 0.2f && this->bulletRef; ++f)
                this->world.step();
            missed += this->status->hp == 100;
            EXPECT_LT(this->status->hp, 100);
            if (this->bulletRef) destroy(*this->bulletRef);
            destroy(zoneHit.gameObject());
            this->world.step();
        }
        EXPECT_EQ(missed, 0);
    }
}

// With gravity the launch look-ahead follows the arc: a head on the arc brings the follow
// camera, one on the straight line the bullet drops under does not, and the bullet really
// lands where the arc said.
TYPED_TEST(EveryBullet, ArcPredictionFollowsTheDropToTheHead) {
    SceneObject& camObj = this->world.spawn("ActionCam");
    camObj.template addComponent<Camera>();
    auto& cam = camObj.template addComponent<ActionCamera>();
    this->world.spawn("Main").template addComponent<Camera>();
    // 40 units a second: one second to z = 40, by then 4.9 units lower.
    const float drop = 0.5f * -Physics::gravity().y;
    struct Case {
        float y;
        bool onArc;
    } cases[] = {{-drop, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        this->status->hp = 100;
        auto& head = this->template zone<Hit_Head>("hit_head", 40);
        head.transform().setLocalPosition({0, c.y, 40});
        this->world.step();
        auto& b = this->template fire<TypeParam>();
        b.ForceShoot = 40;
        b.Damage = 10;
        b.initialVelocity = {0, 0, 40};
        auto* rb = b.template getComponent<Rigidbody>();
        rb->useGravity = true;
        rb->setVelocity({0, 0, 40});
        this->world.step();
        // The straight running look-ahead sees the other head, so only the arc's is asked for.
        if (c.onArc) {
            EXPECT_TRUE(b.detected);
        }
        EXPECT_EQ(cam.following(), c.onArc);
        this->world.run(c.onArc ? 12.0f : 2.0f);  // in slow motion while followed
        EXPECT_EQ(this->status->hp < 100, c.onArc);
        EXPECT_FALSE(cam.following());
        EXPECT_EQ(Time::timeScale(), 1);
        if (this->bulletRef) destroy(*this->bulletRef);
        destroy(head.gameObject());
        this->world.step();
    }
}

}  // namespace
