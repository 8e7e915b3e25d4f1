#pragma once
// Sits in the loading scene and forwards at once to the mission scene of the stored level.
#include "platform/core/Behaviour.h"
#include "services/GoogleMobileAdsScript.h"

class GameLoader : public Behaviour {
public:
    Ref<GoogleMobileAdsScript> googleMobileAdsScript;

    template <class V>
    void describe(V& v) {
        v("googleMobileAdsScript", googleMobileAdsScript);
    }

    void LoadCurrentScene();

protected:
    void onCreate() override;
    void onStart() override;

private:
    Routine Load(int level);
};
