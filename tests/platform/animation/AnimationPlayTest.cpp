// The clip player: which states play, their weights over a fade, time and speed, copies.
#include "AnimTestKit.h"

namespace {
// Walk drives Body x = 1 and LeftLeg y = 5; Aim (layer 1) drives Body x = 3; Run drives x = 10.
struct Soldier {
    TestWorld world;
    Rig rig{world};
    // Members are built in declaration order, so the world exists before the rig that uses it, and
    // the rig before the component added to its root.
    Animation& anim = rig.root.addComponent<Animation>();

    Soldier() {
        auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, WrapMode::Loop);
        walk->setCurve("Body", AnimatedProperty::PositionX, AnimationCurve::constant(1));
        walk->setCurve("Body/LeftLeg", AnimatedProperty::PositionY, AnimationCurve::constant(5));
        auto aim = std::make_shared<AnimationClip>("Aim", 1.0f, WrapMode::Loop);
        aim->setCurve("Body", AnimatedProperty::PositionX, AnimationCurve::constant(3));
        auto run = std::make_shared<AnimationClip>("Run", 1.0f, WrapMode::Loop);
        run->setCurve("Body", AnimatedProperty::PositionX, AnimationCurve::constant(10));
        anim.addClip(walk);
        anim.addClip(aim);
        anim.addClip(run);
        // The state is looked up after addClip because the returned pointer is used unchecked.
        // Walk and Run stay together on the other layer.
        anim.state("Aim")->layer = 1;
    }
    float bodyX() const { return rig.body.localPosition().x; }
};
}  // namespace

TEST(AnimationPlay, PlayStopsEveryOtherClip) {
    Soldier s;
    EXPECT_FALSE(s.anim.isPlaying());
    s.anim.play("Walk");
    // Aim sits on layer 1, so this mode leaves Walk running. Two clips on two layers are then
    // playing when Run starts with the default mode.
    s.anim.play("Aim", PlayMode::StopSameLayer);
    s.world.step();
    s.anim.play("Run");
    EXPECT_TRUE(s.anim.isPlaying("Run"));
    EXPECT_FALSE(s.anim.isPlaying("Walk"));
    EXPECT_FALSE(s.anim.isPlaying("Aim"));  // another layer, still stopped
    s.world.step();
    EXPECT_FLOAT_EQ(s.bodyX(), 10);
    EXPECT_EQ(s.anim.firstPlayingState()->name(), "Run");
    // A failed play returns false before it stops anything, so a mistyped name does not silence
    // the current clip.
    EXPECT_FALSE(s.anim.play("Jump"));  // unknown clip: nothing changes
    EXPECT_TRUE(s.anim.isPlaying("Run"));
}

TEST(AnimationPlay, SameLayerPlayKeepsOtherLayersAndTheHigherLayerWins) {
    Soldier s;
    s.anim.play("Walk");
    s.anim.play("Aim", PlayMode::StopSameLayer);
    s.world.step();
    EXPECT_TRUE(s.anim.isPlaying("Walk"));
    EXPECT_TRUE(s.anim.isPlaying("Aim"));
    EXPECT_FLOAT_EQ(s.bodyX(), 3);                    // the aim layer overrides the walk
    EXPECT_FLOAT_EQ(s.rig.leg.localPosition().y, 5);  // which still drives what aim leaves
    s.anim.play("Run", PlayMode::StopSameLayer);      // replaces the walk only
    s.world.step();
    EXPECT_FALSE(s.anim.isPlaying("Walk"));
    EXPECT_TRUE(s.anim.isPlaying("Aim"));
    // With Aim gone, the layer below shows through: Body x goes from 3 to Run's 10 on the next
    // step.
    s.anim.stop("Aim");
    s.world.step();
    EXPECT_FLOAT_EQ(s.bodyX(), 10);
}

