// The push away from walls and the on-screen strafe buttons.
#include "enemies/Avoidance.h"
#include "enemies/movePlayer.h"
#include "platform/core/Messages.h"
#include "platform/gui/GuiTestKit.h"
#include "platform/kits/FirstPerson.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/render/Texture.h"
#include "state/Global.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A block one unit deep whose face toward the origin stands `gap` away along `side`, `width`
// wide across it.
SceneObject& wall(TestWorld& world, Vector3 side, float gap, float width, const char* tag) {
    // The spawned block keeps a default rotation, so its size axes line up with the world's and
    // `side` may point along either x or z.
    SceneObject& w = world.spawn("Wall");
    w.setTag(tag);
    // The centre sits half the block's depth behind its near face: with a gap of 0.2 the centre is
    // at 0.7 and the block spans 0.2 to 1.2.
    w.transform().setPosition(side * (gap + 0.5f));
    // The axis that `side` points along gets the fixed depth of 1 and the other gets `width`, so
    // `side` has to lie along x or z. Height 2 around y 0 spans -1 to 1, which puts rays at the
    // walker's feet within the block.
    w.addComponent<BoxCollider>().size = {side.x != 0 ? 1.0f : width, 2,
                                          side.z != 0 ? 1.0f : width};
    return w;
}

TEST(Avoidance, PushesAwayFromWallsButNotFromCon) {
    struct Case {
        const char* name;
        Vector3 side;
        float gap;
        float width;
        const char* tag;
        Vector3 expected;
    };
    // North: the straight ray pushes 0.04 south; the two forward diagonals then reach the wall
    // from the new position at 0.48 and 0.486 units and add their small pushes.
    const float k1 = 0.1f - 0.34f * std::sqrt(2.0f) / 5;
    // A push is 0.1 less a fifth of the distance: 0.1 - 0.3 / 5 gives the 0.04. Here k1 is about
    // 0.0038 and k2 about 0.0027, so the walker should end near x -0.0011 and z -0.0466. The rays
    // act one after another, each from where the last push left the walker, so changing their
    // order changes these numbers.
    const float k2 = 0.1f - (0.34f + k1) * std::sqrt(2.0f) / 5;
    const Case cases[] = {
        // A post narrow enough that only the straight ray meets it.
        {"post to the west", {-1, 0, 0}, 0.2f, 0.2f, "Untagged", {0.06f, 0, 0}},
        {"con post to the west", {-1, 0, 0}, 0.2f, 0.2f, "con", {0, 0, 0}},
        {"nothing within reach", {-1, 0, 0}, 0.6f, 4, "Untagged", {0, 0, 0}},
        {"wall to the north", {0, 0, 1}, 0.3f, 4, "Untagged", {-k1 + k2, 0, -0.04f - k1 - k2}},
    };
    // Each case gets its own world, so no block from an earlier case can add a push.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        wall(world, c.side, c.gap, c.width, c.tag);
        SceneObject& walker = world.spawn("Walker");
        walker.addComponent<Avoidance>();
        // One step is one round of pushes. A second would push again from the new position and no
        // longer match the expected values.
        world.step();
        const Vector3 p = walker.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, 0, 1e-6f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }
}

// A soldier's legs reach down to his feet, where the rays start: they are no wall to him.
TEST(Avoidance, ItsOwnBodyPushesNothing) {
    TestWorld world;
    SceneObject& walker = world.spawn("Walker");
    SceneObject& legs = world.spawn("Legs", &walker.transform());
    // The capsule's near side is 0.3 - 0.2 = 0.1 from the walker's axis, well within reach of a
    // ray, and it extends below y 0, so only its belonging to the walker can spare him the push.
    legs.transform().setLocalPosition({0.3f, 0.4f, 0});
    auto& capsule = legs.addComponent<CapsuleCollider>();
    capsule.radius = 0.2f;
    capsule.height = 2;
    walker.addComponent<Avoidance>();
    // Several steps let even a tiny push per frame add up to something measurable.
    world.step(5);
    EXPECT_NEAR(Vector3::distance(walker.transform().position(), Vector3::zero()), 0, 1e-6f);
    // Someone else's legs in the same place do push.
    SceneObject& other = world.spawn("Other");
    other.transform().setPosition({0.3f, 0.4f, 0});
    auto& theirs = other.addComponent<CapsuleCollider>();
    theirs.radius = 0.2f;
    theirs.height = 2;
    // With his own legs switched off, the other capsule is the only thing left to push him.
    legs.setActive(false);
    world.step();
    EXPECT_GT(Vector3::distance(walker.transform().position(), Vector3::zero()), 0.01f);
}

// The flag is compared right after the component is added, with no step between, so it has to be
// taken over on creation.
TEST(Avoidance, DebugModeFollowsTheGameSetting) {
    for (bool debug : {false, true}) {
        TestWorld world;
        Global::IS_DEBUG_MODE = debug;
        EXPECT_EQ(world.spawn("Walker").addComponent<Avoidance>().DebugMode, debug);
    }
    // The setting is global and outlives the world, so it is put back for the tests that follow.
    Global::IS_DEBUG_MODE = false;
}

