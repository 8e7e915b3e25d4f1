/*
 * Tests the parts of a first-person rig one at a time: a holder that passes requests to the
 * selected gun, a controller that turns aim, movement, recoil and scope sway into a view, and a
 * screen area that tracks a touch or the mouse. Holder requests are checked straight after the
 * call because they are forwarded at once. Controller and area tests first set or queue input,
 * then step the world and read the result. Fake guns count the requests that reach them.
 */
#include "platform/kits/FirstPerson.h"
#include "platform/render/MeshRenderer.h"

#include "platform/core/Messages.h"
#include "platform/core/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FakeGun : Behaviour, WeaponControl {
    int shots = 0, zooms = 0, reloads = 0, zoomSteps = 0;
    bool zoomed = false;
    void shoot() override { ++shots; }
    void toggleZoom() override {
        ++zooms;
        zoomed = !zoomed;
    }
    void reload() override { ++reloads; }
    void zoomStep(int delta) override { zoomSteps += delta; }
    bool zooming() const override { return zoomed; }
    void setZooming(bool on) override { zoomed = on; }
};

// The fakes in guns and the objects in holder->guns are filled in the same order, so one index
// names the same gun in both.
class Holder : public ::testing::Test {
protected:
    TestWorld world;
    WeaponHolder* holder = nullptr;
    std::vector<FakeGun*> guns;

    void SetUp() override {
        auto& player = world.spawn("Player");
        holder = &player.addComponent<WeaponHolder>();
        for (int i = 0; i < 4; ++i) {
            auto& gunObject = world.spawn("Gun", &player.transform());
            // The control may sit below the gun's root, as on a model child.
            auto& model = world.spawn("Model", &gunObject.transform());
            guns.push_back(&model.addComponent<FakeGun>());
            holder->guns.push_back(&gunObject);
        }
    }
    void sendAll() {
        holder->shoot();
        holder->zoom();
        holder->reload();
        // A step of 2 shows that the amount is passed on; a mere call count would read 1.
        holder->zoomStep(2);
    }
};

TEST_F(Holder, SelectsTheGivenIndexAndForwardsOnlyToIt) {
    // Index 3 comes back at the end to show that a gun switched off earlier can be selected again.
    for (int index : {3, 0, 2, 3}) {
        SCOPED_TRACE(index);
        holder->select(index);
        // Selecting does not clear the fakes, so counts from the previous index would spoil the
        // comparison.
        for (FakeGun* g : guns)
            g->shots = g->zooms = g->reloads = g->zoomSteps = 0;
        sendAll();
        for (int i = 0; i < 4; ++i) {
            const bool active = i == index;
            EXPECT_EQ(holder->guns[static_cast<std::size_t>(i)]->activeSelf(), active);
            EXPECT_EQ(guns[static_cast<std::size_t>(i)]->shots, active ? 1 : 0);
            EXPECT_EQ(guns[static_cast<std::size_t>(i)]->zooms, active ? 1 : 0);
            EXPECT_EQ(guns[static_cast<std::size_t>(i)]->reloads, active ? 1 : 0);
            EXPECT_EQ(guns[static_cast<std::size_t>(i)]->zoomSteps, active ? 2 : 0);
        }
        // Returns the control on the child model, not something on the gun's root, so the holder
        // must search below the root.
        EXPECT_EQ(holder->currentWeapon(), guns[static_cast<std::size_t>(index)]);
    }
}

TEST_F(Holder, AnIndexWithoutAGunSelectsNothing) {
    // The valid indices are 0 to 3. A bad one leaves no gun selected instead of keeping the old
    // one or clamping to the last.
    holder->select(7);
    EXPECT_EQ(holder->currentGun(), nullptr);
    sendAll();  // must not reach anything, nor crash
    for (FakeGun* g : guns)
        EXPECT_EQ(g->shots, 0);
}

TEST_F(Holder, HideAllSwitchesEveryGunOffAndStopsRequests) {
    holder->select(1);
    holder->hideAll();
    for (auto& g : holder->guns)
        EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(holder->currentWeapon(), nullptr);
    // Hiding also clears the selection, so a request sent now has nowhere to go.
    holder->shoot();
    EXPECT_EQ(guns[1]->shots, 0);
}

TEST_F(Holder, ButtonsReachTheHolderByName) {
    holder->select(2);
    // The names are plain strings matched at run time. The compiler will not notice if a holder
    // method is renamed and its message is not.
    EXPECT_TRUE(Messages::send(holder->gameObject(), "shoot"));
    EXPECT_TRUE(Messages::send(holder->gameObject(), "zoomStep", -1));
    EXPECT_EQ(guns[2]->shots, 1);
    EXPECT_EQ(guns[2]->zoomSteps, -1);
}

