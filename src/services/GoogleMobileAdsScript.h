#pragma once
// The one component through which the game talks to the main ad network: banner,
// interstitial and rewarded video.
#include "platform/core/Behaviour.h"
#include "platform/sdk/Ads.h"

#include <functional>
#include <memory>

class GoogleMobileAdsScript : public Behaviour {
public:
    using RewardHandler = std::function<void(const Reward&)>;

    bool isBannerAdLoaded = false;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitial;
    RewardBasedVideoAd* rewardBasedVideo = nullptr;

    template <class V>
    void describe(V& v) {
        v("isBannerAdLoaded", isBannerAdLoaded);
    }

    void RequestBanner();
    void showBanner();
    void hideBanner();
    bool isBannerLoaded() const;
    void RequestInterstitial();
    bool isInterstitialLoaded() const;
    void ShowInterstitial();
    void RequestRewardedVideo();
    EventToken setOnRewardedSuccessHandler(RewardHandler handler);
    void removeOnRewardedSuccessHandler(EventToken& token);
    bool isRewardedVideoLoaded() const;
    void showRewardedVideoAdd();
    AdRequest createAdRequest() const;
    // The request for either mode (createAdRequest uses the build's mode).
    static AdRequest buildAdRequest(bool testMode);
    void DestroyAds();

    void HandleAdLoaded();
    void HandleAdFailedToLoad();
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad();
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

protected:
    void onStart() override;

private:
    // The SDK objects may outlive this component (others hold them); their handlers reach it
    // through this, which dies with it. A copy gets its own.
    struct Life {
        std::shared_ptr<GoogleMobileAdsScript*> self;
        Life() = default;
        Life(const Life&) {}
        Life& operator=(const Life&) { return *this; }
    };
    Life life_;
    std::weak_ptr<GoogleMobileAdsScript*> weakSelf();
};
