#include "services/InterstitialPolicy.h"

#include "platform/sdk/Ads.h"
#include "services/GoogleMobileAdsScript.h"
#include "state/GameEntries.h"

void offerInterstitial(const InterstitialChances& chances, GoogleMobileAdsScript* ads) {
    int shown = storedInt(chances.shownKey, "1");
    if (shown < chances.alwaysBelow || shown % 3 == 0) {
        int turn = storedInt(chances.turnKey, "1");
        const bool interstitialReady = ads && ads->isInterstitialLoaded();
        const bool videoReady = shown >= chances.videoFrom && VideoAds::isReady();
        if (turn % 2 != 0) {
            if (videoReady) {
                VideoAds::show();
                ++shown;
                ++turn;
            } else if (interstitialReady) {
                ads->ShowInterstitial();
                ++shown;
            }
        } else {
            if (interstitialReady) {
                ads->ShowInterstitial();
                ++shown;
                ++turn;
            } else if (videoReady) {
                VideoAds::show();
                ++shown;
            }
        }
        storeInt(chances.turnKey, turn);
    } else {
        ++shown;
    }
    storeInt(chances.shownKey, shown);
    saveStore();
}
