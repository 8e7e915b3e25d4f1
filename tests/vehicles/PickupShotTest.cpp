// The shipped pickups meet the shipped rifle round: every pickup the mission controller pays for
// is reached by a real shot, paid, removed, and heard; the round flies on through it.
#include "combat/ActionBullet.h"
#include "platform/app/Assets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/gui/UiGraphics.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/store/TemporaryStore.h"
#include "state/GamePlay.h"
#include "state/Global.h"
#include "state/MissonObjective.h"
#include "support/TestWorld.h"
#include "vehicles/RemoveParachot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// One shipped world per test: a mission controller that pays rewards, a balance label, and a wall
// at the end of the firing line along +z. SetUp runs one frame, so the components are live before
// a test spawns its first drop.
class PickupShotTest : public ::testing::Test {
protected:
    // Runs once, ahead of the first SetUp, which already looks the pickup sounds up by name.
    static void SetUpTestSuite() { registerGameAssets(TORMEVIK_ART_DIR); }

    void SetUp() override {
        // Each content error is a non-fatal failure, so one run lists them all.
        for (const ContentError& e : library.load())
            ADD_FAILURE() << e.text();
        bullet = library.findTemplate("Bullet");
        ASSERT_NE(bullet, nullptr);

        SceneObject& gpObj = world.spawn("GamePlay");
        reward = &gpObj.addComponent<AudioSource>();
        // Playback later in a test must come from a reward, so the source may not start by itself.
        reward->playOnAwake = false;
        gp = &gpObj.addComponent<GamePlay>();
        gp->asReward = reward;
        gp->acCoin = AssetLibrary::find<AudioClip>("coin_pickup");
        gp->acFuel = AssetLibrary::find<AudioClip>("fuel_pickup");
        gp->acHealth = AssetLibrary::find<AudioClip>("health_pickup");
        ASSERT_TRUE(gp->acCoin && gp->acFuel && gp->acHealth);

        auto& panel = world.spawn("Objective").addComponent<MissonObjective>();
        balance = &world.spawn("Balance").addComponent<ui::Text>();
        panel.avlDallors = balance;
        balance->text = "0";

        // A wall far behind the pickups: the round stops there if it flew on.
        SceneObject& wall = world.spawn("Wall");
        wall.setTag("scene");
        // Half the thickness of 1 puts the near face at z 59.5, and the height of 20 covers y from
        // -8.5 to 11.5, enough for the shots fired high at a falling crate.
        wall.transform().setPosition({0, 1.5f, 60});
        wall.addComponent<BoxCollider>().size = {20, 20, 1};
        Global::targetKill = 1000;  // the mission stays running
        world.step();
    }
    // The globals outlive the fixture, and gtest calls this even after a failed ASSERT, so later
    // tests in the process see the old values.
    void TearDown() override {
        Global::playerHealth = health;
        Global::heliFuel = fuel;
        Global::targetKill = targetKill;
        Global::rewCoin = rewCoin;
    }

    // These initialisers run while the fixture is being built, before SetUp or a test changes the
    // globals.
    float health = Global::playerHealth, fuel = Global::heliFuel;
    int targetKill = Global::targetKill, rewCoin = Global::rewCoin;
    // Members are destroyed in reverse order: the world goes first, then the library its templates
    // come from, and the settings store last.
    ScopedSettingsStore settings;
    ContentLibrary library{TORMEVIK_CONTENT_DIR};
    TestWorld world;
    SceneObject* bullet = nullptr;
    GamePlay* gp = nullptr;
    AudioSource* reward = nullptr;
    ui::Text* balance = nullptr;
};

