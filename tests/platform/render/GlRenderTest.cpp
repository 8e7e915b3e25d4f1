// Real frames on SDL's offscreen driver (Mesa llvmpipe), read back pixel by pixel.
#include "RenderTestUtil.h"

#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture.h"
#include "platform/render/Water.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <unistd.h>

namespace {
// Draws small scenes through an OpenGL renderer and checks the colours of single pixels and the
// counts of draw calls. The GlRender tests share one context, while the world is new for each
// test, so SetUp puts the renderer's switches and the sky back to known values. A test spawns
// cameras and boxes, then calls frame(), which steps the world, ends the frame and reads the
// pixels. Tests with overlay quads make those calls themselves, because the quads go between the
// step and the end of the frame. One test outside the fixture repeats a frame in a GLES context of
// its own.
const Color kSky{0.2f, 0.4f, 0.8f};

class GlRender : public ::testing::Test {
protected:
    // Built once for the suite, not once per test. A context that could not be made is not an
    // error here; SetUp looks at it and skips the test.
    static void SetUpTestSuite() { ctx = std::make_unique<rtest::GlContext>(); }
    static void TearDownTestSuite() { ctx.reset(); }

    void SetUp() override {
        SKIP_WITHOUT_GL(*ctx);
        Screen::setSize(ctx->window->drawableWidth(), ctx->window->drawableHeight());
        gl().setInstancing(true);
        gl().setStrictTransparentOrder(false);
        Renderer::setCurrent(&gl());
        settings().skyGradient = false;
        settings().skyColor = kSky;
    }
    void TearDown() override {
        Renderer::setCurrent(nullptr);
        if (*ctx) {
            gl().setCountFragments(false);
            gl().setFlatShading(false);
        }
        RenderQuality::set(RenderQuality::high());
    }

    static GlRenderer& gl() { return *ctx->renderer; }
    RenderSettings& settings() { return RenderSettings::of(world.scene()); }
    int W() const { return ctx->window->drawableWidth(); }
    int H() const { return ctx->window->drawableHeight(); }

    Camera& camera(Vector3 pos = {0, 0, -5}, Vector3 euler = {}, const char* name = "Cam") {
        SceneObject& o = world.spawn(name);
        o.transform().setPositionAndRotation(pos, Quaternion::euler(euler));
        return o.addComponent<Camera>();
    }
    MeshRenderer& box(Vector3 pos, std::shared_ptr<Material> mat, Vector3 scale = {1, 1, 1},
                      std::shared_ptr<Mesh> mesh = nullptr) {
        SceneObject& o = world.spawn("Box");
        o.transform().setPosition(pos);
        o.transform().setLocalScale(scale);
        // One cube for all boxes that pass no mesh of their own. The instancing test depends on
        // it, since objects are batched there by sharing mesh and material.
        static const auto cube = Mesh::box();
        return o.addComponent<MeshRenderer>(mesh ? mesh : cube, std::move(mat));
    }
    // The order matters: the step comes before endFrame(), and the pixels are read last, so the
    // image and the renderer's stats both belong to this step.
    Image frame() {
        world.step();
        gl().endFrame();
        return gl().readPixels();
    }
    // A screen point (bottom-left origin) in the read-back image (top-left origin).
    static Color at(const Image& img, Vector3 screen) {
        // Row 0 of the image is the top, so y is flipped: in an image 90 high, y = 0 reads row 89
        // and y = 45.5 reads row 44. The casts drop the fraction, which picks the pixel holding
        // the point. The point must be on the screen, as nothing here clamps it.
        return img.pixel(static_cast<int>(screen.x), img.height - 1 - static_cast<int>(screen.y));
    }

    static inline std::unique_ptr<rtest::GlContext> ctx;
    TestWorld world;
};
}  // namespace

TEST_F(GlRender, SkyAtTheTopAndARedUnlitBoxInTheCentre) {
    camera();
    box({0, 0, 0}, Material::create(Color::red(), false));
    const Image img = frame();
    ASSERT_EQ(img.width, W());
    EXPECT_TRUE(rtest::colorNear(img.pixel(W() / 2, 1), kSky));
    EXPECT_TRUE(rtest::colorNear(img.pixel(2, 2), kSky));
    // An unlit material ignores lights and ambient, so the colour must match exactly. The front
    // face is 4.5 away and about a fifth of the view high, which leaves the top rows to the sky.
    EXPECT_TRUE(rtest::colorNear(img.pixel(W() / 2, H() / 2), Color::red(), 0));
}

