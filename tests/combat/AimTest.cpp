/*
 * Drives touch aiming, firing and zooming, the orbiting camera and the move-left button in small
 * worlds built by hand, and checks the outcome frame by frame. The touch tests script fingers in
 * window pixels, let world.step() run the frames, then read the gun, the motor and the input
 * controller. The camera tests step an orbit around an object named RotatePoint and compare its
 * pose with plain trigonometry. Touch areas and input state are shared between tests, so a
 * ControlsGuard stands before each TestWorld and clears them once that world is gone.
 */
#include "combat/CameraRotation.h"
#include "combat/FPSInputController.h"
#include "combat/Left_Click.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Messages.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kits/FirstPerson.h"
#include "platform/math/Mathf.h"
#include "platform/kits/TouchControls.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/store/TemporaryStore.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "state/levelHandler.h"
#include "support/TestWorld.h"

#include "platform/gui/GuiTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A gun that counts what the holder asks of it.
class CountingGun : public Behaviour, public WeaponControl {
public:
    // Only toggleZoom() raises zooms; setZooming() changes the state without being counted, so the
    // tests see toggles alone.
    int shots = 0, zooms = 0;
    bool scope = true;
    bool zoomed = false;
    template <class V>
    void describe(V&) {}
    void shoot() override { ++shots; }
    void toggleZoom() override {
        ++zooms;
        zoomed = !zoomed;
    }
    void reload() override {}
    void zoomStep(int) override {}
    bool zooming() const override { return zoomed; }
    void setZooming(bool on) override { zoomed = on; }
    bool canZoom() const override { return scope; }
};

// The touch areas and the input state outlive a test world.
struct ControlsGuard {
    // Locals and members are destroyed in reverse order, so a guard declared ahead of the world
    // resets these after the world's components are gone.
    ~ControlsGuard() {
        TouchControls::reset();
        Input::state().reset();
    }
};

constexpr float kW = 1280, kH = 720;
// Window pixels (top-left) inside the two areas and on the look pad away from both.
constexpr Vector2 kFire{0.92f * kW, 0.75f * kH};
// In pixels this is (1203.2, 302.4), inside the zoom area of 1152 to 1254.4 across and 252 to
// 352.8 down.
constexpr Vector2 kZoom{0.94f * kW, 0.42f * kH};
// At (768, 144) it stays left of both areas even after a 72 px drag, as the fire area begins at
// 1088.
constexpr Vector2 kLook{0.6f * kW, 0.2f * kH};

class TouchRig : public ::testing::Test {
protected:
    void SetUp() override {
        // The areas are fractions of the screen, so its size is fixed before the controller places
        // them.
        Screen::setSize(static_cast<int>(kW), static_cast<int>(kH));
        pad = &world.spawn("Pad").addComponent<TouchPad>();
        SceneObject& player = world.spawn("Player");
        SceneObject& gunObject = world.spawn("Gun", &player.transform());
        gun = &gunObject.addComponent<CountingGun>();
        motor = &player.addComponent<FirstPersonController>();
        holder = &player.addComponent<WeaponHolder>();
        // The gun has to be in the list before select(0) can pick it.
        holder->guns.push_back(&gunObject);
        holder->select(0);
        // Added after the motor and holder it works with; the step that follows gives it a frame
        // to find them.
        input = &player.addComponent<FPSInputController>();
        world.step();
    }

    // The order of these members matters: controls is destroyed after world, and script needs the
    // world's engine to exist. The raw pointers refer to components on the world's objects.
    ControlsGuard controls;
    TestWorld world;
    ScriptedInput& script = installScriptedInput(world.engine());
    TouchPad* pad = nullptr;
    CountingGun* gun = nullptr;
    FirstPersonController* motor = nullptr;
    WeaponHolder* holder = nullptr;
    FPSInputController* input = nullptr;
};

