// The AI pilot's states and their triggers, leading a crossing target, the break-away, the
// turret aimer, and the flight cameras: cycling with one camera and one listener on, and the
// fallback once the mission is over.
#include "AircombatTestSupport.h"
#include "aircombat/AIControllerCorvane.h"
#include "aircombat/FlightViewCorvane.h"
#include "aircombat/MoverBulletCorvane.h"
#include "aircombat/PlayerControllerCorvane.h"
#include "aircombat/PlayerManagerCorvane.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"

namespace {

// Builds AI planes, turrets and cameras and checks what they decide and where they point. pilot()
// assembles a complete plane and keeps its parts in flight and ai, which refer to the plane made
// last. The guns share one round template, and shots() counts its clones. Many tests step once so
// that components start, then force the pilot's fields and watch the next frames.
class PilotTest : public AircombatTest {
protected:
    // An AI plane with a forward gun, flying +z from the origin at 500 up.
    AIControllerCorvane& pilot(Vector3 at = {0, 500, 0}) {
        SceneObject& p = body("Pilot", at, "Friend", {4, 2, 4});
        flight = &p.addComponent<FlightSystemCorvane>();
        SceneObject& barrel = world.spawn("Barrel", &p.transform());
        barrel.transform().setLocalPosition({0, 0, 4});
        auto& gun = barrel.addComponent<WeaponLauncherCorvane>();
        gun.Missile = round();
        // Without an ammo limit or spread, hits and misses come from when the pilot fires and
        // where it points the plane.
        gun.InfinityAmmo = true;
        gun.Spread = 0;
        gun.FireRate = 0.01f;
        p.addComponent<WeaponControllerCorvane>().TargetTag = {"Enemy"};
        ai = &p.addComponent<AIControllerCorvane>();
        ai->TargetTag = {"Enemy"};
        return *ai;
    }
    // Builds the round once and hands the same template to each gun after that. It is kept under
    // templates(), and its own name is not counted by shots().
    SceneObject* round() {
        if (round_) return round_;
        round_ = &world.spawn("Round", &templates().transform());
        round_->setTag("Bullet");
        round_->addComponent<Rigidbody>().useGravity = false;
        // At 400 units a second a round moves 8 units in a 0.02 s frame, which is the length of
        // this box, so successive positions leave no gap for a thin target to slip through.
        round_->addComponent<BoxCollider>().size = {0.5f, 0.5f, 8};
        auto& m = round_->addComponent<MoverBulletCorvane>();
        m.Lifetime = 4;
        // Equal values keep the round at a constant 400, the same number the leading test gives to
        // LeadSpeed.
        m.Speed = m.SpeedMax = 400;
        round_->addComponent<DamageCorvane>().Damage = 10;
        return round_;
    }
    // Counts the rounds in the scene now, not those fired so far: a round is gone once its
    // four-second Lifetime is over.
    int shots() { return world.countNamed("Round(Clone)"); }