TEST_F(GlRender, TheSkyGradientRunsFromTheHorizonToTheZenith) {
    settings().skyGradient = true;
    settings().horizonColor = {0.9f, 0.9f, 0.9f};
    settings().skyColor = {0.1f, 0.3f, 0.9f};
    camera({0, 0, 0}, {-30, 0, 0});  // looking 30 degrees up: the top row sees 60 degrees up
    const Image img = frame();
    const Color top = img.pixel(W() / 2, 0);
    // The view is 60 degrees high around a 30 degree pitch, so the bottom row looks along the
    // horizon and takes its colour.
    const Color bottom = img.pixel(W() / 2, H() - 1);  // the horizon
    EXPECT_TRUE(rtest::colorNear(bottom, {0.9f, 0.9f, 0.9f}, 4));
    // The top row stops short of the zenith, so these are bounds and not the exact sky colour.
    // Blue is 0.9 at both ends of the gradient; red, falling from 0.9 towards 0.1, is what shows
    // the change.
    EXPECT_LT(top.r, 0.2f);
    EXPECT_GT(top.b, 0.85f);
    EXPECT_EQ(gl().stats().skyDrawCalls, 1);
}

TEST_F(GlRender, FogTintsAFarObjectAndLeavesANearOneAlone) {
    settings().fog = true;
    settings().fogMode = FogMode::Linear;
    settings().fogStartDistance = 10;
    settings().fogEndDistance = 100;
    settings().fogColor = {0.5f, 0.5f, 0.5f};
    Camera& cam = camera();
    auto red = Material::create(Color::red(), false);
    box({-1.5f, 0, 0}, red);               // 5 m away: no fog
    box({60, 0, 300}, red, {40, 40, 40});  // beyond the fog's end: all fog
    box({0, 1.5f, 50}, red, {4, 4, 1});    // front face 54.5 m away: half fog
    const Image img = frame();
    EXPECT_TRUE(rtest::colorNear(at(img, cam.worldToScreenPoint({-1.5f, 0, 0})), Color::red(), 0));
    EXPECT_TRUE(
        rtest::colorNear(at(img, cam.worldToScreenPoint({60, 0, 300})), {0.5f, 0.5f, 0.5f}));
    // Share of the object's own colour left by linear fog, (end - distance) / (end - start) = 45.5
    // / 90, about 0.506. Mixed with grey 0.5 this gives red 0.5 * 0.494 + 0.506, about 0.753, and
    // about 0.247 for green and blue.
    const float f = (100 - 54.5f) / 90;
    EXPECT_TRUE(rtest::colorNear(at(img, cam.worldToScreenPoint({0, 1.5f, 49.5f})),
                                 {0.5f * (1 - f) + f, 0.5f * (1 - f), 0.5f * (1 - f)}, 3));
    // Sky is not fogged.
    EXPECT_TRUE(rtest::colorNear(img.pixel(2, 2), kSky));
}

TEST_F(GlRender, LitFacesTakeAmbientAndTheSun) {
    settings().ambientLight = {0.2f, 0.2f, 0.2f};
    camera();
    SceneObject& sun = world.spawn("Sun");
    Light& light = sun.addComponent<Light>();
    // At half strength the sum of sun and ambient stays below 1: 0.5 + 0.2 * 0.875 = 0.675. A sum
    // above 1 would be cut off in the image and hide errors.
    light.color = {0.5f, 0.5f, 0.5f};
    sun.transform().setRotation(Quaternion::identity());  // shining along +z, onto the front face
    box({0, 0, 0}, Material::create(Color::white(), true));
    // Front face: normal -z, so diffuse 1; the sky term gives 0.875 of the ambient at n.y = 0.
    Image img = frame();
    EXPECT_TRUE(rtest::colorNear(img.pixel(W() / 2, H() / 2), Color(0.675f, 0.675f, 0.675f), 2));
    // The visible face now points away from the light, so its diffuse part is 0 and the ambient
    // 0.2 * 0.875 = 0.175 is all that remains.
    sun.transform().setRotation(Quaternion::euler(0, 180, 0));  // from the far side
    img = frame();
    EXPECT_TRUE(rtest::colorNear(img.pixel(W() / 2, H() / 2), Color(0.175f, 0.175f, 0.175f), 2));
}

// A double-sided surface seen from behind is lit on the side the camera sees: a quad turned
// away from the camera still shows the sun shining at its back, and not the light its front gets.
TEST_F(GlRender, ADoubleSidedFaceSeenFromBehindIsLitOnItsBack) {
    settings().ambientLight = {0.2f, 0.2f, 0.2f};
    camera();
    SceneObject& sun = world.spawn("Sun");
    Light& light = sun.addComponent<Light>();
    light.color = {0.5f, 0.5f, 0.5f};
    auto mat = Material::create(Color::white(), true);
    mat->doubleSided = true;
    MeshRenderer& r = box({0, 0, 0}, mat, {4, 4, 1}, Mesh::quad());
    r.transform().setRotation(Quaternion::euler(0, 180, 0));  // its front faces away, along +z
    struct Case {
        float sunYaw;
        float expected;
    };
    // Sun along +z falls on the side facing -z: the back, which the camera sees.
    for (const Case& c : {Case{0, 0.675f}, Case{180, 0.175f}}) {
        sun.transform().setRotation(Quaternion::euler(0, c.sunYaw, 0));
        const Image img = frame();
        EXPECT_TRUE(rtest::colorNear(img.pixel(W() / 2, H() / 2),
                                     Color(c.expected, c.expected, c.expected), 2))
            << "sun yaw " << c.sunYaw;
    }
}