class Controller : public ::testing::Test {
protected:
    TestWorld world;
    // Returns a new player on every call, so a test can start each case from zero angles or run
    // two controllers side by side. The view is a child of the player, which lets it tilt without
    // tilting the body.
    FirstPersonController& make() {
        auto& o = world.spawn("Player");
        auto& view = world.spawn("View", &o.transform());
        auto& c = o.addComponent<FirstPersonController>();
        c.view = &view.transform();
        return c;
    }
};

TEST_F(Controller, AimTurnsByLookSpeedTimesTheMultipliers) {
    struct Case {
        Vector2 input;
        float sx, sy;
        float yaw, pitch;
    };
    // One aim unit turns 3 degrees before the multipliers: 2 * 0.5 * 3 = 3 for yaw, and -2 * 0.25
    // * 3 = -1.5 for pitch. The last case asks for 300 degrees and stops at 70.
    const Case cases[] = {
        {{1, 0}, 1, 1, 3, 0},
        {{2, 1}, 0.5f, 1, 3, 3},
        {{-1, -2}, 1, 0.25f, -3, -1.5f},
        {{0, 100}, 1, 1, 0, 70},  // pitch stops at the limit, and so does the reported turn
    };
    for (const Case& k : cases) {
        auto& c = make();
        c.sensitivityX = k.sx;
        c.sensitivityY = k.sy;
        c.aim(k.input);
        world.step();
        EXPECT_NEAR(c.yaw(), k.yaw, 1e-4f);
        EXPECT_NEAR(c.pitch(), k.pitch, 1e-4f);
        EXPECT_NEAR(c.rotationDifference().x, k.yaw, 1e-4f);
        EXPECT_NEAR(c.rotationDifference().y, k.pitch, 1e-4f);
        world.step();  // no input: no turn this frame
        // Aim input is used up by one step; if it were kept, a single swipe would go on turning
        // the player.
        EXPECT_EQ(c.rotationDifference(), Vector2(0, 0));
    }
}

TEST_F(Controller, MovesInThePlayersFrame) {
    auto& c = make();
    c.aim({30, 0});  // 90 degrees right
    world.step();
    c.move({0, 0, 1});
    const Vector3 start = c.transform().position();
    // move() was called once before these ten steps, so the direction holds until it is replaced,
    // unlike aim input.
    world.step(10);
    const Vector3 moved = c.transform().position() - start;
    // Ten steps of 0.02 s make 0.2 s of travel.
    EXPECT_NEAR(moved.x, c.moveSpeed * 0.2f, 1e-3f);  // forward is now +x
    EXPECT_NEAR(moved.z, 0, 1e-3f);
    EXPECT_NEAR(c.velocity().magnitude(), c.moveSpeed, 1e-3f);
    // The direction stays in the player's own frame, so it still reads straight ahead although the
    // world movement is along x.
    EXPECT_EQ(c.moveDirection(), Vector3(0, 0, 1));
}

TEST_F(Controller, ViewKickRecoversSmoothlyTowardZero) {
    auto& c = make();
    c.kick(0.2f);
    world.step();
    float last = c.viewKick();
    EXPECT_GT(last, 0);
    for (int i = 0; i < 50; ++i) {
        world.step();
        // Strictly falling yet above zero: the kick must neither stall nor swing past the rest
        // position.
        EXPECT_LT(c.viewKick(), last);
        EXPECT_GT(c.viewKick(), 0);
        last = c.viewKick();
    }
    // 50 steps are one second, after which less than 1% of the starting kick of 0.2 * kickAngle
    // may remain.
    EXPECT_LT(last, 0.01f * 0.2f * c.kickAngle);
}

TEST_F(Controller, ForcedRollTurnsTheViewAndSettles) {
    auto& c = make();
    c.forceRotation({0, 0, 20});
    world.step();
    // More than half of the 20 degrees must show after the first step; the roll then fades out by
    // itself.
    EXPECT_GT(c.view->localEulerAngles().z, 10);
    world.run(2);
    EXPECT_NEAR(c.forcedRotation().z, 0, 0.01f);
}

