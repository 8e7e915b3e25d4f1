#include "services/InterstitialPolicy.h"

#include "platform/sdk/Ads.h"
#include "platform/store/SettingsStore.h"
#include "services/GoogleMobileAdsScript.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "state/StoredEntries.h"

namespace {
int storedInt(const char* key) {
    return SecurePrefs::GetInt(key, "1", Global::PASSWORD);
}
void storeInt(const char* key, int value) {
    SecurePrefs::SetString(key, storedIntText(value), Global::PASSWORD);
}
}  // namespace

void offerInterstitial(const InterstitialChances& chances, GoogleMobileAdsScript* ads) {
    int shown = storedInt(chances.shownKey);
    if (shown < chances.alwaysBelow || shown % 3 == 0) {
        int turn = storedInt(chances.turnKey);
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
    Settings::store().save();
}
