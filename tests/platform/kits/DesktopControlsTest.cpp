// Keyboard and mouse send the rig the same requests the touch controls do.
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kits/DesktopControls.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
struct CountingGun : Behaviour, WeaponControl {
    int shots = 0, zooms = 0, reloads = 0, zoomSteps = 0;
    bool zoomed = false, scoped = true;
    void shoot() override { ++shots; }
    void toggleZoom() override {
        ++zooms;
        zoomed = !zoomed;
    }
    void reload() override { ++reloads; }
    void zoomStep(int delta) override { zoomSteps += delta; }
    bool zooming() const override { return zoomed; }
    void setZooming(bool on) override { zoomed = on; }
    bool canZoom() const override { return scoped; }
};

class Desktop : public ::testing::Test {
protected:
    TestWorld world;
    ScriptedInput& input = installScriptedInput(world.engine());
    CountingGun* gun = nullptr;
    DesktopControls* controls = nullptr;

    void SetUp() override {
        Input::state().reset();
        auto& player = world.spawn("Player");
        auto& holder = player.addComponent<WeaponHolder>();
        auto& gunObject = world.spawn("Rifle", &player.transform());
        gun = &gunObject.addComponent<CountingGun>();
        holder.guns = {&gunObject};
        holder.select(0);
        player.addComponent<FirstPersonController>();
        controls = &player.addComponent<DesktopControls>();
        controls->setMissionRunning(true);
        world.step();
    }
    void TearDown() override {
        controls->setMissionRunning(false);
        Input::state().reset();
    }
};
}  // namespace

TEST_F(Desktop, ButtonsAndKeysBecomeGunRequests) {
    input.mouseDown(0, {640, 360}).mouseUp(0, 3);  // held for three frames
    world.step(5);
    EXPECT_EQ(gun->shots, 3);

    input.mouseDown(1, {640, 360}).mouseUp(1, 1).press(KeyCode::Z, 3).release(KeyCode::Z, 4);
    world.step(6);
    EXPECT_EQ(gun->zooms, 2);  // right button, then Z

    input.scroll(1).scroll(-1, 2).scroll(1, 4);
    world.step(6);
    EXPECT_EQ(gun->zoomSteps, 1);

    input.press(KeyCode::R).release(KeyCode::R, 3);
    world.step(5);
    EXPECT_EQ(gun->reloads, 1);  // once per press, not per held frame
}

TEST_F(Desktop, AGunWithoutAScopeIgnoresTheZoomAndNothingHappensOutsideAMission) {
    gun->scoped = false;
    input.mouseDown(1, {640, 360}).mouseUp(1, 1);
    world.step(3);
    EXPECT_EQ(gun->zooms, 0);

    controls->setMissionRunning(false);
    EXPECT_FALSE(Input::relativeMouseMode());
    input.mouseDown(0, {640, 360}).mouseUp(0, 2).press(KeyCode::R).release(KeyCode::R, 1);
    world.step(4);
    EXPECT_EQ(gun->shots, 0);
    EXPECT_EQ(gun->reloads, 0);
    controls->setMissionRunning(true);
    EXPECT_TRUE(Input::relativeMouseMode());
}
