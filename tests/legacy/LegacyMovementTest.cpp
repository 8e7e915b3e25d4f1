// The older movement scripts: the orbit camera, the car and character movers, footsteps by
// surface, the water splash and the scrolling water.
#include "legacy/CameraRotation1.h"
#include "legacy/Carmover.h"
#include "legacy/CharacterMovement.h"
#include "legacy/Footsteps.h"
#include "legacy/WalkCollider.h"
#include "legacy/WaterScroller.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Input is process-wide: every world here starts and ends with nothing held.
struct CleanInput {
    // Declare this before the world: it is then destroyed after it, and the final reset comes when
    // the world is already gone.
    CleanInput() { Input::state().reset(); }
    ~CleanInput() { Input::state().reset(); }
};

// Makes a silent clip with one channel at 1000 samples a second: the default 0.3 s becomes 300
// zero samples. Tests tell clips apart by name.
std::shared_ptr<AudioClip> sound(std::string name, float seconds = 0.3f) {
    return AudioClip::fromSamples(
        std::move(name), std::vector<float>(static_cast<std::size_t>(seconds * 1000)), 1, 1000);
}

// The box is 1 thick and centred at y -0.5, so its top lies at y 0. It reaches 100 units from the
// centre along x and z.
SceneObject& floorTile(TestWorld& world, const std::string& tag, Vector3 centre = {0, -0.5f, 0}) {
    SceneObject& f = world.spawn("Floor");
    f.setTag(tag);
    f.transform().setPosition(centre);
    f.addComponent<BoxCollider>().size = {200, 1, 200};
    return f;
}

TEST(CameraRotation1, CirclesRotatePointAtItsDefaultsWhateverTheWheelDoes) {
    CleanInput clean;
    TestWorld world;
    ScriptedInput& input = installScriptedInput(world.engine());
    SceneObject& point = world.spawn("RotatePoint");
    point.transform().setPosition({10, 2, -5});
    SceneObject& cam = world.spawn("Camera");
    // The yaw of 90 is where the orbit is expected to begin. The pitch of 40 is not kept: the
    // checks want 25 degrees whatever the camera started with.
    cam.transform().setEulerAngles({40, 90, 0});
    auto& orbit = cam.addComponent<CameraRotation1>();
    world.step();
    // The second argument delays each scroll, so both fall inside the ten frames checked below
    // while the distance must stay 60.
    input.scroll(5, 1).scroll(-3, 4);
    // Each pass checks before it steps, so frame 1 is the step already taken above. The yaw drops
    // by 0.3 degrees a frame, from 89.7 at frame 1 to 87 at frame 10.
    for (int frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE(frame);
        const Vector3 offset = cam.transform().position() - point.transform().position();
        EXPECT_NEAR(offset.magnitude(), 60, 1e-3f);
        // The arcsine of height over distance gives the elevation: 25 degrees at 60 units puts the
        // camera about 25.4 above the point.
        EXPECT_NEAR(std::asin(offset.y / offset.magnitude()) * 180 / 3.14159265f, 25, 1e-2f);
        EXPECT_NEAR(orbit.orbitYaw(), 90 - 0.3f * static_cast<float>(frame), 1e-3f);
        // Looking at the point.
        EXPECT_NEAR(Vector3::dot(cam.transform().forward(), -offset.normalized()), 1, 1e-4f);
        world.step();
    }
}

TEST(CameraRotation1, HoldsStillWithoutAPointOrWhilePaused) {
    {
        TestWorld world;
        SceneObject& cam = world.spawn("Camera");
        cam.transform().setPosition({1, 2, 3});
        cam.addComponent<CameraRotation1>();
        world.step(5);
        // With no RotatePoint in this world, the camera must keep its position exactly, not merely
        // closely.
        EXPECT_TRUE(cam.transform().position() == Vector3(1, 2, 3));
    }
    {
        TestWorld world;
        world.spawn("RotatePoint");
        SceneObject& cam = world.spawn("Camera");
        auto& orbit = cam.addComponent<CameraRotation1>();
        world.step(2);
        // Two live frames have run by now, so the pause is tested on an orbit that is already
        // turning.
        const float yaw = orbit.orbitYaw();
        Global::isPause = true;
        world.step(5);
        // The flag is global, so it is cleared before the check; left set, it would carry over
        // into later tests.
        Global::isPause = false;
        EXPECT_EQ(orbit.orbitYaw(), yaw);
    }
}