TEST_F(GlRender, WorldToScreenPointFindsTheDrawnPixel) {
    // The camera is moved, pitched and turned, so a swapped axis or a wrong sign in the projection
    // would miss the small boxes.
    Camera& cam = camera({0.4f, 0.3f, -2}, {5, -10, 0});
    const Vector3 targets[] = {{1.2f, 0.7f, 3}, {-1.5f, -0.4f, 4}, {0.2f, 1.2f, 6}};
    for (const Vector3& p : targets)
        box(p, Material::create(Color::green(), false), {0.2f, 0.2f, 0.2f});
    const Image img = frame();
    for (const Vector3& p : targets) {
        const Vector3 s = cam.worldToScreenPoint(p);
        ASSERT_GT(s.x, 0);
        ASSERT_LT(s.x, W());
        // The point is the box's centre, hidden behind its front, but the line from the camera to
        // it goes through the box first, so the pixel is still green.
        EXPECT_TRUE(rtest::colorNear(at(img, s), Color::green(), 0)) << s.x << ", " << s.y;
    }
}

TEST_F(GlRender, CamerasDrawInDepthOrderAndADisabledOneDrawsNothing) {
    Camera& world_ = camera({0, 0, -5}, {}, "World");
    world_.depth = 0;
    box({0, 0, 0}, Material::create(Color::red(), false), {20, 20, 1});  // fills the view
    Camera& gun = camera({0, 0, 95}, {}, "Gun");
    gun.depth = 1;
    // Keeps the colours already drawn and clears the depth. Both slabs have their front face 4.5
    // in front of their own camera, so without the clear the green one would meet equal depths
    // left by the red one.
    gun.clearFlags = CameraClearFlags::DepthOnly;
    gun.rect = {0.5f, 0, 0.5f, 1};
    box({0, 0, 100}, Material::create(Color::green(), false), {20, 20, 1});
    Camera& off = camera({0, 0, -5}, {}, "Off");
    // The highest depth would put this camera last, so if it drew at all its blue background would
    // cover both halves.
    off.depth = 2;
    off.clearFlags = CameraClearFlags::SolidColor;
    off.backgroundColor = Color::blue();
    off.setEnabled(false);
    const Image img = frame();
    EXPECT_TRUE(rtest::colorNear(img.pixel(W() / 4, H() / 2), Color::red(), 0));
    EXPECT_TRUE(rtest::colorNear(img.pixel(3 * W() / 4, H() / 2), Color::green(), 0));
    // An assert, because the next two lines index the list and must not run on a shorter one.
    ASSERT_EQ(gl().stats().views.size(), 2u);
    EXPECT_EQ(gl().stats().views[0].camera, "World");
    EXPECT_EQ(gl().stats().views[1].camera, "Gun");
}

TEST_F(GlRender, ManyObjectsOfOneMeshAndMaterialAreOneInstancedCall) {
    camera({0, 5, -30}, {10, 0, 0});
    auto mat = Material::create(Color::white(), true);
    for (int i = 0; i < 100; ++i) {
        // A 10 x 10 grid with a spacing of 2: i = 37 gives x = 7 * 2 - 9 = 5 and z = 3 * 2 = 6.
        auto& r = box({static_cast<float>(i % 10) * 2 - 9, 0, static_cast<float>(i / 10) * 2}, mat);
        // A different tint for each box, with red running from 55 to 55 + 2 * 99 = 253, which
        // still fits in a byte. The tint is per object, so it must not split the batch.
        r.color = Color::fromBytes(static_cast<std::uint8_t>(55 + 2 * i), 128, 200);
    }
    const Image instanced = frame();
    EXPECT_EQ(gl().stats().objects, 100);
    EXPECT_EQ(gl().stats().sceneDrawCalls, 1);
    gl().setInstancing(false);
    // Nothing in the scene moves between the two frames, so the pictures can be compared byte for
    // byte.
    const Image single = frame();
    EXPECT_EQ(gl().stats().sceneDrawCalls, 100);
    // Same picture either way, tints included.
    EXPECT_EQ(instanced.rgba, single.rgba);
}

