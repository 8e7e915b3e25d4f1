#include "config/BuildSettings.h"
#include "platform/sdk/Ads.h"
#include "services/GoogleMobileAdsScript.h"
#include "services/VideoNetworkStarter.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class AdScriptTest : public ::testing::Test {
protected:
    // The resets come first, so the component starts on a clean network and request counts begin
    // at zero. The 0.5 second delay is set before any request, which is why the tests run 0.6
    // seconds to see a load land.
    void SetUp() override {
        MobileAds::reset();
        VideoAds::reset();
        MobileAds::setLoadDelay(0.5f);
        ads = &world.spawn("Ads").addComponent<GoogleMobileAdsScript>();
        world.step();  // before the first frame: the network starts
    }
    // One test overwrites the global rewarded-video id. It is not part of either network's state,
    // so it has to be put back separately.
    void TearDown() override {
        MobileAds::reset();
        VideoAds::reset();
        Global::AdmobRewardVideoAndroidId = std::string(BuildSettings::AdmobRewardVideoAndroidId);
    }
    // Frames of the game; each frame also advances the ad network, as in the app.
    void run(float seconds) { world.run(seconds); }
    TestWorld world;
    // Not owned: the component belongs to the world's object, so this pointer must not be used
    // once a test has destroyed the component.
    GoogleMobileAdsScript* ads = nullptr;
};

TEST_F(AdScriptTest, StartInitialisesTheNetworkAndTakesTheSharedVideo) {
    EXPECT_TRUE(MobileAds::initialized());
    EXPECT_EQ(ads->rewardBasedVideo, &RewardBasedVideoAd::instance());
    EXPECT_FALSE(ads->bannerView);
    EXPECT_FALSE(ads->interstitial);
}

TEST_F(AdScriptTest, TwoInterstitialRequestsBeforeALoadKeepOnlyTheSecond) {
    ads->RequestInterstitial();
    // A weak pointer watches the first ad without keeping it alive. It expires only if nothing
    // else, event handlers included, still holds that ad.
    std::weak_ptr<InterstitialAd> first = ads->interstitial;
    ads->RequestInterstitial();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(MobileAds::loadRequests(), 2);
    EXPECT_EQ(ads->interstitial->adUnitId(), Global::AdmobIntertialAndroidId);

    run(0.6f);
    ASSERT_TRUE(ads->isInterstitialLoaded());
    ads->RequestInterstitial();  // loaded: kept as it is
    EXPECT_EQ(MobileAds::loadRequests(), 2);
    int opened = 0;
    ads->interstitial->OnAdOpening.subscribe([&opened] { ++opened; });
    ads->ShowInterstitial();
    EXPECT_TRUE(MobileAds::fullScreenAdShowing());
    EXPECT_EQ(opened, 1);
}

TEST_F(AdScriptTest, ShowInterstitialBeforeAnyLoadShowsNothingAndLoads) {
    ads->ShowInterstitial();  // no interstitial yet: nothing at all
    EXPECT_EQ(MobileAds::loadRequests(), 0);

    ads->RequestInterstitial();
    // Showing an ad that is still loading makes a fresh request instead: one from the call above
    // plus one from here gives 2. When the load lands, the ad becomes ready but does not pop up
    // late.
    ads->ShowInterstitial();
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
    EXPECT_EQ(MobileAds::loadRequests(), 2);
    run(0.6f);
    EXPECT_TRUE(ads->isInterstitialLoaded());
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
}

TEST_F(AdScriptTest, ClosedInterstitialReloadsForTheNextShow) {
    MobileAds::setCloseButtonDelay(2);
    ads->RequestInterstitial();
    run(0.6f);
    auto shown = ads->interstitial;
    ads->ShowInterstitial();
    EXPECT_FALSE(ads->isInterstitialLoaded());
    // Runs as long as the close button delay set above, so the tap is accepted. The close handler
    // then makes the second load request by itself.
    run(2.0f);
    ASSERT_TRUE(MobileAds::tapCloseButton());
    EXPECT_EQ(MobileAds::loadRequests(), 2);
    run(0.6f);
    EXPECT_EQ(ads->interstitial, shown);  // the same object, loaded again
    EXPECT_TRUE(ads->isInterstitialLoaded());
}

