#pragma once
// The counted interstitial chances the menus and the running mission share: a stored count of
// chances, and a stored turn that alternates which network is tried first (odd: the second
// network's video, even: the main network's interstitial). A chance taken by the network whose
// turn it was passes the turn on; the other network filling in leaves it.
#include "state/StoredValues.h"

class GoogleMobileAdsScript;

struct InterstitialChances {
    stored::Int shown;     // stored count, starts at 1
    stored::Int turn;      // stored turn, starts at 1
    int alwaysBelow;       // every count below this is a chance, later only every third
    int videoFrom;         // the video network takes part from this count on
};

void offerInterstitial(const InterstitialChances& chances, GoogleMobileAdsScript* ads);

// One network's ad, shown if it has one ready; false when it had none (or `ads` is null).
bool tryInterstitial(GoogleMobileAdsScript* ads);
bool tryVideo();
