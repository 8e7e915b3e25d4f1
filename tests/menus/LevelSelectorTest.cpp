// The mission grid of the shipped menu screen: which missions are open, and choosing one.
#include "MenuTestSupport.h"
#include "menus/LevelSelector.h"

using namespace menutest;

namespace {

class LevelSelectorTest : public MenuTest {
protected:
    // Reaches the grid as a player does, through the shop and its play button, then runs one frame
    // before anything is checked.
    void toGrid() {
        toShop();
        press("WeaponShop/btnWeaponPlay");
        world.step();
    }
};

TEST_F(LevelSelectorTest, MissionsOpenUpToTheStoredUnlock) {
    // Takes the lowest unlock, the highest and one between: with 3 stored, missions 1 to 3 are
    // open and 4 to 10 locked. The value is stored before open(), which builds the scene anew for
    // each round.
    for (int unlocked : {1, 3, 10}) {
        SCOPED_TRACE(unlocked);
        store("MissionUnlock", std::to_string(unlocked));
        open();
        toGrid();
        ASSERT_TRUE(showing("LevelSelection"));
        auto* grid = findObjectOfType<LevelSelector>();
        ASSERT_NE(grid, nullptr);
        for (int n = 1; n <= 10; ++n) {
            SceneObject* b = find("LevelSelection/Board/btnMission" + std::to_string(n));
            ASSERT_NE(b, nullptr) << n;
            const bool open = n <= unlocked;
            EXPECT_EQ(b->getComponent<ui::Button>()->interactable, open) << n;
            auto* picture = find("LevelSelection/Board/btnMission" + std::to_string(n) + "/Icon")
                                ->getComponent<ui::Image>();
            ASSERT_NE(picture, nullptr);
            // The icon is compared with the grid's own two textures, so picture and button state
            // must agree.
            EXPECT_EQ(picture->texture, open ? grid->play : grid->lockImg) << n;
        }
    }
}

TEST_F(LevelSelectorTest, ChoosingAMissionStoresItAndOpensTheBriefing) {
    store("MissionUnlock", "4");
    open();
    toGrid();
    press("LevelSelection/Board/btnMission4");
    EXPECT_EQ(storedInt("selectedLevel", "1"), 4);
    // The choice is already written out, not just held in memory, when the briefing shows.
    EXPECT_FALSE(Settings::store().hasUnsavedChanges());
    EXPECT_FALSE(showing("LevelSelection"));
    EXPECT_FALSE(showing("WeaponShop"));
    EXPECT_TRUE(showing("MissionObjective"));
    world.step();
    EXPECT_EQ(text("MissionObjective/Panel/Objective"), "Kill 6 Enemy\nto Clear Gunship Carrier");
}

}  // namespace
