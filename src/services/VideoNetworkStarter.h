#pragma once
// Starts the second ad network before the first frame; its video is shown by callers through
// VideoAds directly.
#include "platform/core/Behaviour.h"

class VideoNetworkStarter : public Behaviour {
public:
    template <class V>
    void describe(V&) {}

protected:
    void onStart() override;
};
