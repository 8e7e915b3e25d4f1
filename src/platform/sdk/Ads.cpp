/*
 * Simulates two ad networks on timers that MobileAds::update() advances. A load request queues a
 * PendingLoad holding the ad's shared state. When its time runs out, update() settles success or
 * failure and raises the owner's event through the hooks in that state. Interstitials, rewarded
 * videos and the second network's videos share one overlay slot, so only one can be up at a time,
 * and closeOverlay() raises the events that go with closing. Everything lives in AdsState, looked
 * up from the current engine context on each call.
 */
#include "platform/sdk/Ads.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdOverlay.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// Timers fire a hair early rather than a frame late: frame lengths summed in float are not
// exact (fifty 0.02 s frames fall just short of 1 s).
constexpr float kSlack = 1e-4f;

// What every loadable ad shares. The raise hooks are bound to the owning object and cleared
// when it goes away, so a load or a close that finishes later reaches nobody.
struct AdCommon {
    std::string adUnitId;
    bool loaded = false;
    bool destroyed = false;
    unsigned generation = 0;  // a new load makes any older one stale
    std::function<void()> raiseLoaded;
    std::function<void()> raiseFailed;
    std::function<void()> raiseOpening;
    std::function<void()> raiseClosed;

    // Pending loads and the overlay hold shared references to this state, so it can outlive its
    // owner. The hooks capture the owner by plain pointer or reference, and without this a late
    // event would call into a freed object.
    void unbind() {
        raiseLoaded = nullptr;
        raiseFailed = nullptr;
        raiseOpening = nullptr;
        raiseClosed = nullptr;
    }
};

// Carries the ad's generation from the time of the request. If loadAd() runs twice before the
// first load ends, the entries carry 1 and 2 while the ad stands at 2, so only the second one
// raises an event.
struct PendingLoad {
    std::shared_ptr<AdCommon> ad;
    unsigned generation = 0;
    float remaining = 0;
    bool fail = false;
};

enum class OverlayKind { Interstitial, Rewarded, Video };

// The elapsed time decides three things: when the close button shows, when the ad closes itself,
// and whether a rewarded video counts as watched.
struct Overlay {
    OverlayKind kind = OverlayKind::Interstitial;
    std::shared_ptr<AdCommon> ad;  // none for the second network's video
    float elapsed = 0;
};

struct Network {
    bool initialized = false;
    std::string appId;
    bool pauseOnBackground = false;
    float loadDelay = 1;
    float failureRate = 0;
    float failureDebt = 0;  // failures owed at the set rate; a counter keeps tests exact
    bool enabled = true;
    bool noFill = false;
    float closeButtonDelay = 5;
    float autoCloseTime = 15;
    Reward reward{"coins", 10};
    int loadRequests = 0;
    int fullScreenShown = 0;
    AdRequest lastRequest;
    std::vector<PendingLoad> pending;
    std::optional<Overlay> overlay;
};

// A video is either ready, on its way (readyIn at zero or more) or neither. Zero still counts as
// on its way, so a delay of 0 makes the video ready on the next update.
struct VideoNetwork {
    bool initialized = false;
    std::string gameId;
    bool testMode = false;
    bool ready = false;
    float readyDelay = 3;
    float readyIn = -1;  // below zero: no video on its way
    int shown = 0;
};

struct AdsState {
    Network network;
    VideoNetwork video;
    std::unique_ptr<RewardBasedVideoAd> rewarded;
    // Ads in use: the engine frame drives the network and its overlay from now on.
    AdsState() { AdOverlay::attachToFrame(); }
};
AdsState& ads() {
    return EngineContext::current().get<AdsState>();
}
Network& net() {
    return ads().network;
}
VideoNetwork& video() {
    return ads().video;
}

// An empty hook is a normal case: the owner has gone and unbind() cleared it, so the event is
// dropped.
void call(const std::function<void()>& hook) {
    if (!hook) return;
    auto copy = hook;  // the handler may drop the owner, and with it the hook
    copy();
}

