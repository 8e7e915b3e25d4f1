#pragma once
// Routes to the region scene of the stored level.
#include "platform/core/Behaviour.h"

#include <string_view>

class LevelController : public Behaviour {
public:
    int selectedLevel = 1;

    template <class V>
    void describe(V& v) {
        v("selectedLevel", selectedLevel);
    }

    // The scene a level is routed to; empty for levels outside 1..25.
    static std::string_view sceneFor(int level);

protected:
    void onCreate() override;
};
