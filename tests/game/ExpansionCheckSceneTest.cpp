// The phone build's start screen as shipped: on a desktop it says so and stays; on a phone with
// the expansion file in place it goes on to the region screen.
#include "game/ShippedContent.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/sdk/ExpansionFiles.h"
#include "platform/store/TemporaryStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the shipped ExpansionCheck scene twice in one world, first with the device state freshly
// reset, then with an imitated phone whose storage is a temporary folder. The device description
// is shared static state, so the fixture resets it around each test.
class ExpansionCheckScene : public ShippedContentSuite<> {
protected:
    void SetUp() override {
        ExpansionFiles::reset();
        Screen::setSize(1280, 720);
        registerShippedScenes(*library, world.engine());
    }
    // Without this the imitated phone would still be set for whichever test runs next in the same
    // process.
    void TearDown() override { ExpansionFiles::reset(); }

    // Declared before the world, so it is destroyed after it and the storage path outlives the
    // running scene.
    TemporaryFolder sdcard;
    TestWorld world;
};

}  // namespace

TEST_F(ExpansionCheckScene, ADesktopIsToldAndAPhoneWithItsFileGoesOnToTheRegionScreen) {
    ASSERT_TRUE(library->loadScene(world.engine(), "ExpansionCheck"));
    world.step();
    EXPECT_EQ(gui::textsShown(),
              std::vector<std::string>{"Use GooglePlayDownloader only on Android device!"});
    world.step();
    EXPECT_EQ(SceneManager::activeSceneName(), "ExpansionCheck");

    ExpansionFiles::Device phone;
    phone.android = true;
    phone.storage = sdcard.path().string();
    phone.package = "com.example.game";
    phone.versionCode = 3;
    const fs::path obb = sdcard.path() / "Android/obb/com.example.game";
    fs::create_directories(obb);
    // The name is main, version code, package, so the 3 must match versionCode above. The
    // temporary stream closes at the end of the statement, putting the file on disk before the
    // scene loads.
    std::ofstream(obb / "main.3.com.example.game.obb") << "data";
    ExpansionFiles::imitate(phone);
    ASSERT_TRUE(library->loadScene(world.engine(), "ExpansionCheck"));
    world.step(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
}