// Only queues the request; no event is raised from inside loadAd(), even with a delay of 0. A
// reload clears the loaded flag at once, so an ad that was ready cannot be shown until the new
// load succeeds.
void startLoad(const std::shared_ptr<AdCommon>& ad, const AdRequest& request) {
    Network& n = net();
    ++n.loadRequests;
    n.lastRequest = request;
    ad->loaded = false;
    ++ad->generation;
    PendingLoad load{ad, ad->generation, n.loadDelay, false};
    if (!n.enabled || ad->adUnitId.empty() || ad->destroyed) {
        // Ads off, or a request the network would reject: fails on the next update.
        load.fail = true;
        load.remaining = 0;
    } else if (n.noFill) {
        load.fail = true;
    } else {
        // Spreads failures evenly instead of drawing random numbers. At a rate of 0.4 the debt
        // runs 0.4, 0.8, 1.2: the third load fails and leaves 0.2, then 0.6, then 1.0 fails the
        // fifth, so two in five. The small tolerance catches sums that rounding leaves just under
        // 1, and the max() keeps the remainder from going negative. Loads that fail for other
        // reasons add no debt.
        n.failureDebt += std::clamp(n.failureRate, 0.0f, 1.0f);
        if (n.failureDebt >= 1.0f - 1e-4f) {
            load.fail = true;
            n.failureDebt = std::max(0.0f, n.failureDebt - 1.0f);
        }
    }
    n.pending.push_back(std::move(load));
}

void closeOverlay() {
    Network& n = net();
    if (!n.overlay) return;
    // The slot is emptied before any handler runs, so a handler already sees no ad on screen and
    // may show the next one. The local copy keeps the ad's state alive meanwhile.
    Overlay shown = std::move(*n.overlay);
    n.overlay.reset();
    switch (shown.kind) {
        case OverlayKind::Video: {
            VideoNetwork& v = video();
            v.readyIn = v.readyDelay;  // the network fetches the next one
            break;
        }
        case OverlayKind::Rewarded: {
            // Watched means open for at least the close button's delay. With the default of 5 s,
            // an ad closed by code at 3 s earns nothing. The reward event comes before the closed
            // event, so a closed handler can already count on it.
            const bool watched = shown.elapsed >= n.closeButtonDelay - kSlack;
            auto& instance = RewardBasedVideoAd::instance();
            if (watched && shown.ad == std::static_pointer_cast<AdCommon>(instance.state) &&
                !shown.ad->destroyed) {
                const Reward reward = n.reward;
                instance.OnAdRewarded.raise(reward);
            }
            if (!shown.ad->destroyed) call(shown.ad->raiseClosed);
            break;
        }
        case OverlayKind::Interstitial:
            if (!shown.ad->destroyed) call(shown.ad->raiseClosed);
            break;
    }
}

// A refusal because another ad is up leaves this ad loaded, so it can be shown later. The overlay
// is set before the opening event, so handlers of that event already find the screen covered.
bool showFullScreen(const std::shared_ptr<AdCommon>& ad, OverlayKind kind) {
    Network& n = net();
    if (!n.enabled || !ad || ad->destroyed || !ad->loaded) return false;
    if (n.overlay) {
        Log::warn("ads: a full-screen ad is already showing");
        return false;
    }
    ad->loaded = false;  // a full-screen ad is shown once
    n.overlay = Overlay{kind, ad, 0};
    ++n.fullScreenShown;
    call(ad->raiseOpening);
    return true;
}

// Destruction is final: nothing sets the flag back, and update() skips loads of a destroyed ad
// without raising an event. If the ad is on screen, it goes away without a closed event.
void destroyAd(const std::shared_ptr<AdCommon>& ad) {
    ad->destroyed = true;
    ad->loaded = false;
    Network& n = net();
    if (n.overlay && n.overlay->ad == ad) n.overlay.reset();
}

}  // namespace

struct BannerView::State : AdCommon {
    AdSize size = AdSize::SmartBanner;
    AdPosition position = AdPosition::Bottom;
    bool visible = true;  // a banner shows itself once loaded, unless hidden
};

struct InterstitialAd::State : AdCommon {};

struct RewardBasedVideoAd::State : AdCommon {};

// ---- BannerView ----

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : state(std::make_shared<State>()) {
    state->adUnitId = std::move(adUnitId);
    state->size = size;
    state->position = position;
    state->raiseLoaded = [this] { OnAdLoaded.raise(); };
    state->raiseFailed = [this] { OnAdFailedToLoad.raise(); };
    state->raiseOpening = [this] { OnAdOpening.raise(); };
    state->raiseClosed = [this] { OnAdClosed.raise(); };
}
// The state may live on in a pending load, which then finishes without telling anyone.
BannerView::~BannerView() {
    state->unbind();
}
void BannerView::loadAd(const AdRequest& request) {
    startLoad(state, request);
}
void BannerView::show() {
    state->visible = true;
}
void BannerView::hide() {
    state->visible = false;
}
void BannerView::destroy() {
    destroyAd(state);
}
// Hiding is remembered separately from loading, so a banner hidden while its load is under way
// stays hidden when the load succeeds.
bool BannerView::isVisible() const {
    return state->visible && isLoaded();
}
bool BannerView::isLoaded() const {
    return state->loaded && !state->destroyed && MobileAds::enabled();
}
const std::string& BannerView::adUnitId() const {
    return state->adUnitId;
}
void BannerView::tap() {
    if (isVisible()) OnAdOpening.raise();
}

