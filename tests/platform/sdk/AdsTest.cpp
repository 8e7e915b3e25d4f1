/*
 * Drives simulated interstitials, a rewarded video, banners and a second video network with a
 * clock the tests advance by hand. A test asks for a load, lets time pass with run(), shows the ad
 * and lets more time pass, while subscribed handlers note the events in order. MobileAds and
 * VideoAds keep static state, so the fixture resets both before and after each test.
 * MobileAds::update() moves the video network along too, and both report their overlay through
 * fullScreenAdShowing().
 */
#include "platform/sdk/Ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Seconds per simulated frame, so run(1.0f) makes 50 updates.
constexpr float kFrame = 0.02f;

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MobileAds::reset();
        VideoAds::reset();
    }
    // The rewarded ad is a shared instance that outlives the test, so handlers holding references
    // to the test's locals have to be dropped here.
    void TearDown() override {
        MobileAds::reset();
        VideoAds::reset();
    }
    // Adding 0.5 before the cast rounds to the nearest frame count. Without it a quotient such as
    // 19.999 for 0.4 seconds would lose a frame.
    static void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
            MobileAds::update(kFrame);
    }
    // Records every event of an interstitial, in the order they arrive.
    static void trace(InterstitialAd& ad, std::vector<std::string>& log) {
        // The log is captured by reference, so it has to live as long as the ad can still raise
        // events.
        ad.OnAdLoaded.subscribe([&log] { log.push_back("loaded"); });
        ad.OnAdFailedToLoad.subscribe([&log] { log.push_back("failed"); });
        ad.OnAdOpening.subscribe([&log] { log.push_back("opening"); });
        ad.OnAdClosed.subscribe([&log] { log.push_back("closed"); });
    }
};

TEST_F(AdsTest, LoadFinishesAfterTheSetDelayOnUpdate) {
    MobileAds::setLoadDelay(0.5f);
    InterstitialAd ad("unit");
    std::vector<std::string> log;
    trace(ad, log);
    ad.loadAd({});
    // The checks fall at 0.4 and 0.6 seconds, on either side of the 0.5 second delay, so float
    // rounding in the summed frames can't decide the result.
    run(0.4f);
    EXPECT_FALSE(ad.isLoaded());
    EXPECT_TRUE(log.empty());
    run(0.2f);
    EXPECT_TRUE(ad.isLoaded());
    EXPECT_EQ(log, std::vector<std::string>{"loaded"});
}

TEST_F(AdsTest, FailureRateIsDeterministic) {
    struct Case {
        float rate;
        std::vector<bool> loaded;
    };
    // Failures come in a fixed pattern, not by chance: a rate of 0.5 fails every second load, and
    // 0.25 fails the fourth of four.
    const Case cases[] = {
        {0.0f, {true, true, true, true}},
        {1.0f, {false, false, false, false}},
        {0.5f, {true, false, true, false}},
        {0.25f, {true, true, true, false}},
    };
    for (const auto& c : cases) {
        // The pattern depends on the loads before it, so each rate starts from a reset state.
        MobileAds::reset();
        MobileAds::setFailureRate(c.rate);
        std::vector<bool> got;
        for (std::size_t i = 0; i < c.loaded.size(); ++i) {
            InterstitialAd ad("unit");
            int failed = 0;
            ad.OnAdFailedToLoad.subscribe([&failed] { ++failed; });
            ad.loadAd({});
            run(1.0f);
            got.push_back(ad.isLoaded());
            // Every load ends in exactly one way: either the ad is loaded or the failure event
            // came once.
            EXPECT_EQ(failed, ad.isLoaded() ? 0 : 1) << "rate " << c.rate;
        }
        EXPECT_EQ(got, c.loaded) << "rate " << c.rate;
    }
}

TEST_F(AdsTest, ANewLoadReplacesOneInFlight) {
    InterstitialAd ad("unit");
    std::vector<std::string> log;
    trace(ad, log);
    ad.loadAd({});
    run(0.6f);
    // The second call starts the wait again. At 1.2 seconds in total the first load would be over,
    // yet nothing has arrived; the replaced request raises no event but still counts in
    // loadRequests().
    ad.loadAd({});
    run(0.6f);  // the first would have finished here
    EXPECT_TRUE(log.empty());
    run(0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"loaded"});
    EXPECT_EQ(MobileAds::loadRequests(), 2);
}

