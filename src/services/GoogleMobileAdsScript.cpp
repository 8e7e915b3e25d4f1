/*
 * Requests, shows and tracks banner, interstitial and rewarded video ads. Each kind has to be
 * requested, and its load finished, before it can be shown. Banner and interstitial events come
 * back through bind() to the handlers; the banner's loaded state is a flag those handlers keep,
 * while the other two kinds are asked directly. The rewarded video is one shared instance held by
 * plain pointer, set in onStart or on the first request.
 */
#include "services/GoogleMobileAdsScript.h"

#include "config/BuildSettings.h"
#include "platform/core/ComponentType.h"
#include "state/Global.h"

REGISTER_COMPONENT(GoogleMobileAdsScript)

namespace {
// Subscribes a handler method that only runs while the component lives.
template <class E>
void bind(E& event, std::weak_ptr<GoogleMobileAdsScript*> self,
          void (GoogleMobileAdsScript::*handler)()) {
    event.subscribe([self = std::move(self), handler] {
        // The weak pointer leads to a shared cell that holds the component's address, hence the
        // double dereference.
        if (auto alive = self.lock()) ((*alive)->*handler)();
    });
}
}  // namespace

// The cell is made on first use and shared by all later calls. life_ keeps the strong reference
// and the subscriptions get weak ones, so they go quiet once it is released.
std::weak_ptr<GoogleMobileAdsScript*> GoogleMobileAdsScript::weakSelf() {
    if (!life_.self) life_.self = std::make_shared<GoogleMobileAdsScript*>(this);
    return life_.self;
}

// Loads no ad; it only starts the ads library and fetches the shared video object.
void GoogleMobileAdsScript::onStart() {
    MobileAds::setiOSAppPauseOnBackground(true);
    MobileAds::initialize(Global::AdmobAndroidAppId);
    rewardBasedVideo = &RewardBasedVideoAd::instance();
}

void GoogleMobileAdsScript::RequestBanner() {
    // Only a banner that has loaded and not been opened since is kept. In any other case a new
    // view replaces the old one and gets its own subscriptions.
    if (bannerView && isBannerAdLoaded) return;
    bannerView = std::make_shared<BannerView>(Global::AdmobBannerAndroidId, AdSize::SmartBanner,
                                              AdPosition::Bottom);
    auto self = weakSelf();
    bind(bannerView->OnAdLoaded, self, &GoogleMobileAdsScript::HandleAdLoaded);
    bind(bannerView->OnAdFailedToLoad, self, &GoogleMobileAdsScript::HandleAdFailedToLoad);
    bind(bannerView->OnAdOpening, self, &GoogleMobileAdsScript::HandleAdOpened);
    bind(bannerView->OnAdClosed, self, &GoogleMobileAdsScript::HandleAdClosed);
    bind(bannerView->OnAdLeavingApplication, self, &GoogleMobileAdsScript::HandleAdLeftApplication);
    // Loading starts after the handlers are bound, so no event can arrive unheard.
    bannerView->loadAd(createAdRequest());
}

void GoogleMobileAdsScript::showBanner() {
    if (bannerView) bannerView->show();
}

void GoogleMobileAdsScript::hideBanner() {
    if (bannerView) bannerView->hide();
}

// False again once the banner has been opened, even though the view still exists.
bool GoogleMobileAdsScript::isBannerLoaded() const {
    return bannerView && isBannerAdLoaded;
}

void GoogleMobileAdsScript::RequestInterstitial() {
    if (interstitial && interstitial->isLoaded()) return;
    interstitial = std::make_shared<InterstitialAd>(Global::AdmobIntertialAndroidId);
    auto self = weakSelf();
    bind(interstitial->OnAdLoaded, self, &GoogleMobileAdsScript::HandleInterstitialLoaded);
    bind(interstitial->OnAdFailedToLoad, self,
         &GoogleMobileAdsScript::HandleInterstitialFailedToLoad);
    bind(interstitial->OnAdOpening, self, &GoogleMobileAdsScript::HandleInterstitialOpened);
    bind(interstitial->OnAdClosed, self, &GoogleMobileAdsScript::HandleInterstitialClosed);
    bind(interstitial->OnAdLeavingApplication, self,
         &GoogleMobileAdsScript::HandleInterstitialLeftApplication);
    interstitial->loadAd(createAdRequest());
}

