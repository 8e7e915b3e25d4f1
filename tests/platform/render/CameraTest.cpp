// Camera projections: screen points from the bottom-left with z the distance in front, round
// trips through screen space, rays, the main camera.
#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Checks how a camera turns world points into screen, viewport and clip coordinates and back, and
// which camera counts as the main one. The fixture sets the screen to 1280 x 720, because the
// expected pixel numbers are worked out for that size, and its helper puts a camera on a new
// object at a given pose. The tests then change the camera's fields and compare points through a
// shared three-axis check with a tolerance. The fixture, and the world in it, is built anew for
// each test, so a test starts without cameras.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::setSize(1280, 720); }
    void TearDown() override { Screen::setSize(1280, 720); }
    Camera& spawnCamera(Vector3 pos = {}, Vector3 euler = {}) {
        SceneObject& o = world.spawn("Cam");
        o.transform().setPositionAndRotation(pos, Quaternion::euler(euler));
        return o.addComponent<Camera>();
    }
    TestWorld world;
};

void expectNear(Vector3 a, Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
}  // namespace

TEST_F(CameraTest, DefaultsAreTheUsualOnes) {
    Camera& c = spawnCamera();
    EXPECT_EQ(c.fieldOfView, 60);
    EXPECT_FLOAT_EQ(c.nearClipPlane, 0.3f);
    EXPECT_EQ(c.farClipPlane, 1000);
    EXPECT_EQ(c.depth, 0);
    // The rect covers the whole screen, so the aspect checked below is the screen's own, 1280 /
    // 720 or about 1.778.
    EXPECT_TRUE(c.rect == Rect(0, 0, 1, 1));
    EXPECT_EQ(c.clearFlags, CameraClearFlags::Sky);
    EXPECT_NEAR(c.aspect(), 1280.0f / 720.0f, 1e-6f);
}

TEST_F(CameraTest, KnownPointsLandWhereTheFrustumSays) {
    Camera& c = spawnCamera();
    // Half of the default 60 degree field of view, so at distance d the view reaches t * d up and
    // t * a * d sideways. At d = 5 that is about 2.89 by 5.13, and x = 5.13 lands on the right
    // edge, 1280.
    const float t = std::tan(30 * Mathf::Deg2Rad);
    const float a = 1280.0f / 720.0f;
    struct Row {
        Vector3 world;
        Vector3 screen;
    };
    const Row rows[] = {
        {{0, 0, 5}, {640, 360, 5}},                    // straight ahead: the centre
        {{t * a * 5, 0, 5}, {1280, 360, 5}},           // right edge
        {{0, t * 10, 10}, {640, 720, 10}},             // top edge
        {{-t * a * 2, -t * 2, 2}, {0, 0, 2}},          // bottom-left corner
        {{t * a * 50, t * 50, 100}, {960, 540, 100}},  // halfway to the top-right
    };
    for (const Row& r : rows)
        expectNear(c.worldToScreenPoint(r.world), r.screen, 1e-2f, "screen");
}

TEST_F(CameraTest, ScreenRoundTripsAndRaysThroughATableOfPoints) {
    Camera& c = spawnCamera({1, 2, 3}, {10, 30, 0});
    c.fieldOfView = 45;
    const Vector3 points[] = {{1, 2, 13},   {5, 1, 8},      {-3, 4, 20},    {10, -2, 30},
                              {1.5f, 2, 4}, {-20, 10, 100}, {2, 2.5f, 3.8f}};
    for (const Vector3& p : points) {
        const Vector3 s = c.worldToScreenPoint(p);
        ASSERT_GT(s.z, 0) << "in front";
        // The tolerance grows with depth because a pixel spans more of the world further away;
        // below a depth of 1 it stays at 2e-3.
        expectNear(c.screenToWorldPoint(s), p, 2e-3f * std::max(1.0f, s.z), "round trip");
        // The ray through the screen point passes through p.
        const Ray ray = c.screenPointToRay(s);
        const Vector3 to = p - ray.origin;
        // Taking away the part of the vector that runs along the ray leaves the offset at right
        // angles to it, which is zero when p lies on the ray. This needs a direction of unit
        // length.
        const Vector3 off = to - ray.direction * Vector3::dot(to, ray.direction);
        EXPECT_LT(off.magnitude(), 2e-3f * std::max(1.0f, s.z)) << "ray";
        // The offset alone would also accept a p behind the ray's origin.
        EXPECT_GT(Vector3::dot(to, ray.direction), 0);
        // It starts on the near plane.
        EXPECT_NEAR(Vector3::dot(ray.origin - c.transform().position(), c.transform().forward()),
                    c.nearClipPlane, 1e-4f);
    }
}

TEST_F(CameraTest, ScreenPointZIsTheDistanceInFront) {
    Camera& c = spawnCamera({0, 0, 0}, {0, 90, 0});  // looking down +x
    EXPECT_NEAR(c.worldToScreenPoint({7, 0, 0}).z, 7, 1e-5f);
    EXPECT_LT(c.worldToScreenPoint({-7, 0, 0}).z, 0);  // behind
    expectNear(c.screenToWorldPoint({640, 360, 4}), {4, 0, 0}, 1e-4f, "centre");
}

TEST_F(CameraTest, ViewportRectMovesTheScreenPoints) {
    Camera& c = spawnCamera();
    c.rect = {0.5f, 0, 0.5f, 1};  // right half
    EXPECT_NEAR(c.aspect(), 640.0f / 720.0f, 1e-6f);
    // The rect starts at pixel 640 and is 640 wide, so its centre is 640 + 320 = 960. Viewport
    // coordinates run from 0 to 1 inside the rect, so the same point is 0.5 there.
    expectNear(c.worldToScreenPoint({0, 0, 5}), {960, 360, 5}, 1e-3f, "centre of the half");
    expectNear(c.worldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5}, 1e-5f, "viewport");
    expectNear(c.viewportToWorldPoint({0.5f, 0.5f, 3}), {0, 0, 3}, 1e-5f, "back");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& other = spawnCamera();
    Camera& a = spawnCamera();
    a.gameObject().setTag("MainCamera");
    Camera& b = spawnCamera();
    b.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &a);
    a.setEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
    b.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Disabling the component and deactivating its object both take a camera off the list, which
    // leaves the untagged one.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&other});
    EXPECT_EQ(Camera::current(), nullptr);  // nothing is drawing
}

TEST_F(CameraTest, ProjectionMatchesWorldToScreen) {
    Camera& c = spawnCamera({3, 1, -2}, {5, -20, 0});
    const Vector3 p{0, 2, 10};
    const Vector4 clip = c.projectionMatrix() * (c.worldToCameraMatrix() * Vector4(p, 1));
    // Dividing by w brings points in view to -1..1 on each axis. (v * 0.5 + 0.5) * size then gives
    // pixels, so 0 maps to 640 across and 360 up.
    const Vector3 ndc = clip.xyz() / clip.w;
    const Vector3 s = c.worldToScreenPoint(p);
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1280, s.x, 1e-2f);
    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 720, s.y, 1e-2f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
}
