// The shipped player rig and enemy body, cloned from content: a rifle shot at the head kills
// the body and books a head shot.
#include "combat/DamageControlar.h"
#include "combat/FPSInputController.h"
#include "combat/Gun.h"
#include "combat/Hit_Body.h"
#include "combat/Hit_Head.h"
#include "combat/MissileMover.h"
#include "combat/Status.h"
#include "platform/animation/Animator.h"
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/kits/FirstPerson.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/TemporaryStore.h"
#include "state/GamePlay.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

namespace {

const std::string kContentDir = TORMEVIK_CONTENT_DIR;

// The player proper inside the rig: the root only carries him between the posts.
SceneObject& playerOf(SceneObject& rig) {
    Transform* t = rig.transform().find("IntaintPlayer(Clone)/Player");
    EXPECT_NE(t, nullptr);
    return t ? t->gameObject() : rig;
}

class PlayerRigTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerGameAssets(TORMEVIK_ART_DIR); }

    void SetUp() override {
        for (const ContentError& e : library.load())
            ADD_FAILURE() << e.text();
        playerTemplate = library.findTemplate("Player");
        enemyTemplate = library.findTemplate("EnemyBody");
        ASSERT_NE(playerTemplate, nullptr);
        ASSERT_NE(enemyTemplate, nullptr);
    }
    void TearDown() override {
        Global::totalKill = 0;
        Global::headShots = 0;
        Global::bodyshot = 0;
        Global::legShot = 0;
    }

    ContentLibrary library{kContentDir};
    SceneObject* playerTemplate = nullptr;
    SceneObject* enemyTemplate = nullptr;
    TestWorld world;
};

TEST_F(PlayerRigTest, HolderHoldsAGunAtEveryShopIndex) {
    SceneObject& rig = instantiate(*playerTemplate, Vector3{0, 0, 0}, Quaternion::identity());
    SceneObject& player = playerOf(rig);
    EXPECT_EQ(player.tag(), "Player");
    // Found by the tag before the gunship's hull, which carries it too.
    EXPECT_EQ(SceneObject::findWithTag("Player"), &player);
    auto* holder = player.getComponent<WeaponHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->guns.size(), 8u);
    const char* names[] = {"AK47", "G3", "G36", "M134", "MP5", "Dumy2", "Dumy3", "Dumy4"};
    for (std::size_t i = 0; i < 8; ++i) {
        SceneObject* g = holder->guns[i].get();
        ASSERT_NE(g, nullptr) << i;
        EXPECT_EQ(g->name(), names[i]);
        Gun* gun = g->getComponent<Gun>();
        ASSERT_NE(gun, nullptr) << names[i];
        EXPECT_NE(gun->Bullets.get(), nullptr) << names[i];
        EXPECT_NE(gun->flash.get(), nullptr) << names[i];
        EXPECT_NE(gun->NormalCamera.get(), nullptr) << names[i];
        EXPECT_NE(gun->SoundGunFire, nullptr) << names[i];
        // The clone's references point into the clone, not into the template.
        EXPECT_EQ(&gun->NormalCamera->gameObject().transform().root(), &rig.transform());
    }
    Transform* cam = player.transform().find("FPSCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(holder->guns[0]->getComponent<Gun>()->NormalCamera.get(),
              cam->gameObject().getComponent<Camera>());
}

// The on-screen controls are icons on a clear ground, the fire control as much as the zoom:
// a plain panel picture there reads as an empty box.
TEST_F(PlayerRigTest, TheTouchControlsShowIcons) {
    const auto* controls = playerTemplate->getComponent<FPSInputController>();
    ASSERT_NE(controls, nullptr);
    for (const auto& picture : {controls->shootTexture, controls->zoomTexture}) {
        ASSERT_NE(picture, nullptr);
        SCOPED_TRACE(picture->name);
        EXPECT_EQ(std::filesystem::path(picture->name).stem().string().rfind("icon_", 0), 0u);
        EXPECT_LT(picture->getPixel(0, 0).a, 0.1f) << "a clear corner";
        const Color middle = picture->getPixel(picture->width() / 2, picture->height() / 2);
        EXPECT_GT(middle.a, 0.5f) << "something drawn in the middle";
    }
    EXPECT_NE(controls->shootTexture, controls->zoomTexture);
}

TEST_F(PlayerRigTest, RifleShotAtTheHeadBooksAHeadShotKill) {
    // Ground for the player's character controller.
    SceneObject& ground = world.spawn("Ground");
    ground.setTag("scene");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {40, 1, 40};

    SceneObject& player =
        playerOf(instantiate(*playerTemplate, Vector3{0, 0, 0}, Quaternion::identity()));
    SceneObject& enemy = instantiate(*enemyTemplate, Vector3{0, 0, 20}, Quaternion::identity());
    auto* holder = player.getComponent<WeaponHolder>();
    ASSERT_NE(holder, nullptr);
    holder->select(0);
    ASSERT_NE(holder->currentWeapon(), nullptr);
    EXPECT_FALSE(holder->guns[1]->activeSelf());

    Status* status = enemy.getComponent<Status>();
    ASSERT_NE(status, nullptr);
    world.step(10);  // past the first fire-rate interval, controller settled on the ground
    ASSERT_EQ(status->hp, 100);
    ASSERT_EQ(Global::headShots, 0);

    holder->shoot();
    world.step(10);

    EXPECT_LE(status->hp, 0);
    EXPECT_EQ(Global::totalKill, 1);
    EXPECT_EQ(Global::headShots, 1);
    EXPECT_EQ(Global::bodyshot, 0);
    EXPECT_EQ(Global::legShot, 0);
}