    FlightSystemCorvane* flight = nullptr;
    AIControllerCorvane* ai = nullptr;

private:
    SceneObject* round_ = nullptr;
};

TEST_F(PilotTest, StartsPatrollingOnAutopilotAndLocksOnlyAfterTheDelay) {
    auto& a = pilot();
    a.TimeToLock = 2;
    target("Bandit", {0, 500, 1500}, 1000);
    world.step();
    EXPECT_TRUE(flight->AutoPilot);
    EXPECT_EQ(a.AIstate, AIState::Patrol);
    world.run(1.9f);
    EXPECT_EQ(a.Target.get(), nullptr);
    // About 45 of those draws fall after the two-second delay, so the chance of no lock is 0.81 to
    // the 45th power, below one in ten thousand.
    world.run(1.0f);  // a lock is a 19-in-100 draw each frame: 50 frames make it near sure
    EXPECT_EQ(a.AIstate, AIState::Attacking);
    ASSERT_NE(a.Target.get(), nullptr);
    EXPECT_TRUE(flight->FollowTarget);
}

// For each row a fresh pilot is put into the from state, setUp adjusts it, and a single frame must
// produce the to state.
TEST_F(PilotTest, StateTable) {
    struct Case {
        const char* name;
        AIState from;
        std::function<void(PilotTest&, AIControllerCorvane&)> setUp;
        AIState to;
    };
    const Case cases[] = {
        {"idle, back within range of its point: patrol", AIState::Idle,
         [](PilotTest&, AIControllerCorvane& a) { a.flight->PositionTarget = a.transform().position() + Vector3(0, 0, 300); },
         AIState::Patrol},
        {"idle, still far from its point: idle", AIState::Idle,
         [](PilotTest&, AIControllerCorvane& a) { a.flight->PositionTarget = a.transform().position() + Vector3(0, 0, 5000); },
         AIState::Idle},
        {"attacking, target gone: patrol", AIState::Attacking,
         [](PilotTest&, AIControllerCorvane& a) { a.Target = nullptr; }, AIState::Patrol},
        {"attacking, target within a third of the attack range ahead: break away",
         AIState::Attacking,
         [](PilotTest& t, AIControllerCorvane& a) {
             // At 80 units the target is inside a third of the attack range, and straight ahead,
             // which together trigger the break-away at once.
             a.Target = &t.target("Close", a.transform().position() + Vector3(0, 0, 80), 1000).gameObject();
         },
         AIState::TurnPosition},
        {"attacking, target in range but behind for 7 s: break away", AIState::Attacking,
         [](PilotTest& t, AIControllerCorvane& a) {
             a.Target = &t.target("Behind", a.transform().position() + Vector3(0, 0, -200), 1000).gameObject();
             // timestatetemp is when the state began. Moving it back 7.5 s ages the state without
             // flying the plane, so positions stay as set.
             a.timestatetemp = Time::time() - 7.5f;
         },
         AIState::TurnPosition},
        {"attacking, target behind but only 3 s: keeps attacking", AIState::Attacking,
         [](PilotTest& t, AIControllerCorvane& a) {
             a.Target = &t.target("Behind", a.transform().position() + Vector3(0, 0, -200), 1000).gameObject();
             a.timestatetemp = Time::time() - 3;
         },
         AIState::Attacking},
        {"attacking, strayed past FlyDistance: idle", AIState::Attacking,
         [](PilotTest& t, AIControllerCorvane& a) {
             a.Target = &t.target("Far", a.transform().position() + Vector3(0, 0, 3000), 1000).gameObject();
             // An absolute point, while the pilot's x grows by 10000 a row. In this row x is
             // 60000, so the pilot is far outside its area whatever the 5000 adds.
             a.BattlePosition = {0, 500, -5000};
         },
         AIState::Idle},
        {"turning for 7 s: attacking again", AIState::TurnPosition,
         [](PilotTest&, AIControllerCorvane& a) { a.timestatetemp = Time::time() - 7.5f; },
         AIState::Attacking},
        {"turning, strayed: idle", AIState::TurnPosition,
         [](PilotTest&, AIControllerCorvane& a) { a.BattlePosition = {0, 500, -5000}; },
         AIState::Idle},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& a = pilot({x, 500, 0});
        // Rounds live 4 s at 400 units a second, so they reach 1600 units and cannot disturb the
        // next row.
        x += 10000;
        world.step();  // started
        a.TargetTag = {};  // no patrol locks in the way
        a.AIstate = c.from;
        // These defaults must come before setUp, because some rows replace the time or the battle
        // position.
        a.timestatetemp = Time::time();
        a.BattlePosition = a.transform().position();
        c.setUp(*this, a);
        world.step();
        EXPECT_EQ(a.AIstate, c.to);
        // Going idle from an attack also drops the target and steers for the battle centre; a
        // pilot that kept its old steering point would go on flying away.
        if (c.to == AIState::Idle && c.from == AIState::Attacking) {  // sent back to the centre
            EXPECT_EQ(a.Target.get(), nullptr);
            EXPECT_TRUE(flight->PositionTarget == a.BattlePosition);
        }
        // The rows create their targets inside setUp and keep no reference, so they are found by
        // tag. One left behind would still be there for the next row.
        for (SceneObject* o : SceneObject::findGameObjectsWithTag("Enemy"))
            destroy(*o);
        destroy(a.gameObject());
        // Gives the destroyed objects a frame to go before the next pilot is built.
        world.step();
    }
}

TEST_F(PilotTest, TargetMotionIsClassifiedFrameByFrame) {
    auto& a = pilot();
    auto& t = target("Mover", {0, 500, 2000}, 1000);
    a.Target = &t.gameObject();
    world.step();
    // The motion is judged by the change in position since the frame before, so a second frame
    // with the target in the same place is what gives Static.
    world.step();
    EXPECT_EQ(a.targetHavior, TargetBehavior::Static);
    t.transform().setPosition(t.transform().position() + Vector3(3, 0, 0));
    world.step();
    EXPECT_EQ(a.targetHavior, TargetBehavior::Moving);
    // A change in height alone gives Flying, where the sideways step before it gave Moving.
    t.transform().setPosition(t.transform().position() + Vector3(0, 2, 0));
    world.step();
    EXPECT_EQ(a.targetHavior, TargetBehavior::Flying);
}

TEST_F(PilotTest, LeadingHitsATargetCrossingInAStraightLine) {
    // The same crossing target, with and without a lead: only the lead puts rounds on it.
    for (float lead : {400.0f, 0.0f}) {
        SCOPED_TRACE(lead);
        // The two runs are 40000 units apart, since lead is also used as the x offset.
        auto& a = pilot({lead * 100, 500, 0});
        a.LeadSpeed = lead;
        a.AttackDirection = 0.995f;
        a.AttackRate = 100;
        // The target starts about 762 units away and passes at 700: inside 900, and beyond a third
        // of it, 300, so the pilot neither holds fire for range nor breaks away.
        a.DistanceAttack = 900;
        auto& prey = target("Crosser", {lead * 100 - 300, 500, 700}, 100000);
        prey.transform().setRotation(Quaternion::euler(0, 90, 0));
        auto& pf = prey.gameObject().addComponent<FlightSystemCorvane>();
        pf.Speed = 20;
        // A round needs 700 / 400 = 1.75 s to arrive, and at 40 units a second the target has
        // moved 70 units by then. That is the lead required.
        pf.MoveSpeed = 20;  // 40 units a second across the pilot's nose
        flight->Speed = 0;
        flight->MoveSpeed = 0;  // the shooter hangs in the air and only turns
        // A stiff airframe, so what is tested is where the pilot aims, not how the plane lags.
        flight->RotationSpeed = 2500;
        flight->DampingTarget = 50;
        a.Target = &prey.gameObject();
        a.BattlePosition = a.transform().position();
        a.AIstate = AIState::Attacking;
        flight->FollowTarget = true;
        a.TargetTag = {};
        // Eight seconds carry the target 320 units, from 300 left of the nose to 20 right of it.
        world.run(8);
        // A round does 10 damage, so the leading pilot needs more than ten hits, while the other
        // may score two at most.
        if (lead > 0)
            EXPECT_LT(prey.HP, 100000 - 100) << "a leading pilot lands a good share of rounds";
        else
            EXPECT_GT(prey.HP, 100000 - 30) << "aimed at where it is, the rounds pass behind";
        // Rules out a pilot that spared its target simply by not firing.
        EXPECT_GT(shots(), 10);
        destroy(prey.gameObject());
        destroy(a.gameObject());
        world.step();
    }
}

TEST_F(PilotTest, BreakAwayTurnsTheSteeringPointUpAndAside) {
    auto& a = pilot();
    world.step();
    a.TargetTag = {};
    a.DistanceAttack = 300;
    auto& close = target("Close", {0, 500, 90}, 100000);
    a.Target = &close.gameObject();
    a.AIstate = AIState::Attacking;
    world.step();
    // Checked with ASSERT because the steering checks below mean nothing in another state.
    ASSERT_EQ(a.AIstate, AIState::TurnPosition);  // 90 < 300 / 3, in the cone
    const Vector3 p0 = flight->PositionTarget;
    world.step();
    // While breaking away the steering point climbs by half of Speed in a frame.
    EXPECT_NEAR(flight->PositionTarget.y, p0.y + flight->Speed * 0.5f, 1e-3);
    // A target that stays put gives a break-away with no vertical part.
    EXPECT_EQ(a.directionTurn.y, 0);
}

// Calls shootTarget directly to test the draw: AttackRate -1 must let no shot through and 100
// nearly each one. TargetTag is emptied so that the pilot finds no target of its own and adds no
// shots.
TEST_F(PilotTest, FireRateOfTheDrawTable) {
    for (int rate : {-1, 100}) {  // no rounds of the first left when the second counts
        SCOPED_TRACE(rate);
        auto& a = pilot({static_cast<float>(rate) * 100, 500, 0});
        world.step();
        a.TargetTag = {};
        a.AttackRate = rate;
        a.DistanceAttack = 2000;
        const int before = shots();
        // Twenty calls 0.1 s apart take 2 s, less than a round's 4 s Lifetime, so none has expired
        // when shots() is read.
        for (int i = 0; i < 20; ++i) {
            a.shootTarget(a.transform().position() + Vector3(0, 0, 1000));
            world.run(0.1f);
        }
        if (rate >= 99)
            EXPECT_GE(shots() - before, 15);
        else
            EXPECT_EQ(shots() - before, 0);
        destroy(a.gameObject());
        world.step();
    }
}

TEST_F(PilotTest, TurretTurnsOntoTheNearestAndFiresWhenOnIt) {
    SceneObject& gun = world.spawn("Turret");
    gun.transform().setPosition({0, 10, 0});
    SceneObject& barrel = world.spawn("Barrel", &gun.transform());
    auto& l = barrel.addComponent<WeaponLauncherCorvane>();
    l.Missile = round();
    l.InfinityAmmo = true;
    gun.addComponent<WeaponControllerCorvane>();
    auto& look = gun.addComponent<AILookCorvane>();
    look.TargetTag = {"Player"};
    // The far body is straight ahead of the turret and the near one is 90 degrees to its right, so
    // choosing by angle instead of distance would pick the wrong one.
    body("Far", {0, 10, 500}, "Player");
    auto& near = body("Near", {200, 10, 0}, "Player");
    world.step();
    EXPECT_EQ(look.target.get(), &near);
    world.run(3);
    // A dot product above 0.99 means within about 8 degrees of the target.
    EXPECT_GT(Vector3::dot(gun.transform().forward(), Vector3::right()), 0.99f);
    EXPECT_GT(shots(), 3);
}

TEST_F(PilotTest, CameraCyclingLeavesOneCameraAndOneListenerOn) {
    auto camera = [&](const std::string& name, bool on) -> SceneObject& {
        SceneObject& o = world.spawn(name);
        o.addComponent<Camera>().setEnabled(on);
        o.addComponent<AudioListener>().setEnabled(on);
        return o;
    };
    SceneObject& a = camera("CockpitA", false);
    SceneObject& b = camera("CockpitB", false);
    SceneObject& chase = camera("Chase", true);
    chase.setActive(false);  // the scene's list is in place before creation
    auto& view = chase.addComponent<FlightViewCorvane>();
    view.Cameras = {&a, &b};
    chase.setActive(true);  // the view's own camera is appended on creation
    world.step();
    ASSERT_EQ(view.Cameras.size(), 3u);
    // The list is CockpitA, CockpitB, Chase and the index starts at 0, so the first switch goes to
    // CockpitB. The third wraps round to CockpitA.
    const SceneObject* order[] = {&b, &chase, &a, &b};
    for (const SceneObject* expected : order) {
        view.SwitchCameras();
        int cams = 0, listeners = 0;
        // enabled() is added up as 0 or 1, so both a second camera left on and none at all fail
        // the checks below.
        for (SceneObject* o : {&a, &b, &chase}) {
            cams += o->getComponent<Camera>()->enabled();
            listeners += o->getComponent<AudioListener>()->enabled();
        }
        EXPECT_EQ(cams, 1);
        EXPECT_EQ(listeners, 1);
        EXPECT_TRUE(view.Cameras[static_cast<std::size_t>(view.indexCamera)].get() == expected);
        EXPECT_TRUE(expected->getComponent<Camera>()->enabled());
    }
}

TEST_F(PilotTest, AfterTheMissionEndsTheViewComesBackOnItsOwn) {
    body("Plane", {0, 500, 0}).addComponent<FlightSystemCorvane>();
    SceneObject& chase = world.spawn("Chase");
    auto& cam = chase.addComponent<Camera>();
    auto& ear = chase.addComponent<AudioListener>();
    auto& view = chase.addComponent<FlightViewCorvane>();
    world.step();
    // Turning both off stands for a player who has switched to another camera.
    cam.setEnabled(false);
    ear.setEnabled(false);
    world.step(3);
    EXPECT_FALSE(cam.enabled());  // the mission runs: the choice stays
    Global::isGameOver = true;
    world.step();
    EXPECT_TRUE(cam.enabled());
    EXPECT_TRUE(ear.enabled());
    (void)view;
}

// The view is given no target and has to find the plane itself. It starts off its resting place,
// at 20 up and 60 back, so the checks show that it moves there.
TEST_F(PilotTest, ChaseViewSettlesBehindAndAboveAndLooksAhead) {
    SceneObject& plane = body("Plane", {0, 500, 0}, "Player");
    // Held still, so the view's catch-up lag does not enter the distance.
    auto& f = plane.addComponent<FlightSystemCorvane>();
    f.Speed = 0;
    f.MoveSpeed = 0;
    plane.addComponent<PlayerManagerCorvane>();
    SceneObject& chase = world.spawn("Chase");
    chase.transform().setPosition({0, 520, -60});
    auto& view = chase.addComponent<FlightViewCorvane>();
    world.run(15);
    EXPECT_EQ(view.Target.get(), &plane);
    const Vector3 behind = chase.transform().position() - plane.transform().position();
    // The offset (0, 0.5, -1) has length 1.118, so the view should rest 11.18 units from the
    // plane.
    EXPECT_NEAR(behind.magnitude(), 10 * Vector3(0, 0.5f, -1).magnitude(), 0.05);
    EXPECT_GT(behind.y, 3);
    EXPECT_LT(behind.z, -6);
    // The view aims at a point ten units ahead of the plane, not at the plane itself.
    const Vector3 look = plane.transform().position() + Vector3(0, 0, 10) - chase.transform().position();
    EXPECT_GT(Vector3::dot(chase.transform().forward(), look.normalized()), 0.99f);
}

TEST_F(PilotTest, DesktopControlsFlyFireAndThrottle) {
    // Input state is shared, so whatever an earlier test left is cleared before the script is
    // installed.
    Input::state().reset();
    ScriptedInput& script = installScriptedInput(world.engine());
    SceneObject& plane = body("Plane", {0, 500, 0}, "Player");
    auto& f = plane.addComponent<FlightSystemCorvane>();
    SceneObject& barrel = world.spawn("Barrel", &plane.transform());
    barrel.transform().setLocalPosition({0, 0, 4});
    auto& l = barrel.addComponent<WeaponLauncherCorvane>();
    l.Missile = round();
    l.InfinityAmmo = true;
    plane.addComponent<WeaponControllerCorvane>();
    auto& pc = plane.addComponent<PlayerControllerCorvane>();
    world.run(0.5f);
    // While the player's plane exists, its controller keeps the mouse from being read as touches;
    // destroying the plane below must undo that.
    EXPECT_FALSE(Input::mouseTouchEmulation());

    script.press(KeyCode::W);
    world.run(1);
    script.release(KeyCode::W);
    EXPECT_NEAR(pc.desktopThrottle(), 0.8f, 0.05f);
    const float fast = f.MoveSpeed;
    world.run(1);
    EXPECT_GE(f.MoveSpeed, fast - 1);  // the throttle stays where it was set

    script.mouseDown(0, {900, 300});
    world.run(1);
    script.mouseUp(0);
    EXPECT_GT(shots(), 3);
    destroy(plane);
    // The setting is given back when the plane is torn down, so a frame has to pass after destroy
    // before it can be checked.
    world.step();
    EXPECT_TRUE(Input::mouseTouchEmulation());  // given back
    Input::state().reset();
}

}  // namespace
