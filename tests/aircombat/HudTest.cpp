// What the player reads off the screen: the radar's placement and icons, the HUD's labels, the
// title screen, and the spawners' limits.
#include "AircombatTestSupport.h"
#include "aircombat/GameManagerCorvane.h"
#include "aircombat/GameUICorvane.h"
#include "aircombat/MainmeuCorvane.h"
#include "aircombat/RadarSystem.h"
#include "aircombat/RadarSystemCorvane.h"
#include "combat/Status.h"
#include "aircombat/SpawnerCorvane.h"
#include "aircombat/WeaponLauncherCorvane.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiTestKit.h"
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using RadarComponents::Alignment;

// Runs radar, HUD and spawner code on a fixed 1280 by 720 screen with a recording renderer, so
// tests can check exact pixels and labels. A test builds its objects in the world, then either
// calls drawn() for the quads of one texture or steps the world and asks shows() about the text.
// Screen, Renderer and Time are reached through static calls, so what a test sets there outlives
// it unless it is put back.
class HudTest : public AircombatTest {
public:
    HudTest() {
        Screen::setSize(1280, 720);
        Renderer::setCurrent(&renderer);
    }
    ~HudTest() override {
        // Renderer holds a plain pointer to a member of this fixture. The destructor body runs
        // before members are destroyed, so the pointer is cleared while the renderer still exists.
        Renderer::setCurrent(nullptr);
        // The pause test takes the scale to 0. If it stopped before its Resume click, the next
        // tests would inherit a halted clock.
        Time::setTimeScale(1);
    }
    std::shared_ptr<Texture> picture(int w, int h) {
        // Four bytes per pixel, all 255, give opaque white. Textures are told apart by pointer, so
        // their content does not matter.
        return Texture::fromPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
    }
    // One frame; the quads drawn with that texture.
    std::vector<guitest::Quad> drawn(const Texture* t) {
        // Calling this advances the world by one frame, so two calls in a row look at two
        // different moments.
        world.step();
        renderer.endFrame();
        std::vector<guitest::Quad> out;
        for (const auto& q : renderer.quads)
            if (q.texture == t) out.push_back(q);
        return out;
    }
    // Matches whole labels: "7" is not found inside "Score 7".
    bool shows(const std::string& text) {
        const auto& texts = gui::textsShown();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    guitest::RecordingRenderer renderer;
};

TEST_F(HudTest, RadarCornersByAlignment) {
    struct Case {
        Alignment a;
        Vector2 corner;
    };
    const Case cases[] = {
        {Alignment::None, {5, 7}},          {Alignment::LeftTop, {5, 7}},
        {Alignment::RightTop, {885, 7}},    {Alignment::LeftBot, {5, 327}},
        {Alignment::RightBot, {885, 327}},  {Alignment::MiddleTop, {445, 407}},
        {Alignment::MiddleBot, {445, 327}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.a));
        // A 400 px radar with offset (5, 7): right is 1280 - 400 + 5 = 885, bottom is 720 - 400 +
        // 7 = 327, and the middle is (1280 - 400) / 2 + 5 = 445.
        const Vector2 got = RadarComponents::anchor(c.a, 400, {5, 7}, {}, 1280, 720);
        EXPECT_FLOAT_EQ(got.x, c.corner.x);
        EXPECT_FLOAT_EQ(got.y, c.corner.y);  // MiddleTop sits Size below the top
    }
}

TEST_F(HudTest, RadarPlacesIconsByOffsetAndKeepsThemInsideItsCircle) {
    SceneObject& me = world.spawn("Me");
    auto& radar = me.addComponent<RadarSystemCorvane>();
    radar.PositionAlignment = Alignment::RightTop;
    radar.EnemyTag = {"Enemy"};
    auto blip = picture(32, 32);
    radar.Navtexture = {blip};
    SceneObject& near = world.spawn("Near");
    near.setTag("Enemy");
    near.transform().setPosition({50, 30, 50});  // east and north; height does not matter
    SceneObject& far = world.spawn("Far");
    far.setTag("Enemy");
    far.transform().setPosition({-150, 0, 0});  // past the default 100
    auto quads = drawn(blip.get());
    ASSERT_EQ(quads.size(), 1u);
    // The corner is at 1280 - 400 = 880 and the centre 200 px further in. One unit maps to one
    // pixel, so 50 east is x 880 + 250, and 50 north is y 200 - 50, as screen y grows downwards.
    // Adding 16 goes from the icon's corner to its centre.
    EXPECT_NEAR(quads[0].bounds.x + 16, 880 + 250, 0.5);
    EXPECT_NEAR(quads[0].bounds.y + 16, 0 + 150, 0.5);

    // Range 300: an icon whose centre is 190 px out does not fit (190 + 16 >= 200).
    radar.Distance = 300;
    // Both are now well within Distance, so what drops this one is the circle's 200 px radius and
    // not the range.
    far.transform().setPosition({190, 0, 0});
    near.transform().setPosition({0, 0, 183});  // 183 + 16 < 200: drawn
    quads = drawn(blip.get());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].bounds.y + 16, 200 - 183, 0.5);
}

