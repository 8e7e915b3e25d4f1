// The waypoint walkers: the soldier's patrol with its clips and pause handling, the backward
// walkers of helicopters and aircraft, and the rule for resting at a waypoint.
#include "EnemyTestSupport.h"

#include "enemies/PatrolBehavior2.h"
#include "enemies/WalkHandle.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"

#include <functional>

namespace enemytest {
namespace {

// Shared base for the walker tests: a headless world, waypoints on demand and a ready-made
// patrolling soldier whose parts stay reachable through the pointers below.
class WalkerTest : public ::testing::Test {
public:
    // The clock is process-wide and one test changes its scale, so it is reset for whichever test
    // runs next.
    void TearDown() override { Time::reset(); }
    Transform& point(Vector3 at) {
        SceneObject& p = world.spawn("Waypoint");
        p.transform().setPosition(at);
        return p.transform();
    }
    // A soldier on patrol: health, clips, a rigid body held off the ground by no gravity.
    PatrolBehavior& patrolSoldier(std::vector<Ref<Transform>> route, bool stopAtLast) {
        SceneObject& s = world.spawn("Soldier");
        // Inactive while it is put together, so the patrol comes to life with its route, health
        // and clips already in place.
        s.setActive(false);
        status = &s.addComponent<Status>();
        anim = &s.addComponent<Animation>();
        for (const char* name : {"walk", "idle", "idle2"})
            anim->addClip(clip(name));
        body = &s.addComponent<Rigidbody>();
        // A kinematic body ignores gravity and contacts, so any change of position comes from the
        // patrol itself, even when it switches `useGravity` on.
        body->isKinematic = true;
        auto& p = s.addComponent<PatrolBehavior>();
        p.walkPoints = std::move(route);
        p.stopAtLastPoint = stopAtLast;
        p.status = status;
        // These are new clip objects; what ties them to the ones on the Animation is the name, so
        // the names have to match.
        p.patrolWalkAnimationList = {clip("walk")};
        p.patrolIdleAnimationList = {clip("idle"), clip("idle2")};
        s.setActive(true);
        return p;
    }

    TestWorld world;
    Status* status = nullptr;
    Animation* anim = nullptr;
    Rigidbody* body = nullptr;
};

// Steps the patrol frame by frame, logs each change between walking and resting, and then checks
// the log against the route. The gun shares the soldier's object and is watched throughout through
// the bullets it clones.
TEST_F(WalkerTest, PatrolWithStopAtLastPointVisitsEachWaypointThenHandsOverToTheGun) {
    Transform& a = point({0, 0, 5});
    Transform& b = point({5, 0, 5});
    Transform& c = point({5, 0, 0});
    PatrolBehavior& patrol = patrolSoldier({&a, &b, &c}, true);
    // The soldier's gun holds fire while the patrol runs.
    std::vector<BulletSpy::Shot> shots;
    BulletSpy::shots = &shots;
    SceneObject& round = world.spawn("Bullet");
    round.addComponent<BulletSpy>();
    round.addComponent<Rigidbody>().useGravity = false;
    SceneObject& target = world.spawn("Player");
    target.setTag("Player");
    target.transform().setPosition({0, 1, -20});
    // The soldier is already active here, so the gun's fields are filled after it is added, but
    // before the first step gives it a chance to fire.
    auto& gun = patrol.gameObject().addComponent<EnemyAIController>();
    gun.bullet = &round.transform();
    gun.bulletPosition = &patrol.transform();
    gun.status = status;
    gun.patrolBehavior = &patrol;

    // One rest at a waypoint: the index and position on arrival, the wait the patrol drew for
    // itself, and the time it really rested.
    struct Arrival {
        int index;
        Vector3 at;
        float drawnWait;
        float waited = 0;
    };
    std::vector<Arrival> arrivals;
    auto state = patrol.patrolBehaviorState;
    float since = 0;
    world.step();
    EXPECT_EQ(patrol.currentAnimationName, "walk");
    // The loop normally ends when the patrol disables itself; the cap of 2000 frames, 40 s at 0.02
    // s each, only keeps a stuck patrol from hanging the test.
    for (int frame = 0; frame < 2000 && patrol.enabled(); ++frame) {
        world.step();
        if (patrol.patrolBehaviorState != state) {
            state = patrol.patrolBehaviorState;
            if (state == PatrolBehavior::PatrolBehaviorState::WaitingForNextMove) {
                // While the soldier rests, the index still names the point just reached; it moves
                // on when the rest ends.
                arrivals.push_back({patrol.patrolPointIndex, patrol.transform().position(),
                                    patrol.timeToWaitBeforeNextMove});
                EXPECT_NE(patrol.currentAnimationName, "walk");  // resting on an idle clip
                since = Time::time();
            } else {
                // Closes the entry opened on arrival. This relies on the first change being into a
                // rest, so the patrol has to begin in its moving state.
                arrivals.back().waited = Time::time() - since;
            }
        }
    }
    EXPECT_TRUE(shots.empty());
    ASSERT_EQ(arrivals.size(), 3u);
    const Vector3 route[] = {a.position(), b.position(), c.position()};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arrivals[i].index, i);
        // Arrival counts from a short distance away, so the position is only compared to within
        // one unit.
        EXPECT_LT(Vector3::distance(arrivals[i].at, route[i]), 1.0f);
        EXPECT_GE(arrivals[i].drawnWait, 2.0f);
        EXPECT_LE(arrivals[i].drawnWait, 5.0f);
        // A rest can only end on a frame boundary, so it may differ from the drawn wait by up to
        // one frame.
        EXPECT_NEAR(arrivals[i].waited, arrivals[i].drawnWait, TestWorld::kFrame + 1e-4f);
    }
    // Switching itself off is how the patrol reports that it is done. The index has already
    // wrapped from the last point back to 0.
    EXPECT_FALSE(patrol.enabled());
    EXPECT_EQ(patrol.patrolPointIndex, 0);
    // The walk clip started after the last rest still plays on the stopped walker.
    EXPECT_EQ(patrol.currentAnimationName, "walk");