TEST_F(AdScriptTest, BannerFlagFollowsLoadsAndTaps) {
    ads->RequestBanner();
    ASSERT_TRUE(ads->bannerView);
    EXPECT_EQ(ads->bannerView->adUnitId(), Global::AdmobBannerAndroidId);
    EXPECT_FALSE(ads->isBannerAdLoaded);
    run(0.6f);
    EXPECT_TRUE(ads->isBannerLoaded());
    EXPECT_TRUE(ads->bannerView->isVisible());

    BannerView* loaded = ads->bannerView.get();
    ads->RequestBanner();  // loaded: the same banner
    EXPECT_EQ(ads->bannerView.get(), loaded);

    ads->bannerView->tap();
    EXPECT_FALSE(ads->isBannerAdLoaded);
    EXPECT_TRUE(ads->bannerView->isVisible());  // keeps showing until replaced
    // This copy keeps the old banner alive, so the new one cannot be created at the same address
    // and the comparison below is reliable.
    auto opened = ads->bannerView;
    ads->RequestBanner();
    EXPECT_NE(ads->bannerView, opened);

    // Hidden while the replacement is still loading: the finished load must set the flag without
    // bringing the banner back on screen.
    ads->hideBanner();
    run(0.6f);
    EXPECT_TRUE(ads->isBannerAdLoaded);
    EXPECT_FALSE(ads->bannerView->isVisible());
    ads->showBanner();
    EXPECT_TRUE(ads->bannerView->isVisible());
}

TEST_F(AdScriptTest, FailedBannerLoadClearsTheFlag) {
    struct Case {
        float failureRate;
        bool flag;
    };
    for (const Case c : {Case{1.0f, false}, Case{0.0f, true}}) {
        MobileAds::setFailureRate(c.failureRate);
        // Drops the banner of the previous round, so the request starts a new load under the new
        // failure rate. With rate 1.0 the flag goes from true to false, with rate 0.0 from false
        // to true.
        ads->bannerView.reset();
        ads->isBannerAdLoaded = !c.flag;  // the opposite, to see the handler set it
        ads->RequestBanner();
        run(0.6f);
        EXPECT_EQ(ads->isBannerAdLoaded, c.flag) << c.failureRate;
    }
}

TEST_F(AdScriptTest, HandlersRunInRegistrationOrderBeforeLaterSubscribers) {
    ads->RequestBanner();
    bool flagSeen = false;
    // The component subscribed during the request, so its handler runs ahead of this one and the
    // flag is already set here. In the reverse order flagSeen would stay false.
    ads->bannerView->OnAdLoaded.subscribe([&] { flagSeen = ads->isBannerAdLoaded; });
    run(0.6f);
    EXPECT_TRUE(flagSeen);
    // At least one rather than exactly one, because OnAdLoaded also carries the subscriber added
    // above. The interstitial below has the component's handlers alone.
    for (auto* e : {&ads->bannerView->OnAdLoaded, &ads->bannerView->OnAdFailedToLoad,
                    &ads->bannerView->OnAdOpening, &ads->bannerView->OnAdClosed,
                    &ads->bannerView->OnAdLeavingApplication})
        EXPECT_GE(e->subscriberCount(), 1u);
    ads->RequestInterstitial();
    for (auto* e : {&ads->interstitial->OnAdLoaded, &ads->interstitial->OnAdFailedToLoad,
                    &ads->interstitial->OnAdOpening, &ads->interstitial->OnAdClosed,
                    &ads->interstitial->OnAdLeavingApplication})
        EXPECT_EQ(e->subscriberCount(), 1u);
}