TEST_F(AdsTest, InterstitialShowsAsAnOverlayAndIsUsedOnce) {
    MobileAds::setCloseButtonDelay(3);
    // 10 seconds is far beyond the time this test runs, so the ad can only be closed by the tap.
    MobileAds::setAutoCloseTime(10);
    InterstitialAd ad("unit");
    std::vector<std::string> log;
    trace(ad, log);
    ad.show();  // not loaded yet: nothing
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
    ad.loadAd({});
    run(1.0f);
    ad.show();
    EXPECT_TRUE(MobileAds::fullScreenAdShowing());
    // Showing uses up the loaded ad at once, not on closing, so another show needs another load.
    EXPECT_FALSE(ad.isLoaded());
    EXPECT_FALSE(MobileAds::tapCloseButton());  // no button yet
    run(3.0f);
    EXPECT_TRUE(MobileAds::closeButtonVisible());
    EXPECT_TRUE(MobileAds::tapCloseButton());
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "opening", "closed"}));
    ad.show();  // spent
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
}

TEST_F(AdsTest, FullScreenAdClosesItselfOrOnRequest) {
    // Set to 4 seconds for both rounds: one waits for the timer, the other closes the ad after 1
    // second.
    MobileAds::setAutoCloseTime(4);
    for (bool byCall : {false, true}) {
        InterstitialAd ad("unit");
        int closed = 0;
        ad.OnAdClosed.subscribe([&closed] { ++closed; });
        ad.loadAd({});
        run(1.0f);
        ad.show();
        run(1.0f);
        ASSERT_TRUE(MobileAds::fullScreenAdShowing());
        if (byCall) {
            MobileAds::closeFullScreenAd();
        } else {
            // 1.0 + 2.9 = 3.9 seconds is just short of the limit, and the next 0.2 pass it. Either
            // way of closing must raise the event once.
            run(2.9f);
            EXPECT_TRUE(MobileAds::fullScreenAdShowing());
            run(0.2f);
        }
        EXPECT_FALSE(MobileAds::fullScreenAdShowing()) << byCall;
        EXPECT_EQ(closed, 1) << byCall;
    }
}

TEST_F(AdsTest, RewardedVideoRewardsOnlyWhenWatched) {
    MobileAds::setCloseButtonDelay(5);
    MobileAds::setReward({"gold", 25});
    struct Case {
        float watched;
        bool rewarded;
    };
    // Closing after 1 second pays nothing; closing after 5 seconds does.
    for (const Case c : {Case{1.0f, false}, Case{5.0f, true}}) {
        MobileAds::setReward({"gold", 25});
        auto& ad = RewardBasedVideoAd::instance();
        std::vector<std::string> log;
        Reward got;
        ad.OnAdRewarded.subscribe([&](const Reward& r) {
            got = r;
            log.push_back("rewarded");
        });
        ad.OnAdClosed.subscribe([&log] { log.push_back("closed"); });
        ad.loadAd({}, "rewarded-unit");
        run(1.0f);
        ASSERT_TRUE(ad.isLoaded());
        ad.show();
        run(c.watched);
        MobileAds::closeFullScreenAd();
        if (c.rewarded) {
            // The reward has to come before the close event, so a close handler can already count
            // on it.
            EXPECT_EQ(log, (std::vector<std::string>{"rewarded", "closed"}));
            EXPECT_EQ(got.type, "gold");
            EXPECT_EQ(got.amount, 25);
        } else {
            EXPECT_EQ(log, std::vector<std::string>{"closed"});
        }
        MobileAds::reset();  // drops the handlers bound to this iteration's locals
    }
}

TEST_F(AdsTest, LoadWithoutAdUnitFails) {
    auto& ad = RewardBasedVideoAd::instance();
    int failed = 0;
    ad.OnAdFailedToLoad.subscribe([&failed] { ++failed; });
    ad.loadAd({}, "");
    run(1.0f);
    // The failure arrives as an event, once, and leaves the shared ad unloaded.
    EXPECT_FALSE(ad.isLoaded());
    EXPECT_EQ(failed, 1);
}

