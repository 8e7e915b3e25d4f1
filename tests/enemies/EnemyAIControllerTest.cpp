// The soldier's gun: when it fires, how bursts, magazine and reload pace it, where its bullets go,
// and when it holds fire.
#include "EnemyTestSupport.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/CharacterController.h"

#include <cmath>
#include <set>

namespace enemytest {
namespace {

constexpr float kFrame = TestWorld::kFrame;

// Runs of shots separated by more than half a second.
std::vector<std::vector<float>> bursts(const std::vector<float>& times) {
    // Times must be ascending. Each is compared with the last shot of the current run, so 3.6,
    // 3.8, 4.8 gives {3.6, 3.8} and {4.8}: the 0.2 s between shots stays under the limit and the
    // pause of 1 s exceeds it.
    std::vector<std::vector<float>> out;
    for (float t : times) {
        if (out.empty() || t - out.back().back() > 0.5f) out.emplace_back();
        out.back().push_back(t);
    }
    return out;
}

TEST_F(SoldierTest, FirstShotComesOneSecondAfterCreationFromTheMuzzle) {
    makeSoldier();
    EXPECT_TRUE(anim->isPlaying("idle"));
    ASSERT_TRUE(gun->audioSource);
    EXPECT_EQ(gun->audioSource->clip()->name(), "burst");

    // Stops one frame short of the first shot, so the single step after it pins the moment to that
    // frame.
    EXPECT_TRUE(shotTimesUntil(0.98f).empty());
    world.step();  // t = 1.0
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0].time, 1.0f, 1e-4f);
    EXPECT_TRUE(anim->isPlaying("fire"));
    EXPECT_FALSE(anim->isPlaying("idle"));
    EXPECT_TRUE(gun->audioSource->isPlaying());
    EXPECT_EQ(gun->playerStatus, EnemyAIController::PLAYER_STATUS::ATTACK);

    // The template carries the shooter, so the clone knows who fired it.
    EXPECT_EQ(bulletTemplate->getComponent<EnemyBulletCollision>()->status.get(), status);
    SceneObject* round = shots[0].bullet.get();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->getComponent<EnemyBulletCollision>()->status.get(), status);
    // The round takes the player's rotation, not the muzzle's or the soldier's; its flight is set
    // by its velocity.
    EXPECT_EQ(round->transform().rotation(), player->transform().rotation());
    EXPECT_EQ(world.countNamed("Flash(Clone)"), 1);  // the flash shows for a frame
    EXPECT_EQ(gun->currentBulletsInMagazine, 29);

    world.step();
    EXPECT_EQ(world.countNamed("Flash(Clone)"), 0);
    // The round was fired one step before this run, so its 2.5 s are over by the end.
    world.run(2.5f);
    EXPECT_FALSE(shots[0].bullet);  // gone after its 2.5 s
}

TEST_F(SoldierTest, BurstsOfFifteenWithAPauseAndAReloadEveryThirtyRounds) {
    makeSoldier();
    const std::vector<float> inTenSeconds = shotTimesUntil(10);
    EXPECT_EQ(inTenSeconds.size(), 30u);
    // Reloading from the 30th round's pause on: 8.6 s to 10.6 s.
    EXPECT_TRUE(anim->isPlaying("reload"));
    EXPECT_EQ(gun->playerStatus, EnemyAIController::PLAYER_STATUS::RELOAD);
    // The magazine is filled when the reload begins, not when it ends: the clip is still playing,
    // yet 30 rounds are in and the reserve has paid for them.
    EXPECT_EQ(gun->currentBulletsInMagazine, 30);
    EXPECT_EQ(gun->totalBullets, 900000 - 30);

    // Bursts start at 1.0, 4.8 (1 s after the 15th shot at 3.8) and 10.6 (1 s after the 30th at
    // 7.6, plus the 2 s reload), with shots 0.2 s apart.
    const auto runs = bursts(shotTimesUntil(12));
    // shotTimesUntil returns the record from the first shot on, not just the shots added by this
    // call, which is why all three runs appear.
    ASSERT_EQ(runs.size(), 3u);
    const float starts[] = {1.0f, 4.8f, 10.6f};
    // From 10.6 the eighth shot falls at 10.6 + 7 * 0.2 = 12.0, the end of the watched time.
    const std::size_t sizes[] = {15, 15, 8};  // the third runs to 12.0
    for (std::size_t b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        ASSERT_EQ(runs[b].size(), sizes[b]);
        for (std::size_t i = 0; i < runs[b].size(); ++i)
            EXPECT_NEAR(runs[b][i], starts[b] + 0.2f * static_cast<float>(i), 1e-3f) << i;
    }
    EXPECT_EQ(gun->playerStatus, EnemyAIController::PLAYER_STATUS::ATTACK);
}

