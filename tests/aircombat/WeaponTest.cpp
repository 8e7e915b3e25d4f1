// Weapons: the controller's list and current weapon, the launcher's fire clock, spread and
// muzzle points, ammunition and reload, and the seeker's lock.
#include "AircombatTestSupport.h"
#include "aircombat/MoverBulletCorvane.h"
#include "aircombat/WeaponControllerCorvane.h"
#include "aircombat/WeaponLauncherCorvane.h"
#include "platform/core/Time.h"

#include <vector>

namespace {

// Fires launchers from a shooter in a stepped test world and checks what they clone, when, and at
// what they lock. The constructor builds one bullet template and the shooter; gun() hangs a
// launcher on a child barrel that fires that template, and controller() is called after the guns
// so that it finds them. Tests then call Shoot or SwitchWeapon directly and step the world for
// whatever depends on time. Shots are counted by the name of the clones, so the template itself is
// not included.
class WeaponTest : public AircombatTest {
protected:
    WeaponTest() {
        round = &world.spawn("Round", &templates().transform());
        round->setTag("Bullet");
        mover = &round->addComponent<MoverBulletCorvane>();
        // Five seconds outlast the firing in the tests that compare totals, so rounds do not
        // expire between two counts there.
        mover->Lifetime = 5;
        round->addComponent<DamageCorvane>();
        shooter = &body("Shooter", {0, 100, 0}, "Player");
    }

    // A launcher on a barrel child of the shooter, added before the controller as content has it.
    WeaponLauncherCorvane& gun(const std::string& name = "Gun") {
        SceneObject& barrel = world.spawn(name, &shooter->transform());
        barrel.transform().setLocalPosition({0, 0, 4});
        auto& l = barrel.addComponent<WeaponLauncherCorvane>();
        l.Missile = round;
        // No spread by default, so rounds leave straight along the barrel unless a test asks for
        // scatter.
        l.Spread = 0;
        return l;
    }
    WeaponControllerCorvane& controller() {
        return shooter->addComponent<WeaponControllerCorvane>();
    }
    int rounds() { return world.countNamed("Round(Clone)"); }

