// The scene's drawing through the null back end: camera order, enable flags, batching,
// transparency order, culling and the overlay, recorded without any GL.
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ScreenCapture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
// Runs a scene's cameras, renderers, lights and overlay through a renderer that only records, then
// checks the records. The helpers add cameras and objects; a step makes the scene draw its
// cameras, and endFrame closes the frame before the statistics are read. Overlay tests split these
// two so that their quads land in between. Some tests skip the frame and call buildView or
// planBatches to look at the sorted items. Current renderer and render quality are process-wide:
// the fixture resets the first, and a test that changes the second restores it.
class RenderWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The overlay cases and the level-of-detail sizes are worked out for this screen, so
        // another size would change their results.
        Screen::setSize(1280, 720);
        Renderer::setCurrent(&null);
        RenderSettings::of(world.scene()).skyGradient = false;  // no sky call to count
    }
    // Runs before the fixture's members are destroyed, so the current renderer never points at a
    // dead one.
    void TearDown() override { Renderer::setCurrent(nullptr); }

    // The default place is 10 m behind the origin, looking along +z, so objects near the origin
    // are in view. Depths given in the tests are therefore z + 10.
    Camera& camera(const std::string& name, float depth, Vector3 pos = {0, 0, -10}) {
        SceneObject& o = world.spawn(name);
        o.transform().setPosition(pos);
        Camera& c = o.addComponent<Camera>();
        c.depth = depth;
        return c;
    }
    // Takes shared pointers, so a test decides what can batch by passing the same mesh and
    // material again or making new ones.
    MeshRenderer& object(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                         Vector3 pos = {}) {
        SceneObject& o = world.spawn("Obj");
        o.transform().setPosition(pos);
        return o.addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    }
    std::vector<std::string> drawnCameras() const {
        std::vector<std::string> out;
        for (const ViewRecord& v : null.stats().views)
            out.push_back(v.camera);
        return out;
    }
    // The step has to come first: it opens the frame and draws the cameras, and endFrame then
    // closes that same frame.
    void frame() {
        world.step();
        null.endFrame();
    }

    TestWorld world;
    NullRenderer null;
};
}  // namespace

