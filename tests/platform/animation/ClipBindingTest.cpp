// What the players cache between frames (the key segment a curve was last sampled in, the
// transforms a clip's curves drive, the pose last written) must never show: every frame looks
// as if it were sampled from scratch.
#include "AnimTestKit.h"

#include "platform/core/Scene.h"

#include <cmath>

namespace {
// Eases up, holds a step, has two keys at the same time and a long flat tail.
AnimationCurve bumpyCurve() {
    return AnimationCurve({{0, 0, 0, 2},
                           {0.25f, 1, 2, INFINITY},
                           {0.5f, 3, 0, 0},
                           {0.5f, -1, 0, 4},
                           {0.75f, 2, -3, 0},
                           {2, 2, 0, 0}});
}

std::shared_ptr<AnimationClip> heldClip(std::string path, AnimatedProperty property, float value) {
    auto c = std::make_shared<AnimationClip>("Hold", 1.0f, WrapMode::ClampForever);
    c->setCurve(std::move(path), property, AnimationCurve::constant(value, 0, 1));
    return c;
}
}  // namespace

TEST(CurveSegments, TheRememberedSegmentGivesTheSearchedValueInAnyOrder) {
    struct Case {
        const char* what;
        std::vector<float> times;
    };
    const Case cases[] = {
        {"forward in frames", {0, 0.02f, 0.1f, 0.24f, 0.25f, 0.26f, 0.49f, 0.5f, 0.51f, 1.3f}},
        {"backward", {1.9f, 0.8f, 0.74f, 0.5f, 0.3f, 0.25f, 0.1f, 0.0f, -0.5f}},
        {"a loop wrapping round", {0.6f, 0.7f, 0.9f, 1.1f, 0.05f, 0.12f, 0.3f}},
        {"seeks both ways", {0.1f, 1.5f, 0.26f, 0.76f, 0.01f, 0.74f, 0.5f, 0.5f}},
        {"outside the keys", {-1, 3, -0.01f, 2.0f, 0.3f, 5}},
    };
    const AnimationCurve curve = bumpyCurve();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t segment = 0;
        for (float t : c.times) {
            const float expected = curve.evaluate(t);
            EXPECT_EQ(std::signbit(curve.evaluate(t, segment)), std::signbit(expected)) << t;
            EXPECT_EQ(curve.evaluate(t, segment), expected) << t;
        }
    }
    // A segment left over from a longer curve.
    std::size_t stale = 40;
    EXPECT_EQ(curve.evaluate(0.6f, stale), curve.evaluate(0.6f));
    std::size_t none = 0;
    EXPECT_EQ(AnimationCurve().evaluate(1, none), 0.0f);
}

TEST(ClipBinding, AClipChangedWhilePlayingDrivesItsNewCurves) {
    TestWorld world;
    Rig rig(world);
    auto clip = slideClip("Slide", 0, 1);
    auto& anim = rig.root.addComponent<Animation>();
    anim.addClip(clip);
    anim.play("Slide");
    world.step(5);
    EXPECT_NEAR(rig.body.localPosition().x, 0.1f, 1e-4f);

    // A curve added on a path no curve used yet.
    clip->setCurve("Body/LeftLeg", AnimatedProperty::PositionY, AnimationCurve::constant(2, 0, 1));
    world.step();
    EXPECT_NEAR(rig.leg.localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(rig.body.localPosition().x, 0.12f, 1e-4f);

    // The same clip object given other content: as many curves on the same properties, on
    // other paths.
    AnimationClip other("Other", 1.0f);
    other.setCurve("Body/LeftLeg", AnimatedProperty::PositionX, AnimationCurve::constant(7, 0, 1));
    other.setCurve("", AnimatedProperty::PositionY, AnimationCurve::constant(3, 0, 1));
    *clip = other;
    world.step();
    EXPECT_NEAR(rig.leg.localPosition().x, 7.0f, 1e-5f);
    EXPECT_NEAR(rig.root.transform().localPosition().y, 3.0f, 1e-5f);
    EXPECT_NEAR(rig.body.localPosition().x, 0.12f, 1e-4f) << "the replaced curve lets go of Body";
}

TEST(ClipBinding, ATargetReplacedOrAddedLaterIsDriven) {
    TestWorld world;
    Rig rig(world);
    auto clip = std::make_shared<AnimationClip>("Pose", 1.0f, WrapMode::ClampForever);
    clip->setCurve("Body/LeftLeg", AnimatedProperty::EulerY, AnimationCurve::constant(40, 0, 1));
    clip->setCurve("Body/Arm", AnimatedProperty::PositionZ, AnimationCurve::constant(5, 0, 1));
    auto& anim = rig.root.addComponent<Animation>();
    anim.addClip(clip);
    anim.play("Pose");
    world.step(3);
    EXPECT_NEAR(rig.leg.localEulerAngles().y, 40.0f, 1e-3f);

    world.scene().destroy(rig.leg.gameObject());
    world.step();
    Transform& newLeg = world.spawn("LeftLeg", &rig.body).transform();
    Transform& arm = world.spawn("Arm", &rig.body).transform();
    newLeg.setLocalEulerAngles({10, 0, 0});
    world.step();
    EXPECT_TRUE(newLeg.localRotation() == Quaternion::euler(10, 40, 0));
    EXPECT_NEAR(arm.localPosition().z, 5.0f, 1e-5f);
}

TEST(ClipBinding, GameplayWritesBetweenFramesReachTheHeldPose) {
    TestWorld world;
    Rig rig(world);
    auto& anim = rig.root.addComponent<Animation>();

    // Only yaw is keyed: pitch set by gameplay stays, yaw goes back to the clip's.
    anim.addClip(heldClip("Body", AnimatedProperty::EulerY, 30));
    anim.play("Hold");
    world.step(3);
    rig.body.setLocalEulerAngles({20, 75, 0});
    world.step();
    EXPECT_TRUE(rig.body.localRotation() == Quaternion::euler(20, 30, 0));
    world.step(2);
    EXPECT_TRUE(rig.body.localRotation() == Quaternion::euler(20, 30, 0));

    // Only x of the position is keyed: the other axes keep what gameplay wrote.
    auto slide = heldClip("Body/LeftLeg", AnimatedProperty::PositionX, 1.5f);
    slide->setCurve("Body/LeftLeg", AnimatedProperty::ScaleZ, AnimationCurve::constant(2, 0, 1));
    anim.addClip(slide, "Slide");
    anim.play("Slide");
    world.step(2);
    rig.leg.setLocalPosition({9, 4, -1});
    rig.leg.setLocalScale({3, 3, 3});
    world.step();
    EXPECT_EQ(rig.leg.localPosition(), Vector3(1.5f, 4, -1));
    EXPECT_EQ(rig.leg.localScale(), Vector3(3, 3, 2));
}
