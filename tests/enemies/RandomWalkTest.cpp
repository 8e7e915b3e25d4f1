// The scattered clone's wander: where it draws its targets, how it walks and turns to them, how
// it steps aside from an obstacle ahead, and that it stands still while the mission is stopped.
#include "combat/Status.h"
#include "enemies/RandomWalk.h"
#include "platform/physics/PrimitiveColliders.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FlagsGuard {
    FlagsGuard() { reset(); }
    ~FlagsGuard() { reset(); }
    static void reset() {
        Global::isPause = Global::isGameOver = Global::isSuccess = false;
        Global::isGameStarted = true;
        Global::playerHealth = 100;
    }
};

class RandomWalkTest : public ::testing::Test {
protected:
    RandomWalk& walker(Vector3 home = {0, 0, 0}) {
        SceneObject& o = world.spawn("Scattered");
        o.transform().setPosition(home);
        status = &o.addComponent<Status>();
        auto& w = o.addComponent<RandomWalk>();
        w.Speed = 3;
        w.walkRange = 8;
        w.mask = 1;  // the Default layer, where the test's walls stand
        w.turnDisFromCollider = 4;
        return w;
    }

    SceneObject& wall(Vector3 at, Vector3 size, const char* tag = "Untagged") {
        SceneObject& o = world.spawn("Wall");
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }

    FlagsGuard flags;
    TestWorld world;
    Status* status = nullptr;
};

TEST_F(RandomWalkTest, DrawsItsTargetsInsideTheSquareAroundHomeOrStepsAwayWhenTooClose) {
    const Vector3 home{40, 2, -30};
    RandomWalk& w = walker(home);
    world.step();  // before the first frame: home recorded
    EXPECT_EQ(w.positionFrom1StTime, home);
    int inside = 0, pushed = 0;
    for (int draw = 0; draw < 300; ++draw) {
        w.timethink = 0;  // a new target this frame
        const Vector3 here = w.transform().position();
        world.step();
        const Vector3 t = w.targetPosition;
        SCOPED_TRACE(testing::Message() << "draw " << draw << " from (" << here.x << ", "
                                        << here.z << ") to (" << t.x << ", " << t.z << ")");
        ASSERT_GE(w.timethink, 500);
        ASSERT_LT(w.timethink, 800);
        EXPECT_FLOAT_EQ(t.y, here.y) << "the walk keeps its own height";
        const bool inSquare = std::abs(t.x - home.x) <= w.walkRange &&
                              std::abs(t.z - home.z) <= w.walkRange;
        const bool awayAlongX = t.x == here.x + w.walkRange && t.z == here.z;
        EXPECT_TRUE(inSquare || awayAlongX);
        if (awayAlongX) {
            ++pushed;
        } else {
            ++inside;
            // A draw that lands this close is replaced by the step along x. The draw sits at
            // height 0, so the walker's own height counts in the distance.
            EXPECT_GE(Vector3::distance({t.x, 0, t.z}, here), 5.0f);
        }
    }
    // Both outcomes happen over many draws in a square only 16 wide.
    EXPECT_GT(inside, 0);
    EXPECT_GT(pushed, 0);
}

TEST_F(RandomWalkTest, WalksToItsTargetAtItsSpeedAndTurnsToFaceIt) {
    RandomWalk& w = walker();
    world.step();
    w.timethink = 1000;  // no new draw while it walks
    w.targetPosition = {6, 0, 0};
    const float stepLength = w.Speed * world.frameLength();
    Vector3 last = w.transform().position();
    for (int i = 0; i < 30; ++i) {
        world.step();
        const Vector3 p = w.transform().position();
        EXPECT_NEAR(Vector3::distance(p, last), stepLength, 1e-4f) << "frame " << i;
        EXPECT_GT(p.x, last.x);
        last = p;
    }
    EXPECT_EQ(w.playerStatus, RandomWalk::PLAYER_STATUS::WALK);
    // Its heading swings round from +z to the target's +x within a second or so.
    EXPECT_GT(Vector3::dot(w.transform().forward(), {1, 0, 0}), 0.95f);
    world.run(3);
    EXPECT_NEAR(w.transform().position().x, 6, 1e-4f) << "it stops on the target";
}

