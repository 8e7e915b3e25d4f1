/*
 * Counts the chances to show a full-screen ad and spends each on one of two networks.
 * offerInterstitial reads both stored numbers, tries the networks in turn order and saves the
 * result.
 */
#include "services/InterstitialPolicy.h"

#include "platform/sdk/Ads.h"
#include "services/GoogleMobileAdsScript.h"
#include "state/GameEntries.h"

bool tryInterstitial(GoogleMobileAdsScript* ads) {
    if (!ads || !ads->isInterstitialLoaded()) return false;
    ads->ShowInterstitial();
    return true;
}

bool tryVideo() {
    if (!VideoAds::isReady()) return false;
    VideoAds::show();
    return true;
}

void offerInterstitial(const InterstitialChances& chances, GoogleMobileAdsScript* ads) {
    int shown = storedInt(chances.shownKey, "1");
    // With alwaysBelow 5, counts 1 to 4 are chances, 5 only adds one, and 6 is the next chance. If
    // neither network has an ad, count and turn stay as they are, so the next call tries again.
    if (shown < chances.alwaysBelow || shown % 3 == 0) {
        int turn = storedInt(chances.turnKey, "1");
        const bool videoTakesPart = shown >= chances.videoFrom;
        auto video = [videoTakesPart] { return videoTakesPart && tryVideo(); };
        auto interstitial = [ads] { return tryInterstitial(ads); };
        const bool videoFirst = turn % 2 != 0;
        if (videoFirst ? video() : interstitial()) {
            ++shown;
            ++turn;
        } else if (videoFirst ? interstitial() : video()) {
            ++shown;
        }
        storeInt(chances.turnKey, turn);
    } else {
        ++shown;
    }
    storeInt(chances.shownKey, shown);
    saveStore();
}
