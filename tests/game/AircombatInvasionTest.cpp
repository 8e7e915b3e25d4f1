// "Invasion" as shipped: the raiders' pilots go for the depot the player defends, and losing
// its command post, unlike any other building, ends the mission.
#include "aircombat/AIControllerCorvane.h"
#include "aircombat/DamageManagerCorvane.h"
#include "aircombat/GameUICorvane.h"
#include "game/ShippedContent.h"
#include "platform/core/Engine.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Both tests look these buildings up by name, so each entry must match an object's name in the
// scene exactly.
const char* const kDepot[] = {"CommandPost", "FuelTank1", "FuelTank2", "FuelTank3",
                              "Bunker1",     "Bunker2",   "RadarStation"};

class AircombatInvasion : public ShippedContentSuite<> {
protected:

    void SetUp() override {
        registerShippedScenes(*library, world.engine());
        ASSERT_TRUE(library->loadScene(world.engine(), "Invasion"));
        world.step();
    }

    // Gives null both when no object has the name and when the object lacks the component. Callers
    // look the building up afresh instead of keeping the pointer, because a destroyed one is gone
    // from the scene.
    static DamageManagerCorvane* building(const char* name) {
        SceneObject* o = SceneObject::find(name);
        return o ? o->getComponent<DamageManagerCorvane>() : nullptr;
    }

    TestWorld world;
};

TEST_F(AircombatInvasion, TheRaidersDiveOnTheDepotAndTheirRoundsHurtIt) {
    std::map<std::string, int> full;
    for (const char* name : kDepot) {
        DamageManagerCorvane* b = building(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->gameObject().compareTag("Friend")) << name;
        full[name] = b->HP;
    }
    bool targeted = false, hurt = false;
    // Stops at the first damage. Targets are sampled before health in each pass, so the second in
    // which the first round lands still counts towards targeted.
    for (int second = 0; second < 40 && !hurt; ++second) {
        world.run(1);
        for (SceneObject* o : SceneObject::findGameObjectsWithTag("Enemy")) {
            const auto* pilot = o->getComponent<AIControllerCorvane>();
            const SceneObject* t = pilot ? pilot->Target.get() : nullptr;
            // Having a damage manager but no pilot, together with the Friend tag, tells a depot
            // building from a plane.
            if (t && t->getComponent<DamageManagerCorvane>() && !t->getComponent<AIControllerCorvane>() &&
                t->compareTag("Friend"))
                targeted = true;
        }
        for (const char* name : kDepot) {
            DamageManagerCorvane* b = building(name);
            // A building that can no longer be found was destroyed, which counts as hurt.
            if (!b || b->HP < full[name]) hurt = true;
        }
    }
    EXPECT_TRUE(targeted) << "no raider went for a building";
    EXPECT_TRUE(hurt) << "40 s of raids left the depot untouched";
}

TEST_F(AircombatInvasion, OnlyTheCommandPostsFallEndsTheMission) {
    auto* ui = findObjectOfType<GameUICorvane>();
    ASSERT_NE(ui, nullptr);
    // The command post comes last: its fall sets Mode to 1, while the three before it must leave
    // Mode at 0.
    for (const char* name : {"FuelTank1", "Bunker2", "RadarStation", "CommandPost"}) {
        SCOPED_TRACE(name);
        DamageManagerCorvane* b = building(name);
        ASSERT_NE(b, nullptr);
        // Damage equal to the health left kills in one call, whatever health the scene gives the
        // building.
        b->ApplyDamage(b->HP, nullptr);
        world.step(2);
        EXPECT_EQ(SceneObject::find(name), nullptr) << "destroyed";
        EXPECT_EQ(ui->Mode, std::string(name) == "CommandPost" ? 1 : 0);
    }
}

}  // namespace