TEST(AnimationPlay, CrossFadeMovesWeightsLinearlyAndStopsTheFadedClip) {
    struct Case {
        // A frame is 0.02 s, so the fade takes 10 frames. After 5 the weights are 0.5 each and
        // Body x is 0.5 * 1 + 0.5 * 10 = 5.5.
        int frames;           // into a 0.2 s fade from Walk to Run
        bool callEveryFrame;  // as a walker that asks for its run each frame does
        float walk, run, bodyX;
        bool walkPlaying;
    };
    const Case cases[] = {
        {0, false, 1, 0, 1, true},    {5, false, 0.5f, 0.5f, 5.5f, true},
        {10, false, 0, 1, 10, false}, {5, true, 0.5f, 0.5f, 5.5f, true},
        {10, true, 0, 1, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, every frame " << c.callEveryFrame);
        Soldier s;
        s.anim.play("Walk");
        // The zero-frame row takes no step after crossFade, so its Body x = 1 comes from the pose
        // written here.
        s.world.step();
        AnimationState& walk = *s.anim.state("Walk");
        AnimationState& run = *s.anim.state("Run");
        s.anim.crossFade("Run", 0.2f);
        for (int i = 0; i < c.frames; ++i) {
            // Asking again for a clip that is already fading in must not restart the fade. The
            // rows with this flag expect the same weights as those without it, while a restart on
            // each call would keep the fade from ending at frame 10.
            if (c.callEveryFrame) s.anim.crossFade("Run", 0.2f);
            s.world.step();
        }
        EXPECT_NEAR(walk.weight(), c.walk, 1e-4f);
        EXPECT_NEAR(run.weight(), c.run, 1e-4f);
        EXPECT_NEAR(s.bodyX(), c.bodyX, 1e-3f);
        // Walk is switched off on the very frame its weight reaches 0, so it does not linger as an
        // enabled state without effect.
        EXPECT_EQ(walk.enabled(), c.walkPlaying);
        EXPECT_TRUE(run.enabled());
    }
}

TEST(AnimationPlay, CrossFadeToThePlayingClipKeepsItsTime) {
    Soldier s;
    s.anim.play("Walk");
    s.world.step(10);
    s.anim.crossFade("Walk", 0.3f);
    // Ten frames put Walk at 0.2 s and this one at 0.22 s. If the fade restarted the clip, its
    // time would read 0.02 s, and its weight could drop below 1.
    s.world.step();
    EXPECT_NEAR(s.anim.state("Walk")->time(), 0.22f, 1e-4f);
    EXPECT_FLOAT_EQ(s.anim.state("Walk")->weight(), 1);
}

TEST(AnimationPlay, OnceStopsOnTheFrameItReachesTheEnd) {
    TestWorld world;
    Rig rig(world);
    auto& anim = rig.root.addComponent<Animation>();
    // At 0.1 s the clip lasts five frames: after four it stands at 0.08 s and still plays, and the
    // fifth reaches the end.
    anim.addClip(slideClip("Shoot", 0, 1, 0.1f));
    anim.addClip(slideClip("Hold", 0, 1, 0.1f, WrapMode::ClampForever));
    anim.play("Shoot");
    world.step(4);
    EXPECT_TRUE(anim.isPlaying());
    world.step();
    EXPECT_FALSE(anim.isPlaying("Shoot"));
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(anim.state("Shoot")->time(), 0);  // rewound
    EXPECT_FLOAT_EQ(rig.body.localPosition().x, 1);   // and the end pose stays
    anim.play("Shoot");                               // plays again from the start
    // One frame is 0.02 s of a 0.1 s slide from 0 to 1, hence x = 0.2. A clip resumed at its end
    // would have left x at 1.
    world.step();
    EXPECT_NEAR(rig.body.localPosition().x, 0.2f, 1e-4f);

    anim.play("Hold");
    world.step(20);
    EXPECT_TRUE(anim.isPlaying("Hold"));
    EXPECT_FLOAT_EQ(rig.body.localPosition().x, 1);
    // ClampForever holds the pose but lets the time run on: 20 frames are 0.4 s, four lengths of
    // this clip, and the normalised time is not cut back to 1.
    EXPECT_GT(anim.state("Hold")->normalizedTime(), 1);
}

TEST(AnimationPlay, SpeedScalesTimeAndNormalisedTimeIsWritable) {
    TestWorld world;
    Rig rig(world);
    auto& anim = rig.root.addComponent<Animation>();
    anim.addClip(slideClip("Bolt", 0, 4, 2));
    AnimationState& bolt = *anim.state("Bolt");
    bolt.speed = 0.5f;
    anim.play("Bolt");
    // 50 frames are 1 s of game time, which half speed turns into 0.5 s of clip time. That is a
    // quarter of the 2 s clip, and a quarter of the way from 0 to 4 is x = 1.
    world.step(50);
    EXPECT_NEAR(bolt.time(), 0.5f, 1e-4f);
    EXPECT_NEAR(bolt.normalizedTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(rig.body.localPosition().x, 1.0f, 1e-3f);
    bolt.setNormalizedTime(0.75f);
    EXPECT_NEAR(bolt.time(), 1.5f, 1e-5f);
    // Writing the time does not stop playback. This step adds 0.02 * 0.5 = 0.01 s to 1.5 s, and at
    // 2 units per second 1.51 s gives x = 3.02.
    world.step();
    EXPECT_NEAR(rig.body.localPosition().x, 3.02f, 1e-3f);
    Time::setTimeScale(0.5f);  // game time drives it
    // Time scale and state speed multiply: 10 * 0.02 * 0.5 * 0.5 = 0.05 s, taking the clip from
    // 1.51 to 1.56 s.
    world.step(10);
    EXPECT_NEAR(bolt.time(), 1.56f, 1e-4f);
}

TEST(AnimationPlay, PlayAutomaticallyStartsTheDefaultClip) {
    TestWorld world;
    Rig rig(world);
    auto& anim = rig.root.addComponent<Animation>();
    // The clip is only assigned, not added. The first step both registers it, as hasClip shows,
    // and starts it.
    anim.clip = slideClip("Idle", 0, 1);
    world.step();
    EXPECT_TRUE(anim.isPlaying("Idle"));
    EXPECT_TRUE(anim.hasClip("Idle"));

    auto& still = world.spawn("Still").addComponent<Animation>();
    still.clip = slideClip("Idle", 0, 1);
    // This has to be cleared before the first step, since that is when the default clip would
    // start.
    still.playAutomatically = false;
    world.step();
    EXPECT_FALSE(still.isPlaying());
}

TEST(AnimationPlay, ACloneKeepsTheSettingsAndAnimatesItsOwnChildren) {
    Soldier s;
    s.anim.playAutomatically = false;
    s.anim.play("Walk");
    s.anim.state("Walk")->speed = 2;
    s.world.step();
    // The copy is taken while Walk runs at double speed. Component settings and the clip list
    // carry over, but playback and per-state values do not: the copy is stopped and its Walk is
    // back at speed 1.
    SceneObject& copy = s.world.scene().instantiate(s.rig.root);
    auto* anim = copy.getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->playAutomatically);
    EXPECT_TRUE(anim->hasClip("Run"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->state("Walk")->speed, 1);  // states are the copy's own
    anim->play("Run");
    s.world.step();
    // Curve paths resolve below the object that holds the component, so Run moves the copy's Body
    // to 10 while the original's Body stays where Walk holds it.
    EXPECT_FLOAT_EQ(copy.transform().find("Body")->localPosition().x, 10);
    EXPECT_FLOAT_EQ(s.bodyX(), 1);
    EXPECT_TRUE(s.anim.isPlaying("Walk"));
}