TEST_F(AdsTest, BannerShowsWhenLoadedAndTapsCountAsOpened) {
    BannerView banner("unit", AdSize::SmartBanner, AdPosition::Bottom);
    int opened = 0;
    banner.OnAdOpening.subscribe([&opened] { ++opened; });
    banner.tap();  // nothing on screen yet
    banner.loadAd({});
    run(1.0f);
    // A banner appears by itself when its load finishes; show() is needed only after hide().
    EXPECT_TRUE(banner.isVisible());
    banner.hide();
    banner.tap();
    // Neither the tap before loading nor the one on the hidden banner counted.
    EXPECT_EQ(opened, 0);
    // The loaded banner comes back without a new load.
    banner.show();
    banner.tap();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(banner.isVisible());  // an opened banner keeps showing
    banner.destroy();
    EXPECT_FALSE(banner.isVisible());
}

TEST_F(AdsTest, AdsOffFailsLoadsShowsNothingAndClosesTheOverlay) {
    InterstitialAd shown("unit");
    shown.loadAd({});
    BannerView banner("unit", AdSize::SmartBanner, AdPosition::Bottom);
    banner.loadAd({});
    run(1.0f);
    shown.show();
    int closed = 0;
    // Subscribed with the ad already on screen, because only its closing matters here.
    shown.OnAdClosed.subscribe([&closed] { ++closed; });
    VideoAds::initialize("game", false);
    // Readiness is forced instead of waited for, so the later false can only come from switching
    // ads off.
    VideoAds::setReady(true);

    // This takes effect within the call: no update runs before the checks on the overlay, the
    // banner and the video network.
    MobileAds::setEnabled(false);
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(banner.isVisible());
    EXPECT_FALSE(VideoAds::isReady());
    VideoAds::show();
    EXPECT_EQ(VideoAds::shownCount(), 0);

    InterstitialAd next("unit");
    std::vector<std::string> log;
    trace(next, log);
    next.loadAd({});
    MobileAds::update(kFrame);  // fails on the next update, without the load delay
    EXPECT_EQ(log, std::vector<std::string>{"failed"});
    next.show();
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
}

TEST_F(AdsTest, DroppedAdReceivesNothingLater) {
    int events = 0;
    {
        // The ad lives on the heap in an inner block, so it is destroyed while its load is still
        // pending. The 2 seconds that follow pass the load delay, and the update must not reach
        // the dead ad.
        auto ad = std::make_unique<InterstitialAd>("unit");
        ad->OnAdLoaded.subscribe([&events] { ++events; });
        ad->loadAd({});
    }
    run(2.0f);
    EXPECT_EQ(events, 0);
}

TEST_F(AdsTest, VideoNetworkReadinessAndShows) {
    MobileAds::setAutoCloseTime(4);
    VideoAds::setReadyDelay(2);
    EXPECT_FALSE(VideoAds::isReady());
    VideoAds::initialize("4700001", false);
    VideoAds::initialize("other", true);  // a second start is ignored
    EXPECT_EQ(VideoAds::gameId(), "4700001");
    EXPECT_FALSE(VideoAds::testMode());
    // initialize() only starts the 2 second wait; the video becomes ready during later updates.
    EXPECT_FALSE(VideoAds::isReady());
    run(2.1f);
    EXPECT_TRUE(VideoAds::isReady());

    VideoAds::show();
    EXPECT_EQ(VideoAds::shownCount(), 1);
    EXPECT_TRUE(MobileAds::fullScreenAdShowing());
    // Showing uses up the ready video, so the second show() below does nothing.
    EXPECT_FALSE(VideoAds::isReady());
    VideoAds::show();  // nothing ready: no second show
    EXPECT_EQ(VideoAds::shownCount(), 1);
    run(4.1f);  // closes itself; the next video follows after the delay
    EXPECT_FALSE(MobileAds::fullScreenAdShowing());
    // After the 4 second video has closed, another 2.1 seconds outlast the ready delay of 2, with
    // no new call to initialize().
    run(2.1f);
    EXPECT_TRUE(VideoAds::isReady());

    // A forced state holds: 5 seconds are well past the ready delay, yet the video stays
    // unavailable until setReady(true).
    VideoAds::setReady(false);
    run(5.0f);
    EXPECT_FALSE(VideoAds::isReady());
    VideoAds::setReady(true);
    EXPECT_TRUE(VideoAds::isReady());
}

}  // namespace
