// The full-screen ad takes every click until its close button is tapped.
#include "platform/core/Screen.h"
#include "platform/input/InputState.h"
#include "platform/sdk/AdOverlay.h"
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

    // The close button sits in the top-left corner and shows after its delay.
    const SDL_Event onClose = click(50 * 0.4f + 25, 50 * 0.4f + 25);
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

// Scripts and the autoplay bot press through the input state rather than the window: a release
// on the close button closes the ad like a tap, anywhere else nothing.
TEST(AdOverlay, InjectedPressesCloseItOnlyOnItsButton) {
    MobileAds::reset();
    MobileAds::setLoadDelay(0.1f);
    MobileAds::setCloseButtonDelay(0);
    Screen::setSize(1280, 720);
    InterstitialAd ad("unit");
    ad.loadAd({});
    MobileAds::update(0.2f);
    ad.show();
    MobileAds::update(0.1f);
    ASSERT_TRUE(MobileAds::closeButtonVisible());

    InputState input;
    const Rect close = AdOverlay::closeButtonRect();
    const auto pressAndRelease = [&](Vector2 at) {  // window pixels, top-left
        input.mouseMove(at.x, at.y);
        input.mouseButton(0, true);
        input.beginFrame(0.02f);
        AdOverlay::handleInput(input);
        input.mouseButton(0, false);
        input.beginFrame(0.02f);
        AdOverlay::handleInput(input);
    };
    pressAndRelease({300, 400});
    EXPECT_TRUE(MobileAds::fullScreenAdShowing());
    pressAndRelease({close.x + close.width / 2, close.y + close.height / 2});
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
    MobileAds::reset();
}