TEST_F(GlRender, TransparentAndAdditiveMaterialsBlend) {
    camera();
    box({0, 0, 2}, Material::create(Color::red(), false), {20, 20, 1});
    box({-1, 0, 0}, Material::createTransparent(Color(1, 1, 1, 0.5f), false));
    auto glow = Material::createTransparent(Color(0, 1, 0, 1), false);
    // With alpha 1, normal blending would hide the red wall and give plain green. Adding gives red
    // + green = (1, 1, 0), so the check below tells the two modes apart.
    glow->additive = true;
    box({1, 0, 0}, glow);
    const Image img = frame();
    Camera& cam = *Camera::allCameras()[0];
    // Half white over red is (1, 0.5, 0.5) for one layer. If the far side of the box were blended
    // as well, green would come out at 0.75.
    EXPECT_TRUE(
        rtest::colorNear(at(img, cam.worldToScreenPoint({-1, 0, -0.5f})), {1, 0.5f, 0.5f}, 2));
    EXPECT_TRUE(rtest::colorNear(at(img, cam.worldToScreenPoint({1, 0, -0.5f})), {1, 1, 0}, 1));
}

TEST_F(GlRender, TexturesShowTheirTopRowAtTheTop) {
    // 2 x 2, rows from the top: red green / blue white.
    Image pic(2, 2);
    pic.setPixel(0, 0, Color::red());
    pic.setPixel(1, 0, Color::green());
    pic.setPixel(0, 1, Color::blue());
    pic.setPixel(1, 1, Color::white());
    // Point filtering keeps the four texels from mixing, so the colours can be checked exactly.
    auto tex = Texture::fromImage(pic, TextureFilter::Point, TextureWrap::Clamp);
    EXPECT_TRUE(rtest::colorNear(tex->getPixel(0, 0), Color::blue(), 0));  // uv origin: bottom-left
    camera({0, 0, -1});
    box({0, 0, 0}, Material::createTextured(tex, false), {1, 1, 1}, Mesh::quad());
    const Image img = frame();
    Camera& cam = *Camera::allCameras()[0];
    // The quad is 1 wide and centred on the origin, so 0.25 either way is the middle of a texel.
    auto quadrant = [&](float x, float y) { return at(img, cam.worldToScreenPoint({x, y, 0})); };
    EXPECT_TRUE(rtest::colorNear(quadrant(-0.25f, 0.25f), Color::red(), 0));
    EXPECT_TRUE(rtest::colorNear(quadrant(0.25f, 0.25f), Color::green(), 0));
    EXPECT_TRUE(rtest::colorNear(quadrant(-0.25f, -0.25f), Color::blue(), 0));
    EXPECT_TRUE(rtest::colorNear(quadrant(0.25f, -0.25f), Color::white(), 0));
}

TEST_F(GlRender, OverlayQuadsDrawOverTheSceneInPixelsFromTheTopLeft) {
    camera();
    box({0, 0, 0}, Material::create(Color::red(), false), {20, 20, 1});
    // The step and the end of the frame are called separately here so that the quads come after
    // the scene and before endFrame().
    world.step();
    auto tex = Texture::fromImage(Image(4, 4, Color::green()));
    gl().drawQuad({10, 20, 30, 10}, Color::blue());
    // Half-transparent green over the red wall, so the pixel at (65, 25) is (0.5, 0.5, 0).
    gl().drawQuad({60, 20, 10, 10}, tex.get(), {0, 0, 1, 1}, Color(1, 1, 1, 0.5f));
    // Rotated 90 degrees about (100, 100): a 40 x 4 bar becomes 4 x 40.
    const Matrix4x4 m = Matrix4x4::translate({100, 100, 0}) *
                        Matrix4x4::rotate(Quaternion::euler(0, 0, 90)) *
                        Matrix4x4::translate({-100, -100, 0});
    // The matrices apply from right to left: pivot to the origin, turn, move back. The bar covers
    // x 80 to 120 and y 98 to 102, and after the turn x 98 to 102 and y 80 to 120. So (100, 85) is
    // white and (85, 100), inside the unturned bar, is red again.
    gl().drawQuad({80, 98, 40, 4}, nullptr, {0, 0, 1, 1}, Color::white(), &m);
    gl().endFrame();
    const Image img = gl().readPixels();
    EXPECT_TRUE(rtest::colorNear(img.pixel(12, 22), Color::blue(), 0));
    EXPECT_TRUE(rtest::colorNear(img.pixel(38, 28), Color::blue(), 0));
    EXPECT_TRUE(rtest::colorNear(img.pixel(41, 22), Color::red(), 0));
    EXPECT_TRUE(rtest::colorNear(img.pixel(65, 25), {0.5f, 0.5f, 0}, 2));
    EXPECT_TRUE(rtest::colorNear(img.pixel(100, 85), Color::white(), 0));
    EXPECT_TRUE(rtest::colorNear(img.pixel(85, 100), Color::red(), 0));
    EXPECT_EQ(gl().stats().overlayDrawCalls, 3);
}

