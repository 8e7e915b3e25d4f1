// The autoplay bot against the shipped player rig and enemy bodies, through the mouse and keys
// alone: it turns at a human rate, kills every body, goes for heads, scopes in for the far one
// and reloads an empty magazine.
#include "combat/Gun.h"
#include "combat/Status.h"
#include "game/Autoplay.h"
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/kits/DesktopControls.h"
#include "platform/kits/FirstPerson.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/render/Camera.h"
#include "platform/sdk/Ads.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kContentDir = TORMEVIK_CONTENT_DIR;
constexpr int kScopedGun = 1;  // G3: a scope with three steps

class AutoplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerGameAssets(TORMEVIK_ART_DIR); }

    void SetUp() override {
        for (const ContentError& e : library.load())
            ADD_FAILURE() << e.text();
        Input::state().reset();
        Global::currentGun = kScopedGun;
        Global::isGameStarted = true;  // the rig's controls act only in a running mission
        SceneObject& ground = world.spawn("Ground");
        ground.setTag("scene");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {400, 1, 400};
    }
    void TearDown() override {
        Input::state().reset();
    }

    SceneObject& player(bool desktopControls = true) {
        SceneObject* t = library.findTemplate("Player");
        EXPECT_NE(t, nullptr);
        SceneObject& rig = instantiate(*t, Vector3{0, 0, 0}, Quaternion::identity());
        SceneObject& p = rig.transform().find("IntaintPlayer(Clone)/Player")->gameObject();
        if (!desktopControls) destroy(*p.getComponent<DesktopControls>());
        return p;
    }
    Status& enemy(const char* name, Vector3 at) {
        SceneObject* t = library.findTemplate("EnemyBody");
        EXPECT_NE(t, nullptr);
        SceneObject& e = instantiate(*t, at, Quaternion::identity());
        e.setName(name);
        return *e.getComponent<Status>();
    }
    Gun& gunOf(SceneObject& p) {
        Gun* g = dynamic_cast<Gun*>(p.getComponent<WeaponHolder>()->currentWeapon());
        EXPECT_NE(g, nullptr);
        return *g;
    }
    // The bot feeds input at the start of each frame, as the app does.
    void startBot(AutoplayBot::Settings s = {}) {
        bot = std::make_unique<AutoplayBot>(false, s);
        world.engine().beforeFrame = [this] {
            bot->feed(Input::state(), Time::unscaledDeltaTime());
            Input::state().beginFrame(Time::unscaledDeltaTime());
        };
    }
    Camera& camera(SceneObject& p) {
        return *p.transform().find("FPSCamera")->gameObject().getComponent<Camera>();
    }

    ContentLibrary library{kContentDir};
    TestWorld world;
    std::unique_ptr<AutoplayBot> bot;
};

TEST_F(AutoplayTest, KillsBodiesAtThreeDistancesWithHeadShotsAndScopesInForTheFarOne) {
    SceneObject& p = player();
    Status& near = enemy("Near", {6, 0, 8});   // 10 m, to the right
    Status& mid = enemy("Mid", {-18, 0, 24});  // 30 m, to the left
    Status& far = enemy("Far", {10, 0, -75});  // 76 m, behind
    const AutoplayBot::Settings settings;
    startBot(settings);

    Camera& cam = camera(p);
    float lastYaw = std::atan2(cam.transform().forward().x, cam.transform().forward().z);
    float fastest = 0;
    bool scopedOnFar = false, scopedOnNear = false;
    for (int f = 0; f < 900 && Global::totalKill < 3; ++f) {
        world.step();
        const Vector3 fw = cam.transform().forward();
        const float yaw = std::atan2(fw.x, fw.z);
        const float turned =
            std::abs(Mathf::deltaAngle(lastYaw * Mathf::Rad2Deg, yaw * Mathf::Rad2Deg));
        fastest = std::max(fastest, turned / TestWorld::kFrame);
        lastYaw = yaw;
        const bool zooming = gunOf(p).Zooming;
        if (bot->stats().target == "Far" && zooming) scopedOnFar = true;
        if (bot->stats().target == "Near" && zooming) scopedOnNear = true;
    }
    EXPECT_LE(near.hp, 0);
    EXPECT_LE(mid.hp, 0);
    EXPECT_LE(far.hp, 0);
    EXPECT_EQ(Global::totalKill, 3);
    EXPECT_EQ(Global::headShots, 3) << "body " << Global::bodyshot << " leg " << Global::legShot;
    EXPECT_TRUE(scopedOnFar);
    EXPECT_FALSE(scopedOnNear);
    EXPECT_GE(bot->stats().zoomToggles, 1);
    // A person's wrist, not a snap: the view never turned faster than the bot's limit (the
    // scope's sway adds a little).
    EXPECT_LE(fastest, settings.maxTurnRate * 1.1f);
    EXPECT_GT(fastest, 30.0f) << "it did turn";
}

