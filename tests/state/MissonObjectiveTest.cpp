/*
 * Checks the objective texts shown on the start panel and on the HUD line. The fixture stores a
 * level number, builds a MissonObjective with the text fields of one of the two forms, and enables
 * it, after which the tests read the texts it filled in.
 */
#include "state/MissonObjective.h"

#include "LevelTestSupport.h"
#include "platform/gui/UiGraphics.h"
#include "state/SecurePrefs.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Objective : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the world goes first, while the settings store
    // still exists, and the engine state is put back last.
    EngineStateGuard guard;
    ScopedSettingsStore prefs;
    TestWorld world;

    // A panel (start texts) or a HUD line, enabled for the stored level.
    MissonObjective& make(int level, bool panel) {
        SecurePrefs::SetString("selectedLevel", std::to_string(level), Global::PASSWORD);
        auto& obj = world.spawn(panel ? "StartPanel" : "GameOn");
        // Kept inactive until its text fields are set, so that the component is first enabled with
        // its targets in place.
        obj.setActive(false);
        auto& objective = obj.addComponent<MissonObjective>();
        auto text = [&](const char* name) {
            return &world.spawn(name, &obj.transform()).addComponent<ui::Text>();
        };
        if (panel) {
            objective.ShowOnStartObjective = text("Objective");
            objective.avlDallors = text("Coins");
            objective.eachMissionReward = text("Reward");
        } else {
            objective.missionObjective = text("Line");
        }
        obj.setActive(true);
        return objective;
    }
};

TEST_F(Objective, HudLineReadsShortObjectiveThreeBlanksAndTheCount) {
    Global::totalKill = 0;
    Global::targetKill = 7;
    auto& hud = make(2, false);
    // Four blanks stand before the count: one ends the short objective itself, as in the table
    // below, and three separate it from "0/7".
    EXPECT_EQ(hud.missionObjective->text, "Kill 7 Enemy    0/7");

    Global::totalKill = 3;  // refreshed every frame
    world.step();
    EXPECT_EQ(hud.missionObjective->text, "Kill 7 Enemy    3/7");
}

TEST_F(Objective, EachLevelHasItsTexts) {
    struct Case {
        int level;
        const char* atStart;
        const char* shortForm;
    };
    const Case cases[] = {
        {1, "Destroy Aircraft", "Destroy 2 Aircraft "},
        {3, "Kill 8 Enemy\nand Clear Aircraft Carrier", "Kill 8 Enemy "},
        {5, "Kill 9 Enemy \nand clear Island ", "Kill 9 Enemy "},
        {6, "Kill 8 Enemy \nwhich are drop by Heli", "Kill 8 Enemy "},
        {7, "Destroy Aircraft", "Destroy 5 Aircraft "},
        {10, "Kill 16 Enemy\nand Clear Aircraft Carrier", "Kill 16 Enemy "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto& panel = make(c.level, true);
        EXPECT_EQ(panel.ShowOnStartObjective->text, c.atStart);
        EXPECT_EQ(panel.strMissionObjective, "");  // the panel keeps its own short text
        auto& hud = make(c.level, false);
        EXPECT_EQ(hud.strMissionObjective, c.shortForm);
    }
}

TEST_F(Objective, PanelShowsBalanceAndRewardAndUnknownLevelsKeepTheirTexts) {
    // Stored before make(), because the panel takes its balance when it is enabled.
    SecurePrefs::SetString("totalCoins", "1865", Global::PASSWORD);
    auto& panel = make(2, true);
    EXPECT_EQ(panel.avlDallors->text, "1865");
    EXPECT_EQ(panel.eachMissionReward->text, "$ 900");

    auto& hud = make(12, false);
    EXPECT_EQ(hud.strMissionObjective, "");
    // Enabling the object again makes it choose its text once more. The custom text must survive,
    // which shows that level 12 leaves the field alone and does not blank it.
    hud.strMissionObjective = "Custom ";
    hud.gameObject().setActive(false);
    hud.gameObject().setActive(true);
    EXPECT_EQ(hud.strMissionObjective, "Custom ");
}

}  // namespace