TEST_F(GlRender, AScreenshotIsTheFrameAtNTimesTheSize) {
    camera();
    box({0, 0, 0}, Material::create(Color::red(), false));
    const std::string path =
        (std::filesystem::temp_directory_path() / "tormevik-render-test" / "shot.png").string();
    // A file left from an earlier run could otherwise be loaded and make the test pass.
    std::filesystem::remove(path);
    bool written = false;
    // This makes the request; the picture is taken by the frame() below. The callback holds a
    // reference to written, which therefore has to live until that frame is over.
    ASSERT_TRUE(ScreenCapture::captureScreenshot(
        path, 2, [&](bool ok, const std::string&) { written = ok; }));
    const Image window = frame();
    ASSERT_TRUE(written);
    const Image shot = Image::loadPng(path);
    ASSERT_EQ(shot.width, 2 * W());
    ASSERT_EQ(shot.height, 2 * H());
    // In an image twice the size, (W, H) is the centre.
    EXPECT_TRUE(rtest::colorNear(shot.pixel(W(), H()), Color::red(), 0));
    EXPECT_TRUE(rtest::colorNear(shot.pixel(W(), 2), kSky));
    EXPECT_EQ(shot.pixel(0, 0).a, 1.0f);
    // The window still shows the frame.
    EXPECT_TRUE(rtest::colorNear(window.pixel(W() / 2, H() / 2), Color::red(), 0));
    EXPECT_TRUE(rtest::colorNear(window.pixel(W() / 2, 2), kSky));
    // And the next frame draws to the window again.
    const Image next = frame();
    EXPECT_TRUE(rtest::colorNear(next.pixel(W() / 2, H() / 2), Color::red(), 0));
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST_F(GlRender, ParticlesAndWaterShowUp) {
    // With a black sky, brightness in the sampled pixels has to come from the fire or the water.
    settings().skyColor = Color::black();
    camera({0, 2, -6}, {15, 0, 0});
    ParticleEmitter& fire =
        ParticlePresets::spawn(world.scene(), ParticlePreset::Fire, {0, 0.5f, 0});
    (void)fire;
    SceneObject& water = world.spawn("WaterBody");
    water.transform().setPosition({0, -1, 0});
    water.addComponent<Water>().size = {60, 60};
    world.spawn("Sun").addComponent<Light>().transform().setRotation(Quaternion::euler(50, 30, 0));
    // Gives the fire some steps to emit before the frame that is checked.
    world.step(10);
    const Image img = frame();
    Camera& cam = *Camera::allCameras()[0];
    const Color flame = at(img, cam.worldToScreenPoint({0, 0.75f, 0}));
    EXPECT_GT(flame.r, 0.3f) << "fire glows";
    // Near the bottom row the view looks about 15 + 30 = 45 degrees down. The camera is 3 above
    // the water, so it meets the surface about 3 ahead, well inside the 60 x 60 sheet.
    const Color sea = img.pixel(W() / 2, H() - 2);
    EXPECT_GT(sea.b, 0.1f) << "water below";
    EXPECT_EQ(gl().stats().sceneDrawCalls, 2);  // one particle run, one water mesh
}

// Water told where its viewer stands ("_CamPos") shows the low sun's glint on the waves ahead.
TEST_F(GlRender, WaterGivenTheViewersPositionShowsTheSunsGlint) {
    settings().skyColor = Color::black();
    camera({0, 3, -10}, {12, 0, 0});
    SceneObject& sea = world.spawn("WaterBody");
    sea.transform().setPosition({0, -1, 0});
    Water& water = sea.addComponent<Water>();
    water.size = {80, 80};
    water.material = std::make_shared<Material>(*Water::defaultMaterial());
    // Low, straight into the view: its reflection lies on the water in front.
    world.spawn("Sun").addComponent<Light>().transform().setRotation(Quaternion::euler(10, 180, 0));
    world.step(5);
    auto brightest = [](const Image& img) {
        float best = 0;
        for (int y = img.height / 2; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Color c = img.pixel(x, y);
                best = std::max(best, c.r + c.g + c.b);
            }
        return best;
    };
    const float plain = brightest(frame());
    water.material->setVector("_CamPos", Vector4{0, 3, -10, 0});
    const float glinting = brightest(frame());
    EXPECT_GT(glinting, plain + 0.3f);
}

// The shaders are written for GLSL ES 3.00 too: the same frame through a GLES 3.0 context.
TEST(GlRenderEs, TheSameFrameRendersThroughGles30) {
    TestWorld world;  // first: the window sizes the world's screen
    rtest::GlContext es(160, 90, GraphicsApi::OpenGLES30);
    SKIP_WITHOUT_GL_BECAUSE(!es, "no GLES 3.0 context: " + es.error);
    EXPECT_TRUE(es.renderer->gles());
    Renderer::setCurrent(es.renderer.get());
    RenderSettings::of(world.scene()).skyGradient = true;
    SceneObject& cam = world.spawn("Cam");
    cam.transform().setPosition({0, 0, -5});
    cam.addComponent<Camera>();
    SceneObject& b = world.spawn("Box");
    b.addComponent<MeshRenderer>(Mesh::box(), Material::create(Color::red(), false));
    world.spawn("Sun").addComponent<Light>();
    ParticlePresets::spawn(world.scene(), ParticlePreset::Smoke, {2, 0, 0});
    world.step(3);
    es.renderer->drawQuad({0, 0, 10, 10}, Color::green());
    es.renderer->endFrame();
    const Image img = es.renderer->readPixels();
    EXPECT_TRUE(rtest::colorNear(img.pixel(80, 45), Color::red(), 0));
    EXPECT_TRUE(rtest::colorNear(img.pixel(3, 3), Color::green(), 0));
    Renderer::setCurrent(nullptr);
}

// Everything at once, as a mission looks: terrain, water, a sky, the sun, fog, soldiers made of
// primitives, crates, smoke, fire and a HUD. Set TORMEVIK_RENDER_DEMO=file.png to keep the
// picture.
TEST_F(GlRender, AMissionLikeSceneRenders) {
    settings().skyGradient = true;
    settings().fog = true;
    settings().fogStartDistance = 40;
    settings().fogEndDistance = 320;
    Camera& cam = camera({0, 2.6f, -12}, {7, 0, 0}, "Main Camera");
    cam.gameObject().setTag("MainCamera");
    world.spawn("Sun").addComponent<Light>().transform().setRotation(Quaternion::euler(40, -35, 0));

    // Flat ground where the soldiers stand, rising into hills and dipping into lakes behind.
    const int n = 97;
    const Vector3 size{300, 25, 260};
    std::vector<float> heights(n * n);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const float hills = Mathf::perlinNoise(x * 0.09f + 3, z * 0.09f + 7) * 0.75f - 0.3f;
            // The hills fade in between rows 14 and 26, about z = 8 to z = 40 once the terrain is
            // placed. Nearer rows keep t = 0 and stay flat.
            const float t = Mathf::smoothStep(0, 1, (z - 14.0f) / 12.0f);
            // Heights are fractions of size.y. Flat ground is 0.08 * 25 - 2 = 0 in world y. The
            // floor of -0.08 stops the dips at 0, which is y = -2 and lies under the water at
            // -0.6.
            heights[z * n + x] = 0.08f + t * std::max(hills, -0.08f);
        }
    }
    SceneObject& ground = world.spawn("Terrain");
    ground.transform().setPosition({-150, -2, -30});
    ground.addComponent<MeshRenderer>(Mesh::terrain(n, n, heights, size),
                                      Material::create(Color(0.36f, 0.46f, 0.24f)));
    SceneObject& sea = world.spawn("WaterBody");
    sea.transform().setPosition({0, -0.6f, 120});
    sea.addComponent<Water>().size = {300, 200};

    // The meshes and materials are made once and shared, so twelve soldiers and their crates can
    // batch into three draw calls.
    auto body = Mesh::capsule(0.3f, 1.3f, 12, 3);
    auto head = Mesh::sphere(0.2f, 12, 8);
    auto khaki = Material::create(Color(0.42f, 0.40f, 0.28f));
    auto skin = Material::create(Color(0.80f, 0.62f, 0.48f));
    auto crate = Material::create(Color(0.55f, 0.38f, 0.2f));
    for (int i = 0; i < 12; ++i) {
        const Vector3 p{-9.0f + i * 1.7f, 0.65f, 6.0f + (i % 3) * 2.5f};
        box(p, khaki, {1, 1, 1}, body);
        box(p + Vector3{0, 0.85f, 0}, skin, {1, 1, 1}, head);
        // A crate 0.8 high with its centre at 0.4 stands on the flat ground at y = 0.
        box({p.x + 0.8f, 0.4f, p.z - 1.2f}, crate, {0.8f, 0.8f, 0.8f});
    }
    ParticlePresets::spawn(world.scene(), ParticlePreset::Smoke, {5, 0.3f, 14});
    ParticlePresets::spawn(world.scene(), ParticlePreset::Fire, {5, 0.2f, 14});
    // Lets the smoke and fire build up before the picture.
    world.step(90);
    // Asked for before the last step, so the picture is taken from the frame that is also checked
    // below.
    if (const char* keep = std::getenv("TORMEVIK_RENDER_DEMO"))
        ScreenCapture::captureScreenshot(keep, 4);
    world.step();
    gl().drawQuad({W() / 2.0f - 8, H() / 2.0f - 1, 16, 2}, Color(1, 1, 1, 0.9f));  // crosshair
    gl().drawQuad({W() / 2.0f - 1, H() / 2.0f - 8, 2, 16}, Color(1, 1, 1, 0.9f));
    gl().drawQuad({10, H() - 20.0f, 80, 8}, Color(0.8f, 0.1f, 0.1f, 0.8f));  // health
    gl().endFrame();
    const Image img = gl().readPixels();

    // Sky above, ground and water below, and a lot going on between.
    EXPECT_GT(img.pixel(W() / 2, 2).b, img.pixel(W() / 2, 2).r);
    std::set<std::uint32_t> colours;
    // Looks at every third pixel both ways, about a ninth of the image, which is enough to count
    // colours.
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3)
            colours.insert(img.pixel(x, y).toRGBA8());
    // A blank frame or a few flat surfaces would stay far below this; shading, fog and the
    // gradient supply the many shades.
    EXPECT_GT(colours.size(), 300u);
    EXPECT_LE(gl().stats().sceneDrawCalls, 8);  // terrain, water, three soldier parts, 2 effects
}

