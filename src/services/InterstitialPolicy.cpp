/*
 * Reads the stored count and turn, tries at most two networks in the order the turn gives, and
 * saves the count again on every call.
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
    int shown = chances.shown.get();
    // With alwaysBelow 5, counts 1 to 4 are chances, 5 is not, 6 is.
    if (shown < chances.alwaysBelow || shown % 3 == 0) {
        int turn = chances.turn.get();
        const bool videoTakesPart = shown >= chances.videoFrom;
        auto video = [videoTakesPart] { return videoTakesPart && tryVideo(); };
        auto interstitial = [ads] { return tryInterstitial(ads); };
        const bool videoFirst = turn % 2 != 0;
        if (videoFirst ? video() : interstitial()) {
            ++shown;
            ++turn;
        } else if (videoFirst ? interstitial() : video()) {
            // If neither network had an ad, shown stays put, so the next call is a chance again.
            ++shown;
        }
        chances.turn.set(turn);
    } else {
        ++shown;
    }
    chances.shown.set(shown);
    saveStore();
}