TEST_F(HudTest, RadarMapRotationTurnsTheIconsAndLeavesLaterDrawingUpright) {
    SceneObject& me = world.spawn("Me");
    me.transform().setRotation(Quaternion::euler(0, 90, 0));  // heading east
    auto& radar = me.addComponent<RadarSystemCorvane>();
    radar.EnemyTag = {"Enemy"};
    auto blip = picture(16, 16);
    radar.Navtexture = {blip};
    radar.MapRotation = true;
    SceneObject& ahead = world.spawn("Ahead");
    ahead.setTag("Enemy");
    ahead.transform().setPosition({60, 0, 0});  // straight ahead, to the east
    auto after = picture(10, 10);
    auto& probe = world.spawn("Later").addComponent<guitest::GuiProbe>();
    // A quarter turn left over from the radar, about its centre (200, 200), would carry this
    // square from the top left to another corner.
    probe.draw = [&] { gui::drawTexture(Rect(0, 0, 10, 10), after); };
    const auto quads = drawn(blip.get());
    ASSERT_EQ(quads.size(), 1u);
    // East turned to the top of the radar: above the centre (200, 200).
    const float cx = (quads[0].bounds.xMin() + quads[0].bounds.xMax()) / 2;
    const float cy = (quads[0].bounds.yMin() + quads[0].bounds.yMax()) / 2;
    EXPECT_NEAR(cx, 200, 1);
    EXPECT_NEAR(cy, 200 - 60, 1);
    for (const auto& q : renderer.quads)
        if (q.texture == after.get()) {
            EXPECT_EQ(q.bounds, Rect(0, 0, 10, 10));
        }
}

// Adds a playable scene: a manager object with the game state and the HUD, and a plane tagged
// Player with one gun under it. The 180 passed to target() is what the HUD later shows as armor.
// The pointers are borrowed from the world, so they must not be used after their object is
// destroyed.
class HudScreen : public HudTest {
public:
    HudScreen() {
        SceneObject& manager = world.spawn("GameManager");
        game = &manager.addComponent<GameManagerCorvane>();
        ui = &manager.addComponent<GameUICorvane>();
        plane = &target("Plane", {0, 100, 0}, 180, "Player").gameObject();
        SceneObject& barrel = world.spawn("Gun", &plane->transform());
        gun = &barrel.addComponent<WeaponLauncherCorvane>();
        gun->Icon = picture(8, 8);
        plane->addComponent<FlightSystemCorvane>();
        plane->addComponent<WeaponControllerCorvane>();
        player = &plane->addComponent<PlayerControllerCorvane>();
    }
    GameManagerCorvane* game = nullptr;
    GameUICorvane* ui = nullptr;
    SceneObject* plane = nullptr;
    WeaponLauncherCorvane* gun = nullptr;
    PlayerControllerCorvane* player = nullptr;
};

TEST_F(HudScreen, FlightLabelsAmmoAndReload) {
    world.step();
    // One AddScore call counts as one kill as well as adding its points, which is why "Kills 1" is
    // expected with "Score 250".
    game->AddScore(250);
    gun->Ammo = 7;
    world.step();
    EXPECT_TRUE(shows("Kills 1"));
    EXPECT_TRUE(shows("Score 250"));
    EXPECT_TRUE(shows("ARMOR 180"));
    EXPECT_TRUE(shows("7"));
    EXPECT_TRUE(shows("R Mouse : Switch Guns C : Change Camera"));

    gun->Ammo = 0;
    gun->ReloadTime = 2;
    world.step();  // the reload starts
    // One second of the two-second ReloadTime gives 50%.
    world.run(1.0f);
    EXPECT_TRUE(shows("Reloading 50%")) << gun->ReloadingProcess;

    gun->InfinityAmmo = true;
    world.step();
    // With infinite ammo neither a reload label nor a bare number may appear. The empty check is
    // needed because all_of is true for an empty string.
    for (const std::string& t : gui::textsShown()) {
        EXPECT_EQ(t.find("Reloading"), std::string::npos);
        EXPECT_FALSE(!t.empty() && std::all_of(t.begin(), t.end(), ::isdigit)) << t;
    }
    EXPECT_EQ(drawn(gun->Icon.get()).size(), 1u);
}