// ---- InterstitialAd ----

InterstitialAd::InterstitialAd(std::string adUnitId) : state(std::make_shared<State>()) {
    state->adUnitId = std::move(adUnitId);
    state->raiseLoaded = [this] { OnAdLoaded.raise(); };
    state->raiseFailed = [this] { OnAdFailedToLoad.raise(); };
    state->raiseOpening = [this] { OnAdOpening.raise(); };
    state->raiseClosed = [this] { OnAdClosed.raise(); };
}
// Dropping the object does not take its ad off the screen: the overlay has its own reference and
// runs until it is closed. destroy() removes it at once.
InterstitialAd::~InterstitialAd() {
    state->unbind();
}
void InterstitialAd::loadAd(const AdRequest& request) {
    startLoad(state, request);
}
bool InterstitialAd::isLoaded() const {
    return state->loaded && !state->destroyed && MobileAds::enabled();
}
void InterstitialAd::show() {
    showFullScreen(state, OverlayKind::Interstitial);
}
void InterstitialAd::destroy() {
    destroyAd(state);
}
const std::string& InterstitialAd::adUnitId() const {
    return state->adUnitId;
}

// ---- RewardBasedVideoAd ----

namespace {
// Builds a fresh state instead of reusing the old one, so loads queued against the old state
// cannot touch the new one. Capturing by reference works because AdsState holds the instance by
// pointer and its address stays put.
void bindRewarded(RewardBasedVideoAd& ad) {
    ad.state = std::make_shared<RewardBasedVideoAd::State>();
    ad.state->raiseLoaded = [&ad] { ad.OnAdLoaded.raise(); };
    ad.state->raiseFailed = [&ad] { ad.OnAdFailedToLoad.raise(); };
    ad.state->raiseOpening = [&ad] { ad.OnAdOpening.raise(); };
    ad.state->raiseClosed = [&ad] { ad.OnAdClosed.raise(); };
}
}  // namespace

RewardBasedVideoAd& RewardBasedVideoAd::instance() {
    std::unique_ptr<RewardBasedVideoAd>& shared = ads().rewarded;
    if (!shared) shared.reset(new RewardBasedVideoAd);
    if (!shared->state) bindRewarded(*shared);
    return *shared;
}
// The id must be stored before startLoad(), which fails a request whose id is empty.
void RewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& adUnitId) {
    state->adUnitId = adUnitId;
    startLoad(state, request);
}
bool RewardBasedVideoAd::isLoaded() const {
    return state->loaded && MobileAds::enabled();
}
void RewardBasedVideoAd::show() {
    showFullScreen(state, OverlayKind::Rewarded);
}

// ---- MobileAds ----

