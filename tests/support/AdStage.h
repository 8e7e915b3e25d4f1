#pragma once
// Decides which ad network has something to show before a call of an interstitial policy, and
// reads back which one the call showed: 'V' the video network, 'I' an interstitial, '-' none.
#include "platform/sdk/Ads.h"
#include "services/GoogleMobileAdsScript.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

struct AdStage {
    int interstitialOpened = 0;

    void prepare(TestWorld& world, GoogleMobileAdsScript& ads, bool videoReady,
                 bool interstitialReady) {
        MobileAds::closeFullScreenAd();
        interstitialOpened = 0;
        VideoAds::setReady(videoReady);
        ads.interstitial.reset();
        if (!interstitialReady) return;
        MobileAds::setLoadDelay(0);
        ads.interstitial = std::make_shared<InterstitialAd>(Global::AdmobIntertialAndroidId);
        ads.interstitial->loadAd({});
        world.step();  // the frame completes the load
        ASSERT_TRUE(ads.interstitial->isLoaded());
        ads.interstitial->OnAdOpening.subscribe([this] { ++interstitialOpened; });
    }
    char shownBy(int videosBefore) const {
        if (VideoAds::shownCount() > videosBefore) return 'V';
        return interstitialOpened > 0 ? 'I' : '-';
    }
};
