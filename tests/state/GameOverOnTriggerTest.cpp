// An aircraft flying into the player's position loses the mission; nothing else does.
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameOverOnTrigger.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

TEST(GameOverOnTrigger, OnlyAnAircraftEndsTheMissionByTriggerOrByCollision) {
    // Each tag is tried with both collider kinds, because a trigger and a solid contact are
    // reported separately.
    struct Case {
        bool trigger;
        const char* tag;
        bool lost;
    };
    for (const Case c : {Case{true, "AirCraft", true}, Case{false, "AirCraft", true},
                         Case{true, "Enemy", false}, Case{false, "Enemy", false}}) {
        SCOPED_TRACE(std::string(c.trigger ? "trigger, " : "collision, ") + c.tag);
        TestWorld world;
        // The flag is global, so a loss in an earlier case would otherwise make the "Enemy" cases
        // look lost.
        Global::isGameOver = false;
        SceneObject& player = world.spawn("PlayerZone");
        player.addComponent<BoxCollider>().isTrigger = c.trigger;
        player.addComponent<GameOverOnTrigger>();

        SceneObject& plane = world.spawn("Plane");
        plane.setTag(c.tag);
        // From z -6 at 20 units a second the plane reaches z 0 after 0.3 s, well inside the one
        // second run.
        plane.transform().setPosition({0, 0, -6});
        plane.addComponent<BoxCollider>();
        auto& body = plane.addComponent<Rigidbody>();
        // Without gravity the plane keeps its height on the way to the zone.
        body.useGravity = false;
        body.setVelocity({0, 0, 20});
        world.run(1.0f);
        EXPECT_EQ(Global::isGameOver, c.lost);
    }
    // Leaves no lost mission behind for other tests in the process.
    Global::isGameOver = false;
}
