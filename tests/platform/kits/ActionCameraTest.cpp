/*
 * Checks that a bullet detecting its target switches the view to a follow camera and slows time,
 * and that both return to normal however the ride ends. The tests play the bullet's part: they
 * send the notices firstDetected, targetHit and bulletDestroyed by hand and step the world between
 * them, since easing, following and time limits advance with the steps. Time scale and fixed step
 * are static state, so expectNormalTime() checks them together with the two cameras. A separate
 * test at the end covers the short-lived object that plays a hit sound.
 */
#include "platform/kits/ActionCamera.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class Action : public ::testing::Test {
protected:
    TestWorld world;
    Camera* main = nullptr;
    Camera* follow = nullptr;
    ActionCamera* action = nullptr;
    SceneObject* bullet = nullptr;

    void SetUp() override {
        auto& m = world.spawn("Main");
        // Nothing here hands this camera to the ActionCamera; the tag is what marks it as the main
        // one.
        m.setTag("MainCamera");
        main = &m.addComponent<Camera>();
        auto& a = world.spawn("ActionCam");
        follow = &a.addComponent<Camera>();
        action = &a.addComponent<ActionCamera>();
        bullet = &world.spawn("Bullet");
        // One step lets the components start, after which the follow camera is off.
        world.step();
    }
    void expectNormalTime() {
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
        EXPECT_TRUE(main->enabled());
        EXPECT_FALSE(follow->enabled());
        EXPECT_FALSE(action->following());
    }
};

TEST_F(Action, AHeadShotSlowsTimeAndStepTogetherThenTheDestroyedBulletHandsBack) {
    expectNormalTime();  // the follow camera waits switched off
    action->bulletFired(*bullet);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);  // firing alone changes nothing

    action->firstDetected(*bullet, nullptr, {0, 0, 20});
    EXPECT_FALSE(main->enabled());
    EXPECT_TRUE(follow->enabled());
    float last = 1;
    for (int i = 0; i < 10; ++i) {
        world.step();
        EXPECT_LE(Time::timeScale(), last);  // eased down, never back up
        // The fixed step shrinks with time, for example to 0.006 at scale 0.3, so physics keeps
        // its number of steps per real second.
        EXPECT_NEAR(Time::fixedDeltaTime(), 0.02f * Time::timeScale(), 1e-6f);
        last = Time::timeScale();
    }
    EXPECT_NEAR(Time::timeScale(), action->preset()->slowScale, 1e-5f);

    // The camera rides behind the bullet, looking at the target.
    bullet->transform().setPosition({0, 0, 5});
    world.step();
    const Vector3 cam = follow->transform().position();
    EXPECT_NEAR(cam.z, 5 - action->preset()->followDistance, 1e-4f);
    // Above 0.9 means within about 26 degrees of straight ahead, which leaves room for a camera
    // raised over the bullet.
    EXPECT_GT(follow->transform().forward().z, 0.9f);

    action->bulletDestroyed();
    expectNormalTime();
}

TEST_F(Action, AfterTheHitItWatchesBrieflyThenHandsBack) {
    action->firstDetected(*bullet, nullptr, {0, 0, 20});
    world.step(5);
    action->targetHit(*bullet, nullptr, {0, 0.5f, 20});
    world.step();
    EXPECT_TRUE(action->following());
    world.run(action->preset()->holdAfterHit);  // unscaled, though time runs slow
    expectNormalTime();
}

// A homing missile can circle its mark for its whole lifetime: the ride ends by the clock,
// in real time, while the round flies on.
TEST_F(Action, ARoundThatNeverArrivesIsLetGoAfterTheLongestRide) {
    action->firstDetected(*bullet, nullptr, {0, 0, 20});
    // Stops 0.1 s short of the limit; the 0.2 s run below then crosses it.
    world.run(action->preset()->maxFollowTime - 0.1f);
    EXPECT_TRUE(action->following());
    EXPECT_LT(Time::timeScale(), 1.0f);
    world.run(0.2f);
    expectNormalTime();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->activeSelf());
}

TEST_F(Action, ABulletThatMissesAndExpiresWithoutANoticeStillHandsBack) {
    action->firstDetected(*bullet, nullptr, {0, 0, 20});
    world.step(5);
    EXPECT_TRUE(action->following());
    // No bulletDestroyed() follows, so the camera has to notice by itself that its bullet is gone.
    destroy(*bullet);  // its lifetime ran out; it never reached the target
    world.step(2);
    expectNormalTime();
}

TEST_F(Action, WithoutAPresetNothingHappensAndAnyBulletsEndRestoresTime) {
    // No preset has this index, so preset() is null and the detection is ignored.
    action->presetIndex = 3;
    EXPECT_EQ(action->preset(), nullptr);
    action->firstDetected(*bullet, nullptr, {0, 0, 20});
    world.step(5);
    expectNormalTime();

    Time::setTimeScale(0.3f);  // left slow by something else
    Time::setFixedDeltaTime(0.006f);
    action->bulletDestroyed();
    expectNormalTime();
}

TEST(HitReceiverSound, TheTemporaryObjectIsGoneAfterThreeSeconds) {
    TestWorld world;
    auto& receiver = world.spawn("Head").addComponent<HitReceiver>();
    EXPECT_FALSE(receiver.playHitSoundAt({}));  // no sounds: no object

    // 4410 samples at 44100 a second last 0.1 s, so the three seconds do not come from the clip's
    // length.
    receiver.hitSounds.push_back(
        AudioClip::fromSamples("thud", std::vector<float>(4410), 1, 44100));
    Ref<SceneObject> sound = receiver.playHitSoundAt({1, 2, 3});
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->transform().position(), Vector3(1, 2, 3));
    EXPECT_NE(sound->getComponent<AudioSource>(), nullptr);
    world.run(2.9f);
    EXPECT_TRUE(sound);
    world.run(0.2f);
    EXPECT_FALSE(sound);
}

}  // namespace
