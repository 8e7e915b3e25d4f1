// The full-screen ad takes every click until its close button is tapped.
#include "platform/core/Screen.h"
#include "platform/input/InputState.h"
#include "platform/input/SdlInput.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/Ads.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {
SDL_Event click(float x, float y, Uint32 type = SDL_MOUSEBUTTONUP) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
}

void showAd(InterstitialAd& ad, float closeButtonDelay) {
    MobileAds::reset();
    MobileAds::setLoadDelay(0.1f);
    MobileAds::setCloseButtonDelay(closeButtonDelay);
    ad.loadAd({});
    MobileAds::update(0.2f);
    ASSERT_TRUE(ad.isLoaded());
    ad.show();
    ASSERT_TRUE(MobileAds::fullScreenAdShowing());
}
}  // namespace

TEST(AdOverlay, SwallowsInputWhileUpAndClosesOnlyFromItsButton) {
    MobileAds::reset();
    Screen::setSize(1280, 720);
    const SDL_Event press = click(300, 400, SDL_MOUSEBUTTONDOWN);
    EXPECT_FALSE(AdOverlay::handleEvent(press));  // no ad: the game gets it

    InterstitialAd ad("unit");
    showAd(ad, 5);

    // The close button sits in the top-left corner and shows after its delay.
    const SDL_Event onClose = click(50 * 0.4f + 25, 50 * 0.4f + 25);
    EXPECT_TRUE(AdOverlay::handleEvent(onClose));
    EXPECT_TRUE(MobileAds::fullScreenAdShowing()) << "the button is not up yet";
    MobileAds::update(5.1f);
    EXPECT_TRUE(AdOverlay::handleEvent(press));
    EXPECT_TRUE(AdOverlay::handleEvent(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)));
    EXPECT_FALSE(AdOverlay::handleEvent(click(300, 400))) << "a release elsewhere goes on";
    EXPECT_TRUE(MobileAds::fullScreenAdShowing());
    EXPECT_TRUE(AdOverlay::handleEvent(onClose));
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
    EXPECT_FALSE(AdOverlay::handleEvent(press));
    MobileAds::reset();
}

// A key or button held when the ad comes up and let go under it is not held once the ad has
// gone, and a press made under the ad never reaches the game, not even as a release after it.
TEST(AdOverlay, ControlsLetGoUnderTheAdAreFreeAfterIt) {
    MobileAds::reset();
    Screen::setSize(1280, 720);
    InputState state;
    SdlInput window(state);
    const auto deliver = [&](const SDL_Event& e) {
        if (!AdOverlay::handleEvent(e)) window.feed(e);
    };
    deliver(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    deliver(click(600, 300, SDL_MOUSEBUTTONDOWN));
    state.beginFrame(0.02f);
    ASSERT_TRUE(state.held(KeyCode::W));
    ASSERT_TRUE(state.buttonHeld(0));

    InterstitialAd ad("unit");
    showAd(ad, 0);
    MobileAds::update(0.1f);
    deliver(key(SDL_KEYUP, SDL_SCANCODE_W));
    deliver(click(600, 300));
    deliver(key(SDL_KEYDOWN, SDL_SCANCODE_S));  // pressed under the ad...
    state.beginFrame(0.02f);
    const Rect close = AdOverlay::closeButtonRect();
    deliver(click(close.x + close.width / 2, close.y + close.height / 2));
    ASSERT_FALSE(MobileAds::fullScreenAdShowing());
    deliver(key(SDL_KEYUP, SDL_SCANCODE_S));  // ...and let go after it
    state.beginFrame(0.02f);
    state.beginFrame(0.02f);

    EXPECT_FALSE(state.held(KeyCode::W));
    EXPECT_FALSE(state.buttonHeld(0));
    EXPECT_FALSE(state.held(KeyCode::S));
    EXPECT_FALSE(state.released(KeyCode::S));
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