    // The gun takes over a second after the patrol stopped.
    const float stopped = Time::time();
    // The two runs bracket the one-second delay: still silent at 0.96 s, exactly one shot by 1.06
    // s.
    world.run(0.96f);
    EXPECT_TRUE(shots.empty());
    world.run(0.1f);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0].time - stopped, 1.0f, TestWorld::kFrame + 1e-3f);
    BulletSpy::shots = nullptr;
}

// Puts any of the three walkers on a one-point route and reads its state.
template <class W>
struct WalkerKind {
    static void add(SceneObject& o, Transform& p) {
        auto& w = o.addComponent<W>();
        // The walkers name their route differently, and the member is looked up at compile time.
        // The test depends on `W`, so the branch that does not fit is discarded instead of failing
        // to compile.
        if constexpr (requires { w.patrolPoints; })
            w.patrolPoints = {&p};
        else
            w.walkPoints = {&p};
    }
    // Puts the walker straight into a rest of known length, with no need to reach a waypoint or
    // draw a random wait.
    static void wait(SceneObject& o, float seconds) {
        auto* w = o.getComponent<W>();
        w->patrolBehaviorState = W::PatrolBehaviorState::WaitingForNextMove;
        w->timeToWaitBeforeNextMove = seconds;
    }
    static bool moving(SceneObject& o) {
        return o.getComponent<W>()->patrolBehaviorState ==
               W::PatrolBehaviorState::MovingToNextPatrolPoint;
    }
};

TEST_F(WalkerTest, RestEndsOnTheFirstFrameWithNoWaitLeft) {
    // The walkers are checked here through function pointers, which lets one loop drive all three
    // types.
    struct Kind {
        const char* name;
        void (*add)(SceneObject&, Transform&);
        void (*wait)(SceneObject&, float);
        bool (*moving)(SceneObject&);
    };
    const Kind kinds[] = {
        {"PatrolBehavior", WalkerKind<PatrolBehavior>::add, WalkerKind<PatrolBehavior>::wait,
         WalkerKind<PatrolBehavior>::moving},
        {"PatrolBehavior2", WalkerKind<PatrolBehavior2>::add, WalkerKind<PatrolBehavior2>::wait,
         WalkerKind<PatrolBehavior2>::moving},
        {"WalkHandle", WalkerKind<WalkHandle>::add, WalkerKind<WalkHandle>::wait,
         WalkerKind<WalkHandle>::moving},
    };
    Transform& far = point({0, 0, 100});  // never reached
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        SceneObject& o = world.spawn("Walker");
        k.add(o, far);
        world.step();  // past the walker's own start
        // Two frames' worth of waiting, so the second step lands on zero itself and shows that a
        // rest ends at zero, not only below it.
        k.wait(o, 0.04f);
        world.step();  // 0.02 left
        EXPECT_FALSE(k.moving(o));
        world.step();  // exactly none left: on its way
        EXPECT_TRUE(k.moving(o));
        destroy(o);
        world.step();
    }
}

