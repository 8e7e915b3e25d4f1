/*
 * Checks the process-wide static values of Global: what they hold at first, which scene a level
 * number maps to, how the store links are put together from BuildSettings, and that values outlive
 * a scene load. Because they are static, a value changed by one test stays changed for the next,
 * so the initial-value test depends on running first and the last test puts its changes back by
 * hand.
 */
#include "state/Global.h"

#include "config/BuildSettings.h"

#include <gtest/gtest.h>
#include "support/TestWorld.h"

#include <string>

// Run before any test changes a value: this is what a fresh process starts with.
TEST(Global, AFreshProcessStartsWithTheInitialValues) {
    EXPECT_TRUE(Global::isGameStarted);
    EXPECT_TRUE(Global::genObjs);
    EXPECT_EQ(Global::targetKill, 19);
    EXPECT_FALSE(Global::isPause || Global::isGameOver || Global::isSuccess);
    EXPECT_EQ(Global::playerHealth, 100.0f);
    EXPECT_EQ(Global::playerHealthDecRatio, 0.5f);
    EXPECT_EQ(Global::hitedTime, -5.0f);
    EXPECT_EQ(Global::totalCoins, 1);
    EXPECT_EQ(Global::eachMissionReward, 900);
    EXPECT_EQ(Global::shareSubj, "Tormevik");
    EXPECT_EQ(Global::AdmobRewardVideoAndroidId, "");
    EXPECT_EQ(Global::VideoAdsAndroidId.size(), 7u);
    EXPECT_EQ(static_cast<int>(Global::currentMarkeet), 0);
    // Stored progress is readable only under the password that wrote it: the shipped
    // default must never change.
    if (!std::getenv("TORMEVIK_PREFS_PASSWORD")) {
        EXPECT_EQ(Global::PASSWORD, "tq5293wuvalsb");
    }
}

TEST(Global, GetSceneNameCoversEveryLevel) {
    // Numbers below and above the listed levels, such as -3 and 100, also give GamePlay1, so a
    // caller gets a usable scene name for them.
    for (int level : {-3, 0, 1, 2, 5, 6, 7, 9, 11, 12, 100})
        EXPECT_STREQ(Global::GetSceneName(level), "GamePlay1") << level;
    for (int level : {3, 4, 8, 10})
        EXPECT_STREQ(Global::GetSceneName(level), "GamePlay2") << level;
}

TEST(Global, StoreLinksAndShareTextComeFromTheBuildSettings) {
    const std::string host(BuildSettings::storeWebHost);
    const std::string package(BuildSettings::appPackage);
    EXPECT_EQ(Global::appPackage, package);
    EXPECT_EQ(Global::MarkeetLink, "http://" + host + "/store/apps/details?id=" + package);
    EXPECT_EQ(Global::MoreappsLink, "https://" + host + "/store/apps/developer?id=" +
                                        std::string(BuildSettings::developerAccount));
    const std::string lead = "Hi, check this Action Game. I enjoy Tormevik. Free download  ";
    EXPECT_EQ(Global::shareText, lead + Global::MarkeetLink);
    // The link comes last in the text, and nothing may follow the package id: a trailing character
    // would become part of the id.
    EXPECT_TRUE(Global::shareText.ends_with("?id=" + package));
}

TEST(Global, LoadSceneOpensTheLevelsSceneAndValuesSurviveTheLoad) {
    TestWorld world;
    for (const char* name : {"Menu", "GamePlay1", "GamePlay2"})
        world.engine().registerScene(name, [](Scene&) {});
    ASSERT_TRUE(world.engine().loadSceneNow("Menu"));
    Global::restartLevel = true;
    Global::currentGun = 4;
    // 8 is a GamePlay2 level and 9 is not, so the two loads cross from one scene to the other.
    Global::LoadScene(8);
    world.step();
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay2");
    EXPECT_TRUE(Global::restartLevel);
    EXPECT_EQ(Global::currentGun, 4);
    Global::LoadScene(9);
    world.step();
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay1");
    Global::restartLevel = false;
    Global::currentGun = 0;
}
