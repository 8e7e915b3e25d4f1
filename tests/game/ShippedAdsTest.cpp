// The shipped scenes start the second ad network, so the interstitial policies of the mission
// and of the region screen take turns between the two networks with nothing but the networks'
// own loading (no test knob makes an ad ready here).
#include "game/ShippedContent.h"
#include "menus/MenuTestSupport.h"
#include "menus/SceneLevelHandler.h"
#include "platform/content/ContentLibrary.h"
#include "state/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ShippedAds : public ShippedContentSuite<> {
protected:

    void SetUp() override {
        registerShippedScenes(*library, world.engine());
        MobileAds::setLoadDelay(0.5f);
        VideoAds::setReadyDelay(1);
    }
    void TearDown() override {
        MobileAds::closeFullScreenAd();
        MobileAds::setLoadDelay(1);
        VideoAds::setReadyDelay(3);
    }

    bool load(const char* scene) {
        if (!library->loadScene(world.engine(), scene)) return false;
        world.step();
        return true;
    }
    // Runs one policy call once both networks had time to get an ad ready, then closes what it
    // showed: 'V' the second network's video, 'I' an interstitial, '-' nothing.
    char offer(const std::function<void()>& policy) {
        world.run(2);
        const int videos = VideoAds::shownCount();
        policy();
        const char shown = VideoAds::shownCount() > videos    ? 'V'
                           : MobileAds::fullScreenAdShowing() ? 'I'
                                                              : '-';
        MobileAds::closeFullScreenAd();
        return shown;
    }

    EngineStateGuard guard;
    menutest::ProcessGuard process;
    ScopedSettingsStore prefs;
    TestWorld world;
};

TEST_F(ShippedAds, EverySceneWithAnAdPolicyStartsTheSecondNetwork) {
    for (const char* scene : {"GamePlay1", "GamePlay2", "Menu"}) {
        SCOPED_TRACE(scene);
        VideoAds::reset();
        ASSERT_TRUE(load(scene));
        EXPECT_TRUE(VideoAds::isInitialized());
        EXPECT_EQ(VideoAds::gameId(), Global::VideoAdsAndroidId);
        EXPECT_FALSE(VideoAds::testMode());
    }
}

TEST_F(ShippedAds, TheMissionPauseTakesTheVideoFirstThenAnInterstitial) {
    ASSERT_TRUE(load("GamePlay1"));
    SceneObject* manager = SceneObject::find("MenuManger");
    ASSERT_NE(manager, nullptr);
    manager->getComponent<ManuManger>()->gamePlayActive();
    world.step(3);
    SceneObject* holder = SceneObject::find("GamePlay");
    ASSERT_NE(holder, nullptr);
    GamePlay* gp = holder->getComponent<GamePlay>();
    ASSERT_NE(gp, nullptr);
    std::string shown;
    for (int i = 0; i < 3; ++i) {
        shown += offer([gp] { gp->PauseMenu(); });
        gp->ResumeMenu();
    }
    // An odd turn prefers the video, an even one the interstitial; each showed, so they alternate.
    EXPECT_EQ(shown, "VIV");
}

TEST_F(ShippedAds, TheRegionScreenExitTakesAnInterstitialFirstThenTheVideo) {
    ASSERT_TRUE(load("Menu"));
    SceneObject* screen = SceneObject::find("MainScreen");
    ASSERT_NE(screen, nullptr);
    auto* handler = screen->getComponent<SceneLevelHandler>();
    ASSERT_NE(handler, nullptr);
    std::string shown;
    for (int i = 0; i < 3; ++i)
        shown += offer([handler] { handler->ShowIntertitialOnEnd(); });
    EXPECT_EQ(shown, "IVI");
}

}  // namespace
