// The small motion scripts: the slow-motion cinematic bullet, the spinners, props riding the
// waves and the camera position handed to the water.
#include "platform/core/Time.h"
#include "platform/kits/TimeScaleFader.h"
#include "platform/kits/WaterWaves.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Water.h"
#include "support/TestWorld.h"
#include "vehicles/Float.h"
#include "vehicles/Rotate.h"
#include "vehicles/RotateObject.h"
#include "vehicles/Self_Ghumo.h"
#include "vehicles/SetCamPos.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives small motion components through TestWorld frames and compares the movement with values
// worked out from their speeds. The bullet tests follow slow motion from its start through a hit,
// a miss, removal and a scene change; time scale is global, so each way out must bring back scale
// 1 and a fixed step of 0.02. The spinner tests separate turning per second from turning per
// frame. The water tests compare a floating prop with the wave height and check the camera
// position stored in a material.
class RotateTest : public ::testing::Test {
protected:
    // The cinematic bullet at the origin flying along +z, with a model to hide on a hit.
    Rotate& bullet() {
        SceneObject& o = world.spawn("CineBullet");
        // A trigger on a kinematic body reports touches without being pushed, so only Rotate moves
        // the bullet.
        auto& trigger = o.addComponent<SphereCollider>();
        trigger.radius = 0.1f;
        trigger.isTrigger = true;
        auto& body = o.addComponent<Rigidbody>();
        body.isKinematic = true;
        SceneObject& model = world.spawn("Model", &o.transform());
        auto& r = o.addComponent<Rotate>();
        r.Bullet_Deactive = &model;
        // Kept as Refs because some tests outlive the bullet and must be able to ask whether it
        // still exists.
        bulletRef = &o;
        modelRef = &model;
        return r;
    }
    SceneObject& wall(const std::string& tag, float z) {
        SceneObject& o = world.spawn(tag);
        o.setTag(tag);
        o.transform().setPosition({0, 0, z});
        // The box is 0.5 thick, so its near face lies at z - 0.25.
        o.addComponent<BoxCollider>().size = {4, 4, 0.5f};
        return o;
    }
    // Frames until normal time is back, at most limit.
    int framesToNormalTime(int limit) {
        int frames = 0;
        // The limit keeps a time scale that never recovers from hanging the test. Callers pass
        // more than the 4 frames they accept, so reaching the limit fails their check.
        while (Time::timeScale() < 1 && frames < limit) {
            world.step();
            ++frames;
        }
        return frames;
    }

    TestWorld world;
    Ref<SceneObject> bulletRef;
    Ref<SceneObject> modelRef;
};

TEST_F(RotateTest, FliesAheadInSlowMotionAndSlowsInTheLastStretchToItsEnemy) {
    struct Case {
        float distance;
        int speed;
    };
    // Speed is 50 when the distance is above 5 and at most 10, and 700 otherwise. The values on
    // either side of each edge, 5 and 5.01, 10 and 10.5, pin down which side the edge belongs to.
    const Case cases[] = {{7, 50},  {10, 50},  {5.01f, 50}, {5, 700},
                          {4, 700}, {12, 700}, {10.5f, 700}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.distance);
        // A new world per case, so no enemy or bullet from an earlier case is present.
        TestWorld w;
        SceneObject& enemy = w.spawn("Enemy");
        enemy.transform().setPosition({0, 0, c.distance});
        SceneObject& o = w.spawn("CineBullet");
        auto& r = o.addComponent<Rotate>();
        r.Enemy_Where_Looking = &enemy;
        w.step();
        // The speed follows from the starting distance: at 5.01, any earlier movement would have
        // brought the bullet inside 5 and given 700.
        EXPECT_EQ(r.Speed, c.speed);
        const float before = o.transform().position().z;
        w.step();
        // It moves by the speed it had set for the frame, in slowed game time.
        EXPECT_NEAR(o.transform().position().z - before, r.Speed * Time::deltaTime(), 1e-3f);
        EXPECT_LT(Time::deltaTime(), TestWorld::kFrame);  // slow motion has begun
    }
}