// The sky is drawn after the opaque objects at the far plane: each pixel is shaded once, by
// the box or by the sky, never by both.
TEST_F(GlRender, TheSkyShadesOnlyThePixelsTheObjectsLeaveUncovered) {
    settings().skyGradient = true;
    Camera& cam = camera();
    box({0, 0, 0}, Material::create(Color::red(), false), {2, 2, 2});
    gl().setCountFragments(true);
    const Image img = frame();
    if (gl().gles()) GTEST_SKIP() << "GLES counts no fragments";
    EXPECT_EQ(gl().stats().sceneFragments, static_cast<std::int64_t>(W()) * H());
    EXPECT_EQ(gl().stats().skyDrawCalls, 1);
    EXPECT_TRUE(rtest::colorNear(at(img, cam.worldToScreenPoint({0, 0, -1})), Color::red(), 0));
    const Color corner = img.pixel(1, 1);
    EXPECT_GT(corner.b, corner.r);  // the sky, not the clear colour
    // A transparent object over the sky still blends with it: the sky is drawn before it.
    box({2.5f, 0, 0}, Material::createTransparent(Color(1, 1, 1, 0.5f)));
    const Image blended = frame();
    const Color glass = at(blended, cam.worldToScreenPoint({2.5f, 0, -0.5f}));
    EXPECT_GT(glass.r, 0.5f);
    EXPECT_LT(glass.r, 0.99f);
}