TEST_F(PickupShotTest, EveryPickupIsReachedByARifleShotAndPaysOnce) {
    struct Case {
        const char* pickup;
        int coins;
        float health, fuel;  // from 50 and 20
        const char* balance;
    };
    // Only RewCoin moves the balance label. The fuel crate fills the tank from 20 to 100, while
    // the can adds 10.
    const Case cases[] = {
        {"RewCoin", 25, 50, 20, "25"},           {"RewHeliFuel", 10, 50, 30, "0"},
        {"RewMedicalKit", 5, 60, 20, "0"},       {"MedicalKitParachute", 5, 60, 20, "0"},
        {"HeliFuelParachute", 10, 50, 100, "0"},
    };
    // Running total over the cases: 25, 35, 40, 45, 55. A pickup paid twice would break the sum.
    int paid = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickup);
        SceneObject* tmpl = library.findTemplate(c.pickup);
        ASSERT_NE(tmpl, nullptr);
        EXPECT_EQ(tmpl->tag(), c.pickup);
        Global::playerHealth = 50;
        Global::heliFuel = 20;
        balance->text = "0";
        // Silences the previous case's sound, so isPlaying below speaks for this pickup alone.
        reward->stop();
        // A drop as the controller leaves it, a little away so a shot must travel to it.
        Ref<SceneObject> drop = &instantiate(*tmpl, Vector3{0, 1.5f, 25}, Quaternion::identity());
        world.step();
        // Still there after a frame without a shot, so its later loss is down to the round.
        ASSERT_TRUE(drop);
        Ref<SceneObject> round = &instantiate(*bullet, Vector3{0, 1.5f, 0}, Quaternion::identity());
        // The loop ends on the frame the drop disappears; the round has at most ten frames to
        // cover 25 units.
        for (int i = 0; i < 10 && drop; ++i)
            world.step();
        EXPECT_FALSE(drop) << "not reached by the shot";
        paid += c.coins;
        // The controller's rewardCoin accumulates over the cases, whereas Global::rewCoin holds
        // just the latest payment.
        EXPECT_EQ(gp->rewardCoin, paid);
        EXPECT_EQ(Global::rewCoin, c.coins);
        EXPECT_FLOAT_EQ(Global::playerHealth, c.health);
        EXPECT_FLOAT_EQ(Global::heliFuel, c.fuel);
        EXPECT_EQ(balance->text, c.balance);
        EXPECT_TRUE(reward->isPlaying());
        // The round went on to the wall behind the pickup.
        world.run(0.2f);
        EXPECT_FALSE(round);
    }
}

// The two crates fall 8 units apart in x, so the shot along x 0 takes the falling one and leaves
// the landing one to reach the ground.
TEST_F(PickupShotTest, ParachuteCrateIsShotInTheAirAndLandedOneKeepsItsCrate) {
    SceneObject& ground = world.spawn("Ground");
    ground.setTag("scene");
    ground.transform().setPosition({0, -0.5f, 40});
    ground.addComponent<BoxCollider>().size = {40, 1, 40};
    for (const char* name : {"MedicalKitParachute", "HeliFuelParachute"}) {
        SCOPED_TRACE(name);
        // One lands, one is shot on the way down.
        Ref<SceneObject> landing =
            &instantiate(*library.findTemplate(name), Vector3{8, 6, 40}, Quaternion::identity());
        Ref<SceneObject> falling =
            &instantiate(*library.findTemplate(name), Vector3{0, 9, 40}, Quaternion::identity());
        ASSERT_NE(landing->transform().find("Parachute"), nullptr);
        world.run(1);
        ASSERT_TRUE(falling);
        const float y = falling->transform().position().y;
        EXPECT_LT(y, 9);
        // A free fall at 9.81 would drop about 4.9 in this second, to roughly 4.1, so staying
        // above 5 shows the canopy braking.
        EXPECT_GT(y, 5);  // coming down slowly
        // Aimed from the height just measured, slightly above the crate's origin.
        instantiate(*bullet, Vector3{0, y + 0.2f, 0}, Quaternion::identity());
        world.step(3);
        EXPECT_FALSE(falling);
        world.run(4);
        // Landing removes the parachute and the RemoveParachot component, but the crate itself
        // must remain to be collected.
        ASSERT_TRUE(landing);
        EXPECT_EQ(landing->transform().find("Parachute"), nullptr);
        EXPECT_EQ(landing->getComponent<RemoveParachot>(), nullptr);
        EXPECT_NEAR(landing->transform().position().y, 0.1f, 0.05f);
        // The next crate comes down on the same spot and would land on this one; the step lets the
        // removal take effect first.
        destroy(*landing);
        world.step();
    }
}

// The beach the pickups are looked at on (see its build.json) builds from the shipped content.
TEST(PickupShowcase, FixtureSceneLoadsCleanAndHoldsEveryProp) {
    // A plain TEST does not run the fixture's suite setup, so the assets are registered here for
    // when this test runs alone.
    registerGameAssets(TORMEVIK_ART_DIR);
    ContentLibrary showcase{
        (fs::path(TORMEVIK_SOURCE_DIR) / "tests" / "vehicles" / "fixtures" / "showcase").string()};
    for (const ContentError& e : showcase.load())
        ADD_FAILURE() << e.text();
    TestWorld world;
    ASSERT_TRUE(showcase.buildScene("PickupShowcase", world.scene()));
    world.step();
    for (const char* tag :
         {"RewCoin", "RewHeliFuel", "RewMedicalKit", "MedicalKitParachute", "HeliFuelParachute"})
        EXPECT_NE(SceneObject::findWithTag(tag), nullptr) << tag;
    EXPECT_NE(SceneObject::find("WaterBody"), nullptr);
}

}  // namespace
