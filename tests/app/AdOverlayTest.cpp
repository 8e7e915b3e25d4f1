// The full-screen ad takes every click until its close button is tapped.
#include "platform/app/AdOverlay.h"
#include "platform/core/Screen.h"
#include "platform/sdk/Ads.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {
SDL_Event click(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    return e;
}
}  // namespace

TEST(AdOverlay, SwallowsInputWhileUpAndClosesOnlyFromItsButton) {
    MobileAds::reset();
    MobileAds::setLoadDelay(0.1f);
    MobileAds::setCloseButtonDelay(5);
    Screen::setSize(1280, 720);
    const SDL_Event anywhere = click(300, 400);
    EXPECT_FALSE(AdOverlay::handleEvent(anywhere));  // no ad: the game gets it

    InterstitialAd ad("unit");
    ad.loadAd({});
    MobileAds::update(0.2f);
    ASSERT_TRUE(ad.isLoaded());
    ad.show();
    ASSERT_TRUE(MobileAds::fullScreenAdShowing());

    // The close button sits in the top-right corner and shows after its delay.
    const SDL_Event onClose = click(1280 - 50 * 1.4f + 25, 50 * 0.4f + 25);
    EXPECT_TRUE(AdOverlay::handleEvent(onClose));
    EXPECT_TRUE(MobileAds::fullScreenAdShowing()) << "the button is not up yet";
    MobileAds::update(5.1f);
    EXPECT_TRUE(AdOverlay::handleEvent(anywhere));
    EXPECT_TRUE(MobileAds::fullScreenAdShowing());
    EXPECT_TRUE(AdOverlay::handleEvent(onClose));
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
    EXPECT_FALSE(AdOverlay::handleEvent(anywhere));
    MobileAds::reset();
}
