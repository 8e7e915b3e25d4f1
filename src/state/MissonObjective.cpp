#include "state/MissonObjective.h"

#include "platform/core/Messages.h"
#include "platform/gui/UiGraphics.h"
#include "state/Global.h"
#include "state/StoredValues.h"

#include <array>
#include <string_view>

namespace {
// The numbers in these texts are only wording. The count on screen uses Global::targetKill, so a
// change to a level's goal has to be made in both places.
struct LevelObjective {
    std::string_view atStart;
    std::string_view shortForm;
};

// Levels 1..10.
constexpr std::array<LevelObjective, 10> kObjectives = {{
    {"Destroy Aircraft", "Destroy 2 Aircraft "},
    {"Kill 7 Enemy\nto Clear Island ", "Kill 7 Enemy "},
    {"Kill 8 Enemy\nand Clear Aircraft Carrier", "Kill 8 Enemy "},
    {"Kill 6 Enemy\nto Clear Gunship Carrier", "Kill 6 Enemy "},
    {"Kill 9 Enemy \nand clear Island ", "Kill 9 Enemy "},
    {"Kill 8 Enemy \nwhich are drop by Heli", "Kill 8 Enemy "},
    {"Destroy Aircraft", "Destroy 5 Aircraft "},
    {"Kill 12 Enemy\nand clear Gunship Carrier", "Kill 12 Enemy "},
    {"Kill 11 Enemy\nand Clear Area", "Kill 11 Enemy "},
    {"Kill 16 Enemy\nand Clear Aircraft Carrier", "Kill 16 Enemy "},
}};
}  // namespace

void MissonObjective::onEnable() {
    selectedLevel = stored::selectedLevel.get();
    if (avlDallors) avlDallors->text = std::to_string(stored::totalCoins.get());
    if (eachMissionReward)
        eachMissionReward->text = "$ " + std::to_string(Global::eachMissionReward);
    if (selectedLevel >= 1 && selectedLevel <= static_cast<int>(kObjectives.size())) {
        const auto& objective = kObjectives[static_cast<std::size_t>(selectedLevel - 1)];
        if (ShowOnStartObjective)
            ShowOnStartObjective->text = std::string(objective.atStart);
        else
            strMissionObjective = std::string(objective.shortForm);
    }
    UpdateMissionObjectives();
}

void MissonObjective::update() {
    UpdateMissionObjectives();
}

void MissonObjective::UpdateMissionObjectives() {
    if (!missionObjective) return;
    // With 3 kills of 19 and the short form of level 2, the line ends in "3/19".
    missionObjective->text = strMissionObjective + "   " + std::to_string(Global::totalKill) + "/" +
                             std::to_string(Global::targetKill);
}

REGISTER_COMPONENT(MissonObjective);
REGISTER_MESSAGE(MissonObjective, UpdateMissionObjectives);
