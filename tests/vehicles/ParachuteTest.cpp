// Supply crates come down on parachutes and lose them on landing.
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"
#include "vehicles/RemoveParachot.h"

#include <gtest/gtest.h>

namespace {

class ParachuteTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& ground = world.spawn("Ground");
        ground.setTag("scene");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {50, 1, 50};
    }
    // A crate whose origin sits 0.1 above its bottom, with its parachute above it.
    RemoveParachot& crate(float height) {
        SceneObject& o = world.spawn("Crate");
        o.transform().setPosition({0, height, 0});
        o.addComponent<BoxCollider>().center = {0, 0.4f, 0};
        auto& body = o.addComponent<Rigidbody>();
        body.drag = 4;
        body.setFreezeRotation(true);
        SceneObject& chute = world.spawn("Parachute", &o.transform());
        chute.transform().setLocalPosition({0, 3, 0});
        chute.addComponent<SphereCollider>().radius = 1.5f;  // a shootable canopy
        auto& r = o.addComponent<RemoveParachot>();
        r.parachot = &chute;
        r.terrainTag = {"scene", "Terrain"};
        crateRef = &o;
        chuteRef = &chute;
        return r;
    }

    TestWorld world;
    Ref<SceneObject> crateRef;
    Ref<SceneObject> chuteRef;
};

TEST_F(ParachuteTest, LosesTheParachuteOnTheFirstGroundedFrameAndKeepsItsBody) {
    auto& r = crate(6);
    world.step();
    EXPECT_EQ(r.removeParachot.get(), &r);
    EXPECT_FLOAT_EQ(r.distanceFromGround, 0.4f);
    EXPECT_EQ(r.distToGround, 0);
    int frames = 1;
    float lastY = crateRef->transform().position().y;
    float fastest = 0;
    while (chuteRef && frames < 500) {
        // Checked before the frame runs: the parachute goes in the very frame the ray first
        // meets the ground, not one later.
        const bool groundedNow = r.IsGrounded();
        world.step();
        ++frames;
        const float y = crateRef->transform().position().y;
        fastest = std::max(fastest, (lastY - y) / TestWorld::kFrame);
        lastY = y;
        if (!chuteRef) {
            EXPECT_LT(y, 0.4f) << "cut away before reaching the ground";
        }
        if (!groundedNow) continue;
        EXPECT_FALSE(chuteRef) << "frame " << frames;
        break;
    }
    EXPECT_FALSE(chuteRef);
    EXPECT_GT(frames, 50);     // a slow descent, not a drop
    EXPECT_LT(fastest, 3.0f);  // under the canopy: about g / drag
    world.run(1);
    ASSERT_TRUE(crateRef);
    EXPECT_NE(crateRef->getComponent<Rigidbody>(), nullptr);
    EXPECT_NE(crateRef->getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(crateRef->getComponent<RemoveParachot>(), nullptr);  // its work is done
    EXPECT_NEAR(crateRef->transform().position().y, 0.1f, 0.02f);  // resting on the ground
}

TEST_F(ParachuteTest, GroundIsOnlyWhatTheTagsNameAndOnlyWithinReach) {
    struct Case {
        const char* groundTag;
        float height;  // of the crate's origin above the ground's top
        bool grounded;
    };
    const Case cases[] = {{"scene", 0.1f, true},
                          {"Terrain", 0.3f, true},
                          {"scene", 0.6f, false},
                          {"water", 0.1f, false},
                          {"Enemy", 0.1f, false}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.groundTag << " at " << c.height);
        TestWorld w;
        SceneObject& g = w.spawn("Ground");
        g.setTag(c.groundTag);
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<BoxCollider>().size = {10, 1, 10};
        SceneObject& o = w.spawn("Crate");
        o.transform().setPosition({0, c.height, 0});
        o.addComponent<BoxCollider>().center = {0, 0.4f, 0};
        auto& r = o.addComponent<RemoveParachot>();
        r.terrainTag = {"scene", "Terrain"};
        w.step();
        EXPECT_EQ(r.IsGrounded(), c.grounded);
    }
}

TEST_F(ParachuteTest, ACrateWhoseParachuteIsGoneKeepsTheComponent) {
    auto& r = crate(0.1f);
    destroy(*chuteRef);
    world.step(3);
    ASSERT_TRUE(crateRef);
    EXPECT_TRUE(r.IsGrounded());
    EXPECT_EQ(crateRef->getComponent<RemoveParachot>(), &r);
}

TEST_F(ParachuteTest, ATiltedCrateLooksAlongItsOwnDownAxis) {
    auto& r = crate(0.1f);
    crateRef->getComponent<Rigidbody>()->isKinematic = true;
    crateRef->transform().setRotation(Quaternion::euler(0, 0, 90));  // down now points along +x
    world.step();
    EXPECT_FALSE(r.IsGrounded());
    EXPECT_TRUE(chuteRef);
}

}  // namespace
