/*
 * Runs the body and head hit components through one typed suite, so both must give the same
 * results. A hit scales the damage, cuts it to a whole number and hands it to the Status on the
 * zone's root. The tag passed along decides which global counter a kill is added to.
 */
#include "CombatTestSupport.h"

#include "combat/Hit_Body.h"
#include "combat/Hit_Head.h"
#include "platform/physics/PrimitiveColliders.h"

namespace {

// Both zones behave the same; each case runs through both record and area forms.
template <class Zone>
class HitZone : public CombatTest {};
using Zones = ::testing::Types<Hit_Body, Hit_Head>;
TYPED_TEST_SUITE(HitZone, Zones);

TYPED_TEST(HitZone, ScalesDamageAndPassesTheCollidersTag) {
    // The base class depends on the template parameter, so its members have to be reached through
    // this->.
    SceneObject& head = this->world.spawn("Head", &this->body->transform());
    head.setTag("hit_head");
    auto& collider = head.addComponent<BoxCollider>();
    auto& zone = head.addComponent<TypeParam>();
    zone.root = this->body;
    zone.damageRatio = 0.55f;
    zone.hitSounds = {sound("thud")};
    this->world.step();

    RaycastHit hit;
    hit.point = {0, 1.7f, 0};
    hit.collider = &collider;
    zone.OnHit(hit, 10, {0, 0, 40});  // trunc(5.5)
    EXPECT_EQ(this->status->hp, 95);
    EXPECT_EQ(this->status->velositydamage, (Vector3{0, 0, 40}));
    EXPECT_EQ(this->countNamed("Hit sound"), 1);

    zone.damageRatio = 2;
    // 50 * 2 = 100 is more than the 95 left, so this hit kills.
    zone.OnHit(hit, 50, {});  // the kill is booked to the collider's zone
    EXPECT_EQ(Global::headShots, 1);

    // The area form takes the tag it is given.
    auto& other = this->world.spawn("Other").template addComponent<Status>();
    zone.root = &other.gameObject();
    zone.OnHit(Vector3{}, "hit_leg", 49.9f, {});  // trunc(99.8)
    EXPECT_EQ(other.hp, 1);
    // 0.5 * 2 = 1 takes exactly the last point and gives the second kill.
    zone.OnHit(Vector3{}, "hit_leg", 0.5f, {});
    EXPECT_EQ(other.hp, 0);
    EXPECT_EQ(Global::legShot, 1);
    EXPECT_EQ(Global::totalKill, 2);
}

TYPED_TEST(HitZone, RootWithoutStatusStillSoundsTheHit) {
    // The crate has no Status, so only the sound can result.
    SceneObject& crate = this->world.spawn("Crate");
    auto& zone = crate.addComponent<TypeParam>();
    zone.root = &crate;
    zone.hitSounds = {sound("thud")};
    zone.OnHit(Vector3{5, 0, 0}, "hit_body", 30, {});
    SceneObject* sfx = SceneObject::find("Hit sound");
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->transform().position(), (Vector3{5, 0, 0}));
    EXPECT_EQ(this->status->hp, 100);
}

}  // namespace