// A player with a motor, and the buttons on an object of their own. The tests recognise a button's
// quad by its texture pointer, so the two sides need separate textures.
class StrafeButtons : public guitest::GuiTest {
protected:
    void SetUp() override {
        SceneObject& player = world.spawn("Player");
        player.setTag("Player");
        motor = &player.addComponent<FirstPersonController>();
        buttons = &world.spawn("Buttons").addComponent<movePlayer>();
        buttons->lefMove = Texture::fromPixels(1, 1, {255, 0, 0, 255});
        buttons->righMove = Texture::fromPixels(1, 1, {0, 255, 0, 255});
        // One frame runs before each test, so the layout and the link to the player's motor are
        // ready when a test reads them. The link is not set here: the component has to find it.
        frame();
    }
    void TearDown() override { Global::isPause = false; }

    FirstPersonController* motor = nullptr;
    movePlayer* buttons = nullptr;
};

TEST_F(StrafeButtons, AreLaidOutAtTheScreenEdges) {
    EXPECT_EQ(buttons->fpsController.get(), motor);
    // On the 1280 by 720 screen the right button starts at x 1152 and the left at 12.8; both start
    // at y 237.6 and measure 115.2 by 100.8.
    const Rect right{0.9f * 1280, 0.33f * 720, 0.09f * 1280, 0.14f * 720};
    const Rect left{0.01f * 1280, 0.33f * 720, 0.09f * 1280, 0.14f * 720};
    EXPECT_EQ(buttons->rectRight, right);
    EXPECT_EQ(buttons->rectleft, left);
    // The small allowance on the far edges absorbs float rounding, and the width check rejects an
    // empty quad, which would otherwise pass as inside.
    auto inside = [](const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() + 1e-3f &&
               inner.yMax() <= outer.yMax() + 1e-3f && inner.width > 0;
    };
    int drawn = 0;
    for (const guitest::Quad& q : frame()) {
        if (q.texture == buttons->lefMove.get()) {
            EXPECT_TRUE(inside(q.bounds, left));
            ++drawn;
        } else if (q.texture == buttons->righMove.get()) {
            EXPECT_TRUE(inside(q.bounds, right));
            ++drawn;
        }
    }
    EXPECT_EQ(drawn, 2);
}

TEST_F(StrafeButtons, HeldButtonsStrafeAndReleasingStops) {
    // These are window points (64, 288) and (1216, 288), each inside its own button's rectangle.
    const Vector2 onLeft{0.05f * 1280, 0.4f * 720}, onRight{0.95f * 1280, 0.4f * 720};
    struct Case {
        const char* name;
        bool left, right;
        Vector3 direction;
        bool pressed;
    };
    const Case cases[] = {
        {"none", false, false, {0, 0, 0}, false},
        {"left", true, false, {-1, 0, 0}, true},
        {"right", false, true, {1, 0, 0}, true},
        // Both: the left request goes first and the right one, sent after it, stands.
        {"both", true, true, {1, 0, 0}, true},
    };
    // Finger ids keep counting up across the cases, so a touch is never confused with one released
    // earlier.
    int finger = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the "none" case this shows that an idle frame actively writes a zero direction
        // instead of leaving the last one.
        motor->move({0, 0, 5});  // anything, to see it replaced
        const int l = ++finger, r = ++finger;
        if (c.left) script.touchDown(l, onLeft);
        if (c.right) script.touchDown(r, onRight);
        frame();
        frame();
        EXPECT_EQ(motor->moveDirection(), c.direction);
        EXPECT_EQ(buttons->isMoveBtnPressed, c.pressed);
        if (c.left) script.touchUp(l, onLeft);
        if (c.right) script.touchUp(r, onRight);
        frame();
        frame();
        EXPECT_EQ(motor->moveDirection(), Vector3(0, 0, 0));
    }
}

// The starting direction and flag are the opposite of what an idle, unpaused frame would write, so
// a handler that still ran would show up in either.
TEST_F(StrafeButtons, DoNothingWhileTheMissionIsPaused) {
    Global::isPause = true;
    motor->move({-1, 0, 0});
    buttons->isMoveBtnPressed = true;
    int drawn = 0;
    for (const guitest::Quad& q : frame())
        drawn += q.texture == buttons->lefMove.get() || q.texture == buttons->righMove.get();
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(motor->moveDirection(), Vector3(-1, 0, 0));
    EXPECT_TRUE(buttons->isMoveBtnPressed);
}

// The handlers are reached by name, so renaming the methods breaks the sends. No frame runs in
// between, since one without a held button would set the direction back to zero.
TEST_F(StrafeButtons, HandlersStrafeOnceAndMarkThePress) {
    EXPECT_TRUE(Messages::send(buttons->gameObject(), "moveLeft"));
    EXPECT_EQ(motor->moveDirection(), Vector3(-1, 0, 0));
    EXPECT_TRUE(buttons->isMoveBtnPressed);
    EXPECT_TRUE(Messages::send(buttons->gameObject(), "moveRight"));
    EXPECT_EQ(motor->moveDirection(), Vector3(1, 0, 0));
}

}  // namespace
