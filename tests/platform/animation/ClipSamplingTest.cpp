// Curves move the transforms below the animated object; wrap modes decide where time lands.
#include "AnimTestKit.h"

namespace {
// One row is one curve on a fresh rig: step the given frames, then compare what read returns with
// expected.
struct CurveCase {
    const char* what;
    // Relative to the object that holds the Animation. An empty path means that object itself.
    std::string path;
    AnimatedProperty property;
    AnimationCurve curve;
    int frames;  // of 0.02 s
    // Picks the one component the curve drives, so rows for position, scale and rotation can share
    // a loop.
    float (*read)(Rig&);
    float expected;
};

float legY(Rig& r) {
    return r.leg.localPosition().y;
}
float rootX(Rig& r) {
    return r.root.transform().localPosition().x;
}
float bodyScaleZ(Rig& r) {
    return r.body.localScale().z;
}
// The curve's angle is stored as a rotation and turned back into degrees here, so this also covers
// the conversion.
float legYaw(Rig& r) {
    return r.leg.localEulerAngles().y;
}

AnimationCurve easeUp() {
    // Keys are time, value, in-tangent, out-tangent. Zero tangents at both ends make the curve
    // start and stop gently.
    return AnimationCurve({{0, 0, 0, 0}, {1, 2, 0, 0}});
}
}  // namespace

TEST(ClipSampling, CurvesDriveThePropertyAtTheirPath) {
    const CurveCase cases[] = {
        // Hermite with flat tangents: 2 * (3s^2 - 2s^3).
        {"ease, a fifth in", "Body/LeftLeg", AnimatedProperty::PositionY, easeUp(), 10, legY,
         0.208f},
        {"ease, half way", "Body/LeftLeg", AnimatedProperty::PositionY, easeUp(), 25, legY, 1.0f},
        {"linear, a fifth in", "Body/LeftLeg", AnimatedProperty::PositionY,
         AnimationCurve::linear({{0, 0}, {1, 2}}), 10, legY, 0.4f},
        // Out-tangent 3 from (0, 0) to (1, 1): h10 * 3 + h01 = 0.375 + 0.5.
        {"steep start", "Body/LeftLeg", AnimatedProperty::PositionY,
         AnimationCurve({{0, 0, 0, 3}, {1, 1, 0, 0}}), 25, legY, 0.875f},
        {"the object itself", "", AnimatedProperty::PositionX,
         AnimationCurve::linear({{0, 0}, {1, 4}}), 38, rootX, 3.04f},
        {"scale", "Body", AnimatedProperty::ScaleZ, AnimationCurve::linear({{0, 1}, {1, 3}}), 25,
         bodyScaleZ, 2.0f},
        {"Euler yaw as a rotation", "Body/LeftLeg", AnimatedProperty::EulerY,
         AnimationCurve::linear({{0, 0}, {1, 90}}), 25, legYaw, 45.0f},
        {"past the last key holds it", "Body/LeftLeg", AnimatedProperty::PositionY,
         AnimationCurve::linear({{0, 0}, {0.5f, 2}}), 40, legY, 2.0f},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        Rig rig(world);
        // The longest row runs 0.8 s, so the 1 s clip does not reach its end and wrapping plays no
        // part in these values.
        auto clip = std::make_shared<AnimationClip>("Move", 1.0f, WrapMode::ClampForever);
        clip->setCurve(c.path, c.property, c.curve);
        auto& anim = rig.root.addComponent<Animation>();
        anim.addClip(clip);
        ASSERT_TRUE(anim.play("Move"));
        world.step(c.frames);
        EXPECT_NEAR(c.read(rig), c.expected, 1e-3f);
        // A curve on a child must leave the root where it was. The row with the empty path is left
        // out because it moves the root on purpose.
        if (!c.path.empty()) {
            EXPECT_EQ(rig.root.transform().localPosition(), Vector3::zero());
        }
    }
}

TEST(ClipSampling, EulerCurvesOnAllAxesMakeOneRotation) {
    TestWorld world;
    Rig rig(world);
    auto clip = std::make_shared<AnimationClip>("Aim", 1.0f, WrapMode::ClampForever);
    clip->setCurve("Body", AnimatedProperty::EulerX, AnimationCurve::constant(-20));
    clip->setCurve("Body", AnimatedProperty::EulerY, AnimationCurve::constant(30));
    clip->setCurve("Body", AnimatedProperty::EulerZ, AnimationCurve::constant(10));
    auto& anim = rig.root.addComponent<Animation>();
    anim.addClip(clip);
    anim.play("Aim");
    // The three axes must be gathered before the rotation is written. Setting them one after
    // another as separate rotations could give a different orientation from euler(-20, 30, 10).
    world.step();
    EXPECT_TRUE(rig.body.localRotation() == Quaternion::euler(-20, 30, 10));
}

