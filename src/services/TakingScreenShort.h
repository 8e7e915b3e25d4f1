#pragma once
// The capture key for store pictures: C saves the screen at four times its resolution as the
// next numbered PNG in the "ScreenShot" folder of the player's data folder.
#include "platform/core/Behaviour.h"

#include <filesystem>

class TakingScreenShort : public Behaviour {
public:
    template <class V>
    void describe(V&) {}

    // Where picture n goes.
    static std::filesystem::path screenshotPath(int n);

protected:
    void update() override;
};