TEST_F(RandomWalkTest, AnObstacleAheadSendsItToTheFirstFreeSide) {
    struct Case {
        const char* name;
        bool wallAhead, wallEast, wallWest;
        const char* aheadTag;
        Vector3 target;  // the target it takes, from the origin facing +z
    };
    const Case cases[] = {
        {"open ground", false, false, false, "Untagged", {0, 0, 30}},
        {"a wall ahead", true, false, false, "Untagged", {10, 0, 0}},
        {"ahead and east blocked", true, true, false, "Untagged", {-10, 0, 0}},
        {"ahead, east and west blocked", true, true, true, "Untagged", {0, 0, -10}},
        {"the player ahead", true, false, false, "Player", {0, 0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w(1);
        SceneObject& o = w.spawn("Scattered");
        auto& own = o.addComponent<Status>();
        auto& walk = o.addComponent<RandomWalk>();
        walk.mask = 1;
        walk.turnDisFromCollider = 4;
        auto block = [&](Vector3 at, Vector3 size, const char* tag) {
            SceneObject& b = w.spawn("Wall");
            b.setTag(tag);
            b.transform().setPosition(at);
            b.addComponent<BoxCollider>().size = size;
        };
        if (c.wallAhead) block({0, 0, 3}, {2, 4, 1}, c.aheadTag);
        if (c.wallEast) block({5, 0, 0}, {1, 4, 4}, "Untagged");
        if (c.wallWest) block({-5, 0, 0}, {1, 4, 4}, "Untagged");
        // Its first frame held by a hit reaction, so it still stands at the origin facing +z.
        own.isHited = true;
        w.step();
        own.isHited = false;
        walk.timethink = 1000;
        walk.targetPosition = {0, 0, 30};
        w.step();
        EXPECT_NEAR(walk.targetPosition.x, c.target.x, 1e-4f);
        EXPECT_NEAR(walk.targetPosition.z, c.target.z, 1e-4f);
    }
}

TEST_F(RandomWalkTest, StandsStillWhileTheMissionIsStoppedAndInAHitReaction) {
    RandomWalk& w = walker();
    world.step();
    w.timethink = 1000;
    w.targetPosition = {0, 0, 50};
    world.step(5);
    ASSERT_EQ(w.playerStatus, RandomWalk::PLAYER_STATUS::WALK);

    struct Stop {
        const char* name;
        bool* flag;
        bool idles;  // a pause or a won mission sets it idle; a lost one only stops it
    };
    for (const Stop s : {Stop{"paused", &Global::isPause, true},
                         Stop{"won", &Global::isSuccess, true},
                         Stop{"lost", &Global::isGameOver, false}}) {
        SCOPED_TRACE(s.name);
        *s.flag = true;
        const Vector3 held = w.transform().position();
        world.step(20);
        EXPECT_EQ(w.transform().position(), held);
        EXPECT_EQ(w.playerStatus, s.idles ? RandomWalk::PLAYER_STATUS::IDLE
                                          : RandomWalk::PLAYER_STATUS::WALK);
        *s.flag = false;
        world.step(2);
        EXPECT_EQ(w.playerStatus, RandomWalk::PLAYER_STATUS::WALK);
        EXPECT_GT(w.transform().position().z, held.z) << "it walks on once the mission runs";
    }

    status->isHited = true;
    const Vector3 held = w.transform().position();
    world.step(20);
    EXPECT_EQ(w.transform().position(), held) << "a hit reaction holds it";
    status->isHited = false;
    status->hp = 0;
    world.step(20);
    EXPECT_EQ(w.transform().position(), held) << "a dead clone no longer wanders";
}

}  // namespace