// With no enemy set, the distance rule must leave Speed alone.
TEST_F(RotateTest, WithoutAnEnemyItKeepsItsOwnSpeed) {
    auto& r = bullet();
    r.Speed = 10;
    world.step();
    const float z = bulletRef->transform().position().z;
    world.step();
    EXPECT_EQ(r.Speed, 10);
    EXPECT_NEAR(bulletRef->transform().position().z - z, 10 * Time::deltaTime(), 1e-4f);
}

TEST_F(RotateTest, HittingAnEnemyStopsItHidesTheModelAndRestoresNormalTime) {
    for (const char* tag : {"Enemy", "hit_head", "hit_body", "hit_leg"}) {
        SCOPED_TRACE(tag);
        TestWorld w;
        SceneObject& target = w.spawn(tag);
        target.setTag(tag);
        // The near face is at 0.35 and the bullet's radius is 0.1, so contact comes once its
        // centre has moved about 0.25.
        target.transform().setPosition({0, 0, 0.6f});
        target.addComponent<BoxCollider>().size = {4, 4, 0.5f};
        SceneObject& o = w.spawn("CineBullet");
        auto& trigger = o.addComponent<SphereCollider>();
        trigger.radius = 0.1f;
        trigger.isTrigger = true;
        o.addComponent<Rigidbody>().isKinematic = true;
        SceneObject& model = w.spawn("Model", &o.transform());
        auto& r = o.addComponent<Rotate>();
        r.Bullet_Deactive = &model;
        w.step();
        EXPECT_LT(Time::timeScale(), 1);  // slowing down
        int frames = 0;
        // Stop is set by the hit; the cap turns a missed hit into a failed assertion instead of an
        // endless loop.
        while (!r.Stop && frames < 200) {
            w.step();
            ++frames;
        }
        ASSERT_TRUE(r.Stop);
        EXPECT_FALSE(model.activeSelf());
        // Taken at the moment of the stop, so any drift while time recovers shows up below.
        const float z = o.transform().position().z;
        int back = 0;
        while (Time::timeScale() < 1 && back < 50) {
            w.step();
            ++back;
        }
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
        EXPECT_LE(back, 4);  // fast: a few frames
        w.step(5);
        EXPECT_FLOAT_EQ(o.transform().position().z, z);  // it stands still
        // After hitting an enemy the bullet object remains with its model hidden; touching
        // anything else destroys it, as the next test shows.
        EXPECT_TRUE(o.alive());
    }
}