TEST_F(HudScreen, EscapePausesWithTimeStoppedAndResumeRestoresIt) {
    ScriptedInput& input = installScriptedInput(world.engine());
    world.step();
    input.press(KeyCode::Escape).release(KeyCode::Escape, 1);
    // World steps still run frames while the time scale is 0, which is what lets the click on
    // Resume be handled below.
    world.step(3);
    EXPECT_EQ(ui->Mode, 2);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(player->Active);
    EXPECT_TRUE(shows("Pause"));
    // The button is centred across the screen, 70 px below its middle.
    input.click({640, 360 + 70});  // "Resume"
    world.step(3);
    EXPECT_EQ(ui->Mode, 0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(player->Active);
    // Input state is shared between tests, so the scripted keys and clicks are cleared here.
    Input::state().reset();
}

// Unlike the pause, which is mode 2 and sets the time scale to 0, game over is mode 1 and leaves
// the scale at 1.
TEST_F(HudScreen, GameOverShowsItsButtonsAndKeepsTheClock) {
    world.step();
    game->GameOver();
    world.step();
    EXPECT_EQ(ui->Mode, 1);
    EXPECT_TRUE(shows("Game Over"));
    EXPECT_TRUE(shows("Restart"));
    EXPECT_TRUE(shows("Main menu"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Global::isGameOver);
}

TEST_F(HudTest, TitleScreenShowsItsThreeMissions) {
    world.spawn("Title").addComponent<MainmeuCorvane>();
    world.step(2);
    for (const char* m : {"Classic", "Modern", "Invasion"})
        EXPECT_TRUE(shows(m)) << m;
}

TEST_F(HudTest, EnemySpawnerKeepsItsCountAndItsPace) {
    // The template's name lacks "(Clone)", so the counts below see just what the spawner made.
    SceneObject& templ = world.spawn("Raider", &templates().transform());
    SceneObject& spawner = world.spawn("Spawner");
    auto& s = spawner.addComponent<EnemySpawnerCorvane>();
    s.Objectman = {&templ};
    std::vector<SceneObject*> alive;
    for (int i = 0; i < 10; ++i) {
        SceneObject& e = world.spawn("Enemy" + std::to_string(i));
        e.setTag("Enemy");
        alive.push_back(&e);
    }
    world.run(5);
    EXPECT_EQ(world.countNamed("Raider(Clone)"), 0);  // ten alive: none more
    // Nine are left, one below the limit, so a single clone brings the count back to ten.
    destroy(*alive[0]);
    world.step();
    const float gone = Time::time();
    int frames = 0;
    while (world.countNamed("Raider(Clone)") == 0 && frames++ < 400)
        world.step();
    ASSERT_EQ(world.countNamed("Raider(Clone)"), 1);
    EXPECT_GE(Time::time() - gone, 0.0f);
    // The template was given no tag, so the Enemy tag comes from the spawner. It also makes the
    // clone count towards the limit.
    EXPECT_TRUE(world.liveNamed("Raider(Clone)")[0]->compareTag("Enemy"));
    const float first = Time::time();
    // Eight are left alive, so the limit no longer holds the spawner back and the wait measured
    // below is its pace alone.
    destroy(*alive[1]);
    destroy(*alive[2]);
    // The frame counter runs on from the first loop, so 800 bounds both waits together and a
    // spawner that stalls fails instead of hanging.
    while (world.countNamed("Raider(Clone)") < 2 && frames++ < 800)
        world.step();
    EXPECT_GT(Time::time() - first, 3.0f);  // no sooner than 3 s after the previous one
    EXPECT_LE(Time::time() - first, 3.05f);
    // Index 1 is the second clone. The spawner stands at the origin, so these are offsets from it.
    const Vector3 at = world.liveNamed("Raider(Clone)")[1]->transform().position();
    EXPECT_LE(std::abs(at.x), 10);
    EXPECT_LE(std::abs(at.z), 10);
}

TEST_F(HudTest, FrameSpawnerDropsStretchedClonesUpToItsCount) {
    SceneObject& templ = world.spawn("Cloud", &templates().transform());
    templ.setTag("Cloud");
    // Three different values, so the check on y below shows which axis it was taken from.
    templ.transform().setLocalScale({2, 3, 4});
    SceneObject& spawner = world.spawn("Sky");
    auto& s = spawner.addComponent<SpawnerCorvane>();
    s.Objectman = &templ;
    s.enemyCount = 3;
    // Counted in frames, not seconds: four steps give nothing and the fifth gives the first clone.
    s.timeSpawnMax = 5;
    s.radiun = 50;
    world.step(4);
    EXPECT_EQ(world.countNamed("Cloud(Clone)"), 0);
    world.step();
    ASSERT_EQ(world.countNamed("Cloud(Clone)"), 1);
    const Transform& c = world.liveNamed("Cloud(Clone)")[0]->transform();
    EXPECT_GE(c.localScale().x, 5);
    EXPECT_LT(c.localScale().x, 20);
    EXPECT_EQ(c.localScale().y, 2);  // the template's x
    EXPECT_EQ(c.position().y, 20);
    // Time for ten more clones at one per five frames, so stopping at three is the work of
    // enemyCount.
    world.step(50);
    EXPECT_EQ(world.countNamed("Cloud(Clone)"), 3);  // up to its count, and no more
}

}  // namespace

namespace {

// Sets up the mission radar with one icon for the Enemy tag. NavBG is left unset on purpose for
// the tests to fill in, since without it the radar draws nothing.
class MissionRadarTest : public HudTest {
public:
    MissionRadarTest() {
        SceneObject& me = world.spawn("Player");
        radar = &me.addComponent<RadarSystem>();
        bg = picture(64, 64);
        blip = picture(16, 16);
        radar->NavigationSettings = {NaviGationSetting{"Enemy", blip}};
    }
    SceneObject& enemy(Vector3 at, int hp = 100) {
        SceneObject& e = world.spawn("Soldier");
        e.setTag("Enemy");
        e.transform().setPosition(at);
        // An enemy with hp 0 stays in the scene with its tag, so the radar has to read Status to
        // leave it out.
        e.addComponent<Status>().hp = hp;
        return e;
    }
    RadarSystem* radar = nullptr;
    std::shared_ptr<Texture> bg, blip;
};

TEST_F(MissionRadarTest, NothingWithoutABackgroundAndOnlyTheBackgroundWhenHidden) {
    enemy({10, 0, 10});
    EXPECT_EQ(drawn(blip.get()).size(), 0u);
    radar->NavBG = bg;
    radar->Show = false;
    EXPECT_EQ(drawn(bg.get()).size(), 1u);
    EXPECT_EQ(drawn(blip.get()).size(), 0u);
    radar->Show = true;
    EXPECT_EQ(drawn(blip.get()).size(), 1u);
    Global::isPause = true;  // a paused mission shows no radar at all
    EXPECT_EQ(drawn(bg.get()).size(), 0u);
}

TEST_F(MissionRadarTest, BlinkingIconsShowForTheirTimeThenHideAndTheDeadDropOff) {
    radar->NavBG = bg;
    radar->NavigationSettings[0].AlwaysBling = true;
    radar->NavigationSettings[0].BlingTime = 1;
    // Being first, it also shows that skipping a dead enemy does not end the scan before the
    // living one is reached.
    enemy({0, 0, 20}, 0);  // dead, first in the lookup
    enemy({10, 0, 10});
    std::vector<int> shown;
    for (int f = 0; f < 150; ++f)
        shown.push_back(static_cast<int>(drawn(blip.get()).size()));
    // The living one shows (the dead one never does) for about a second, hides for about one.
    EXPECT_EQ(shown[5], 1);
    // At 0.02 s a frame, index 60 is about 1.2 s, in the hidden second; 5 is about 0.1 s and 110
    // about 2.2 s, both in shown ones.
    EXPECT_EQ(shown[60], 0);
    EXPECT_EQ(shown[110], 1);
    EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), 1);
}

}  // namespace