TEST_F(TouchRig, FindsItsPartsAndPlacesTheAreas) {
    // SetUp never assigns these two references, so the controller must have found its neighbours
    // itself.
    EXPECT_EQ(input->FPSmotor.get(), motor);
    EXPECT_EQ(input->gunHanddle.get(), holder);
    // On 1280 by 720 this is x 1088, y 446.4, 192 wide and 194.4 high.
    EXPECT_EQ(input->shootRect, Rect(0.85f * kW, 0.62f * kH, 0.15f * kW, 0.27f * kH));
    EXPECT_EQ(input->zoomRect, Rect(0.9f * kW, 0.35f * kH, 0.08f * kW, 0.14f * kH));
    ASSERT_TRUE(input->touchShoot);
    ASSERT_TRUE(input->touchZoom);
    EXPECT_EQ(input->touchShoot->screenRect(), input->shootRect);
    EXPECT_EQ(input->touchZoom->screenRect(), input->zoomRect);
}

TEST_F(TouchRig, LookPadTurnsTheViewByItsSensitivity) {
    // 72 px is 10 hundredths of the 720 px screen height; the controller turns lookSpeed per unit.
    for (float sensitivity : {1.0f, 1.66f, 0.5f}) {
        SCOPED_TRACE(sensitivity);
        pad->sensitivity = sensitivity;
        // The yaw carries over from one sensitivity to the next, so each round measures the
        // difference from its own start.
        const float yaw0 = motor->yaw(), pitch0 = motor->pitch();
        // The drag takes 4 frames; stepping 8 lets it finish and shows that the view does not turn
        // on afterwards.
        script.touchDrag(1, kLook, kLook + Vector2(72, 0), 4);
        world.step(8);
        EXPECT_NEAR(motor->yaw() - yaw0, 10 * sensitivity * motor->lookSpeed, 1e-3f);
        EXPECT_NEAR(motor->pitch(), pitch0, 1e-3f);
    }
}

TEST_F(TouchRig, FireAreaShootsEveryFrameItIsHeld) {
    script.touchDown(3, kFire, 0).touchUp(3, kFire, 5);
    world.step(8);
    EXPECT_EQ(gun->shots, 5);  // frames 0 to 4 the finger is down
    EXPECT_EQ(gun->zooms, 0);
}

TEST_F(TouchRig, ZoomAreaTogglesOnReleaseOnlyForScopedGuns) {
    struct Case {
        bool scope;
        // Each case taps twice, so a scoped gun toggles on and off again for 2, and an unscoped
        // one stays at 0.
        int zooms;
    } cases[] = {{true, 2}, {false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        gun->scope = c.scope;
        gun->zooms = 0;
        script.touchDown(4, kZoom, 0).touchUp(4, kZoom, 3);
        // Runs frames 0 and 1 only, with the release due at frame 3; the next step(3) brings it.
        world.step(2);
        EXPECT_EQ(gun->zooms, 0);  // held, not yet released
        world.step(3);
        script.touchDown(4, kZoom, 0).touchUp(4, kZoom, 1);
        world.step(4);
        EXPECT_EQ(gun->zooms, c.zooms);
        EXPECT_EQ(gun->shots, 0);
    }
}

TEST_F(TouchRig, NothingMovesOrFiresOutsideThePlayingState) {
    // Rounds 0 to 2 raise one of these flags each; round 3 leaves them all down and clears
    // isGameStarted instead.
    bool* flagsToSet[] = {&Global::isPause, &Global::isGameOver, &Global::isSuccess};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Cleared every round so that just one reason to stop is in force at a time.
        Global::isPause = Global::isGameOver = Global::isSuccess = false;
        Global::isGameStarted = i != 3;
        if (i < 3) *flagsToSet[i] = true;
        // Sets the player moving first, so the zero direction checked below shows that the
        // controller stopped him.
        motor->move({1, 0, 0});
        const float yaw0 = motor->yaw();
        script.touchDrag(1, kLook, kLook + Vector2(72, 0), 4)
            .touchDown(3, kFire, 0)
            .touchUp(3, kFire, 4)
            .touchDown(4, kZoom, 0)
            .touchUp(4, kZoom, 1);
        world.step(8);
        EXPECT_FLOAT_EQ(motor->yaw(), yaw0);
        EXPECT_EQ(motor->moveDirection(), Vector3(0, 0, 0));
        EXPECT_EQ(gun->shots, 0);
        EXPECT_EQ(gun->zooms, 0);
        EXPECT_FALSE(input->touchShoot->visible);
    }
}