TEST_F(AdScriptTest, TestDeviceIdsOnlyInTestMode) {
    EXPECT_TRUE(GoogleMobileAdsScript::buildAdRequest(false).testDevices.empty());
    const auto on = GoogleMobileAdsScript::buildAdRequest(true).testDevices;
    ASSERT_EQ(on.size(), 3u);
    for (std::size_t i = 0; i < on.size(); ++i)
        EXPECT_EQ(on[i], BuildSettings::testDeviceIds[i]);

    ads->RequestBanner();  // the build's mode is off
    EXPECT_TRUE(MobileAds::lastRequest().testDevices.empty());
}

TEST_F(AdScriptTest, AdsOffMeansNothingLoadsOrShows) {
    // Switched off after the component has started, so what is tested is the requests themselves
    // and not a failed start.
    MobileAds::setEnabled(false);
    ads->RequestBanner();
    ads->RequestInterstitial();
    run(0.6f);
    EXPECT_FALSE(ads->isBannerLoaded());
    EXPECT_FALSE(ads->isInterstitialLoaded());
    ads->ShowInterstitial();
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
}

TEST_F(AdScriptTest, RewardedVideoHandlerOnlyAfterStart) {
    MobileAds::setCloseButtonDelay(1);
    Global::AdmobRewardVideoAndroidId = "rewarded-unit";
    GoogleMobileAdsScript fresh;  // never started: no shared instance yet
    int rewards = 0;
    EXPECT_FALSE(fresh.setOnRewardedSuccessHandler([&](const Reward&) { ++rewards; }));
    // The request made by the unstarted component loads the one shared video, which is why the
    // started component finds it ready after the run below.
    EXPECT_EQ(MobileAds::loadRequests(), 1);  // asked for a video instead
    EXPECT_EQ(fresh.rewardBasedVideo, &RewardBasedVideoAd::instance());

    run(0.6f);
    ASSERT_TRUE(ads->isRewardedVideoLoaded());
    EventToken token = ads->setOnRewardedSuccessHandler([&](const Reward&) { ++rewards; });
    ASSERT_TRUE(token);
    ads->showRewardedVideoAdd();
    run(1.0f);
    MobileAds::closeFullScreenAd();
    // Two handlers were offered but one reward is counted: the first was refused, not queued for
    // later. After the token is removed, a second viewing leaves the count at 1.
    EXPECT_EQ(rewards, 1);

    ads->removeOnRewardedSuccessHandler(token);
    ads->RequestRewardedVideo();
    run(0.6f);
    ads->showRewardedVideoAdd();
    run(1.0f);
    MobileAds::closeFullScreenAd();
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdScriptTest, HeldAdOutlivingTheComponentIsHarmless) {
    ads->RequestInterstitial();
    auto held = ads->interstitial;
    // The local copy keeps the ad alive while its component goes. The step comes before the 0.5
    // second load can finish, so the handlers fire with no component behind them.
    destroy(*ads);
    world.step();
    run(0.6f);  // the load lands on a handler whose component is gone
    ASSERT_TRUE(held->isLoaded());
    held->show();
    MobileAds::closeFullScreenAd();  // no component to reload it
    EXPECT_EQ(MobileAds::loadRequests(), 1);
}

TEST(VideoNetworkStarterTest, StartsTheSecondNetworkOnce) {
    // The round with nothing started has to come first, as there is no reset between rounds. In
    // the second, the id "elsewhere" and test mode true must survive the starter, so the flag
    // doubles as the expected test mode.
    for (bool already : {false, true}) {
        TestWorld world;
        if (already) VideoAds::initialize("elsewhere", true);
        world.spawn("Video").addComponent<VideoNetworkStarter>();
        world.step();
        EXPECT_TRUE(VideoAds::isInitialized());
        EXPECT_EQ(VideoAds::gameId(), already ? "elsewhere" : Global::VideoAdsAndroidId);
        EXPECT_EQ(VideoAds::testMode(), already);
    }
    // There is no fixture here to clear the static network state for later tests.
    VideoAds::reset();
}

}  // namespace
