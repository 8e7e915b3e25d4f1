// The weapon holder starts with the gun the player chose in the shop.
#include "platform/kits/FirstPerson.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

TEST(MissionGun, TheHolderSelectsTheChosenGunWhenItStarts) {
    // Starting with 2 means that a holder which just picks the first gun fails at once.
    for (int chosen : {2, 0, 1}) {
        SCOPED_TRACE(chosen);
        TestWorld world;
        // The choice must be set before the first frame, when the holder starts and reads it.
        Global::currentGun = chosen;
        auto& player = world.spawn("Player");
        auto& holder = player.addComponent<WeaponHolder>();
        std::vector<SceneObject*> guns;
        for (const char* name : {"AK47", "G3", "G36"}) {
            guns.push_back(&world.spawn(name, &player.transform()));
            holder.guns.push_back(guns.back());
        }
        world.step();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(guns[i]->activeSelf(), i == chosen) << i;
        EXPECT_EQ(holder.current, chosen);
    }
    // The choice is global and outlasts the world, so it is put back for later tests.
    Global::currentGun = 0;
}
