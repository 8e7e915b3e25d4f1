// Hits and deaths: the player's shared health, the mission gates, hit points with fire and
// one death, blasts with falloff, crash damage and the death hooks.
#include "AircombatTestSupport.h"
#include "aircombat/EffectsCorvane.h"
#include "aircombat/FlightOnDeadCorvane.h"
#include "aircombat/FlightOnHitCorvane.h"
#include "aircombat/GameManagerCorvane.h"
#include "aircombat/GameUICorvane.h"
#include "aircombat/MoverBulletCorvane.h"
#include "aircombat/PlayerManagerCorvane.h"
#include "combat/Status.h"

namespace {

// Adds a ready-made projectile to the air-combat world. The tests either call its collision or
// blast entry point directly or, where flight matters, build their own round and let physics bring
// it to the wall.
class DamageTest : public AircombatTest {
protected:
    // A live round owned by shooter, about to strike.
    DamageCorvane& round(SceneObject* shooter = nullptr, bool explosive = false) {
        SceneObject& r = body("Round", {0, 100, 0}, "Bullet", {0.2f, 0.2f, 0.2f});
        auto& d = r.addComponent<DamageCorvane>();
        d.Owner = shooter;
        d.Explosive = explosive;
        // The expected values below rest on this 40: a direct hit takes 100 hit points to 60, and
        // a blast scales it down by distance.
        d.Damage = 40;
        auto& mover = r.addComponent<MoverBulletCorvane>();
        mover.TargetTag = {"Enemy", "Player"};
        mover.Lifetime = 10;
        mover.RigidbodyProjectile = true;  // stays where it is put
        return d;
    }
};

// A hook that counts its calls and the killer it was given.
class CountingHook : public FlightOnDeadCorvane {
public:
    int calls = 0;
    SceneObject* killer = nullptr;
    // The killer is overwritten on each call, so it is the last one given; calls shows whether
    // there was more than one.
    void OnDead(SceneObject* k) override {
        ++calls;
        killer = k;
    }
};

// Each row changes one condition from the running mission. Health starts at 10 and a hit costs the
// ratio of 3, so only the running row ends at 7 and the others stay at 10.
TEST_F(DamageTest, HitsOnThePlayerCostTheSharedHealthUnlessTheMissionIsNotRunning) {
    struct Case {
        const char* name;
        bool paused, success, started, shooterDead;
        float health;
    };
    const Case cases[] = {
        {"running", false, false, true, false, 7},
        {"paused", true, false, true, false, 10},
        {"won", false, true, true, false, 10},
        {"not started", false, false, false, false, 10},
        {"shooter dead", false, false, true, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The globals outlive a row, so they are reset first; otherwise the hit mark in alphaHited
        // from the running row would show up in the next one.
        resetGlobals();
        Global::playerHealth = 10;
        Global::playerHealthDecRatio = 3;
        Global::isPause = c.paused;
        Global::isSuccess = c.success;
        Global::isGameStarted = c.started;
        // A shooter with 0 hit points plays the dead one.
        auto& shooter = target("Gunner", {50, 100, 50}, c.shooterDead ? 0 : 100);
        SceneObject& player = body("Player", {0, 100, 5}, "Player");
        auto& d = round(&shooter.gameObject());
        world.step();  // the round picks up its shooter's hit points
        // The Ref reads as empty once the round is destroyed, which lets the test ask about it
        // afterwards; the plain reference d could not be used for that.
        Ref<SceneObject> self = &d.gameObject();
        d.BulletCollision(player);
        EXPECT_FLOAT_EQ(Global::playerHealth, c.health);
        EXPECT_EQ(GamePlay::alphaHited, c.health < 10 ? 1.0f : 0.0f);
        // A dead shooter is left out on purpose: that round does no harm, yet it is expected to
        // remain, unlike in the paused, won and not started rows.
        const bool gated = c.paused || c.success || !c.started;
        world.step();
        EXPECT_EQ(!self, gated);  // a round that may not hurt is taken away
        // Every row uses the same positions, so its objects are cleared before the next row spawns
        // there. A round that is already gone gives a null pointer and is skipped.
        for (SceneObject* o : {&shooter.gameObject(), &player, self.get()})
            if (o) destroy(*o);
        world.step();
    }
}

TEST_F(DamageTest, HitPointsBurnBelowHalfAndDieOnceWithTheirHooks) {
    // Both effects are templates under the inactive holder, so the counts below look for the names
    // of their clones.
    SceneObject& fire = world.spawn("Fire", &templates().transform());
    SceneObject& wreck = world.spawn("Wreck", &templates().transform());
    auto& m = target("Bomber", {0, 100, 100}, 100);
    m.OnFireParticle = &fire;
    m.Effect = &wreck;
    auto& hook = m.gameObject().addComponent<CountingHook>();
    SceneObject& killer = world.spawn("Ace");
    world.step();
    // 100 - 60 leaves 40, which is below half of the starting 100, so the fire must start.
    m.ApplyDamage(60, &killer);
    EXPECT_EQ(m.HP, 40);
    EXPECT_EQ(world.countNamed("Fire(Clone)"), 1);  // burning, once
    // The emptied reference shows that the fire template has been used up and cannot be spawned by
    // a later hit.
    EXPECT_EQ(m.OnFireParticle.get(), nullptr);
    Ref<SceneObject> alive = &m.gameObject();
    // This takes the remaining 40 to exactly 0, which already counts as death.
    m.ApplyDamage(40, &killer);
    EXPECT_FALSE(alive);
    EXPECT_EQ(hook.calls, 1);
    EXPECT_EQ(hook.killer, &killer);
    EXPECT_EQ(world.countNamed("Wreck(Clone)"), 1);
    // The world is not stepped after the killing hit, because m is still used here although its
    // object is already marked as destroyed. A third hit must neither call the hook again nor take
    // HP below 0.
    m.ApplyDamage(10, &killer);  // already dead
    EXPECT_EQ(hook.calls, 1);
    EXPECT_EQ(m.HP, 0);
}

TEST_F(DamageTest, DirectHitsCostTargetsTheirHitPointsButNotTheShooterOrOtherTags) {
    SceneObject& shooter = body("Shooter", {0, 100, -10}, "Player");
    auto& enemy = target("Enemy", {0, 100, 20}, 100);
    auto& friendly = target("Wingman", {20, 100, 20}, 100, "Friend");
    auto& d = round(&shooter);
    world.step();
    // One round is applied to both targets by hand. The enemy drops from 100 to 60, while the
    // wingman's tag "Friend" is not among the mover's target tags and it keeps its 100.
    d.BulletCollision(enemy.gameObject());
    d.BulletCollision(friendly.gameObject());
    EXPECT_EQ(enemy.HP, 60);
    EXPECT_EQ(friendly.HP, 100);
}

TEST_F(DamageTest, ABlastHurtsWhatIsInItsRadiusLessTowardsTheEdge) {
    // Placed 200 units above the round, the shooter is far outside the blast radius of 20.
    SceneObject& shooter = body("Shooter", {0, 300, 0}, "Player");
    // Targets are 6 units deep, so the near face lies 3 units before the centre: 8 - 3 = 5 units
    // from the round.
    auto& centre = target("Centre", {0, 100, 8}, 100);
    auto& mid = target("Middle", {0, 100, 13}, 100);     // near face 10 units out
    auto& outside = target("Outside", {0, 100, 26}, 100);  // near face 23 units out
    auto& d = round(&shooter, true);
    d.ExplosionRadius = 20;
    world.step();
    // Taken after the first step, so that any later difference could only come from the blast.
    const Vector3 before = outside.getComponent<Rigidbody>()->velocity();
    d.Active();
    world.step();
    // Damage falls off in a line to zero at the radius: 1 - 5/20 is three quarters of 40, so 30 is
    // lost and 70 remain. At 10 units half of it, 20, is lost; 23 units is beyond the radius and
    // costs nothing.
    EXPECT_EQ(centre.HP, 100 - 40 * 75 / 100);  // 5 units from its face: three quarters
    EXPECT_EQ(mid.HP, 100 - 40 / 2);
    EXPECT_EQ(outside.HP, 100);
    EXPECT_GT(centre.getComponent<Rigidbody>()->velocity().z, 0.1f);  // pushed away
    EXPECT_TRUE(outside.getComponent<Rigidbody>()->velocity() == before);
}

TEST_F(DamageTest, CollisionsSetRoundsOffExceptWithTheirOwnKindAndParticles) {
    struct Case {
        const char* name;
        std::string otherTag;
        bool setOff;
    };
    const Case cases[] = {
        {"an enemy", "Enemy", true},
        {"another round", "Bullet", false},
        {"a particle", "Particle", false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Objects of earlier rows stay in the world, so each row gets its own place 100 units
        // further along.
        x += 100;
        SceneObject& r = body("Round", {x, 100, 0}, "Bullet", {1, 1, 1});
        auto& d = r.addComponent<DamageCorvane>();
        // This round has no mover and flies by physics alone. Its front starts at z 0.5 and the
        // wall's face is at 5.5, so at 50 units per second they meet after about 0.1 seconds, well
        // within the 0.3 that are run.
        r.getComponent<Rigidbody>()->setVelocity({0, 0, 50});
        SceneObject& wall = body("Wall", {x, 100, 6}, c.otherTag, {4, 4, 1});
        // A kinematic wall is not pushed away by the impact.
        wall.getComponent<Rigidbody>()->isKinematic = true;
        (void)d;
        Ref<SceneObject> self = &r;
        world.run(0.3f);
        EXPECT_EQ(!self, c.setOff);
    }
}

TEST_F(DamageTest, CrashDamageCountsOnSceneryButNeverOnTheAirport) {
    struct Case {
        const char* name;
        std::string groundTag;
        int hp;
    };
    const Case cases[] = {
        {"scenery", "Scene", 50},
        {"airport, even when listed", "Airport", 150},
        {"something else", "Cloud", 150},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 100;
        auto& plane = target("Plane", {x, 100, 0}, 150, "Player");
        auto& crash = plane.gameObject().addComponent<FlightOnHitCorvane>();
        // The airport is listed here on purpose, to show that its exemption wins over the list.
        crash.Tag = {"Scene", "Airport"};
        auto& status = plane.gameObject().addComponent<Status>();
        status.hp = 300;
        // The plane's underside is at 97 and the ground's top at 91, so at 30 units per second
        // contact comes after about 0.2 seconds. The plane has passed right through by about 0.5,
        // before the run ends.
        plane.getComponent<Rigidbody>()->setVelocity({0, -30, 0});
        SceneObject& ground = world.spawn("Ground");
        ground.setTag(c.groundTag);
        ground.transform().setPosition({x, 90, 0});
        // A trigger: one contact however the plane tumbles through it.
        auto& box = ground.addComponent<BoxCollider>();
        box.size = {40, 2, 40};
        box.isTrigger = true;
        world.run(0.6f);
        EXPECT_EQ(plane.HP, c.hp);
        // A crash costs both counters the same 100: 150 becomes 50 and 300 becomes 200. Where the
        // plane keeps its 150, the status must keep its 300 as well.
        EXPECT_EQ(status.hp, c.hp == 150 ? 300 : 200);
    }
}

TEST_F(DamageTest, DeathHooksScoreForThePlayerAndEndTheGameForThePlayer) {
    SceneObject& manager = world.spawn("GameManager");
    auto& game = manager.addComponent<GameManagerCorvane>();
    auto& ui = manager.addComponent<GameUICorvane>();
    SceneObject& ace = body("Ace", {0, 100, -50}, "Player");
    ace.addComponent<PlayerManagerCorvane>();
    auto& enemy = target("Enemy", {0, 100, 50}, 10);
    enemy.gameObject().addComponent<EnemyDeadCorvane>().ScoreAdd = 300;
    auto& other = target("Enemy2", {50, 100, 50}, 10);
    other.gameObject().addComponent<EnemyDeadCorvane>();
    auto& me = target("Me", {0, 200, 0}, 10, "Player");
    me.gameObject().addComponent<PlayerDeadCorvane>();
    world.step();

    // 20 damage against 10 hit points kills at once, and the killer passed in decides whether the
    // player scores.
    enemy.ApplyDamage(20, &ace);
    other.ApplyDamage(20, &enemy.gameObject());  // shot by someone who is not the player
    // Only the first kill counts: its 300 points and one kill, with nothing added for the second
    // enemy.
    EXPECT_EQ(game.Score, 300);
    EXPECT_EQ(game.Killed, 1);
    EXPECT_EQ(ui.Mode, 0);
    // No killer is given here, so the player's death must switch the screen mode without one.
    me.ApplyDamage(20, nullptr);
    EXPECT_EQ(ui.Mode, 1);
}

// Several independent effects share one world and one run to save set-up; the pickup stands 300
// units away from the debris, and the plane is put right on top of it.
TEST_F(DamageTest, EffectHelpers) {
    SceneObject& piece = world.spawn("Piece", &templates().transform());
    // Gravity is switched off on the template so that its clones do not fall before their
    // positions are checked.
    piece.addComponent<Rigidbody>().useGravity = false;
    SceneObject& burst = world.spawn("Burst");
    burst.transform().setPosition({0, 100, 0});
    auto& debris = burst.addComponent<ExplosionObjectCorvane>();
    debris.Debris = &piece;
    debris.Num = 5;
    debris.Scale = 3;
    debris.Force = {100, 100, 100};
    // Both lifetimes, 0.5 here and 0.3 for the smoke, are shorter than the one second run below,
    // so both kinds must be gone by then.
    debris.LifeTimeObject = 0.5f;

    SceneObject& pickup = world.spawn("Repair");
    pickup.transform().setPosition({300, 100, 0});
    pickup.addComponent<BoxCollider>().isTrigger = true;
    pickup.getComponent<BoxCollider>()->size = {10, 10, 10};
    pickup.addComponent<HealActiveCorvane>().HPFill = 25;
    auto& plane = target("Plane", {300, 100, 0}, 100, "Player");

    SceneObject& wheel = world.spawn("Wheel");
    wheel.addComponent<WheelCorvane>().Axis = {0, 90, 0};
    SceneObject& timer = world.spawn("Smoke");
    timer.addComponent<DeadTimeCorvane>().LifeTime = 0.3f;

    world.step();
    auto pieces = world.liveNamed("Piece(Clone)");
    // An assertion, since the loop below would prove nothing with no pieces.
    ASSERT_EQ(pieces.size(), 5u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(pieces[i]->transform().localScale() == Vector3(3, 3, 3));
        const Vector3 off = pieces[i]->transform().position() - Vector3(0, 100, 0);
        EXPECT_LE(std::abs(off.x), 1.05f);
        EXPECT_GE(off.y, -1.05f);
        EXPECT_LE(off.y, 1.95f);
    }
    world.run(1);
    EXPECT_EQ(world.countNamed("Piece(Clone)"), 0);
    EXPECT_EQ(world.countNamed("Smoke"), 0);
    // The plane overlaps the pickup during the whole run, yet gains 25 only once: 100 + 25 = 125.
    EXPECT_EQ(plane.HP, 125);  // no cap at the old maximum, and the pickup stays
    EXPECT_EQ(world.countNamed("Repair"), 1);
    // The wheel turns 90 degrees per second, and the extra 0.02 is the single step made before the
    // one second run, giving about 91.8 degrees.
    EXPECT_NEAR(wheel.transform().eulerAngles().y, 90 * 1.02f, 1);
}

}  // namespace