// A real scope shows nothing but its view: while the gun is scoped the HUD screen, the fire
// control and the zoom icon are gone, and they come back with the scope down. The fire area
// still fires (a touch player keeps shooting through the scope).
TEST_F(TouchRig, TheScopeHidesTheHudAndTheControlsPictures) {
    guitest::RecordingRenderer renderer;
    Renderer::setCurrent(&renderer);
    const auto picture = [] {
        // 4 by 4 pixels of 4 bytes make the 64 bytes.
        return Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255));
    };
    // Each picture is a texture of its own, because drawn() tells them apart by address.
    input->shootTexture = picture();
    input->zoomTexture = picture();
    SceneObject& hud = world.spawn("GameOn(Clone)");
    auto& canvas = hud.addComponent<ui::Canvas>();
    // Each call plays one more frame before it searches the recorded quads, so a change to the gun
    // made just before has taken effect.
    const auto drawn = [&](const std::shared_ptr<Texture>& t) {
        world.step();
        renderer.endFrame();
        for (const auto& q : renderer.quads)
            if (q.texture == t.get()) return true;
        return false;
    };
    EXPECT_TRUE(drawn(input->shootTexture));
    EXPECT_TRUE(drawn(input->zoomTexture));
    EXPECT_TRUE(canvas.enabled());

    // Set directly instead of through a tap, so the test depends on the scoped state alone.
    gun->zoomed = true;
    EXPECT_FALSE(drawn(input->shootTexture));
    EXPECT_FALSE(drawn(input->zoomTexture));
    EXPECT_FALSE(canvas.enabled());
    script.touchDown(3, kFire, 0).touchUp(3, kFire, 2);
    world.step(4);
    EXPECT_GT(gun->shots, 0);

    gun->zoomed = false;
    EXPECT_TRUE(drawn(input->shootTexture));
    EXPECT_TRUE(canvas.enabled());
    // The renderer is a local, so the global pointer to it must be cleared before it goes.
    Renderer::setCurrent(nullptr);
}

// ---- orbit camera