TEST_F(RenderWorldTest, CamerasDrawInDepthOrderAndDisabledOnesDoNot) {
    camera("C", 5);
    camera("A", -1);
    Camera& off = camera("Off", 0);
    camera("B", 2);
    off.setEnabled(false);
    frame();
    EXPECT_EQ(drawnCameras(), (std::vector<std::string>{"A", "B", "C"}));
    off.setEnabled(true);
    frame();
    EXPECT_EQ(drawnCameras(), (std::vector<std::string>{"A", "Off", "B", "C"}));
    // Deactivating the object takes the camera out just as disabling the component did, although
    // the component itself is still enabled.
    off.gameObject().setActive(false);
    frame();
    EXPECT_EQ(drawnCameras(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(RenderWorldTest, EqualDepthsKeepTheOrderTheCamerasWereEnabledIn) {
    camera("first", 1);
    camera("second", 1);
    frame();
    EXPECT_EQ(drawnCameras(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(RenderWorldTest, ObjectsPerCameraAreRecorded) {
    Camera& a = camera("A", 0);
    Camera& b = camera("B", 1);
    // B sees the UI layer alone, while A keeps its default mask and sees all three objects, the UI
    // one included.
    b.cullingMask = Layers::mask(Layers::UI);
    auto box = Mesh::box();
    auto mat = Material::create(Color::red());
    object(box, mat);
    object(box, mat, {1, 0, 0});
    object(box, mat, {-1, 0, 0}).gameObject().setLayer(Layers::UI);
    frame();
    ASSERT_EQ(null.stats().views.size(), 2u);
    EXPECT_EQ(null.stats().views[0].objects, 3);
    EXPECT_EQ(null.stats().views[1].objects, 1);
    (void)a;
}

TEST_F(RenderWorldTest, OneMeshAndMaterialIsOneDrawCallHoweverMany) {
    camera("Main", 0);
    auto box = Mesh::box();
    auto mat = Material::create(Color::white());
    // Twenty columns from x = -10 to 9, with z growing by 0.2 per object up to 39.8. All 200 must
    // stay inside the view, or culling would lower the counts.
    for (int i = 0; i < 200; ++i)
        object(box, mat, {static_cast<float>(i % 20) - 10, 0, i * 0.2f});
    frame();
    EXPECT_EQ(null.stats().objects, 200);
    EXPECT_EQ(null.stats().sceneDrawCalls, 1);
    ASSERT_EQ(null.lastBatches().size(), 1u);
    EXPECT_EQ(null.lastBatches()[0].count, 200u);

    null.setInstancing(false);
    frame();
    EXPECT_EQ(null.stats().sceneDrawCalls, 200);
}

TEST_F(RenderWorldTest, DrawCallsArePerMeshMaterialPair) {
    camera("Main", 0);
    auto meshes = {Mesh::box(), Mesh::sphere(), Mesh::cylinder()};
    std::vector<std::shared_ptr<Material>> mats = {Material::create(Color::red()),
                                                   Material::create(Color::green())};
    int n = 0;
    // 3 meshes x 2 materials x 5 copies make 30 objects but 6 distinct pairs. The running n only
    // spreads them over x = -3 to 3, so that they stay in view.
    for (auto& m : meshes)
        for (auto& mat : mats)
            for (int i = 0; i < 5; ++i)
                object(m, mat, {static_cast<float>(n++ % 7) - 3, 0, 2});
    frame();
    EXPECT_EQ(null.stats().sceneDrawCalls, 6);
}

TEST_F(RenderWorldTest, TransparentObjectsDrawAfterOpaqueOnesFromBackToFront) {
    camera("Main", 0, {0, 0, -10});
    auto box = Mesh::box();
    auto glass = Material::createTransparent(Color(1, 1, 1, 0.5f));
    auto smoke = Material::createTransparent(Color(0.5f, 0.5f, 0.5f, 0.5f));
    auto solid = Material::create(Color::red());
    object(box, glass, {0, 0, 5});
    // The solid box is the farthest of all, so sorting by distance alone would also put it first;
    // the kind check below tells that it was drawn as opaque.
    object(box, solid, {0, 0, 50});
    object(box, glass, {0, 0, 30});
    object(box, smoke, {0, 0, 20});
    object(box, glass, {0, 0, 0});
    frame();
    const auto& b = null.lastBatches();
    // Opaque first; then glass (its farthest is at 30) before smoke (20).
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].kind, DrawBatch::Kind::Opaque);
    EXPECT_EQ(b[1].material, glass.get());
    EXPECT_EQ(b[1].count, 3u);
    EXPECT_EQ(b[2].material, smoke.get());

    // Strict order interleaves them object by object.
    null.setStrictTransparentOrder(true);
    frame();
    // One opaque batch and three transparent ones. The glass at 5 and 0 has no smoke between, so
    // those two still share a call, while the glass at 30 cannot join them across the smoke at 20.
    ASSERT_EQ(null.lastBatches().size(), 4u);
    EXPECT_EQ(null.lastBatches()[1].material, glass.get());  // 30
    EXPECT_EQ(null.lastBatches()[2].material, smoke.get());  // 20
    EXPECT_EQ(null.lastBatches()[3].material, glass.get());  // 5 and 0
    EXPECT_EQ(null.lastBatches()[3].count, 2u);
}

TEST_F(RenderWorldTest, InstancesOfATransparentPairRunFarToNear) {
    camera("Main", 0, {0, 0, -10});
    auto box = Mesh::box();
    auto glass = Material::createTransparent(Color(1, 1, 1, 0.5f));
    for (float z : {3.0f, 9.0f, 1.0f, 6.0f})
        object(box, glass, {0, 0, z});
    RenderView view;
    world.scene().service<RenderWorld>().buildView(*Camera::allCameras()[0], view);
    std::vector<DrawBatch> batches;
    // The items are read after planning, when they stand in drawing order: z = 9, 6, 3, 1,
    // whatever the order they were added in.
    planBatches(view, {}, batches);
    ASSERT_EQ(batches.size(), 1u);
    for (std::size_t i = 1; i < view.items.size(); ++i)
        EXPECT_GT(view.items[i - 1].depth, view.items[i].depth);
}

TEST_F(RenderWorldTest, ObjectsOutsideTheViewAreCulled) {
    camera("Main", 0, {0, 0, -10});
    auto box = Mesh::box();
    auto mat = Material::create(Color::white());
    object(box, mat, {0, 0, 0});
    object(box, mat, {0, 0, -20});     // behind
    object(box, mat, {500, 0, 0});     // far to the side
    object(box, mat, {0, 0, 5000});    // beyond the far plane
    object(box, mat, {0, 0, -9.75f});  // straddling the near plane: kept
    frame();
    // The box at the origin and the one straddling the near plane; each of the other three lies
    // fully outside one plane or more.
    EXPECT_EQ(null.stats().objects, 2);
}

TEST_F(RenderWorldTest, DisabledAndDestroyedRenderersAreNotDrawn) {
    camera("Main", 0);
    auto box = Mesh::box();
    auto mat = Material::create(Color::white());
    MeshRenderer& a = object(box, mat);
    MeshRenderer& b = object(box, mat);
    object(box, mat);
    a.setEnabled(false);
    world.scene().destroy(b.gameObject());
    frame();
    EXPECT_EQ(null.stats().objects, 1);
    // Not merely skipped while drawing: the disabled renderer and the destroyed one have both left
    // the registry, so one of three remains.
    EXPECT_EQ(world.scene().service<RenderWorld>().rendererCount(), 1u);
}

TEST_F(RenderWorldTest, TheFirstEnabledDirectionalLightIsTheSun) {
    SceneObject& s1 = world.spawn("Sun1");
    Light& l1 = s1.addComponent<Light>();
    Light& l2 = world.spawn("Sun2").addComponent<Light>();
    // Asked without a step, so lights have to register as soon as they are added and drop out as
    // soon as they are disabled.
    EXPECT_EQ(Light::sun(), &l1);
    l1.setEnabled(false);
    EXPECT_EQ(Light::sun(), &l2);
}

TEST_F(RenderWorldTest, SkyGradientCostsOneCallPerCamera) {
    RenderSettings::of(world.scene()).skyGradient = true;
    camera("A", 0);
    camera("B", 1).clearFlags = CameraClearFlags::DepthOnly;
    frame();
    // B clears only depth and keeps the picture A has drawn, so it needs no sky: two cameras, one
    // call.
    EXPECT_EQ(null.stats().skyDrawCalls, 1);
}

TEST_F(RenderWorldTest, OverlayQuadsBatchByTextureAndCountAfterTheCameras) {
    camera("Main", 0);
    auto tex = Texture::fromImage(Image(2, 2, Color::white()));
    // Only the step, without endFrame, so the frame is still open for the quads that follow.
    world.step();
    null.drawQuad({0, 0, 10, 10}, Color::red());
    null.drawQuad({10, 0, 10, 10}, Color::green());
    null.drawQuad({20, 0, 10, 10}, tex.get());
    null.drawQuad({30, 0, 10, 10}, tex.get());
    null.drawQuad({40, 0, 10, 10}, Color::blue());
    null.endFrame();
    EXPECT_EQ(null.stats().overlayQuads, 5);
    // Overlay order must be kept, so only neighbours join: red with green, the two textured quads,
    // then blue alone. Colour does not split a batch, but a change of texture does.
    EXPECT_EQ(null.stats().overlayDrawCalls, 3);
}

// A quad that cannot change a pixel of the 1280 x 720 screen is no draw at all; one that can,
// however faintly or however little of it shows, is drawn.
TEST_F(RenderWorldTest, OverlayQuadsThatCannotShowAreNotDrawn) {
    camera("Main", 0);
    const Matrix4x4 offRight = Matrix4x4::translate({2000, 0, 0});
    const Matrix4x4 backOn = Matrix4x4::translate({-1990, 0, 0});
    struct Case {
        const char* what;
        Rect rect;
        float alpha;
        const Matrix4x4* transform;
        bool drawn;
    };
    // Rectangles are x, y, width and height with y running down, and touching the edge is not
    // enough: a quad from y = -50 with height 50 ends at 0 and is dropped, while one from -49
    // still covers a pixel. The matrix is applied before the test, so 1990 - 1990 = 0 is on screen
    // again.
    const Case cases[] = {
        {"alpha 0", {0, 0, 1280, 720}, 0, nullptr, false},
        {"under half a step", {0, 0, 1280, 720}, 0.4f / 255, nullptr, false},
        {"one step", {0, 0, 1280, 720}, 1.0f / 255, nullptr, true},
        {"no width", {10, 10, 0, 50}, 1, nullptr, false},
        {"right of the screen", {1280, 0, 50, 50}, 1, nullptr, false},
        {"above the screen", {0, -50, 50, 50}, 1, nullptr, false},
        {"one pixel on the screen", {-49, -49, 50, 50}, 1, nullptr, true},
        {"moved off by its matrix", {0, 0, 50, 50}, 1, &offRight, false},
        {"moved back on by its matrix", {1990, 0, 50, 50}, 1, &backOn, true},
    };
    for (const Case& c : cases) {
        // A new frame for every case, so the counts below are 0 or 1 and never carry over.
        world.step();
        null.drawQuad(c.rect, nullptr, {0, 0, 1, 1}, Color(1, 1, 1, c.alpha), c.transform);
        null.endFrame();
        EXPECT_EQ(null.stats().overlayQuads, c.drawn ? 1 : 0) << c.what;
        EXPECT_EQ(null.stats().overlayDrawCalls, c.drawn ? 1 : 0) << c.what;
    }
}

TEST_F(RenderWorldTest, AFrameNobodyEndedIsClosedByTheNext) {
    camera("Main", 0);
    world.step();
    null.drawQuad({0, 0, 1, 1}, Color::red());
    world.step();  // no endFrame in between: the headless loop never calls it
    // The second step closed the first frame and opened its own, which is still open here. The
    // statistics are those of the new frame, so the quad is gone and there is one view, not two.
    EXPECT_EQ(null.framesEnded(), 1);
    EXPECT_EQ(null.stats().overlayQuads, 0);
    EXPECT_EQ(null.stats().views.size(), 1u);
}

TEST_F(RenderWorldTest, ScreenshotsAreRecordedByTheNullBackEnd) {
    camera("Main", 0);
    // The two flags start opposite to what is expected, so the checks below pass only if the
    // callback ran and reported failure. It holds references to these locals and has to run before
    // the test ends.
    bool heard = false, written = true;
    EXPECT_TRUE(ScreenCapture::captureScreenshot("shot.png", 4, [&](bool ok, const std::string&) {
        heard = true;
        written = ok;
    }));
    frame();
    EXPECT_TRUE(heard);
    // The null back end notes the file name but has no picture to write, so the request is
    // accepted and its result is still false.
    EXPECT_FALSE(written);
    EXPECT_EQ(null.screenshotRequests(), std::vector<std::string>{"shot.png"});
    Renderer::setCurrent(nullptr);
    EXPECT_FALSE(ScreenCapture::captureScreenshot("none.png"));
}

TEST_F(RenderWorldTest, ClonedRenderersAndCamerasRegisterThemselves) {
    camera("Main", 0);
    auto& r = object(Mesh::box(), Material::create(Color::white()));
    instantiate(r.gameObject(), Vector3{2, 0, 0}, Quaternion::identity());
    frame();
    EXPECT_EQ(null.stats().objects, 2);
    EXPECT_EQ(null.stats().sceneDrawCalls, 1);  // the clone shares mesh and material
}

TEST_F(RenderWorldTest, RendererBoundsFollowTheTransform) {
    auto& r = object(Mesh::box({2, 2, 2}), Material::create(Color::white()), {5, 0, 0});
    // No step follows, so bounds() has to work from the current transform: the height is 2 x 3 = 6
    // and the centre moves to x = 5.
    r.transform().setLocalScale({1, 3, 1});
    const Bounds b = r.bounds();
    EXPECT_TRUE(b.center == Vector3(5, 0, 0));
    EXPECT_TRUE(b.size() == Vector3(2, 6, 2));
}

TEST_F(RenderWorldTest, FarShapesDrawTheirCoarserLevelsAndNearOnesTheFullMesh) {
    Camera& cam = camera("Main", 0, {0, 0, -10});
    auto mat = Material::create(Color::white());
    const auto sphere = Mesh::levelledSphere();
    // Bounding spheres 1.7 m across: 43 pixels at 25 m on 720 lines, 4 pixels at 300 m.
    object(sphere, mat, {0, 0, 15});
    object(sphere, mat, {0, 0, 290});
    RenderView view;
    world.step();
    world.scene().service<RenderWorld>().buildView(cam, view);
    ASSERT_EQ(view.items.size(), 2u);
    EXPECT_EQ(view.items[0].mesh->triangleCount(), 192u);
    EXPECT_EQ(view.items[1].mesh->triangleCount(), 48u);
    // Right in front of the camera, and through a zoomed lens, the full mesh.
    cam.transform().setPosition({0, 0, 13});
    world.scene().service<RenderWorld>().buildView(cam, view);
    EXPECT_EQ(view.items[0].mesh->triangleCount(), 768u);
    cam.transform().setPosition({0, 0, -10});
    // The distance is back to 25 m, but a 5 degree lens makes the sphere about 560 lines high. The
    // level therefore follows size on the screen and not distance alone.
    cam.fieldOfView = 5;
    world.scene().service<RenderWorld>().buildView(cam, view);
    EXPECT_EQ(view.items[0].mesh->triangleCount(), 768u);
    // The frame counts what it drew.
    cam.fieldOfView = 60;
    frame();
    EXPECT_EQ(null.stats().triangles, 192 + 48);
}

TEST_F(RenderWorldTest, AShortDrawDistanceCutsFarObjectsAndBringsTheFogIn) {
    Camera& cam = camera("Main", 0, {0, 0, -10});
    auto box = Mesh::box();
    auto mat = Material::create(Color::white());
    object(box, mat, {0, 0, 100});
    object(box, mat, {0, 0, 600});
    RenderSettings& rs = RenderSettings::of(world.scene());
    rs.fog = true;
    rs.fogStartDistance = 180;
    rs.fogEndDistance = 900;
    RenderQuality q;
    // The boxes are 110 m and 610 m from the camera, one on each side of this cut.
    q.drawDistance = 450;
    RenderQuality::set(q);
    RenderView view;
    world.step();
    world.scene().service<RenderWorld>().buildView(cam, view);
    EXPECT_EQ(view.items.size(), 1u);
    // The end comes in from 900 to the cut at 450, so that objects are fully fogged where they
    // vanish. The start at 180 is already nearer and stays.
    EXPECT_FLOAT_EQ(view.lighting.settings.fogEndDistance, 450);
    EXPECT_FLOAT_EQ(view.lighting.settings.fogStartDistance, 180);
    EXPECT_FLOAT_EQ(rs.fogEndDistance, 900);  // the scene's own settings stay

    // Exponential fog thickens instead: under 2% of an object is left at the cut-off.
    rs.fogMode = FogMode::Exponential;
    world.scene().service<RenderWorld>().buildView(cam, view);
    // What shows through is exp(-density x distance), so staying under 0.02 at 450 m takes a
    // density of at least about 0.0087.
    EXPECT_LT(std::exp(-view.lighting.settings.fogDensity * 450), 0.02f);

    // Without fog a cut would show: everything in the frustum is drawn.
    rs.fog = false;
    world.scene().service<RenderWorld>().buildView(cam, view);
    // The same view object is filled again on each call, so two items also show that buildView
    // does not add to the previous ones.
    EXPECT_EQ(view.items.size(), 2u);
    // Later tests in this process would otherwise inherit the 450 m cut.
    RenderQuality::set(RenderQuality::high());
}