TEST_F(SoldierTest, IdleClipReturnsDuringThePauseAfterABurst) {
    makeSoldier();
    shotTimesUntil(3.9f);  // the 15th shot fell at 3.8
    EXPECT_EQ(shots.size(), 15u);
    EXPECT_TRUE(anim->isPlaying("idle"));
    EXPECT_EQ(gun->playerStatus, EnemyAIController::PLAYER_STATUS::IDLE);
    // The burst counter is back at 0 in the pause, ready for another full fifteen.
    EXPECT_EQ(gun->countBullets, 0);
}

// The magazine is checked once per shot and not per bullet, so a shot that has begun is always
// completed.
TEST_F(SoldierTest, ShotOfThreeFromAMagazineOfTwoStillFiresThree) {
    makeSoldier(false, [](EnemyAIController& g) {
        g.totalBulletsFireInSingleShoot = 3;
        g.currentBulletsInMagazine = 2;
    });
    shotTimesUntil(1.1f);
    ASSERT_EQ(shots.size(), 3u);
    for (const auto& s : shots)
        EXPECT_EQ(s.time, shots[0].time);
    // 2 - 3 = -1: the count may go below zero, and code that tests for an empty magazine must not
    // compare it with exactly 0.
    EXPECT_EQ(gun->currentBulletsInMagazine, -1);
    EXPECT_FALSE(gun->isReloading);

    shotTimesUntil(1.3f);  // the next firing step reloads instead of firing
    EXPECT_EQ(shots.size(), 3u);
    EXPECT_TRUE(gun->isReloading);
    // The refill brings the count to the full 30, with no trace of the missing round.
    EXPECT_EQ(gun->currentBulletsInMagazine, 30);
    EXPECT_TRUE(anim->isPlaying("reload"));
}

TEST_F(SoldierTest, ReloadTakesWhatTheReserveHolds) {
    struct Case {
        int reserve;
        int magazineAfter;
        int reserveAfter;
        bool firesAgain;
    };
    // The refill is the smaller of the magazine size and the reserve: 900 gives 30 and leaves 870,
    // while 10 gives 10 and leaves 0.
    const Case cases[] = {
        {900, 30, 870, true},
        {10, 10, 0, true},
        {0, 0, 0, false},  // out of ammunition: reloading for good
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reserve);
        shots.clear();
        makeSoldier(false, [&](EnemyAIController& g) {
            g.currentBulletsInMagazine = 0;
            g.totalBullets = c.reserve;
        });
        // Time runs on from row to row, so the limit is relative. The first firing step, 1 s after
        // creation, finds the magazine empty and starts the reload.
        shotTimesUntil(Time::time() + 1.05f);
        EXPECT_TRUE(gun->isReloading);
        EXPECT_EQ(gun->currentBulletsInMagazine, c.magazineAfter);
        EXPECT_EQ(gun->totalBullets, c.reserveAfter);
        // Long enough for the 2 s reload to end and firing to start, so silence here means that
        // the soldier is out of ammunition.
        shotTimesUntil(Time::time() + 3);
        EXPECT_EQ(!shots.empty(), c.firesAgain);
        destroy(*soldier);
        world.step();
    }
}