TEST_F(RotateTest, TouchingAnythingElseEndsTheFlightHalfAGameSecondLater) {
    // Slow enough not to jump past the thin wall, yet with only 0.15 to travel before its front
    // meets the near face.
    bullet().Speed = 10;
    wall("scene", 0.5f);
    const double start = Time::timeAsDouble();
    world.step(3);  // it reaches the wall within these
    ASSERT_TRUE(bulletRef);
    // Touching a wall neither hides the model nor ends the slow motion at once; both last until
    // the bullet is destroyed.
    EXPECT_TRUE(modelRef->activeSelf());
    EXPECT_LT(Time::timeScale(), 1);
    int frames = 3;
    while (bulletRef && frames < 2000) {
        world.step();
        ++frames;
    }
    EXPECT_FALSE(bulletRef);
    // Half a second of slowed game time: far more than half a second of frames.
    const double gameTime = Time::timeAsDouble() - start;
    // The half second runs from the touch, so the total is at least 0.5. The spare 0.06 covers the
    // short flight to the wall and frame rounding.
    EXPECT_GE(gameTime, 0.5);
    EXPECT_LT(gameTime, 0.56);
    // At normal speed 0.5 s is 25 frames of 0.02.
    EXPECT_GT(frames, 50);  // twice what normal speed takes
    EXPECT_LE(framesToNormalTime(5), 4);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(RotateTest, RemovingTheBulletMidFlightRestoresNormalTime) {
    bullet();
    world.step(20);
    // Confirms that time is well slowed before the bullet is removed, or the recovery would prove
    // nothing.
    EXPECT_LT(Time::timeScale(), 0.9f);
    destroy(*bulletRef);
    world.step();
    EXPECT_LE(framesToNormalTime(10), 4);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(RotateTest, ASceneEndingMidFlightLeavesNormalTime) {
    // The next scene is empty, so nothing in it could set the time scale.
    world.engine().registerScene("Next", [](Scene&) {});
    bullet();
    world.step(10);
    EXPECT_LT(Time::timeScale(), 1);
    ASSERT_TRUE(world.engine().loadSceneNow("Next"));
    // Checked with no step after the load: normal time must be back at once, not after a fade.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    // A fade left over from the old scene would slow time again during these frames.
    world.step(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST(Spinners, RotateObjectTurnsByItsSpeedPerSecondAndSelfGhumoByFifteenPerFrame) {
    TestWorld world;
    SceneObject& a = world.spawn("Coin");
    a.addComponent<RotateObject>().rotationSpeed = 90;
    SceneObject& b = world.spawn("Kit");
    b.transform().setRotation(Quaternion::euler(0, 30, 0));
    b.addComponent<Self_Ghumo>();
    EXPECT_FLOAT_EQ(a.getComponent<RotateObject>()->rotationSpeed, 90);
    world.step();  // the first frame turns too
    // 90 degrees a second over 0.02 s is 1.8 degrees for the first spinner; the second turns a
    // flat 15.
    EXPECT_NEAR(a.transform().eulerAngles().y, 90 * TestWorld::kFrame, 1e-3f);
    EXPECT_NEAR(b.transform().localEulerAngles().z, 15, 1e-3f);
    world.step(4);
    EXPECT_NEAR(a.transform().eulerAngles().y, 90 * 5 * TestWorld::kFrame, 1e-3f);
    // About its own z axis: the yaw it was given is kept.
    EXPECT_NEAR(b.transform().localEulerAngles().y, 30, 1e-3f);
    EXPECT_NEAR(b.transform().localEulerAngles().z, 75, 1e-3f);
    // Half speed in slow motion for the timed spinner, the same per frame for the other.
    Time::setTimeScale(0.5f);
    // Two frames at half speed equal one normal frame for the timed spinner, six in all or 10.8
    // degrees. The other adds its full 2 * 15 to 75, giving 105.
    world.step(2);
    EXPECT_NEAR(a.transform().eulerAngles().y, 90 * 6 * TestWorld::kFrame, 1e-3f);
    EXPECT_NEAR(b.transform().localEulerAngles().z, 105, 1e-3f);
}

TEST(Spinners, SelfGhumoTurnsTwiceAsFastAtSixtyFramesAsAtThirty) {
    auto turnedInOneSecond = [](int fps) {
        TestWorld world;
        SceneObject& o = world.spawn("Kit");
        o.addComponent<Self_Ghumo>();
        float total = 0, last = 0;
        for (int i = 0; i < fps; ++i) {
            // The frame length is 1/fps, so both runs cover one second and differ only in the
            // number of frames.
            world.engine().frame(1.0f / static_cast<float>(fps));
            const float z = o.transform().localEulerAngles().z;
            // The angle wraps at 360, so steps are summed modulo 360: from 345 to 0 gives (0 - 345
            // + 360) = 15.
            total += std::fmod(z - last + 360, 360.0f);
            last = z;
        }
        return total;
    };
    // 30 frames of 15 degrees make 450, and 60 make 900.
    EXPECT_NEAR(turnedInOneSecond(30), 450, 0.1f);
    EXPECT_NEAR(turnedInOneSecond(60), 900, 0.1f);
}

// Provides one wavy water body raised to y = 1.5, which the components under test find for
// themselves unless given another.
class FloatTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& sea = world.spawn("WaterBody");
        sea.transform().setPosition({0, 1.5f, 0});
        water = &sea.addComponent<Water>();
        water->size = {60, 60};
        water->resolution = 8;  // the heights do not depend on the mesh
        seaRef = &sea;
    }
    TestWorld world;
    Water* water = nullptr;
    Ref<SceneObject> seaRef;
};

TEST_F(FloatTest, RidesTheWaveHeightPlusItsOffsetAndRocksWithinBounds) {
    SceneObject& prop = world.spawn("Buoy");
    // Starts far below the surface, so a correct height can only come from the water and not from
    // where the prop was placed.
    prop.transform().setPosition({7, -20, 3});
    auto& f = prop.addComponent<Float>();
    f.offset = 0.25f;
    EXPECT_FLOAT_EQ(f.randomRotationFactor, 4);
    float lowest = 1e9f, highest = -1e9f, maxTilt = 0;
    for (int i = 0; i < 400; ++i) {
        world.step();
        const Vector3 p = prop.transform().position();
        EXPECT_EQ(p.x, 7);
        EXPECT_EQ(p.z, 3);
        // waveHeight is relative to the water body, so the body's own height of 1.5 is added.
        const float surface = water_waves::waveHeight(*seaRef, p, 1) + 1.5f;
        // Fatal on purpose: the first bad frame ends the test instead of repeating the failure up
        // to 400 times.
        ASSERT_NEAR(p.y, surface + 0.25f, 1e-4f) << "frame " << i;
        // What is drawn there: the water's own surface.
        EXPECT_NEAR(p.y, water->surfaceHeight(p) + 0.25f, 1e-4f);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        maxTilt = std::max(maxTilt, Vector3::angle(prop.transform().up(), Vector3::up()));
    }
    EXPECT_GT(highest - lowest, 0.1f);                // it really bobs
    EXPECT_GT(maxTilt, 0.2f);                         // and rocks
    // The bound comes to about 14.9 degrees.
    EXPECT_LT(maxTilt, 4 * 2 * std::sqrt(3.0f) + 1);  // but never more than the wobble allows
    EXPECT_EQ(f.waterBody.get(), seaRef.get());
}

TEST_F(FloatTest, UsesItsOwnWaterBodyAndStaysPutWithoutAny) {
    SceneObject& pond = world.spawn("Pond");
    pond.transform().setPosition({0, -3, 0});
    // With no waves the surface is exactly the pond's height, -3, while the sea is at 1.5, so the
    // crate's height tells which water it used.
    pond.addComponent<Water>().waves.clear();  // flat
    SceneObject& crate = world.spawn("Crate");
    crate.transform().setPosition({1, 9, 1});
    auto& f = crate.addComponent<Float>();
    f.waterBody = &pond;
    world.step(3);
    EXPECT_NEAR(crate.transform().position().y, -3, 1e-5f);

    // A world with no water at all: position and rotation must stay exactly as set.
    TestWorld dry;
    SceneObject& lost = dry.spawn("Crate");
    lost.transform().setPosition({1, 9, 1});
    lost.addComponent<Float>();
    dry.step(3);
    EXPECT_EQ(lost.transform().position(), (Vector3{1, 9, 1}));
    EXPECT_EQ(lost.transform().rotation(), Quaternion::identity());
}

TEST_F(FloatTest, SetCamPosHandsTheCameraPositionToTheWaterMaterial) {
    SceneObject& cam = world.spawn("Camera");
    cam.transform().setPosition({4, 12, -30});
    auto& s = cam.addComponent<SetCamPos>();
    world.step();
    EXPECT_EQ(s.waterBody.get(), seaRef.get());
    EXPECT_EQ(water->material->getVector("_CamPos"), (Vector4{4, 12, -30, 0}));
    // Moving the camera shows that the position is sent again on later frames, not just once at
    // the start.
    cam.transform().setPosition({-1, 2, 3});
    world.step();
    EXPECT_EQ(water->material->getVector("_CamPos"), (Vector4{-1, 2, 3, 0}));

    // A plain mesh stands in for water; nothing at all is simply skipped.
    SceneObject& lake = world.spawn("Lake");
    auto mat = Material::create(Color::white());
    lake.addComponent<MeshRenderer>(Mesh::plane(), mat);
    // The lake has no Water component, so the position must reach the material of its mesh
    // renderer.
    s.waterBody = &lake;
    world.step();
    EXPECT_EQ(mat->getVector("_CamPos"), (Vector4{-1, 2, 3, 0}));
    destroy(lake);
    // Stepping with the lake destroyed must do no harm, and the reference stays empty even though
    // the sea is still there to be found.
    world.step(2);
    EXPECT_FALSE(s.waterBody);
}

}  // namespace