// At a render scale under 1 the scene draws into a smaller target that is stretched over the
// window; the overlay stays at the window's size, sharp to the pixel.
TEST_F(GlRender, ARenderScaleDrawsTheSceneSmallerUnderAFullSizeOverlay) {
    settings().skyGradient = true;  // the sky fills what the box leaves: every target pixel
    Camera& cam = camera();
    box({0, 0, 0}, Material::create(Color::red(), false), {2, 2, 2});
    RenderQuality q;
    q.renderScale = 0.5f;
    RenderQuality::set(q);
    gl().setCountFragments(true);
    world.step();
    gl().drawQuad({10, 10, 3, 40}, Color::white());
    gl().endFrame();
    const Image img = gl().readPixels();
    ASSERT_EQ(img.width, W());
    ASSERT_EQ(img.height, H());
    if (!gl().gles()) {
        const std::int64_t quarter = static_cast<std::int64_t>(std::lround(W() * 0.5)) *
                                     static_cast<std::int64_t>(std::lround(H() * 0.5));
        EXPECT_EQ(gl().stats().sceneFragments, quarter);
    }
    EXPECT_TRUE(rtest::colorNear(at(img, cam.worldToScreenPoint({0, 0, -1})), Color::red(), 0));
    const Color corner = img.pixel(2, 2);
    EXPECT_GT(corner.b, corner.r);
    // Rows from the top: the quad covers x 10..12 exactly.
    EXPECT_TRUE(rtest::colorNear(img.pixel(10, 30), Color::white(), 0));
    EXPECT_TRUE(rtest::colorNear(img.pixel(12, 30), Color::white(), 0));
    EXPECT_FALSE(rtest::colorNear(img.pixel(13, 30), Color::white(), 10));
    EXPECT_FALSE(rtest::colorNear(img.pixel(9, 30), Color::white(), 10));

    // A screenshot is taken at full size whatever the scale.
    const auto file = std::filesystem::temp_directory_path() /
                      ("tormevik-scale-" + std::to_string(::getpid()) + ".png");
    gl().requestScreenshot(file.string());
    world.step();
    gl().endFrame();
    if (!gl().gles()) {
        EXPECT_EQ(gl().stats().sceneFragments, static_cast<std::int64_t>(W()) * H());
    }
    const Image shot = Image::loadPng(file.string());
    std::filesystem::remove(file);
    EXPECT_EQ(shot.width, W());
    EXPECT_EQ(shot.height, H());
}

