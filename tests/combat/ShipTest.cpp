// Ships: the crew check on its timer, the kill booked under "Ship", the sinking and the
// announcement of the wreck's removal.
#include "CombatTestSupport.h"

#include "combat/ShipControler.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"

namespace {

class ShipTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The fixture's body becomes the ship.
        body->setName("Ship");
        body->setTag("Ship");
        body->transform().setPosition({0, 0, 40});
        status->hp = 500;
        status->hideBodyAfter = 20;
        hull = &body->addComponent<Rigidbody>();
        hull->isKinematic = true;
        hull->useGravity = false;
        body->addComponent<BoxCollider>().size = {4, 2, 12};
        rocking = &body->addComponent<Animator>();
    }
    void TearDown() override {
        ShipControler::OnDestroyed.unsubscribe(destroyedToken);
        CombatTest::TearDown();
    }
    // A crew member standing on deck, held up until the ship goes down.
    Rigidbody& crewman(float x) {
        SceneObject& o = world.spawn("Sailor");
        o.setTag("Enemy");
        o.transform().setPosition({x, 3, 40});
        auto& rb = o.addComponent<Rigidbody>();
        rb.useGravity = false;
        return rb;
    }
    ShipControler& commission(std::vector<Ref<Rigidbody>> crew = {}) {
        ship = &body->addComponent<ShipControler>();
        ship->status = status;
        ship->boatEnemy = std::move(crew);
        ship->id = "ship-3";
        return *ship;
    }
    bool sinking() const { return hull->useGravity && !hull->isKinematic && !rocking->enabled(); }

    Rigidbody* hull = nullptr;
    Animator* rocking = nullptr;
    ShipControler* ship = nullptr;
    EventToken destroyedToken;
};

TEST_F(ShipTest, EmptyCrewSinksAtTheFirstCheckAsAShipKill) {
    recordDeaths();
    std::vector<std::string> removed;
    destroyedToken =
        ShipControler::OnDestroyed.subscribe([&](std::string id) { removed.push_back(id); });
    commission();
    world.run(14.9f);
    EXPECT_EQ(status->hp, 500);
    EXPECT_FALSE(sinking());
    world.run(0.2f);
    EXPECT_LE(status->hp, 0);
    EXPECT_EQ(Global::totalKill, 1);
    EXPECT_EQ(Global::headShots + Global::bodyshot + Global::legShot, 0);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].tag, "Ship");
    EXPECT_TRUE(sinking());
    EXPECT_FALSE(ship->isFirstCycleOfDead);

    const float afloat = body->transform().position().y;
    world.run(2);
    EXPECT_LT(body->transform().position().y, afloat - 5);  // going under
    world.run(8);  // later checks find it dead: booked once
    EXPECT_EQ(Global::totalKill, 1);
    EXPECT_TRUE(removed.empty());
    world.run(11);  // the wreck goes after hideBodyAfter
    EXPECT_FALSE(bodyRef);
    EXPECT_EQ(removed, std::vector<std::string>{"ship-3"});
}

TEST_F(ShipTest, CrewAliveAtACheckDelaysTheSinkingUntilTheyAreGone) {
    Rigidbody& first = crewman(-1);
    Rigidbody& second = crewman(1);
    commission({&first, &second});
    destroy(first.gameObject());
    world.run(15.1f);
    EXPECT_TRUE(ship->isAnyEnemyAlive);
    EXPECT_EQ(status->hp, 500);
    destroy(second.gameObject());
    world.run(3.8f);  // the next check comes 4 s after the first
    EXPECT_EQ(status->hp, 500);
    world.run(0.3f);
    EXPECT_FALSE(ship->isAnyEnemyAlive);
    EXPECT_LE(status->hp, 0);
    EXPECT_EQ(Global::totalKill, 1);
    EXPECT_TRUE(sinking());
}

TEST_F(ShipTest, ShipDestroyedBeforeAnyCheckTakesItsCrewDown) {
    Rigidbody& sailor = crewman(0);
    commission({&sailor});
    world.step();
    status->ApplyDamage(status->hp, {}, "hit_body", {}, true);
    world.step();
    EXPECT_TRUE(sinking());
    EXPECT_TRUE(sailor.useGravity);
}

TEST_F(ShipTest, RemovalWithoutListenersOrStatusIsQuiet) {
    ShipControler& s = commission();
    s.status = nullptr;
    world.run(16);  // the check finds no crew and no health to take
    EXPECT_FALSE(sinking());
    destroy(*body);
    world.step();
    EXPECT_FALSE(bodyRef);
}

}  // namespace
