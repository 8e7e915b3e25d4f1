// Health and fuel pickups: what they add, who may collect them by touch, and fuel canisters
// coming to rest on the sea.
#include "combat/DestroyByTag.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "state/Global.h"
#include "support/TestWorld.h"
#include "vehicles/HeliFuel.h"
#include "vehicles/MedicalKit.h"

#include <gtest/gtest.h>

namespace {

TEST(PickupEffects, EachPickupAddsItsShareAndNeverGoesPastFull) {
    GameProcessState state;  // no world here: put health and fuel back all the same
    struct Case {
        float start, health, fuel, crateFuel;  // after one kit, one can, one fuel crate
    };
    const Case cases[] = {
        {0, 10, 10, 85},     {50, 60, 60, 100},   {89.5f, 99.5f, 99.5f, 100},
        {90, 100, 100, 100}, {95, 100, 100, 100}, {100, 100, 100, 100},
        {20, 30, 30, 100},   {15, 25, 25, 100},   {14, 24, 24, 99},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(c.start);
        Global::playerHealth = c.start;
        MedicalKit::MedicalKitFound();
        EXPECT_FLOAT_EQ(Global::playerHealth, c.health);
        Global::heliFuel = c.start;
        HeliFuel::HeliFuelFound();
        EXPECT_FLOAT_EQ(Global::heliFuel, c.fuel);
        Global::heliFuel = c.start;
        HeliFuel::HeliFuelParachuteFound();
        EXPECT_FLOAT_EQ(Global::heliFuel, c.crateFuel);
    }
}

class PickupTouchTest : public ::testing::Test {
protected:
    template <class Pickup>
    Pickup& pickup(Vector3 at = {}) {
        SceneObject& o = world.spawn("Pickup");
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>().isTrigger = true;
        pickupRef = &o;
        return o.addComponent<Pickup>();
    }
    // A body with this tag flying through the pickup at the origin.
    void flyThrough(const std::string& tag) {
        SceneObject& o = world.spawn("Visitor");
        o.setTag(tag);
        o.transform().setPosition({0, 0, -4});
        o.addComponent<BoxCollider>();
        auto& body = o.addComponent<Rigidbody>();
        body.useGravity = false;
        body.setVelocity({0, 0, 10});
        world.run(1);
        destroy(o);
        world.step();
    }

    TestWorld world;
    Ref<SceneObject> pickupRef;
};

TEST_F(PickupTouchTest, MedicalKitIsUsedUpByThePlayerOnlyEvenAtFullHealth) {
    auto& kit = pickup<MedicalKit>();
    EXPECT_EQ(kit.playerTag, "Player");
    Global::playerHealth = 40;
    flyThrough("Enemy");
    EXPECT_TRUE(pickupRef);
    EXPECT_FLOAT_EQ(Global::playerHealth, 40);
    Global::playerHealth = 100;
    flyThrough("Player");
    EXPECT_FALSE(pickupRef);
    EXPECT_FLOAT_EQ(Global::playerHealth, 100);

    pickup<MedicalKit>();
    Global::playerHealth = 95;
    flyThrough("Player");
    EXPECT_FALSE(pickupRef);
    EXPECT_FLOAT_EQ(Global::playerHealth, 100);
}

TEST_F(PickupTouchTest, FuelCanIsTakenByItsTagAndAddsACansWorth) {
    auto& can = pickup<HeliFuel>();
    can.playerTag = "PlayerHeli";
    Global::heliFuel = 30;
    flyThrough("Player");
    EXPECT_TRUE(pickupRef);
    EXPECT_FLOAT_EQ(Global::heliFuel, 30);
    flyThrough("PlayerHeli");
    EXPECT_FALSE(pickupRef);
    EXPECT_FLOAT_EQ(Global::heliFuel, 40);
}

// Canisters over the sea: one resting on the water, one still in the air, and one on the
// water whose own contact reports something other than fuel. The notice names no canister, so
// every canister on the water takes a fuel notice as its own.
class FuelOnWaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& sea = world.spawn("Sea");
        sea.setTag("water");
        sea.transform().setPosition({0, -0.5f, 0});
        sea.addComponent<BoxCollider>().size = {100, 1, 100};
        wet = &canister("Wet", {0, 0.3f, 0}, "HeliFuel");
        dry = &canister("Dry", {5, 20, 0}, "HeliFuel");
        crate = &canister("Crate", {10, 0.3f, 0}, "Crate");
    }
    HeliFuel& canister(const std::string& name, Vector3 at, const std::string& param) {
        SceneObject& o = world.spawn(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = {0.5f, 0.6f, 0.3f};
        o.addComponent<Rigidbody>().useGravity = false;
        auto& dbt = o.addComponent<DestroyByTag>();
        dbt.destroyObjectByTag = {"water"};
        dbt.delegateParam = param;
        dbt.destroyPlayerIfHited = false;
        return o.addComponent<HeliFuel>();
    }
    static bool hasBody(HeliFuel* c) { return c->getComponent<Rigidbody>() != nullptr; }

    TestWorld world;
    HeliFuel* wet = nullptr;
    HeliFuel* dry = nullptr;
    HeliFuel* crate = nullptr;
};

TEST_F(FuelOnWaterTest, OnlyTheCanisterOnTheWaterStops) {
    world.step(2);  // the wet canister's own contact raises "HeliFuel"
    EXPECT_FALSE(hasBody(wet));
    EXPECT_TRUE(hasBody(dry));    // still falling: its own landing has not happened
    // The canister itself floats where it is.
    EXPECT_TRUE(wet->gameObject().alive());
    EXPECT_NEAR(wet->transform().position().y, 0.3f, 1e-4f);
}

TEST_F(FuelOnWaterTest, NoticesOtherThanFuelAreIgnored) {
    destroy(wet->gameObject());  // no fuel notice from a landing this time
    world.step(2);
    EXPECT_TRUE(hasBody(crate));  // its own contact reported "Crate"
    for (const char* other : {"PlayerHeli", "Heli", ""}) {
        DestroyByTag::OnDestroyed.raise(other);
        world.step();
        EXPECT_TRUE(hasBody(crate)) << other;
    }
    DestroyByTag::OnDestroyed.raise("HeliFuel");
    world.step();
    EXPECT_FALSE(hasBody(crate));  // it is on the water, so a fuel notice is its own
    EXPECT_TRUE(hasBody(dry));
}

TEST_F(FuelOnWaterTest, ACanisterWithoutItsOwnContactCheckTakesEveryNotice) {
    destroy(*dry->getComponent<DestroyByTag>());
    world.step();
    DestroyByTag::OnDestroyed.raise("HeliFuel");
    world.step();
    EXPECT_FALSE(hasBody(dry));
}

TEST_F(FuelOnWaterTest, DisabledOrRemovedCanistersStopListening) {
    const std::size_t before = DestroyByTag::OnDestroyed.subscriberCount();
    wet->setEnabled(false);
    EXPECT_EQ(DestroyByTag::OnDestroyed.subscriberCount(), before - 1);
    world.step(2);  // its landing is reported while it does not listen
    EXPECT_TRUE(hasBody(wet));
    destroy(dry->gameObject());
    world.step();
    EXPECT_EQ(DestroyByTag::OnDestroyed.subscriberCount(), before - 2);
    wet->setEnabled(true);
    DestroyByTag::OnDestroyed.raise("HeliFuel");
    world.step();
    EXPECT_FALSE(hasBody(wet));
}

}  // namespace
