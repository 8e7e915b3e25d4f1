/*
 * Initializes the video SDK unless it is already running, so a repeated start does nothing.
 */
#include "services/VideoNetworkStarter.h"

#include "platform/core/ComponentType.h"
#include "platform/sdk/Ads.h"
#include "state/Global.h"

REGISTER_COMPONENT(VideoNetworkStarter)

void VideoNetworkStarter::onStart() {
    if (!VideoAds::isInitialized()) VideoAds::initialize(Global::VideoAdsAndroidId, false);
}