bool GoogleMobileAdsScript::isInterstitialLoaded() const {
    return interstitial && interstitial->isLoaded();
}

// Shows the ad only if it is ready. Otherwise it starts a load and shows nothing this time, so the
// caller has to ask again later; without an earlier RequestInterstitial it does nothing.
void GoogleMobileAdsScript::ShowInterstitial() {
    if (!interstitial) return;
    if (interstitial->isLoaded()) {
        interstitial->show();
    } else {
        interstitial->loadAd(createAdRequest());
    }
}

void GoogleMobileAdsScript::RequestRewardedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) return;
    rewardBasedVideo = &RewardBasedVideoAd::instance();
    // The ad unit goes with the load call, as the shared instance is not built for a particular
    // one.
    rewardBasedVideo->loadAd(createAdRequest(), Global::AdmobRewardVideoAndroidId);
}

// Without the shared instance this only requests a video: the handler is not subscribed and the
// token comes back empty, so the caller must subscribe again. After onStart the handler is
// subscribed at once.
EventToken GoogleMobileAdsScript::setOnRewardedSuccessHandler(RewardHandler handler) {
    if (!rewardBasedVideo) {
        RequestRewardedVideo();
        return {};
    }
    return rewardBasedVideo->OnAdRewarded.subscribe(std::move(handler));
}

void GoogleMobileAdsScript::removeOnRewardedSuccessHandler(EventToken& token) {
    if (!rewardBasedVideo) {
        RequestRewardedVideo();
        return;
    }
    rewardBasedVideo->OnAdRewarded.unsubscribe(token);
}

bool GoogleMobileAdsScript::isRewardedVideoLoaded() const {
    return rewardBasedVideo && rewardBasedVideo->isLoaded();
}

void GoogleMobileAdsScript::showRewardedVideoAdd() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) rewardBasedVideo->show();
}

// Test mode lists the configured devices in the request; otherwise it goes out with its defaults.
AdRequest GoogleMobileAdsScript::buildAdRequest(bool testMode) {
    AdRequest request;
    if (testMode) {
        for (auto id : BuildSettings::testDeviceIds)
            request.testDevices.emplace_back(id);
    }
    return request;
}

AdRequest GoogleMobileAdsScript::createAdRequest() const {
    return buildAdRequest(Global::IsAdsTestMode);
}

void GoogleMobileAdsScript::DestroyAds() {
    if (bannerView) bannerView->destroy();
    if (interstitial) interstitial->destroy();
}

// RequestBanner and isBannerLoaded both read this flag.
void GoogleMobileAdsScript::HandleAdLoaded() {
    isBannerAdLoaded = true;
}
void GoogleMobileAdsScript::HandleAdFailedToLoad() {
    isBannerAdLoaded = false;
}
// Cleared so that the next RequestBanner builds a fresh banner.
void GoogleMobileAdsScript::HandleAdOpened() {
    isBannerAdLoaded = false;
}
void GoogleMobileAdsScript::HandleAdClosed() {}
void GoogleMobileAdsScript::HandleAdLeftApplication() {}
void GoogleMobileAdsScript::HandleInterstitialLoaded() {}
void GoogleMobileAdsScript::HandleInterstitialFailedToLoad() {}
void GoogleMobileAdsScript::HandleInterstitialOpened() {}
// Ready for the next show.
void GoogleMobileAdsScript::HandleInterstitialClosed() {
    // Loading again on the same object keeps its subscriptions, so nothing has to be bound anew.
    if (interstitial) interstitial->loadAd(createAdRequest());
}
void GoogleMobileAdsScript::HandleInterstitialLeftApplication() {}
