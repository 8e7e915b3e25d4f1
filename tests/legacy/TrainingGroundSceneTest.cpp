// The shipped training ground as a player meets it on the range: targets keep dropping in, the
// number keys pick the guns, and rounds fired with the mouse button knock targets to pieces.
#include "legacy/DamageManager.h"
#include "legacy/GunShooter.h"
#include "legacy/TrainingGround.h"
#include "platform/app/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/gui/UiGraphics.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/TemporaryStore.h"
#include "state/LevelTestSupport.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

class TrainingRange : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registerGameAssets(TORMEVIK_ART_DIR);
        library = std::make_unique<ContentLibrary>(TORMEVIK_CONTENT_DIR);
        library->load();
    }
    static void TearDownTestSuite() { library.reset(); }

    void SetUp() override {
        Input::state().reset();
        for (const ContentError& e : library->errors())
            ADD_FAILURE() << e.text();
        library->registerScenes(world.engine());
        ASSERT_TRUE(library->loadScene(world.engine(), "TrainingGround"));
        world.step();
        controller = world.scene().findObjectOfType<TrainingGround>();
        ASSERT_NE(controller, nullptr);
        player = SceneObject::find("TrainingPlayer");
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override { Input::state().reset(); }

    std::string text(const char* name) {
        SceneObject* o = SceneObject::find(name);
        auto* t = o ? o->getComponent<ui::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    int targets() { return static_cast<int>(SceneObject::findGameObjectsWithTag("Enemy").size()); }

    static inline std::unique_ptr<ContentLibrary> library;
    EngineStateGuard guard;
    ScopedSettingsStore prefs;
    TestWorld world;
    ScriptedInput& input = installScriptedInput(world.engine());
    TrainingGround* controller = nullptr;
    SceneObject* player = nullptr;
};

TEST_F(TrainingRange, TargetsKeepComingAndRoundsKnockThemDown) {
    EXPECT_EQ(controller->mode(), TrainingGround::Mode::Intro);
    input.press(KeyCode::Space).release(KeyCode::Space, 1);
    world.step(2);
    ASSERT_EQ(controller->mode(), TrainingGround::Mode::Walk);

    // Five on the range, one every 90 frames, each dropped from 20 units up.
    world.run(10);
    ASSERT_EQ(targets(), 5);

    // Keys pick the guns; an empty slot is shown as such.
    input.press(KeyCode::Alpha2).release(KeyCode::Alpha2, 1);
    world.step(2);
    EXPECT_EQ(text("GunStatus"), "2 Shotgun 6/6");
    input.press(KeyCode::Alpha5).release(KeyCode::Alpha5, 1);
    world.step(2);
    EXPECT_EQ(text("GunStatus"), "5 (empty slot)");
    input.press(KeyCode::Alpha1).release(KeyCode::Alpha1, 1);
    world.step(2);
    EXPECT_EQ(text("GunStatus"), "1 Rifle 30/30");

    // Stand eight units in front of a landed target and look at its middle.
    SceneObject* target = SceneObject::findGameObjectsWithTag("Enemy").front();
    const Ref<SceneObject> aimed = target;
    const Vector3 at = target->transform().position();
    ASSERT_LT(at.y, 3) << "still falling";
    player->transform().setPositionAndRotation({at.x, 1.1f, at.z - 8}, Quaternion::identity());
    world.step();
    Transform& eye = SceneObject::find("PlayerCamera")->transform();
    const Vector3 toTarget = at - eye.position();
    const float pitch =
        -std::atan2(toTarget.y, std::hypot(toTarget.x, toTarget.z)) * 180 / 3.14159265f;
    eye.setLocalEulerAngles({pitch, 0, 0});

    input.mouseDown(0, {640, 360});
    world.run(1.0f);
    input.mouseUp(0);
    world.step(2);
    EXPECT_FALSE(aimed) << "the target took its hits and is gone";
    EXPECT_LT(text("GunStatus").find("1 Rifle"), std::string::npos);
    EXPECT_NE(text("GunStatus"), "1 Rifle 30/30");
    EXPECT_GE(world.countNamed("TrainingDebris(Clone)"), 1);

    // The spawner drops a new one within its interval.
    world.run(2);
    EXPECT_EQ(targets(), 5);
}

}  // namespace