namespace MobileAds {
void initialize(const std::string& appId) {
    Network& n = net();
    n.initialized = true;
    n.appId = appId;
}
bool initialized() {
    return net().initialized;
}
void setiOSAppPauseOnBackground(bool pause) {
    net().pauseOnBackground = pause;
}
void setLoadDelay(float seconds) {
    net().loadDelay = std::max(0.0f, seconds);
}
// Clearing the debt makes the pattern of failures start afresh: after setting 0.5, the second load
// that counts is the first to fail.
void setFailureRate(float rate) {
    Network& n = net();
    n.failureRate = std::clamp(rate, 0.0f, 1.0f);
    n.failureDebt = 0;
}
void setEnabled(bool on) {
    Network& n = net();
    // The flag is cleared before the overlay closes, so a closed handler that asks for another ad
    // finds ads already off. Loaded flags are kept, so ads loaded earlier are available again once
    // ads are turned back on.
    n.enabled = on;
    if (!on) closeOverlay();
}
bool enabled() {
    return net().enabled;
}
void setNoFill(bool on) {
    net().noFill = on;
}
bool noFill() {
    return net().noFill;
}
bool fullScreenAdShowing() {
    return net().overlay.has_value();
}
void closeFullScreenAd() {
    closeOverlay();
}
bool closeButtonVisible() {
    const Network& n = net();
    return n.overlay && n.overlay->elapsed >= n.closeButtonDelay - kSlack;
}
// The button appears at the same moment a rewarded video counts as watched, so closing by the
// button does not cost the player the reward.
bool tapCloseButton() {
    if (!closeButtonVisible()) return false;
    closeOverlay();
    return true;
}
void setCloseButtonDelay(float seconds) {
    net().closeButtonDelay = std::max(0.0f, seconds);
}
void setAutoCloseTime(float seconds) {
    net().autoCloseTime = std::max(0.0f, seconds);
}
void setReward(const Reward& reward) {
    net().reward = reward;
}
int loadRequests() {
    return net().loadRequests;
}
int fullScreenShown() {
    return net().fullScreenShown;
}
const AdRequest& lastRequest() {
    return net().lastRequest;
}

void update(float unscaledDeltaTime) {
    Network& n = net();
    const float dt = std::max(0.0f, unscaledDeltaTime);

    // Loads: take the finished ones out first, since their handlers may start new loads.
    std::vector<PendingLoad> due;
    for (auto& load : n.pending)
        load.remaining -= dt;
    // The stable partition keeps loads that finish in the same frame in the order they were
    // requested. A load started by a handler below goes into the emptied queue and waits for the
    // next update.
    auto split = std::stable_partition(n.pending.begin(), n.pending.end(),
                                       [](const PendingLoad& l) { return l.remaining > kSlack; });
    std::move(split, n.pending.end(), std::back_inserter(due));
    n.pending.erase(split, n.pending.end());
    for (auto& load : due) {
        AdCommon& ad = *load.ad;
        // Checked just before each event, not once for the whole batch, because an earlier handler
        // in this loop may have destroyed or reloaded this ad.
        if (ad.generation != load.generation || ad.destroyed) continue;
        // Ads may have been turned off while the load was waiting, so the switch is read again
        // here.
        const bool ok = !load.fail && n.enabled;
        ad.loaded = ok;
        call(ok ? ad.raiseLoaded : ad.raiseFailed);
    }

    // Runs after the loads, so an ad shown by a loaded handler is charged this frame's time too.
    // If the auto-close time is set below the close button's delay, a rewarded video that closes
    // itself earns nothing.
    if (n.overlay) {
        n.overlay->elapsed += dt;
        if (n.overlay->elapsed >= n.autoCloseTime - kSlack) closeOverlay();
    }

    VideoNetwork& v = video();
    if (v.readyIn >= 0) {
        v.readyIn -= dt;
        if (v.readyIn <= kSlack) {
            v.ready = true;
            v.readyIn = -1;
        }
    }
}

// Pending loads and any overlay vanish without events. The shared rewarded instance survives, so
// its subscribers are cleared by hand, and the old state is unbound before bindRewarded() replaces
// it. The second network's own state has a separate reset.
void reset() {
    Network& n = net();
    n = Network{};
    auto& rewarded = RewardBasedVideoAd::instance();
    rewarded.OnAdLoaded.clear();
    rewarded.OnAdFailedToLoad.clear();
    rewarded.OnAdOpening.clear();
    rewarded.OnAdClosed.clear();
    rewarded.OnAdRewarded.clear();
    rewarded.state->unbind();
    bindRewarded(rewarded);
}
}  // namespace MobileAds

// ---- VideoAds ----

namespace VideoAds {
void initialize(const std::string& gameId, bool testMode) {
    VideoNetwork& v = video();
    if (v.initialized) {
        Log::warn("video ads: already initialised");
        return;
    }
    v.initialized = true;
    v.gameId = gameId;
    v.testMode = testMode;
    // A video already made ready through setReady() needs no countdown.
    if (!v.ready) v.readyIn = v.readyDelay;
}
bool isInitialized() {
    return video().initialized;
}
bool isReady() {
    return video().ready && MobileAds::enabled() && !MobileAds::noFill();
}
// Takes the same overlay slot as the main network. No countdown starts here; closeOverlay() starts
// the one for the next video.
void show() {
    VideoNetwork& v = video();
    Network& n = net();
    if (!isReady() || n.overlay) return;
    v.ready = false;
    ++v.shown;
    n.overlay = Overlay{OverlayKind::Video, nullptr, 0};
    ++n.fullScreenShown;
}
void setReady(bool ready) {
    VideoNetwork& v = video();
    v.ready = ready;
    v.readyIn = -1;
}
int shownCount() {
    return video().shown;
}
// Read only when a countdown starts, so one already running keeps its old length.
void setReadyDelay(float seconds) {
    video().readyDelay = std::max(0.0f, seconds);
}
const std::string& gameId() {
    return video().gameId;
}
bool testMode() {
    return video().testMode;
}
void reset() {
    video() = VideoNetwork{};
}
}  // namespace VideoAds