TEST_F(SoldierTest, HoldsFireAndTurnWhileStopped) {
    struct Case {
        const char* name;
        std::function<void(SoldierTest&, bool)> stop;  // true: stop, false: resume
        // Seconds from the release to the next shot. Most causes restart the one-second wait,
        // whereas a hit reaction lets the soldier fire almost at once.
        float resumeDelay;                             // < 0: never fires again
    };
    const Case cases[] = {
        {"pause", [](SoldierTest&, bool on) { Global::isPause = on; }, 1},
        {"game over", [](SoldierTest&, bool on) { Global::isGameOver = on; }, 1},
        {"success", [](SoldierTest&, bool on) { Global::isSuccess = on; }, 1},
        {"patrolling", [](SoldierTest& t, bool on) { t.patrol->setEnabled(on); }, 1},
        // A hit reaction holds the soldier only for its own frames.
        {"hit reaction", [](SoldierTest& t, bool on) { t.status->isHited = on; }, 0},
        {"dead", [](SoldierTest& t, bool) { t.status->hp = 0; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shots.clear();
        makeSoldier(true, [](EnemyAIController&) {});
        // An enabled patrol holds fire by itself, so it is switched off to let the soldier shoot
        // before the row's own cause is applied.
        patrol->setEnabled(false);
        shotTimesUntil(Time::time() + 1.5f);
        ASSERT_FALSE(shots.empty());

        c.stop(*this, true);
        player->transform().setPosition({20, 1.5f, 0});  // a turn would show
        const Quaternion facing = soldier->transform().rotation();
        // The shots fired before the stop are the baseline; the count must not move during the 2 s
        // that follow.
        const std::size_t before = shots.size();
        world.run(2);
        EXPECT_EQ(shots.size(), before);
        EXPECT_EQ(soldier->transform().rotation(), facing);

        c.stop(*this, false);
        const float resumed = Time::time();
        shotTimesUntil(resumed + 1.5f);
        // Health is not restored by the second call, so a dead soldier must stay silent.
        if (c.resumeDelay < 0) {
            EXPECT_EQ(shots.size(), before);
        } else {
            ASSERT_GT(shots.size(), before);
            // Together with the next check this accepts a shot from the exact delay up to two
            // frames later, as the release need not coincide with a firing step.
            EXPECT_NEAR(shots[before].time - resumed, c.resumeDelay + kFrame, kFrame + 1e-3f);
            EXPECT_GE(shots[before].time - resumed, c.resumeDelay);
            EXPECT_NEAR(soldier->transform().forward().x, 1, 0.01f);  // now facing the player
        }
        Global::isPause = Global::isGameOver = Global::isSuccess = false;
        destroy(*soldier);
        world.step();
    }
}

TEST_F(SoldierTest, TurnsOnlyAboutTheVerticalAxis) {
    makeSoldier();
    player->transform().setPosition({-10, 8, 10});  // up and to the side
    world.run(0.5f);
    const Vector3 e = soldier->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    // Seen from the origin, (-10, 10) in x and z is 45 degrees to the left of +z, which reads as
    // 360 - 45 = 315. The height of 8 plays no part.
    EXPECT_NEAR(e.y, 315, 0.5f);
    EXPECT_GT(gun->extraRotateTime, Time::time());
}

// Subtracts the straight aim from each bullet's velocity and reduces the rest to a sign per axis,
// so "00+" means a push along +z alone. The patterns seen over 400 shots are then compared with
// the table.
TEST_F(SoldierTest, SpreadFollowsTheTableAndOneShotInThreeFliesStraight) {
    makeSoldier(false, [](EnemyAIController& g) {
        // Three bullets per shot reveal whether they share a pattern. The huge magazine keeps
        // reloads out and the zero fire rate gathers shots quickly.
        g.totalBulletsFireInSingleShoot = 3;
        g.maximumBulletsInMagazine = 100000;
        g.currentBulletsInMagazine = 100000;
        g.fireRate = 0;
    });
    const Vector3 muzzle = kMuzzleAt;
    // Rounds fly at 100 units per second, so a straight one leaves no remainder after this is
    // subtracted.
    const Vector3 aimed = (kPlayerAt - muzzle).normalized() * 100;
    int straight = 0, shotsSeen = 0;
    std::set<std::string> patterns;
    std::size_t read = 0;
    while (shotsSeen < 400) {
        world.step();
        // Shots are read in the step that fired them, because a round is destroyed after 2.5 s and
        // its velocity could no longer be looked up.
        for (; read < shots.size(); read += 3) {
            ASSERT_LE(read + 3, shots.size());  // three bullets per shot
            std::string shape;
            for (std::size_t i = read; i < read + 3; ++i) {
                const Vector3 off = shots[i].bullet->getComponent<Rigidbody>()->velocity() - aimed;
                std::string s;
                for (float d : {off.x, off.y, off.z}) {
                    const float m = std::fabs(d);
                    if (m < 1e-3f) {
                        s += '0';
                        continue;
                    }
                    // An offset is a whole number from 4 to 7, both ends included. Bullets of one
                    // shot may differ in size, since only their signs are compared.
                    EXPECT_NEAR(m, std::round(m), 1e-3f);
                    EXPECT_GE(m, 4 - 1e-3f);
                    EXPECT_LE(m, 7 + 1e-3f);
                    s += d > 0 ? '+' : '-';
                }
                if (i == read) shape = s;
                EXPECT_EQ(s, shape) << "one pattern per shot";
            }
            patterns.insert(shape);
            straight += shape == "000";
            ++shotsSeen;
        }
    }
    EXPECT_EQ(patterns, (std::set<std::string>{"00+", "00-", "---", "0-0", "+00", "-00", "000"}));
    // With 400 shots the standard deviation of the share is about 0.024, so 0.07 allows roughly
    // three of them.
    EXPECT_NEAR(static_cast<float>(straight) / static_cast<float>(shotsSeen), 1.0f / 3, 0.07f);
}

// The player's rig has its transform at the feet, on the emplacement's floor: aimed there, the
// straight rounds would all end in the floor.
TEST_F(SoldierTest, RoundsGoForTheMiddleOfThePlayersBodyNotItsFeet) {
    auto& capsule = player->addComponent<CharacterController>();
    // Half of the height of 1.8, which puts the capsule's bottom at the transform, as on a rig
    // whose origin is at the feet.
    capsule.center = {0, 0.9f, 0};
    capsule.height = 1.8f;
    capsule.radius = 0.35f;
    makeSoldier(false, [](EnemyAIController& g) {
        // A zero range removes the offset from the spread patterns too, so the first round can be
        // compared exactly whichever pattern it drew.
        g.bulletDistortionRangeMin = g.bulletDistortionRangeMax = 0;  // every round straight
    });
    shotTimesUntil(1.01f);
    ASSERT_FALSE(shots.empty());
    const Vector3 v = shots[0].bullet->getComponent<Rigidbody>()->velocity();
    const Vector3 body = kPlayerAt + Vector3(0, 0.9f, 0);
    EXPECT_LT(Vector3::distance(v, (body - kMuzzleAt).normalized() * 100), 1e-3f);
}

// The order is obeyed only by a living soldier that is not walking, not reacting to a hit and has
// a route to take.
TEST_F(SoldierTest, ChangePositionSendsAnIdleSoldierOnARoute) {
    SceneObject& a = world.spawn("A");
    SceneObject& b = world.spawn("B");
    struct Case {
        const char* name;
        bool patrolOn;
        bool hited;
        int hp;
        bool routes;
        bool sent;
    };
    const Case cases[] = {
        {"idle soldier", false, false, 100, true, true},
        {"already walking", true, false, 100, true, false},
        {"in a hit reaction", false, true, 100, true, false},
        {"dead", false, false, 0, true, false},
        {"no routes", false, false, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeSoldier(true, [&](EnemyAIController& g) {
            if (c.routes) g.positionPoints = {PositionPoints{{&a.transform(), &b.transform()}}};
        });
        patrol->setEnabled(c.patrolOn);
        status->isHited = c.hited;
        status->hp = c.hp;
        // True in every row, so it tells that the message found a receiver and not that the
        // soldier set off.
        EXPECT_TRUE(Messages::send(*soldier, "ChangePosition"));
        EXPECT_EQ(patrol->enabled(), c.patrolOn || c.sent);
        // Taking the order copies the two points of the route into the patrol; a refusal leaves
        // its list empty, even when the patrol was already on.
        EXPECT_EQ(patrol->walkPoints.size(), c.sent ? 2u : 0u);
        destroy(*soldier);
        world.step();
    }
}

TEST_F(SoldierTest, DestructionAnnouncesTheSpawnId) {
    std::vector<std::string> ids;
    EventToken token =
        EnemyAIController::OnDestroyed.subscribe([&](std::string id) { ids.push_back(id); });
    makeSoldier(false, [](EnemyAIController& g) { g.id = "point-3"; });
    world.step();
    destroy(*soldier);
    // The announcement comes with the removal, which this step carries out.
    world.step();
    // The event is static and the handler refers to the local list, so it must be detached before
    // the test returns. It also sets up the case without listeners below.
    EnemyAIController::OnDestroyed.unsubscribe(token);
    EXPECT_EQ(ids, std::vector<std::string>{"point-3"});

    makeSoldier();  // nobody listening: nothing to tell
    destroy(*soldier);
    world.step();
    EXPECT_EQ(ids.size(), 1u);
}

}  // namespace
}  // namespace enemytest