// The fill floor the benchmark compares against: every surface in its material's plain colour.
TEST_F(GlRender, FlatShadingDrawsTheMaterialsPlainColour) {
    settings().fog = true;
    settings().fogStartDistance = 1;
    settings().fogEndDistance = 10;
    Camera& cam = camera();
    auto tex = Texture::fromImage(Image(4, 4, Color(0.2f, 0.2f, 0.2f)));
    auto mat = Material::create(Color(0.8f, 0.4f, 0.2f), true);
    mat->texture = tex;
    box({0, 0, 0}, mat, {2, 2, 2});
    gl().setFlatShading(true);
    const Image img = frame();
    EXPECT_TRUE(rtest::colorNear(at(img, cam.worldToScreenPoint({0, 0, -1})),
                                 Color(0.8f, 0.4f, 0.2f), 1));
    gl().setFlatShading(false);
    const Image shaded = frame();
    EXPECT_FALSE(rtest::colorNear(at(shaded, cam.worldToScreenPoint({0, 0, -1})),
                                  Color(0.8f, 0.4f, 0.2f), 8));
}

// A white picture with coverage in alpha (a glyph page) is kept as one channel by the driver;
// it must still read as white with that coverage, rows the right way up, and change when its
// pixels do.
TEST_F(GlRender, WhiteCoverageTexturesDrawAsTheirRgbaPictures) {
    camera();
    // 2 x 2, rows from the top: opaque / a quarter covered.
    Image pic(2, 2, Color(1, 1, 1, 1));
    pic.setPixel(0, 1, Color(1, 1, 1, 0.25f));
    pic.setPixel(1, 1, Color(1, 1, 1, 0.25f));
    auto tex = Texture::fromImage(pic, TextureFilter::Point, TextureWrap::Clamp);
    world.step();
    gl().drawQuad({0, 0, 40, 40}, tex.get());
    gl().endFrame();
    Image img = gl().readPixels();
    EXPECT_TRUE(rtest::colorNear(img.pixel(10, 10), Color::white(), 0));
    const Color quarter{0.25f + 0.75f * kSky.r, 0.25f + 0.75f * kSky.g, 0.25f + 0.75f * kSky.b};
    EXPECT_TRUE(rtest::colorNear(img.pixel(10, 30), quarter, 2));

    // A glyph drawn in: red is no longer white-and-alpha and uploads in full colour.
    tex->editImage().setPixel(0, 0, Color::red());
    tex->markChanged();
    world.step();
    gl().drawQuad({0, 0, 40, 40}, tex.get());
    gl().endFrame();
    img = gl().readPixels();
    EXPECT_TRUE(rtest::colorNear(img.pixel(10, 10), Color::red(), 0));
    EXPECT_TRUE(rtest::colorNear(img.pixel(30, 10), Color::white(), 0));
    EXPECT_TRUE(rtest::colorNear(img.pixel(10, 30), quarter, 2));
}

// A picture with a clear middle stretched over the screen (a vignette) is drawn as the frame
// around that middle; the pixels must be those of the whole quad. The whole quad is drawn
// through an identity matrix, which keeps it in one piece.
TEST_F(GlRender, AVignettesClearMiddleIsLeftOutWithTheSamePixels) {
    camera();
    // 16 x 16: opaque in the outer ring, a soft edge, clear rows 3..11 (nearer the top).
    Image pic(16, 16, Color(0.8f, 0.1f, 0.1f, 1));
    for (int y = 2; y <= 12; ++y)
        for (int x = 3; x <= 12; ++x)
            pic.setPixel(x, y, Color(0.8f, 0.1f, 0.1f, 0.5f));
    for (int y = 3; y <= 11; ++y)
        for (int x = 4; x <= 11; ++x)
            pic.setPixel(x, y, Color::clear());
    auto tex = Texture::fromImage(pic, TextureFilter::Bilinear, TextureWrap::Clamp);
    ASSERT_GT(tex->transparentMiddle().width, 0);
    const Rect screen(0, 0, static_cast<float>(W()), static_cast<float>(H()));
    const Matrix4x4 identity = Matrix4x4::identity();
    auto draw = [&](const Matrix4x4* m) {
        world.step();
        gl().drawQuad(screen, tex.get(), {0, 0, 1, 1}, Color(1, 1, 1, 0.9f), m);
        gl().endFrame();
        return gl().readPixels();
    };
    const Image whole = draw(&identity);
    const Image framed = draw(nullptr);
    int worst = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i)
        worst = std::max(worst, std::abs(whole.rgba[i] - framed.rgba[i]));
    EXPECT_LE(worst, 1);
    // The middle shows the sky, the edges the picture.
    EXPECT_TRUE(rtest::colorNear(framed.pixel(W() / 2, H() / 2), kSky, 1));
    EXPECT_FALSE(rtest::colorNear(framed.pixel(1, 1), kSky, 20));
}