TEST(Carmover, TurnsByHorizontalAndDrivesByVertical) {
    CleanInput clean;
    TestWorld world;
    ScriptedInput& input = installScriptedInput(world.engine());
    SceneObject& car = world.spawn("Car");
    car.addComponent<Carmover>();
    input.press(KeyCode::UpArrow);
    world.run(2);
    // Vertical eases up to 1: the car has gone straight ahead, most of 40 units.
    EXPECT_GT(car.transform().position().z, 30);
    EXPECT_NEAR(car.transform().position().x, 0, 1e-4f);
    // The up arrow is still held, so the car turns and drives at once; that is what moves it off
    // the x axis.
    input.press(KeyCode::RightArrow);
    world.run(0.5f);
    EXPECT_GT(car.transform().eulerAngles().y, 20);
    EXPECT_GT(car.transform().position().x, 1);  // turned right, drives right
}

// Member order matters: the input cleaner outlives the world, and the scripted input needs the
// world's engine. The three pointers refer to objects the world owns, so they are good only as
// long as the Walker is.
struct Walker {
    CleanInput clean;
    TestWorld world;
    ScriptedInput& input = installScriptedInput(world.engine());
    SceneObject* body = nullptr;
    CharacterMovement* move = nullptr;
    CharacterController* cc = nullptr;
    explicit Walker(float startHeight) {
        floorTile(world, "scene");
        body = &world.spawn("Player");
        body->transform().setPosition({0, startHeight, 0});
        cc = &body->addComponent<CharacterController>();
        move = &body->addComponent<CharacterMovement>();
        // One frame runs here so that tests begin with components that have already been through a
        // step.
        world.step();
    }
    Vector3 pos() const { return body->transform().position(); }
};

TEST(CharacterMovement, FallSpeedStopsAtGravity) {
    // 150 frames at 0.02 s are 3 s, and at no more than 10 units a second the fall covers at most
    // 30 of the 200 units. The floor therefore never interrupts it.
    Walker w(200);
    float fastest = 0;
    for (int i = 0; i < 150; ++i) {
        w.world.step();
        fastest = std::min(fastest, w.move->verticalVelocity().y);
    }
    // The lowest value seen is checked as well as the last one, so a speed that overshoots -10 and
    // is then pulled back would fail.
    EXPECT_FLOAT_EQ(fastest, -10);
    EXPECT_FLOAT_EQ(w.move->verticalVelocity().y, -10);
}