TEST(CameraRotation, ClampAngleWrapsOnceThenClamps) {
    // At most one full turn is added or taken off before clamping: 725 becomes 365, not 5, and
    // -400 becomes -40. Exactly 360 is left as it is, and 45 needs no turn but is cut to 30.
    struct Case {
        float angle, min, max, expected;
    } cases[] = {
        {370, 0, 30, 10}, {-400, -50, 50, -40}, {20, 0, 30, 20},     {45, 0, 30, 30},
        {-10, 0, 30, 0},  {725, 0, 400, 365},   {-370, -20, 0, -10}, {360, 0, 400, 360},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CameraRotation::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
}

// Brings angles from different turns to one range for comparison. fmod keeps the sign, hence the
// added 360: after 250 frames, 5 seconds, the yaw of 30 - 55 = -25 becomes 335.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}

TEST(CameraRotation, CirclesThePivotAtRadiusHeightAndSpeed) {
    ControlsGuard guard;
    TestWorld world;
    SceneObject& pivot = world.spawn("RotatePoint");
    pivot.transform().setPosition({10, 5, -3});
    SceneObject& cam = world.spawn("Cam");
    // The orbit takes its starting yaw from the camera's own rotation, so the expected angles
    // below count down from 30.
    cam.transform().setRotation(Quaternion::euler(0, 30, 0));
    auto& orbit = cam.addComponent<CameraRotation>();
    orbit.rotationSpeed = 11;
    orbit.distance = 700;
    orbit.height = 6;

    // height acts as an angle of elevation in degrees, not a length: at radius 700 the camera sits
    // about 73.2 above the pivot.
    const float sin6 = std::sin(6 * std::numbers::pi_v<float> / 180);
    int done = 0;
    for (int frames : {1, 10, 50, 250}) {
        // Steps only the frames still missing, so the checks fall at totals of 1, 10, 50 and 250.
        world.step(frames - done);
        done = frames;
        const float t = frames * TestWorld::kFrame;
        SCOPED_TRACE(t);
        // The test never sets the target; the orbit has to find the pivot.
        EXPECT_EQ(orbit.target.get(), &pivot.transform());
        const Vector3 offset = cam.transform().position() - pivot.transform().position();
        EXPECT_NEAR(offset.magnitude(), 700, 0.05f);
        EXPECT_NEAR(offset.y, 700 * sin6, 0.05f);
        EXPECT_NEAR(orbit.x, 30 - 11 * t, 1e-3f);
        EXPECT_NEAR(wrap360(cam.transform().rotation().eulerAngles().y), wrap360(30 - 11 * t),
                    1e-2f);
        // Looking at the pivot: the camera's forward points back along the offset.
        EXPECT_NEAR(Vector3::dot(cam.transform().forward(), offset.normalized()), -1, 1e-4f);
    }

    // Frozen while paused or after the mission ends.
    for (bool* flag : {&Global::isPause, &Global::isSuccess, &Global::isGameOver}) {
        *flag = true;
        const Vector3 at = cam.transform().position();
        world.step(10);
        EXPECT_EQ(cam.transform().position(), at);
        *flag = false;
    }
}

// On the rig the look controller turns the same object after the orbit has placed it: the view
// must follow the orbit round (facing the battle) and keep the player's own aim on top of it.
TEST(CameraRotation, TheLookControllerRidesTheOrbitAndKeepsThePlayersAim) {
    ControlsGuard guard;
    TestWorld world;
    SceneObject& pivot = world.spawn("RotatePoint");
    pivot.transform().setPosition({25, 35, 115});
    SceneObject& rig = world.spawn("Rig");
    rig.transform().setRotation(Quaternion::euler(0, 30, 0));
    auto& orbit = rig.addComponent<CameraRotation>();
    orbit.rotationSpeed = 11;
    orbit.distance = 700;
    orbit.height = 6;
    SceneObject& view = world.spawn("View", &rig.transform());
    // Orbit and look controller sit on the same object and both turn it, while the view hangs
    // below as a child.
    auto& look = rig.addComponent<FirstPersonController>();
    look.view = &view.transform();

    // Both directions are flattened to the ground first, so the downward tilt of the orbit does
    // not count. A result of 1 is dead on, and 0.9999 allows about 0.8 degrees.
    auto facingPivot = [&] {
        const Vector3 to = pivot.transform().position() - view.transform().position();
        const Vector3 flat = Vector3(to.x, 0, to.z).normalized();
        const Vector3 fw = view.transform().forward();
        return Vector3::dot(Vector3(fw.x, 0, fw.z).normalized(), flat);
    };
    world.step(300);  // 6 s: the orbit has turned 66 degrees
    EXPECT_NEAR(orbit.x, 30 - 66, 0.05f);
    EXPECT_GT(facingPivot(), 0.9999f) << "the view stays on the battle";
    // The carried yaw is one frame's share of the orbit: 11 degrees a second over 0.02 s gives
    // -0.22.
    EXPECT_NEAR(look.carriedYaw(), -11 * TestWorld::kFrame, 1e-3f);

    // The player looks 20 degrees right; the orbit goes on carrying that aim.
    look.aim({20 / look.lookSpeed, 0});
    // One frame takes the aim in, then 100 more move the orbit on to show that the 20 degrees
    // last.
    world.step();
    world.step(100);
    const Vector3 to = pivot.transform().position() - view.transform().position();
    const float pivotYaw = std::atan2(to.x, to.z) * 180 / std::numbers::pi_v<float>;
    const Vector3 fw = view.transform().forward();
    const float viewYaw = std::atan2(fw.x, fw.z) * 180 / std::numbers::pi_v<float>;
    // deltaAngle takes the short way round, so the result holds when the two yaws lie on either
    // side of 180.
    EXPECT_NEAR(Mathf::deltaAngle(pivotYaw, viewYaw), 20, 0.05f);
}

TEST(CameraRotation, TurnsUpTheYawWhenRightIsSetAndClampsTheStartRadius) {
    ControlsGuard guard;
    TestWorld world;
    world.spawn("RotatePoint");
    auto& orbit = world.spawn("Cam").addComponent<CameraRotation>();
    orbit.right = true;
    orbit.rotationSpeed = 10;
    // 50 frames make one second, so the yaw rises by 10; without right it would fall.
    world.step(50);
    EXPECT_NEAR(orbit.x, 10, 1e-3f);
    EXPECT_FLOAT_EQ(orbit.distanceCurrent, 60);  // 12.5 brought into [60, 60]
    EXPECT_FLOAT_EQ(orbit.y, 25);
}

// No RotatePoint is spawned here, so the target stays empty and the orbit must leave the transform
// alone.
TEST(CameraRotation, WithoutAPivotItStaysPut) {
    ControlsGuard guard;
    TestWorld world;
    SceneObject& cam = world.spawn("Cam");
    cam.transform().setPosition({1, 2, 3});
    auto& orbit = cam.addComponent<CameraRotation>();
    world.step(5);
    EXPECT_FALSE(orbit.target);
    EXPECT_EQ(cam.transform().position(), Vector3(1, 2, 3));
}

TEST(CameraRotation, RadiusRocksBetweenItsBounds) {
    ControlsGuard guard;
    TestWorld world;
    auto& orbit = world.spawn("Cam").addComponent<CameraRotation>();
    // The component gets its first frame before the bounds are replaced, since starting up clamps
    // the radius to the old ones.
    world.step();
    orbit.distanceMin = 10;
    orbit.distanceMax = 10.1f;
    orbit.distanceCurrent = 10;
    // Each call moves one frame's time (0.02): five up to the top, then back down.
    const bool expectedFlag[] = {true, true, true, true, false, false, false, false, false, true};
    for (bool flag : expectedFlag) {
        orbit.RotateHeliUpAndDown();
        EXPECT_EQ(orbit.isxAngleAchived, flag) << orbit.distanceCurrent;
    }
    EXPECT_NEAR(orbit.distanceCurrent, 10, 1e-4f);
}

TEST(CameraRotation, TiltCalibrationTakesTheStartTiltAsRest) {
    // All four have length 1, so a pure rotation can bring each of them to (0, 0, -1).
    const Vector3 tilts[] = {{0, 0, -1}, {0, -1, 0}, {0.6f, -0.8f, 0}, {0, 0.28f, -0.96f}};
    for (Vector3 tilt : tilts) {
        SCOPED_TRACE(testing::Message() << tilt.x << " " << tilt.y << " " << tilt.z);
        ControlsGuard guard;
        TestWorld world;
        // The tilt is in place before the orbit's first frame, as that is the reading it takes for
        // rest.
        installScriptedInput(world.engine()).tilt(tilt, 0);
        auto& orbit = world.spawn("Cam").addComponent<CameraRotation>();
        world.step();
        const Vector3 rest = orbit.getAccelerometer(tilt);
        EXPECT_NEAR((rest - Vector3(0, 0, -1)).magnitude(), 0, 1e-4f);
        // Other readings keep their length: the calibration only turns them.
        EXPECT_NEAR(orbit.getAccelerometer({1, 0, 0}).magnitude(), 1, 1e-4f);
    }
}

// The level set-up reaches the camera by its type name and content field names.
TEST(CameraRotation, AircraftLevelsTuneTheOrbitOnThePlayerClone) {
    struct Case {
        int level;
        float speed;
    } cases[] = {{1, 11}, {7, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ControlsGuard guard;
        {
            ScopedSettingsStore prefs;
            TestWorld world;
            world.spawn("RotatePoint");
            SceneObject& rig = world.spawn("Player");
            world.spawn("Camera", &rig.transform()).addComponent<CameraRotation>();
            SceneObject& spawn = world.spawn("AirSpawn");
            SceneObject& holder = world.spawn("LevelHandler");
            // Kept inactive while its fields and the stored level are filled in; setActive(true)
            // below then starts it with everything in place.
            holder.setActive(false);
            auto& handler = holder.addComponent<levelHandler>();
            handler.Player = &rig;
            handler.PlyerGenPosAircraft = &spawn.transform();
            SecurePrefs::SetString("selectedLevel", std::to_string(c.level), Global::PASSWORD);
            holder.setActive(true);
            world.step(3);

            // The handler tunes a copy of the rig and not the original, so the checks look up the
            // clone by name. The orbit sits on its Camera child, hence the search in children.
            SceneObject* clone = SceneObject::find("Player(Clone)");
            ASSERT_NE(clone, nullptr);
            auto* orbit = clone->getComponentInChildren<CameraRotation>();
            ASSERT_NE(orbit, nullptr);
            EXPECT_FLOAT_EQ(orbit->rotationSpeed, c.speed);
            EXPECT_FLOAT_EQ(orbit->distance, 700);
            EXPECT_FLOAT_EQ(orbit->height, 6);
            // The tuned radius must survive the clamp at the start, which brings an untuned orbit
            // to 60.
            EXPECT_FLOAT_EQ(orbit->distanceCurrent, 700);
            EXPECT_FLOAT_EQ(orbit->y, 6);
        }
    }
}

// ---- move-left button

TEST(Left_Click, PressStepsLeftAndReleaseStops) {
    ControlsGuard controls;
    TestWorld world;
    SceneObject& player = world.spawn("IntaintPlayer(Clone)");
    auto& motor = player.addComponent<FirstPersonController>();
    SceneObject& button = world.spawn("btnLeft");
    auto& click = button.addComponent<Left_Click>();
    world.step();
    // The test never hands the player over; the button has to find it during the first frame.
    ASSERT_EQ(click.Move_Left.get(), &player);

    // The steps share one button and player, so each row builds on the last. OnPress with true
    // sets Press but leaves the movement as it was: zero in row 3, still left in row 5.
    // ChangePosition clears Press, and OnPress with false stops the player.
    struct Step {
        const char* message;
        bool arg;
        Vector3 move;
        bool press;
    } steps[] = {
        {"ChangePosition", true, {-1, 0, 0}, false}, {"ChangePosition", false, {0, 0, 0}, false},
        {"OnPress", true, {0, 0, 0}, true},          {"ChangePosition", true, {-1, 0, 0}, false},
        {"OnPress", true, {-1, 0, 0}, true},         {"OnPress", false, {0, 0, 0}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.message) + (s.arg ? "(true)" : "(false)"));
        EXPECT_TRUE(Messages::send(button, s.message, s.arg));
        EXPECT_EQ(motor.moveDirection(), s.move);
        EXPECT_EQ(click.Press, s.press);
    }
    const auto& lines = Log::lines();
    int presses = 0;
    for (const auto& line : lines)
        presses += line.find("left press") != std::string::npos;
    // Four of the six steps pass true, and as many log lines are expected.
    EXPECT_EQ(presses, 4);
}

}  // namespace

REGISTER_COMPONENT(CountingGun);