TEST_F(Controller, HoldingBreathCalmsTheScopeNoise) {
    // Both controllers live in one world and get the same steps, so the held breath is the one
    // difference between them.
    auto& free = make();
    auto& held = make();
    free.scopeNoise = held.scopeNoise = true;
    float freePeak = 0;
    for (int i = 0; i < 150; ++i) {
        // Repeated every frame because the calming lasts just as long as the calls keep coming.
        held.holdBreath(0.3f);
        world.step();
        // The sway passes through zero, so a single sample could miss it; the largest offset is
        // kept instead.
        freePeak = std::max(freePeak, std::abs(free.scopeNoiseOffset().x));
        EXPECT_LE(std::abs(held.scopeNoiseOffset().x), held.currentNoiseAmplitude() + 1e-5f);
    }
    // 150 steps are 3 s, long enough for both amplitudes to ease to their targets: full for the
    // free one and 0.3 of full for the held one.
    EXPECT_NEAR(free.currentNoiseAmplitude(), free.scopeNoiseAmplitude, 0.01f);
    EXPECT_NEAR(held.currentNoiseAmplitude(), 0.3f * held.scopeNoiseAmplitude, 0.01f);
    EXPECT_GT(freePeak, 0.05f);  // the sway actually moves the view

    // Letting go brings the sway back; lowering the scope stills it.
    world.run(2);
    EXPECT_NEAR(held.currentNoiseAmplitude(), held.scopeNoiseAmplitude, 0.01f);
    held.scopeNoise = false;
    world.run(3);
    EXPECT_LT(held.currentNoiseAmplitude(), 0.001f);
}

TEST_F(Controller, HidingTheGunHidesItsRenderersAndKeepsItWorking) {
    auto& c = make();
    auto& model = world.spawn("GunModel");
    auto& receiver = world.spawn("Receiver", &model.transform());
    auto& flash = world.spawn("Flash", &model.transform());
    auto& body = receiver.addComponent<MeshRenderer>();
    auto& flashRenderer = flash.addComponent<MeshRenderer>();
    flashRenderer.setEnabled(false);  // off for its own reasons
    c.gunModel = &model;

    // Hiding switches renderers off, not objects. Deactivating the model would also stop the
    // behaviours below it.
    c.setGunVisible(false);
    EXPECT_FALSE(c.gunVisible());
    EXPECT_FALSE(body.enabled());
    // The gun under the model stays active: it still fires and can leave the scope.
    EXPECT_TRUE(model.activeInHierarchy());
    EXPECT_TRUE(receiver.activeInHierarchy());

    c.setGunVisible(true);
    EXPECT_TRUE(body.enabled());
    EXPECT_FALSE(flashRenderer.enabled());  // only what was hidden comes back
}

class Areas : public ::testing::Test {
protected:
    TestWorld world;
    ScriptedInput* input = nullptr;
    TouchArea* fire = nullptr;
    void SetUp() override {
        // The area's rectangle depends on the global screen size, which an earlier test may have
        // changed.
        Screen::setSize(1280, 720);
        input = &installScriptedInput(world.engine());
        fire = &world.spawn("Fire").addComponent<TouchArea>();  // x 1088..1280, y 446..641
    }
    struct Seen {
        bool pressed, held, released;
    };
    Seen read() { return {fire->pressed(), fire->held(), fire->released()}; }
};

TEST_F(Areas, ReportsPressedHeldReleasedAcrossFrames) {
    struct Case {
        const char* name;
        bool mouse;
        Vector2 down, up;
        bool ownsTouch, releasedInside;
    };
    // The place where a touch goes down decides who owns it. One that starts inside stays held
    // after sliding out but reports no release there; one that starts outside is ignored even if
    // it lifts inside. The points and the area both count y down from the top.
    const Case cases[] = {
        {"finger inside", false, {1150, 500}, {1150, 500}, true, true},
        {"finger leaves before lifting", false, {1150, 500}, {400, 300}, true, false},
        {"finger starts outside", false, {400, 300}, {1150, 500}, false, false},
        {"mouse inside", true, {1200, 600}, {1200, 600}, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.mouse) {
            input->mouseDown(0, k.down);
            input->moveMouse(k.up, 2);
            input->mouseUp(0, 2);
        } else {
            input->touchDown(1, k.down);
            // The move and the lift share frame 2, with the move queued first, so frame 1 is still
            // held at the starting point and the release happens at k.up.
            input->touchMove(1, k.up, 2);
            input->touchUp(1, k.up, 2);
        }
        world.step();
        Seen s = read();
        EXPECT_EQ(s.pressed, k.ownsTouch);
        EXPECT_EQ(s.held, k.ownsTouch);
        EXPECT_FALSE(s.released);
        world.step();
        s = read();
        EXPECT_FALSE(s.pressed);
        EXPECT_EQ(s.held, k.ownsTouch);
        world.step();
        s = read();
        EXPECT_FALSE(s.held);
        EXPECT_EQ(s.released, k.releasedInside);
        // The release lasts a single frame. This step also leaves the shared area idle for the
        // next case.
        world.step();
        EXPECT_FALSE(fire->released());
    }
}

}  // namespace