TEST(CharacterMovement, WalksRunsAndJumpsOnTheGround) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        Vector3 direction;  // per second, on the ground
    };
    // In the last case D is pressed before W, yet W is expected: the choice follows a fixed order
    // of keys, not the order of pressing.
    const Case cases[] = {
        {"W forward", {KeyCode::W}, {0, 0, 7}},
        {"S back", {KeyCode::S}, {0, 0, -7}},
        {"A left", {KeyCode::A}, {-7, 0, 0}},
        {"D right", {KeyCode::D}, {7, 0, 0}},
        {"Shift doubles", {KeyCode::W, KeyCode::LeftShift}, {0, 0, 14}},
        {"the first held of W S A D wins", {KeyCode::D, KeyCode::W}, {0, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new walker for each case means no key stays held from the one before.
        Walker w(1.1f);
        w.world.run(0.5f);  // settled on the floor
        ASSERT_TRUE(w.cc->isGrounded());
        const Vector3 from = w.pos();
        for (KeyCode k : c.keys)
            w.input.press(k);
        w.world.step();  // the press reaches the next frame
        // Measured after the frame that delivers the press, so the next second is walking
        // throughout: 7 units, or 14 with Shift.
        const Vector3 start = w.pos();
        w.world.run(1);
        const Vector3 moved = w.pos() - start;
        EXPECT_NEAR(moved.x, c.direction.x, 0.5f);
        EXPECT_NEAR(moved.z, c.direction.z, 0.5f);
        // Compared with the height before any key, so walking must neither lift the body nor sink
        // it.
        EXPECT_NEAR(w.pos().y, from.y, 0.1f);
    }
    {
        SCOPED_TRACE("Space jumps at the walking speed");
        Walker w(1.1f);
        w.world.run(0.5f);
        const float ground = w.pos().y;
        // Space is let go after one frame; holding it could start another jump on landing and
        // spoil the last check.
        w.input.press(KeyCode::Space).release(KeyCode::Space, 1);
        w.world.step(2);
        // Two frames after the press, most of the launch speed of 7 must still be there.
        EXPECT_GT(w.move->verticalVelocity().y, 6);
        w.world.run(0.5f);
        EXPECT_GT(w.pos().y, ground + 1.5f);
        w.world.run(1.5f);
        EXPECT_NEAR(w.pos().y, ground, 0.1f);  // back down
    }
}

// ---- footsteps -------------------------------------------------------------------------------

struct Steps {
    TestWorld world;
    SceneObject* body = nullptr;
    Footsteps* steps = nullptr;
    AudioSource* source = nullptr;
    explicit Steps(const std::string& groundTag) {
        floorTile(world, groundTag);
        body = &world.spawn("Walker");
        body->transform().setPosition({0, 1, 0});
        source = &body->addComponent<AudioSource>();
        // Nothing but the footsteps script may start this source, or the checks for silence would
        // mean nothing.
        source->playOnAwake = false;
        steps = &body->addComponent<Footsteps>();
        steps->footAudioSource = source;
        steps->woodSteps = {sound("wood1"), sound("wood2")};
        steps->metalSteps = {sound("metal1")};
        steps->concreteSteps = {sound("concrete1")};
        steps->sandSteps = {sound("sand1"), sound("sand2")};
        steps->hitLayer = Layers::kAll;
        world.step();
    }
    // Moves the walker by setting its position, 0.05 a frame or 2.5 units a second, and steps
    // after each move so that the script sees the change.
    void walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            body->transform().setPosition(body->transform().position() + Vector3{0.05f, 0, 0});
            world.step();
        }
    }
    // Gives the name of the clip that is sounding, or an empty string when the source is silent or
    // has no clip.
    std::string playing() const {
        return source->isPlaying() && source->clip() ? source->clip()->name() : "";
    }
};