TEST_F(WalkerTest, PatrolHoldsStillThroughAPauseAndWalksOnWithRotationLimited) {
    Transform& far = point({0, 0, 50});
    PatrolBehavior& patrol = patrolSoldier({&far}, false);
    world.run(0.5f);
    EXPECT_TRUE(anim->isPlaying("walk"));
    // Both flags have to stop the patrol in the same way, so the whole sequence runs once for
    // each.
    for (bool* flag : {&Global::isPause, &Global::isSuccess}) {
        SCOPED_TRACE(flag == &Global::isPause ? "pause" : "success");
        // Set anew on each pass, because resuming leaves other constraints behind and the second
        // pass would otherwise not show the change.
        body->constraints = RigidbodyConstraints::FreezeRotation;
        *flag = true;
        world.step();
        const std::string idle = patrol.currentAnimationName;
        EXPECT_TRUE(idle == "idle" || idle == "idle2") << idle;
        EXPECT_FALSE(body->freezeRotation());
        const Vector3 at = patrol.transform().position();
        // One idle clip for the whole pause: with two to choose from, a new pick every frame
        // would have changed it by now.
        for (int i = 0; i < 30; ++i) {
            world.step();
            EXPECT_EQ(patrol.currentAnimationName, idle);
        }
        EXPECT_EQ(patrol.transform().position(), at);
        // `wasPause` stays set for as long as the stop lasts. The first running frame clears it,
        // and that same frame brings back the walk clip and the rotation limits.
        EXPECT_TRUE(patrol.wasPause);

        *flag = false;
        world.step();
        EXPECT_EQ(patrol.currentAnimationName, "walk");
        // Rotation about y stays free, so the soldier can turn toward a waypoint but not tip over.
        EXPECT_EQ(body->constraints,
                  RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
        EXPECT_GT(patrol.transform().position().z, at.z);
        EXPECT_FALSE(patrol.wasPause);
    }
}

TEST_F(WalkerTest, DeadPatrolStillSetsTheClockButNeitherWalksNorAnimates) {
    Transform& far = point({0, 0, 50});
    PatrolBehavior& patrol = patrolSoldier({&far}, false);
    world.step();
    status->hp = 0;
    // No clip has this name, so it survives only if the dead patrol leaves the animation alone.
    patrol.currentAnimationName = "none";
    struct Case {
        float scale;
        float expectedScale;
    };
    // The patrol caps the time scale at 1 but lets slow motion through: 3 becomes 1, while 0.5
    // stays.
    for (const Case c : {Case{3, 1}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(c.scale);
        Time::setTimeScale(c.scale);
        const Vector3 at = patrol.transform().position();
        world.step();
        EXPECT_FLOAT_EQ(Time::timeScale(), c.expectedScale);
        // The physics step follows the scale, 0.02 s at full speed and 0.01 s at half, so it keeps
        // pace with the slowed clock.
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * c.expectedScale);
        EXPECT_EQ(patrol.transform().position(), at);
        EXPECT_EQ(patrol.currentAnimationName, "none");
    }
    Global::isBulletFired = true;  // no gravity while a player bullet flies
    world.step();
    EXPECT_FALSE(body->useGravity);
    // Clearing the flag and stepping once brings gravity back, so the patrol keeps updating it
    // even when dead. The flag is global and must not stay set for later tests.
    Global::isBulletFired = false;
    world.step();
    EXPECT_TRUE(body->useGravity);
}

TEST_F(WalkerTest, BackwardWalkersBackTowardTheirWaypoint) {
    // A helicopter stays level however high its waypoint; an aircraft climbs to it.
    Transform& high = point({0, 30, 60});
    SceneObject& heli = world.spawn("Heli");
    // Both entries are the same point, so the result does not depend on which index the walker
    // starts with.
    heli.addComponent<PatrolBehavior2>().walkPoints = {&high, &high};
    SceneObject& plane = world.spawn("Plane");
    plane.addComponent<WalkHandle>().patrolPoints = {&high};
    world.run(1);
    EXPECT_NEAR(heli.transform().forward().z, -1, 1e-4f);  // facing away from its travel
    EXPECT_NEAR(heli.transform().position().y, 0, 1e-4f);
    // At 2 units a second, one second would cover 2; the frame spent waiting costs 2 * 0.02 =
    // 0.04, leaving 1.96.
    EXPECT_NEAR(heli.transform().position().z, 2 - 0.04f, 0.05f);  // the first frame only waited
    // Both start at the origin, so the waypoint's normalised position is the direction of travel,
    // about (0, 0.447, 0.894). After a second the aircraft should be near (0, 0.89, 1.79).
    const Vector3 toHigh = high.position().normalized();
    EXPECT_LT(Vector3::distance(plane.transform().forward(), -toHigh), 1e-3f);
    EXPECT_NEAR(Vector3::distance(plane.transform().position(), toHigh * 2), 0, 0.05f);
}

TEST_F(WalkerTest, HelicopterWalkerStartsTowardItsSecondWaypoint) {
    Transform& a = point({0, 0, 20});
    Transform& b = point({20, 0, 0});
    struct Case {
        std::vector<Ref<Transform>> route;
        int firstTarget;
    };
    // A single-point route has no second waypoint, so its target stays at index 0; with two points
    // the first target is index 1.
    for (const Case& c : {Case{{&a}, 0}, Case{{&a, &b}, 1}}) {
        SCOPED_TRACE(c.route.size());
        SceneObject& heli = world.spawn("Heli");
        auto& walker = heli.addComponent<PatrolBehavior2>();
        walker.walkPoints = c.route;
        world.step();
        EXPECT_EQ(walker.patrolPointIndex, c.firstTarget);
        EXPECT_EQ(walker.GetCurrentDestinationTf(), c.route[c.firstTarget].get());
        EXPECT_EQ(walker.patrolBehaviorState,
                  PatrolBehavior2::PatrolBehaviorState::MovingToNextPatrolPoint);
        destroy(heli);
        world.step();
    }
}

// No step runs here, so the turn has to come from enabling and disabling alone, and the empty
// route is never walked.
TEST_F(WalkerTest, HelicopterInnerModelTurnsWhileTheWalkerRuns) {
    SceneObject& heli = world.spawn("Heli");
    SceneObject& inner = world.spawn("Inner", &heli.transform());
    // `heliInner` has to be set before the walker is enabled, because that is when the model is
    // turned.
    heli.setActive(false);
    auto& walker = heli.addComponent<PatrolBehavior2>();
    walker.heliInner = &inner.transform();
    heli.setActive(true);
    EXPECT_NEAR(inner.transform().localEulerAngles().y, 280, 1e-3f);
    walker.setEnabled(false);
    EXPECT_EQ(inner.transform().localRotation(), Quaternion::identity());
    // Disabling took the turn back, so enabling again ends at 280 and not at 560 - 360 = 200.
    walker.setEnabled(true);
    EXPECT_NEAR(inner.transform().localEulerAngles().y, 280, 1e-3f);
}

TEST_F(WalkerTest, WalkHandleLoopsOrStopsAtTheLastPoint) {
    struct Case {
        bool stopAtLastPoint;
        bool enabledAfter;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.stopAtLastPoint);
        Transform& a = point({0, 0, 8});
        Transform& b = point({8, 0, 8});
        SceneObject& plane = world.spawn("Plane");
        auto& walker = plane.addComponent<WalkHandle>();
        walker.patrolPoints = {&a, &b};
        walker.stopAtLastPoint = c.stopAtLastPoint;
        // The start and the two points are 8 units apart along the route, so a leg takes about 0.8
        // s and with its 0.5 s rest 1.3 s. Three legs come to 3.9 s, within the 200 frames (4 s)
        // below.
        walker.patrolWalkSpeed = 10;
        // Equal limits take the chance out of the random wait.
        walker.delayAtPatrolPointMin = walker.delayAtPatrolPointMax = 0.5f;
        // Holds the starting index and then each new one, so it reads as the order in which
        // waypoints were targeted.
        std::vector<int> targets{walker.patrolPointIndex};
        for (int i = 0; i < 200; ++i) {
            world.step();
            if (walker.patrolPointIndex != targets.back())
                targets.push_back(walker.patrolPointIndex);
            // Checked after the index is recorded, so a wrap back to 0 on the frame the walker
            // stops is still logged.
            if (!walker.enabled()) break;
        }
        EXPECT_EQ(walker.enabled(), c.enabledAfter);
        if (c.stopAtLastPoint) {
            // The index goes back to 0 even when the walker stops at the last point, as it does
            // for the soldier's patrol.
            EXPECT_EQ(targets, (std::vector<int>{0, 1, 0}));
        } else {
            ASSERT_GE(targets.size(), 4u);  // still going round
            EXPECT_EQ(std::vector<int>(targets.begin(), targets.begin() + 4),
                      (std::vector<int>{0, 1, 0, 1}));
        }
        destroy(plane);
        world.step();
    }
}