// The launcher pushes its grenade off with a one-step force; the grenade's arc prediction
// assumes the speed its own ForceShoot names. The two must agree, or the follow camera watches
// one arc while the grenade flies another.
TEST_F(PlayerRigTest, LauncherGrenadeLeavesAtTheSpeedItsArcIsPredictedFor) {
    SceneObject& player =
        playerOf(instantiate(*playerTemplate, Vector3{0, 0, 0}, Quaternion::identity()));
    auto* holder = player.getComponent<WeaponHolder>();
    ASSERT_NE(holder, nullptr);
    world.step();  // the holder starts with the shop's gun
    holder->select(7);
    world.run(1.0f);  // past the launcher's fire interval
    holder->shoot();
    SceneObject* grenade = nullptr;
    for (const auto& o : world.scene().objects())
        if (o->name() == "GrenadeBullet(Clone)" && !o->destroyPending()) grenade = o.get();
    ASSERT_NE(grenade, nullptr);
    auto* shell = grenade->getComponent<DamageControlar>();
    ASSERT_NE(shell, nullptr);
    world.step(2);
    const float speed = grenade->getComponent<Rigidbody>()->velocity().magnitude();
    EXPECT_NEAR(speed, shell->initialVelocity.magnitude(), 0.05f * shell->ForceShoot);
    EXPECT_GT(speed, 20);  // a thrown grenade, not a dropped one
}

// The rig walks between the two posts of a firing position, measured from where the level placed
// it and turned with it: M goes to the left post and back, and a press for the post the player
// already holds leaves him there.
TEST_F(PlayerRigTest, TheMoveAnimationsStepBetweenTwoPostsRelativeToTheSpawn) {
    ScopedSettingsStore prefs;
    SceneObject& ground = world.spawn("Ground");
    ground.setTag("scene");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {60, 1, 60};
    SceneObject& controller = world.spawn("GamePlay");
    auto& gp = controller.addComponent<GamePlay>();

    const Vector3 spawn{10, 0, 5};
    const Quaternion facing = Quaternion::euler(0, 90, 0);
    SceneObject& rig = instantiate(*playerTemplate, spawn, facing);
    ASSERT_EQ(rig.name(), "Player(Clone)");
    SceneObject& player = playerOf(rig);
    auto* anim = rig.getComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->enabled()) << "still until a move is asked for";
    world.run(0.5f);
    auto flat = [](Vector3 v) { return Vector3(v.x, 0, v.z); };
    const Vector3 leftPost = spawn + facing * Vector3(-3.2f, 0, 0);
    ASSERT_LT(Vector3::distance(flat(player.transform().position()), spawn), 0.05f);

    struct Step {
        const char* what;
        Vector3 post;
    };
    const Step steps[] = {{"M", leftPost}, {"btnMoveP1", leftPost}, {"M", spawn},
                          {"btnMoveP2", spawn}, {"btnMoveP1", leftPost}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (std::string(step.what) == "M")
            gp.MovePlayer();
        else
            gp.ButtonClicked(step.what);
        EXPECT_TRUE(anim->enabled());
        world.run(0.6f);
        // Half way the player is on his way, never off to the far side.
        const float midway = Vector3::distance(flat(player.transform().position()), step.post);
        EXPECT_LT(midway, 3.3f);
        world.run(1.0f);
        EXPECT_LT(Vector3::distance(flat(player.transform().position()), step.post), 0.05f);
        EXPECT_FALSE(anim->enabled()) << "the clip's event stops the animator";
        EXPECT_FALSE(anim->getBool("isMoveP1"));
        EXPECT_FALSE(anim->getBool("isMoveP2"));
    }
}

// The seeker launcher locks on to the soldier in front once its lock delay has passed, hands the
// lock to its missile, and the missile brings him down; its reload lets the lock go.
TEST_F(PlayerRigTest, TheSeekerLauncherHandsItsLockToTheMissileThatKills) {
    // The missile homes on the soldier's feet and bursts on the ground he stands on.
    SceneObject& ground = world.spawn("Ground");
    ground.setTag("scene");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {200, 1, 200};
    SceneObject& player =
        playerOf(instantiate(*playerTemplate, Vector3{0, 0, 0}, Quaternion::identity()));
    SceneObject& enemy = instantiate(*enemyTemplate, Vector3{0, 0, 60}, Quaternion::identity());
    enemy.setName("Mark");
    auto* holder = player.getComponent<WeaponHolder>();
    ASSERT_NE(holder, nullptr);
    world.step();
    holder->select(6);
    Gun* gun = dynamic_cast<Gun*>(holder->currentWeapon());
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->Seeker);
    world.run(2.0f);
    ASSERT_TRUE(gun->locked);
    ASSERT_EQ(gun->target.get(), &enemy);

    const float shotAt = Time::time();
    holder->shoot();
    MissileMover* missile = nullptr;
    for (const auto& o : world.scene().objects())
        if (auto* m = o->getComponent<MissileMover>(); m && !o->destroyPending()) missile = m;
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->target.get(), &enemy);
    auto* status = enemy.getComponent<Status>();
    Ref<MissileMover> flying(missile);
    for (int i = 0; i < 300 && status->hp > 0; ++i)
        world.step();
    EXPECT_FALSE(flying) << "it burst on its mark";
    EXPECT_LE(status->hp, 0);
    EXPECT_EQ(Global::totalKill, 1);
    world.run(3.0f);  // the next missile is in, and its reload let the old lock go
    EXPECT_GT(gun->timetolockcount, shotAt);
    EXPECT_EQ(gun->Clip + gun->AmmoIn, 1);
    EXPECT_EQ(gun->AmmoPack, gun->AmmoPackMax - 1);
}

}  // namespace