TEST(Footsteps, TheGroundsTagPicksTheClips) {
    struct Case {
        const char* tag;
        const char* clipPrefix;  // "" for silence
    };
    // Sand and METAL show that letter case doesn't matter. Scene and dirt share the sand clips,
    // while water and grass stay silent.
    const Case cases[] = {
        {"scene", "sand"},  {"Sand", "sand"},         {"dirt", "sand"}, {"wood", "wood"},
        {"METAL", "metal"}, {"concrete", "concrete"}, {"water", ""},    {"grass", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Steps s(c.tag);
        EXPECT_EQ(s.playing(), "") << "standing still";
        s.walk(1);
        EXPECT_TRUE(s.playing().starts_with(c.clipPrefix)) << s.playing();
        // Needed beside the prefix check: every string starts with an empty prefix, so that check
        // alone would accept a sound where silence is expected.
        EXPECT_EQ(s.playing().empty(), std::string(c.clipPrefix).empty()) << s.playing();
    }
}

TEST(Footsteps, OneStepAtATimeAndNoneWhileStandingStill) {
    Steps s("wood");
    s.world.step(30);
    EXPECT_EQ(s.playing(), "");
    s.walk(1);
    const std::string first = s.playing();
    ASSERT_FALSE(first.empty());
    // While that clip sounds, further strides start nothing new.
    s.walk(5);
    EXPECT_EQ(s.playing(), first);
    EXPECT_GT(s.source->time(), 0.05f);  // not started again
    // Without a controller every step is at full volume.
    EXPECT_FLOAT_EQ(s.source->volume, 1);
    // No ground under the walker: no clip.
    s.body->transform().setPosition({500, 1, 0});
    // Half a second outlasts the 0.3 s clip, so a step begun on the wood can't be mistaken for a
    // new one.
    s.world.run(0.5f);
    s.walk(1);
    EXPECT_EQ(s.playing(), "");
    EXPECT_EQ(s.steps->groundTag(), "");
}

// ---- water -----------------------------------------------------------------------------------

TEST(WalkCollider, SplashesOnlyWhenEnteringWater) {
    // The second pass repeats the same walk into a trigger with another tag, so contact alone must
    // not splash.
    for (const char* tag : {"water", "scene"}) {
        SCOPED_TRACE(tag);
        TestWorld world;
        SceneObject& pool = world.spawn("Pool");
        pool.setTag(tag);
        pool.transform().setPosition({0, 0, 10});
        auto& box = pool.addComponent<BoxCollider>();
        // The pool spans z 7 to 13. The walker covers 0.25 a frame from z 0, so 40 frames take it
        // to z 10, well inside, even when no splash ends the loop early.
        box.size = {6, 2, 6};
        box.isTrigger = true;

        SceneObject& splash = world.spawn("Splash");
        splash.setActive(false);
        SceneObject& walker = world.spawn("Walker");
        walker.transform().setPosition({0, 0.5f, 0});
        walker.addComponent<CharacterController>();
        walker.addComponent<WalkCollider>().waterWalkParticles = &splash;
        world.step();
        for (int i = 0; i < 40 && world.countNamed("Splash(Clone)") == 0; ++i) {
            walker.transform().setPosition(walker.transform().position() + Vector3{0, 0, 0.25f});
            world.step();
        }
        const bool water = std::string(tag) == "water";
        ASSERT_EQ(world.countNamed("Splash(Clone)"), water ? 1 : 0);
        if (!water) continue;
        SceneObject* clone = world.liveNamed("Splash(Clone)").front();
        // The splash appears 0.6 below the walker's own height of 0.5, at y -0.1.
        EXPECT_NEAR(clone->transform().position().y, 0.5f - 0.6f, 1e-4f);
        // Checking at 1.4 s and again at 1.6 s pins the splash's life to about a second and a
        // half.
        world.run(1.4f);
        EXPECT_EQ(world.countNamed("Splash(Clone)"), 1);
        world.run(0.2f);
        EXPECT_EQ(world.countNamed("Splash(Clone)"), 0);
    }
}

TEST(WaterScroller, ScrollsTheSharedMaterialWithTheClock) {
    TestWorld world;
    SceneObject& cam = world.spawn("Camera");
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<Camera>();
    auto material = Material::create(Color::white());
    SceneObject& water = world.spawn("Water");
    // The test keeps the same material it hands to the renderer, so the offsets read below show
    // that the scroller changes the shared one and not a private copy.
    water.addComponent<MeshRenderer>().material = material;
    water.addComponent<WaterScroller>().scrollSpeed = 0.5f;
    world.run(2);
    // The clock is read rather than assumed to be 2. At t = 2 the offsets would be 0.1 across and
    // 1.0 along; the expected values are plain products that don't wrap at 1.
    const float t = Time::time();
    EXPECT_NEAR(material->textureOffset.x, t * 0.05f, 1e-5f);
    EXPECT_NEAR(material->textureOffset.y, t * 0.5f, 1e-5f);
    EXPECT_TRUE(camera.depthTexture);
}

}  // namespace