TEST_F(AutoplayTest, WaitsOutAFullScreenAdThenClosesItAndPlaysOn) {
    MobileAds::reset();
    MobileAds::setLoadDelay(0);
    MobileAds::setCloseButtonDelay(1);
    Screen::setSize(1280, 720);
    SceneObject& p = player();
    Status& foe = enemy("Foe", {1, 0, 15});
    InterstitialAd ad("unit");
    ad.loadAd({});
    world.step();  // the frame completes the load
    ad.show();
    ASSERT_TRUE(MobileAds::fullScreenAdShowing());
    startBot();
    int framesUp = 0;
    while (MobileAds::fullScreenAdShowing() && framesUp < 200) {
        world.step();
        ++framesUp;
        EXPECT_EQ(bot->stats().fireFrames, 0) << "nothing but the ad while it is up";
    }
    EXPECT_FALSE(MobileAds::fullScreenAdShowing()) << "the bot closed it";
    EXPECT_GE(framesUp * TestWorld::kFrame, 1.0f) << "not before its close button showed";
    for (int f = 0; f < 400 && foe.hp > 0; ++f)
        world.step();
    EXPECT_LE(foe.hp, 0);
    (void)p;
    MobileAds::reset();
}

// A crossing target is hit only by aiming where it will be when the round arrives.
TEST_F(AutoplayTest, LeadsATargetCrossingItsView) {
    SceneObject& p = player();
    Status& runner = enemy("Runner", {-30, 0, 120});
    Transform& body = runner.transform();
    startBot();
    world.engine().beforeFrame = [this, &body, feed = world.engine().beforeFrame] {
        constexpr float kSpeed = 30;  // metres per second, across the line of fire
        Vector3 at = body.position();
        at.x = at.x > 60 ? -60 : at.x + kSpeed * TestWorld::kFrame;
        body.setPosition(at);
        feed();
    };
    for (int f = 0; f < 1500 && runner.hp > 0; ++f)
        world.step();
    EXPECT_LE(runner.hp, 0);
    EXPECT_GT(bot->stats().fireFrames, 0);
    (void)p;
}

TEST_F(AutoplayTest, ReloadsAnEmptyMagazineAndGoesOnShooting) {
    SceneObject& p = player();
    Status& a = enemy("A", {2, 0, 12});
    Status& b = enemy("B", {-3, 0, 14});
    world.step();  // the gun takes its magazine as it starts
    Gun& gun = gunOf(p);
    gun.Clip = 1;  // one round left in the magazine
    startBot();
    bool emptied = false, refilled = false;
    for (int f = 0; f < 600 && Global::totalKill < 2; ++f) {
        world.step();
        emptied |= gun.Clip == 0;
        refilled |= emptied && gun.Clip > 0;
    }
    EXPECT_TRUE(emptied);
    EXPECT_TRUE(refilled);
    EXPECT_GE(bot->stats().reloads, 1);
    EXPECT_LE(a.hp, 0);
    EXPECT_LE(b.hp, 0);
}

TEST_F(AutoplayTest, WithoutTheDesktopControlsItCannotTouchTheGame) {
    // Input is all it has: with nothing reading the mouse, nobody is hurt.
    SceneObject& p = player(false);
    Status& a = enemy("A", {0, 0, 10});
    startBot();
    const Vector3 before = camera(p).transform().forward();
    world.step(150);
    EXPECT_EQ(a.hp, 100);
    EXPECT_EQ(Global::totalKill, 0);
    EXPECT_TRUE(camera(p).transform().forward() == before);
    EXPECT_EQ(bot->stats().target, "A") << "it saw the body";
    EXPECT_GT(bot->stats().fireFrames, 0) << "and pulled the trigger";
}

TEST_F(AutoplayTest, ShootsAPickupWhenNoEnemyIsInSight) {
    SceneObject& p = player();
    Status& hidden = enemy("Hidden", {0, 0, 30});
    // A wall between the player and the body: only the coin above it is in sight.
    SceneObject& wall = world.spawn("Wall");
    wall.transform().setPosition({0, 1.5f, 20});
    wall.addComponent<BoxCollider>().size = {6, 3, 0.5f};
    SceneObject& coin = world.spawn("Coin");
    coin.setTag("RewCoin");
    coin.transform().setPosition({-8, 6, 15});
    coin.addComponent<SphereCollider>().radius = 0.4f;
    startBot();
    world.step(200);
    EXPECT_EQ(hidden.hp, 100);
    EXPECT_EQ(bot->stats().target, "Coin");
    EXPECT_GT(bot->stats().fireFrames, 0);
    const Vector3 toCoin = (coin.transform().position() - camera(p).transform().position());
    // On it, give or take the recoil of the last shot.
    EXPECT_LT(Vector3::angle(camera(p).transform().forward(), toCoin), 5.0f);
}

}  // namespace