TEST(ClipSampling, WrapModesPlaceTimeOnTheClip) {
    struct Case {
        WrapMode mode;
        int frames;
        float x;
        bool playing;
    };
    // Body x runs 0 -> 1 over one second.
    const Case cases[] = {
        {WrapMode::Once, 25, 0.5f, true},         {WrapMode::Once, 50, 1.0f, false},
        {WrapMode::Once, 70, 1.0f, false},        {WrapMode::Loop, 60, 0.2f, true},
        {WrapMode::Loop, 135, 0.7f, true},        {WrapMode::PingPong, 60, 0.8f, true},
        {WrapMode::PingPong, 110, 0.2f, true},    {WrapMode::ClampForever, 25, 0.5f, true},
        {WrapMode::ClampForever, 90, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << ", frame " << c.frames);
        TestWorld world;
        Rig rig(world);
        auto& anim = rig.root.addComponent<Animation>();
        anim.addClip(slideClip("Slide", 0, 1, 1, c.mode));
        anim.play("Slide");
        world.step(c.frames);
        EXPECT_NEAR(rig.body.localPosition().x, c.x, 1e-4f);
        EXPECT_EQ(anim.isPlaying("Slide"), c.playing);
    }
}

TEST(ClipSampling, AMissingPathIsReportedOnceAndSkipped) {
    TestWorld world;
    Rig rig(world);
    auto clip = slideClip("Slide", 0, 1);
    // The rig has no such child, so this curve has nothing to drive. The Body curve in the same
    // clip must carry on regardless.
    clip->setCurve("Body/Arm", AnimatedProperty::PositionY, AnimationCurve::constant(5));
    auto& anim = rig.root.addComponent<Animation>();
    anim.addClip(clip);
    anim.play("Slide");
    // The path fails to resolve over five frames, yet one log line is expected. The other curve
    // still reaches 5 * 0.02 = 0.1.
    world.step(5);
    EXPECT_NEAR(rig.body.localPosition().x, 0.1f, 1e-4f);
    const auto& lines = Log::lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Body/Arm") != l.npos; }),
              1);
}

TEST(ClipSampling, AClipKeyingOneAxisKeepsTheOthersAsWritten) {
    // Pitch past 90 degrees reads back as (180 - x, 180, 180); the untouched axes must not
    // pick that up from one frame to the next.
    TestWorld world;
    Rig rig(world);
    auto clip = std::make_shared<AnimationClip>("Flip", 1.0f, WrapMode::ClampForever);
    clip->setCurve("Body", AnimatedProperty::EulerX, AnimationCurve::linear({{0, 0}, {1, 180}}));
    auto& anim = rig.root.addComponent<Animation>();
    anim.addClip(clip);
    anim.play("Flip");
    // The pitch grows 3.6 degrees a frame, reaching 90 at frame 25 and 162 at frame 45. The last
    // 20 frames therefore lie in the range where the angles read back differently.
    for (int frame = 1; frame <= 45; ++frame) {
        world.step();
        const float pitch = 180 * TestWorld::kFrame * static_cast<float>(frame);
        // Rotations are compared rather than Euler angles, because one orientation has more than
        // one set of angles.
        EXPECT_TRUE(rig.body.localRotation() == Quaternion::euler(pitch, 0, 0)) << frame;
    }
}

namespace {
// A component with a plain float, which the curve can reach through the setter registered under
// its name.
struct Fader : Behaviour {
    float alpha = 1;
};
}  // namespace

TEST(ClipSampling, FloatCurvesReachRegisteredProperties) {
    // The setter receives the object found at the curve's path. The null check lets a curve aimed
    // at an object without a Fader do nothing.
    AnimatedFloats::add("Fader.alpha", [](SceneObject& o, float v) {
        if (auto* f = o.getComponent<Fader>()) f->alpha = v;
    });
    TestWorld world;
    Rig rig(world);
    auto& fader = rig.body.gameObject().addComponent<Fader>();
    auto clip = std::make_shared<AnimationClip>("FadeOut", 1.0f);
    clip->setCurve("Body", AnimatedProperty::Float, AnimationCurve::linear({{0, 1}, {1, 0}}),
                   "Fader.alpha");
    // No setter has this name. The curve must be skipped and logged once over 25 frames, without
    // disturbing the alpha curve on the same path.
    clip->setCurve("Body", AnimatedProperty::Float, AnimationCurve::constant(3), "Nobody.value");
    auto& anim = rig.root.addComponent<Animation>();
    anim.addClip(clip);
    anim.play("FadeOut");
    // Half a second into a one-second fade from 1 to 0 leaves alpha at 0.5.
    world.step(25);
    EXPECT_NEAR(fader.alpha, 0.5f, 1e-4f);
    const auto& lines = Log::lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Nobody.value") != l.npos; }),
              1);
}