    SceneObject* round = nullptr;
    MoverBulletCorvane* mover = nullptr;
    SceneObject* shooter = nullptr;
};

TEST_F(WeaponTest, ControllerCollectsItsLaunchersAndCyclesThem) {
    auto& a = gun("A");
    auto& b = gun("B");
    auto& c = controller();
    c.TargetTag = {"Ground"};
    world.step();
    // The first step lets the controller gather the launchers in child order and hand each its
    // target tags and owner. Only the current one is marked active.
    ASSERT_EQ(c.WeaponLists.size(), 2u);
    EXPECT_EQ(c.WeaponLists[0].get(), &a);
    EXPECT_EQ(a.TargetTag, std::vector<std::string>{"Ground"});
    EXPECT_EQ(a.Owner.get(), shooter);
    EXPECT_TRUE(a.OnActive);
    EXPECT_FALSE(b.OnActive);
    c.SwitchWeapon();
    world.step();
    EXPECT_EQ(c.GetCurrentWeapon(), &b);
    EXPECT_FALSE(a.OnActive);
    // The second switch wraps from the last index, 1, back to 0.
    c.SwitchWeapon();
    EXPECT_EQ(c.CurrentWeapon, 0);

    // An index past the end selects and fires nothing; an empty entry is skipped.
    c.LaunchWeapon(5);
    EXPECT_EQ(c.GetCurrentWeapon(), nullptr);
    c.WeaponLists[0] = nullptr;
    c.CurrentWeapon = 0;
    EXPECT_EQ(c.GetCurrentWeapon(), nullptr);
    c.LaunchWeapon();
    world.step();
    EXPECT_EQ(rounds(), 0);
}

TEST_F(WeaponTest, OneWeaponListKeepsIndexZero) {
    gun();
    auto& c = controller();
    world.step();
    // With a single entry the next index, 1, is already past the end and wraps to 0.
    c.SwitchWeapon();
    EXPECT_EQ(c.CurrentWeapon, 0);
}

TEST_F(WeaponTest, ShotsComeMoreThanTwiceTheFireRateApart) {
    for (float rate : {0.1f, 0.25f}) {
        SCOPED_TRACE(rate);
        auto& l = gun();
        l.FireRate = rate;
        l.InfinityAmmo = true;
        std::vector<float> times;
        for (int f = 0; f < 150; ++f) {
            // The count is taken afresh right before each call, so rounds from the first rate that
            // expire during the second pass cannot hide or fake a shot.
            const int before = rounds();
            l.Shoot();
            if (rounds() > before) times.push_back(Time::time());
            world.step();
        }
        ASSERT_GE(times.size(), 3u);
        // A rate of 0.1 gives gaps just over 0.2 s and a rate of 0.25 just over 0.5 s. The small
        // allowance is for float rounding in the clock.
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_GT(times[i] - times[i - 1], 2 * rate - 1e-4) << i;
        EXPECT_LT(times[2] - times[1], 2 * rate + 0.03f);  // and no slower than the next frame
        // Removes this launcher before the next rate adds its own, so that one gun at a time is
        // measured.
        destroy(l.gameObject());
        world.step();
    }
}

TEST_F(WeaponTest, EachShotClonesNumBulletRoundsFromTheMuzzlePointsInTurn) {
    auto& l = gun();
    l.NumBullet = 3;
    l.Ammo = l.AmmoMax = 10;
    l.Spread = 5;
    SceneObject& flash = world.spawn("Flash", &templates().transform());
    l.Muzzle = &flash;
    std::vector<SceneObject*> points;
    for (int i = 0; i < 3; ++i) {
        SceneObject& p = world.spawn("Point" + std::to_string(i), &l.transform());
        // The points lie at x = -3, 0 and 3 on the barrel, far enough apart for a round's position
        // to tell which one fired it.
        p.transform().setLocalPosition({static_cast<float>(i * 3 - 3), 0, 0});
        l.MissileOuter.emplace_back(&p.transform());
        points.push_back(&p);
    }
    controller();
    world.run(0.5f);

    l.Shoot();
    // A shot costs one unit of ammunition however many rounds it clones: three rounds, 10 down to
    // 9.
    EXPECT_EQ(l.Ammo, 9);
    auto shot = world.liveNamed("Round(Clone)");
    ASSERT_EQ(shot.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(shot[i]->transform().position() == points[0]->transform().position());
        EXPECT_EQ(shot[i]->getComponent<MoverBulletCorvane>()->Owner.get(), shooter);
        EXPECT_EQ(shot[i]->getComponent<DamageCorvane>()->Owner.get(), shooter);
        // Spread: within 5 hundredths per axis of the barrel's forward.
        const Vector3 f = shot[i]->transform().forward();
        // In the worst case the direction is about (0.05, 0.05, 0.95), whose z is 0.997 once
        // normalised.
        EXPECT_GT(f.z, 0.99f);
    }
    // Spread is drawn for each round, not once for the shot, so two rounds of one shot differ.
    EXPECT_FALSE(shot[0]->transform().forward() == shot[1]->transform().forward());
    // The flash of the shot from point 0 rides on point 1.
    auto flashes = world.liveNamed("Flash(Clone)");
    ASSERT_EQ(flashes.size(), 1u);
    // The point index moves on after the rounds are placed and before the flash is, which is why
    // the flash sits one point further.
    EXPECT_EQ(flashes[0]->transform().parent(), &points[1]->transform());

    std::vector<int> used;
    for (int s = 0; s < 4; ++s) {
        // The pause has to outlast the gap between shots; the assertion on three new rounds
        // catches a call that came too early.
        world.run(0.3f);
        const int before = rounds();
        l.Shoot();
        const SceneObject* latest = world.liveNamed("Round(Clone)").back();
        ASSERT_EQ(rounds(), before + 3);
        for (int i = 0; i < 3; ++i)
            if (latest->transform().position() == points[static_cast<std::size_t>(i)]->transform().position())
                used.push_back(i);
    }
    // Point 0 went to the first shot, so the next four take 1, 2, then wrap to 0 and 1.
    EXPECT_EQ(used, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(WeaponTest, AnEmptyCurrentWeaponReloadsAndAnotherStaysEmpty) {
    auto& a = gun("A");
    auto& b = gun("B");
    a.Ammo = a.AmmoMax = 2;
    a.ReloadTime = 1;
    b.Ammo = 0;
    auto& c = controller();
    world.run(0.5f);
    EXPECT_FALSE(b.Reloading);  // not current: no reload

    a.Shoot();
    world.run(0.3f);
    a.Shoot();
    EXPECT_EQ(a.Ammo, 0);
    a.Shoot();  // dry: nothing more
    EXPECT_EQ(rounds(), 2);
    world.step();
    EXPECT_TRUE(a.Reloading);
    world.run(0.5f);
    EXPECT_NEAR(a.ReloadingProcess, 0.5f, 0.03f);
    EXPECT_EQ(a.Ammo, 0);
    // Together with the 0.5 s above this passes the 1 s reload, after which the ammunition is back
    // at AmmoMax.
    world.run(0.52f);
    EXPECT_FALSE(a.Reloading);
    EXPECT_EQ(a.Ammo, 2);

    // Becoming the current weapon is what starts the reload of B, which has been empty since the
    // start.
    c.SwitchWeapon();
    world.step(2);
    EXPECT_TRUE(b.Reloading);
}

TEST_F(WeaponTest, InfinityAmmoReadsZeroAfterEachShotAndKeepsFiring) {
    auto& l = gun();
    l.InfinityAmmo = true;
    l.Seeker = true;
    controller();
    world.run(0.5f);
    int shots = 0;
    for (int i = 0; i < 5; ++i) {
        l.Shoot();
        EXPECT_EQ(l.Ammo, 0);
        world.step();
        // The reloading flag is up as well, yet the next shot still goes out: with InfinityAmmo
        // neither it nor the zero count holds fire.
        EXPECT_TRUE(l.Reloading);
        world.run(0.3f);
        shots = rounds();
    }
    EXPECT_EQ(shots, 5);
}

TEST_F(WeaponTest, SeekerLocksTheNearestTaggedObjectInItsConeAfterTheDelay) {
    auto& l = gun();
    l.Seeker = true;
    l.TargetTag = {"Enemy"};
    l.TimeToLock = 1;
    l.DistanceLock = 500;
    l.Missile = nullptr;  // the aim ray keeps out of the way
    target("Far", {0, 100, 300}, 10);
    auto& near = target("Near", {20, 100, 150}, 10);
    target("Wide", {150, 100, 60}, 10);      // nearer still, but outside the cone
    target("Behind", {0, 100, -50}, 10);
    controller();
    world.step();
    EXPECT_EQ(l.target.get(), nullptr);  // the first lock needs now > TimeToLock
    world.run(1.0f);
    EXPECT_EQ(l.target.get(), &near.gameObject());

    // Unlocking starts the delay over: nothing after 0.5 s, and a lock again after 1.1 s in total.
    l.Unlock();
    world.run(0.5f);
    EXPECT_EQ(l.target.get(), nullptr);
    world.run(0.6f);
    EXPECT_EQ(l.target.get(), &near.gameObject());

    // Out of range: the lock drops.
    l.DistanceLock = 100;
    world.step();
    EXPECT_EQ(l.target.get(), nullptr);
}

// The counterpart of the lock by distance: here Missile stays set, so the aim ray runs. It hits
// "Aimed" about 300 units ahead, and that beats "Nearer" at about 77 from the barrel, which stands
// off the line.
TEST_F(WeaponTest, TheObjectTheBarrelRestsOnWinsOverANearerOne) {
    auto& l = gun();
    l.Seeker = true;
    l.TimeToLock = 0;
    l.DistanceLock = 500;
    auto& aimed = target("Aimed", {0, 100, 300}, 10);
    target("Nearer", {15, 100, 80}, 10);
    controller();
    world.run(0.2f);
    EXPECT_EQ(l.AimObject.get(), &aimed.gameObject());
    EXPECT_EQ(l.target.get(), &aimed.gameObject());
    EXPECT_NEAR(l.AimPoint.z, 297, 0.1);  // the target's near face
}

}  // namespace
