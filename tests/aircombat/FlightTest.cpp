// The flight model: speed along the nose, the stick rates in the plane's frame, simple-control
// levelling, the autopilot's follow and hold, and the throttle.
#include "AircombatTestSupport.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace {

class FlightTest : public AircombatTest {
protected:
    FlightSystemCorvane& plane(Vector3 at = {0, 500, 0}, Quaternion facing = Quaternion::identity()) {
        SceneObject& o = body("Plane", at);
        o.transform().setRotation(facing);
        rb = o.getComponent<Rigidbody>();
        flight = &o.addComponent<FlightSystemCorvane>();
        return *flight;
    }
    Vector3 nose() const { return flight->transform().forward(); }

    Rigidbody* rb = nullptr;
    FlightSystemCorvane* flight = nullptr;
};

TEST_F(FlightTest, FliesAlongItsNoseAndSpeedsUpTowardsTwiceTheBaseSpeed) {
    plane({0, 500, 0}, Quaternion::euler(0, 90, 0));
    world.step();
    EXPECT_EQ(rb->mass, 30);  // Mess
    EXPECT_TRUE(rb->velocity().normalized() == Vector3(1, 0, 0)) << rb->velocity().x;
    EXPECT_NEAR(rb->velocity().magnitude(), 60, 0.01);  // Speed + MoveSpeed at rest
    world.run(20);
    EXPECT_NEAR(rb->velocity().magnitude(), 100, 0.5);
    EXPECT_NEAR(flight->transform().position().y, 500, 0.01);
    EXPECT_GT(flight->transform().position().x, 1500);
}

TEST_F(FlightTest, StickRatesTurnThePlaneInItsOwnFrameEachStep) {
    struct Case {
        const char* name;
        float pitch, yaw, roll;
        Vector3 noseAfter10;  // after ten steps at these rates
    };
    const float s = std::sin(20 * Mathf::Deg2Rad), c = std::cos(20 * Mathf::Deg2Rad);
    const Case cases[] = {
        {"pitch 2: the nose goes down 20 degrees", 2, 0, 0, {0, -s, c}},
        {"yaw 2: the nose goes right 20 degrees", 0, 2, 0, {s, 0, c}},
        {"roll only: the nose stays", 0, 0, 3, {0, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        plane();
        world.step();  // first frame: start, mainRot from the pose
        flight->pitch = k.pitch;
        flight->yaw = k.yaw;
        flight->roll = k.roll;
        // Yaw decays each step; hold it so the rate is the one under test.
        for (int i = 0; i < 10; ++i) {
            flight->yaw = k.yaw;
            world.step();
        }
        EXPECT_TRUE(nose() == k.noseAfter10) << nose().x << " " << nose().y << " " << nose().z;
        EXPECT_TRUE(rb->velocity().normalized() == nose());
        destroy(flight->gameObject());
        world.step();
    }
}

TEST_F(FlightTest, AxisControlEasesTheRatesAndClampsTheStick) {
    plane();
    world.step();
    flight->AxisControl({10, -10});  // far past the limits (2, 1)
    const float dt = Time::deltaTime();
    EXPECT_NEAR(flight->roll, 2 * 3 * dt, 1e-5);
    EXPECT_NEAR(flight->pitch, -1 * 2 * dt, 1e-5);
    EXPECT_EQ(flight->LimitAxisControl.y, 1);

    flight->SimpleControl = true;
    flight->AxisControl({0, 0});
    EXPECT_EQ(flight->LimitAxisControl.y, 2);
    flight->SimpleControl = false;
    flight->AxisControl({0, 0});
    EXPECT_EQ(flight->LimitAxisControl.y, 2);  // stays after simple control is off
}

TEST_F(FlightTest, SimpleControlLevelsTheBankToOneDegree) {
    plane({0, 500, 0}, Quaternion::euler(0, 0, 40));
    flight->SimpleControl = true;
    flight->FixedZ = true;
    world.run(30);
    float bank = flight->transform().eulerAngles().z;
    EXPECT_NEAR(bank, 1, 0.05);
    // Without the fixed axis the bank is kept.
    plane({0, 5000, 0}, Quaternion::euler(0, 0, 40));
    flight->SimpleControl = true;
    world.run(5);
    bank = flight->transform().eulerAngles().z;
    EXPECT_NEAR(bank, 40, 0.05);
}

TEST_F(FlightTest, ThrottleLerpsTowardsSpeedMaxAndHasNoBrake) {
    plane();
    world.step();
    const float dt = Time::deltaTime();
    const float before = flight->MoveSpeed;
    flight->SpeedUp(-1);
    flight->SpeedUp(std::nanf(""));
    EXPECT_EQ(flight->MoveSpeed, before);
    flight->SpeedUp(1);
    EXPECT_NEAR(flight->MoveSpeed, before + (60 - before) * 10 * dt, 1e-4);
    const float once = flight->MoveSpeed;
    flight->SpeedUp();
    EXPECT_NEAR(flight->MoveSpeed, once + (60 - once) * 10 * dt, 1e-4);
}

TEST_F(FlightTest, FollowTurnsTheNoseOntoTheTargetPoint) {
    plane();
    flight->AutoPilot = true;
    flight->FollowTarget = true;
    // Far out to the right and a little ahead, so the plane cannot overfly it.
    const Vector3 goal(6000, 500, 2000);
    flight->PositionTarget = goal;
    flight->positionTarget = goal;  // already settled on it
    auto angleToGoal = [&] {
        return Vector3::angle(nose(), goal - flight->transform().position());
    };
    const float start = angleToGoal();
    EXPECT_GT(start, 70);
    world.step();
    // The nudge banks the plane into a target on its right.
    const float bank = flight->transform().eulerAngles().z;
    EXPECT_GT(bank, 180) << bank;  // a negative bank reads as 350 and so on
    world.run(20);
    EXPECT_LT(angleToGoal(), 10);
    EXPECT_TRUE(rb->velocity().normalized() == nose());
}

TEST_F(FlightTest, FollowAStraightAheadTargetAddsNoNudgeAndAutopilotAloneHoldsTheHeading) {
    plane();
    flight->AutoPilot = true;
    flight->FollowTarget = true;
    flight->PositionTarget = flight->positionTarget = {0, 500, 100000};
    world.run(2);
    EXPECT_TRUE(flight->transform().rotation() == Quaternion::identity());

    flight->FollowTarget = false;
    flight->PositionTarget = {5000, 0, 0};
    flight->pitch = 2;  // stick rates do nothing under the autopilot
    world.run(2);
    EXPECT_TRUE(flight->transform().rotation() == Quaternion::identity());
}

TEST_F(FlightTest, EasedVelocityApproachesTheNoseVelocity) {
    plane();
    flight->DirectVelocity = false;
    world.step();
    const float v1 = rb->velocity().magnitude();
    EXPECT_NEAR(v1, 60 * 0.02f * 5, 0.01);  // a tenth of the way from rest
    world.run(3);
    EXPECT_GT(rb->velocity().magnitude(), 55);
}

TEST_F(FlightTest, WithoutARigidBodyOnlyTheRatesChange) {
    SceneObject& o = world.spawn("Glider");
    auto& f = o.addComponent<FlightSystemCorvane>();
    world.step();
    f.pitch = 2;
    f.AxisControl({0, 0});
    world.step(5);
    EXPECT_TRUE(o.transform().position() == Vector3::zero());
    EXPECT_TRUE(o.transform().rotation() == Quaternion::identity());
    EXPECT_NE(f.pitch, 2);
}

}  // namespace