TEST_F(WalkerTest, WalkersHoldStillWhileTheMissionIsStopped) {
    Transform& far = point({0, 0, 100});
    SceneObject& heli = world.spawn("Heli");
    heli.addComponent<PatrolBehavior2>().walkPoints = {&far};
    SceneObject& plane = world.spawn("Plane");
    plane.addComponent<WalkHandle>().patrolPoints = {&far};
    // Gets both walkers past their first frames and moving, so that standing still later can only
    // come from the flag.
    world.step(3);
    struct Case {
        const char* name;
        bool* flag;
        bool heliHolds;  // the helicopter walker stops for the pause only
    };
    const Case cases[] = {{"pause", &Global::isPause, true},
                          {"success", &Global::isSuccess, false},
                          {"game over", &Global::isGameOver, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.flag = true;
        const Vector3 heliAt = heli.transform().position(), planeAt = plane.transform().position();
        world.step(5);
        EXPECT_EQ(plane.transform().position(), planeAt);
        // Checks both ways: the helicopter must hold for the pause and must have moved under the
        // other two flags.
        EXPECT_EQ(heli.transform().position() == heliAt, c.heliHolds);
        *c.flag = false;
        // With the flag cleared, a single step has to set the aircraft moving again; each case
        // therefore starts with no flag left over.
        world.step();
        EXPECT_NE(plane.transform().position(), planeAt);
    }
}

TEST_F(WalkerTest, HitSoundIsItsOwnObjectHeardFarOffAndGoneWhenTheClipEnds) {
    SceneObject& ears = world.spawn("Ears");
    ears.addComponent<AudioListener>();
    // Twice the source's minimum distance of 150, which is what the gain check below relies on.
    ears.transform().setPosition({0, 0, 300});
    WalkHandle& walker = world.spawn("Plane").addComponent<WalkHandle>();

    walker.PlayAudioClipAnimalHit(nullptr, {}, 1);
    EXPECT_EQ(world.scene().find("Animal Hit"), nullptr);  // no clip, nothing to hear

    walker.PlayAudioClipAnimalHit(sound("hit", 0.2f), {0, 0, 0}, 0.6f);
    // A Ref goes empty once its object is destroyed, so it can still be tested after the sound has
    // ended.
    Ref<SceneObject> holder = world.scene().find("Animal Hit");
    ASSERT_TRUE(holder);
    auto* source = holder->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->volume, 0.6f);
    EXPECT_EQ(source->minDistance, 150.0f);
    EXPECT_EQ(source->spatialBlend, 1.0f);
    EXPECT_TRUE(source->isPlaying());
    world.step();
    // Full volume out to 150 m, half of it at twice that.
    EXPECT_NEAR(source->outputGain(), 0.6f * 0.5f, 1e-5f);

    // The 0.2 s clip lasts ten frames of 0.02 s. With the step above this makes nine, so the
    // object must still exist; the tenth, below, removes it.
    world.step(8);
    EXPECT_TRUE(holder);
    world.step();
    EXPECT_FALSE(holder);
    EXPECT_EQ(world.scene().find("Animal Hit"), nullptr);
}

}  // namespace
}  // namespace enemytest
