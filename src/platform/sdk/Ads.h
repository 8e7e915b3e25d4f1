#pragma once
// Stand-ins for the two ad networks the game uses. They behave like the real thing from the
// caller's side: loads finish after a short, settable delay on the main loop and fail at a
// settable rate; events arrive in registration order; a shown full-screen ad is an overlay
// with a close button that takes all input while it is up. A setting (and --no-ads) turns
// every ad off.
#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <vector>

// What a request carries: the test-device ids when test mode is on.
struct AdRequest {
    std::vector<std::string> testDevices;
};

enum class AdPosition { Bottom, Top };
enum class AdSize { SmartBanner, Banner };

// A bottom (or top) banner.
class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;  // the network's callbacks are bound to this object
    BannerView& operator=(const BannerView&) = delete;
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();
    bool isVisible() const;
    bool isLoaded() const;
    const std::string& adUnitId() const;
    // Taps on a shown banner count as "opened".
    void tap();

    Event<> OnAdLoaded;
    Event<> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

    struct State;
    std::shared_ptr<State> state;
};

class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;
    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    void show();
    void destroy();
    const std::string& adUnitId() const;

    Event<> OnAdLoaded;
    Event<> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

    struct State;
    std::shared_ptr<State> state;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// The network's single shared rewarded-video instance.
class RewardBasedVideoAd {
public:
    static RewardBasedVideoAd& instance();
    void loadAd(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const;
    void show();

    Event<> OnAdLoaded;
    Event<> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<const Reward&> OnAdRewarded;

    struct State;
    std::shared_ptr<State> state;

private:
    RewardBasedVideoAd() = default;
    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;
};

// The main network as a whole, and the knobs tests and players turn.
namespace MobileAds {
void initialize(const std::string& appId);
bool initialized();
void setiOSAppPauseOnBackground(bool pause);
// Delay before a load completes, in unscaled seconds (default 1).
void setLoadDelay(float seconds);
// Share of loads that fail, 0..1 (default 0).
void setFailureRate(float rate);
// Every ad off: loads fail at once and nothing is ever shown.
void setEnabled(bool on);
bool enabled();
// No fill, what a desktop without an ad network gets: every load fails after the load delay
// and the second network never has a video ready. The callers' ad policies still run and
// find nothing to show. Off by default here; the app turns it on unless asked for --ads.
void setNoFill(bool on);
bool noFill();
// Whether a full-screen ad covers the game now (it takes all input while up).
bool fullScreenAdShowing();
// Closes the full-screen ad now (its close button does the same after a few seconds).
void closeFullScreenAd();
// Advances loads and the overlay; the engine frame calls it with the frame's real length.
void update(float unscaledDeltaTime);
// Seconds after which a shown full-screen ad offers its close button (default 5; a rewarded
// video counts as watched from then on), and after which it closes itself (default 15).
void setCloseButtonDelay(float seconds);
void setAutoCloseTime(float seconds);
bool closeButtonVisible();
// A tap on the close button: closes the ad when the button is up; true when it closed.
bool tapCloseButton();
// What a watched rewarded video grants (default "coins", 10).
void setReward(const Reward& reward);
// How many full-screen ads (either network's) covered the screen since the start.
int fullScreenShown();
// Tests and tools: how many loads were asked for, and the last request seen.
int loadRequests();
const AdRequest& lastRequest();
// Back to the start state (tests).
void reset();
}  // namespace MobileAds

// The second network's full-screen video.
namespace VideoAds {
void initialize(const std::string& gameId, bool testMode);
bool isInitialized();
bool isReady();  // the default placement
void show();     // the default placement
// Tests and tools: whether a video is ready, and how many were shown.
// setReady(false) also stops the pending readiness, so a test keeps it unready.
void setReady(bool ready);
int shownCount();
// Seconds from initialisation (and from each close) until a video is ready (default 3).
void setReadyDelay(float seconds);
const std::string& gameId();
bool testMode();
void reset();
}  // namespace VideoAds
