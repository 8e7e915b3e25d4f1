#pragma once
// The mission's goal: on the start panel the full objective, on the HUD the short objective
// followed by the running kill count.
#include "platform/core/Behaviour.h"
#include "platform/gui/UiGraphics.h"

#include <string>

class MissonObjective : public Behaviour {
public:
    int selectedLevel = 0;
    Ref<ui::Text> missionObjective;      // HUD line
    Ref<ui::Text> avlDallors;            // coin balance
    Ref<ui::Text> ShowOnStartObjective;  // objective shown when the mission starts
    Ref<ui::Text> eachMissionReward;     // mission reward
    std::string strMissionObjective;

    template <class V>
    void describe(V& v) {
        v("selectedLevel", selectedLevel);
        v("missionObjective", missionObjective);
        v("avlDallors", avlDallors);
        v("ShowOnStartObjective", ShowOnStartObjective);
        v("eachMissionReward", eachMissionReward);
        v("strMissionObjective", strMissionObjective);
    }

    void UpdateMissionObjectives();

protected:
    void onEnable() override;
    void update() override;
};
