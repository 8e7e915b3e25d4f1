// The autoplay bot at the controls of the shipped jet, through the mouse alone: a plane ahead
// beyond cannon range gets the seeking missiles (switched to with the right button and fired
// once locked); a plane in cannon range gets the cannon and keeps the missiles.
#include "aircombat/AIControllerCorvane.h"
#include "aircombat/FlightSystemCorvane.h"
#include "aircombat/GameManagerCorvane.h"
#include "aircombat/GameUICorvane.h"
#include "aircombat/WeaponControllerCorvane.h"
#include "aircombat/WeaponLauncherCorvane.h"
#include "game/Autoplay.h"
#include "game/ShippedContent.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AircombatPilotTest : public ShippedContentSuite<> {
protected:

    void SetUp() override {
        for (const ContentError& e : library->errors())
            ADD_FAILURE() << e.text();
        Input::state().reset();
        Global::isPause = Global::isGameOver = Global::isSuccess = false;
        Global::isGameStarted = true;
        SceneObject& manager = world.spawn("GameManager");
        manager.addComponent<GameManagerCorvane>();
        manager.addComponent<GameUICorvane>();
    }
    void TearDown() override { Input::state().reset(); }

    SceneObject& place(const char* templ, Vector3 at) {
        SceneObject* t = library->findTemplate(templ);
        EXPECT_NE(t, nullptr) << templ;
        return instantiate(*t, at, Quaternion::identity());
    }

    void startBot() {
        bot = std::make_unique<AutoplayBot>(false);
        world.engine().beforeFrame = [this] {
            bot->feed(Input::state(), Time::unscaledDeltaTime());
            Input::state().beginFrame(Time::unscaledDeltaTime());
        };
    }

    TestWorld world;
    std::unique_ptr<AutoplayBot> bot;
};

TEST_F(AircombatPilotTest, MissilesForAPlaneBeyondCannonRangeTheCannonForOneInIt) {
    struct Case {
        float distance;
        bool missiles;  // what the bot should fire
    };
    for (const Case c : {Case{750, true}, Case{280, false}}) {
        SCOPED_TRACE(c.distance);
        SceneObject& jet = place("ACPlayerJet", {0, 600, 0});
        // The enemy flies straight on ahead as fast as the jet, so the range holds.
        SceneObject& enemy = place("ACEnemyJet", {0, 600, c.distance});
        enemy.setName("Bandit");
        destroy(*enemy.getComponentInChildren<AIControllerCorvane>());
        auto* flight = enemy.getComponent<FlightSystemCorvane>();
        flight->Speed = flight->SpeedMax = 60;
        flight->AutoPilot = flight->FollowTarget = true;
        flight->PositionTarget = flight->positionTarget = {0, 600, 20000};

        Ref<SceneObject> jetRef = &jet, enemyRef = &enemy;  // the bandit may be shot down
        auto* guns = jet.getComponent<WeaponControllerCorvane>();
        ASSERT_NE(guns, nullptr);
        world.step();
        ASSERT_EQ(guns->WeaponLists.size(), 2u);
        WeaponLauncherCorvane* cannon = guns->WeaponLists[0].get();
        WeaponLauncherCorvane* seeker = guns->WeaponLists[1].get();
        ASSERT_TRUE(cannon && seeker && seeker->Seeker && !cannon->Seeker);
        const int rounds = cannon->Ammo, missiles = seeker->Ammo;

        startBot();
        world.run(4);
        if (c.missiles) {
            EXPECT_LT(seeker->Ammo, missiles) << "no missile left the rails";
            EXPECT_EQ(cannon->Ammo, rounds) << "the cannon fired out of its range";
        } else {
            EXPECT_LT(cannon->Ammo, rounds) << "the cannon never fired";
            EXPECT_EQ(seeker->Ammo, missiles) << "a missile went at a plane in cannon range";
        }
        world.engine().beforeFrame = nullptr;
        for (SceneObject* o : {jetRef.get(), enemyRef.get()})
            if (o) destroy(*o);
        Input::state().reset();
        world.step();
    }
}

}  // namespace
