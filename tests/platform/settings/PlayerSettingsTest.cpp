// The player's settings: kept in the store in the clear, read back after a restart, and in
// force the moment they are applied (bindings, look, mixer).
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Screen.h"
#include "platform/input/Bindings.h"
#include "platform/render/SdlWindow.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/store/TemporaryStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
using B = InputBinding;

// Applied settings live in process-wide state (bindings, mixer, render quality), so the defaults
// are put back after each test; otherwise one test's volumes or keys would carry over into the
// next.
class Settings_ : public ::testing::Test {
protected:
    void TearDown() override { PlayerSettingsService::apply(PlayerSettings{}); }
};

// Every action on a control none of the defaults uses, both slots where it has two.
PlayerSettings everyActionMoved() {
    PlayerSettings p;
    // Indexed by action number, so it needs at least kActionCount entries. The last, Backspace,
    // falls to Pause, which the store test reads back as KeyPause.
    const KeyCode keys[] = {KeyCode::F1, KeyCode::F2,  KeyCode::F3,  KeyCode::F4,
                            KeyCode::F5, KeyCode::F6,  KeyCode::F7,  KeyCode::F8,
                            KeyCode::F9, KeyCode::F10, KeyCode::F12, KeyCode::Backspace};
    for (int i = 0; i < kActionCount; ++i)
        p.bindings[static_cast<std::size_t>(i)] = {B::key(keys[i]), {}};
    // These second slots are set after the loop, which writes both slots of every action and would
    // empty them again.
    p.bindings[static_cast<std::size_t>(Action::Scope)][1] = B::mouse(2);
    p.bindings[static_cast<std::size_t>(Action::ZoomIn)][1] = B::wheel(-1);
    // Replaces both slots, so Fire loses its key from the loop and is stored as "Mouse Right,
    // Space".
    p.bindings[static_cast<std::size_t>(Action::Fire)] = {B::mouse(1), B::key(KeyCode::Space)};
    // A value here proves something only if it differs from its default: a setting left at the
    // default would compare equal after loading even if it had never been written.
    p.look = {2.5f, true, 0.7f};
    p.masterVolume = 0.6f;
    p.musicVolume = 0.3f;
    p.effectsVolume = 0.9f;
    p.fullscreen = true;
    p.windowWidth = 1600;
    p.windowHeight = 900;
    p.vsync = false;
    p.graphicsQuality = QualityLevel::Low;
    return p;
}

// A clip of 1000 zero samples. The volume test reads gains and not sound, so what matters is the
// name.
std::shared_ptr<AudioClip> silence(std::string name) {
    return AudioClip::fromSamples(std::move(name), std::vector<float>(1000), 1, 1000);
}
}  // namespace

TEST(Bindings, TextFormsReadBackAndBadOnesAreRefused) {
    const struct {
        InputBinding binding;
        const char* text;
    } cases[] = {
        {B::key(KeyCode::R), "R"},           {B::key(KeyCode::LeftShift), "LeftShift"},
        {B::key(KeyCode::Alpha3), "Alpha3"}, {B::key(KeyCode::Escape), "Escape"},
        {B::mouse(0), "Mouse Left"},         {B::mouse(1), "Mouse Right"},
        {B::mouse(2), "Mouse Middle"},       {B::wheel(1), "Wheel Up"},
        {B::wheel(-1), "Wheel Down"},
    };
    // Both directions are checked, so a text form that is written but not understood on reading
    // would show up here.
    for (const auto& c : cases) {
        EXPECT_EQ(Bindings::text(c.binding), c.text);
        EXPECT_EQ(Bindings::parse(c.text), c.binding) << c.text;
    }
    EXPECT_EQ(Bindings::parse(" mouse right "), B::mouse(1));  // any case, blanks around
    EXPECT_EQ(Bindings::parseList("Mouse Right, Z"),
              (ActionBindings{B::mouse(1), B::key(KeyCode::Z)}));
    EXPECT_EQ(Bindings::parseList(""), ActionBindings{});  // an action left unbound
    // In turn: an unknown name, an empty item after a comma, three controls where an action has
    // two slots, an unknown wheel direction, and a comma with nothing around it. One bad item
    // refuses the whole list, while a wholly empty text is valid.
    for (const char* bad : {"Banana", "Mouse Left, ", "R, Z, X", "Wheel Sideways", ","})
        EXPECT_FALSE(Bindings::parseList(bad).has_value()) << bad;
}

TEST(Bindings, DefaultsAreTodaysDesktopControls) {
    // The bindings are shared by the whole process, so start from the defaults and not from what
    // an earlier test left.
    Bindings::resetDefaults();
    const struct {
        Action action;
        const char* controls;
    } cases[] = {
        {Action::Fire, "Mouse Left"}, {Action::Scope, "Mouse Right, Z"},
        {Action::ZoomIn, "Wheel Up"}, {Action::ZoomOut, "Wheel Down"},
        {Action::Reload, "R"},        {Action::StrafeLeft, "A"},
        {Action::StrafeRight, "D"},   {Action::WalkForward, "W"},
        {Action::WalkBack, "S"},      {Action::HoldBreath, "LeftShift, RightShift"},
        {Action::MovePosition, "M"},  {Action::Pause, "Escape"},
    };
    // Filled slots are joined with a comma and an empty second slot adds nothing: Fire gives
    // "Mouse Left", Scope "Mouse Right, Z".
    for (const auto& c : cases)
        EXPECT_EQ(Bindings::listText(Bindings::get(c.action)), c.controls)
            << Bindings::actionName(c.action);
}

TEST_F(Settings_, EveryBindingAndSettingIsStoredInTheClearAndReadBack) {
    SettingsStore store;
    const PlayerSettings moved = everyActionMoved();
    moved.write(store);
    EXPECT_EQ(PlayerSettings::load(store), moved);
    // Plain entries under their own names, beside the game's.
    EXPECT_EQ(store.getString("KeyFire"), "Mouse Right, Space");
    EXPECT_EQ(store.getString("KeyPause"), "Backspace");
    EXPECT_FLOAT_EQ(store.getFloat("MouseSensitivity"), 2.5f);
    // The store has no boolean kind, so true is kept as the integer 1. Reading an entry of another
    // kind would give the getter's default, so this checks the kind as well.
    EXPECT_EQ(store.getInt("InvertY"), 1);
    for (int i = 0; i < kActionCount; ++i) {
        const std::string key = "Key" + std::string(Bindings::actionName(static_cast<Action>(i)));
        EXPECT_TRUE(store.hasKey(key)) << key;
    }
    // Every entry written is one the prefs tool lists, and nothing it lists is missing.
    EXPECT_EQ(store.keys().size(), playerSettingEntries().size());
    for (const PlayerSettingEntry& e : playerSettingEntries())
        EXPECT_TRUE(store.hasKey(e.key));
}

TEST_F(Settings_, MissingOrUnreadableEntriesReadAsDefaults) {
    SettingsStore store;
    // An empty store, as on a first start, is no error.
    EXPECT_EQ(PlayerSettings::load(store), PlayerSettings{});

    // Text that does not parse gives the action its default controls back and does not leave it
    // unbound.
    store.setString("KeyFire", "Banana");
    // Text where a number is expected: the store answers with the default for an entry of another
    // kind, so the sensitivity stays 1.
    store.setString("MouseSensitivity", "fast");
    store.setFloat("MasterVolume", 7);
    store.setFloat("MusicVolume", -1);
    store.setInt("WindowWidth", 10);
    // Empty is not the same as missing: it parses as an action without controls, so Reload stays
    // unbound and does not return to R.
    store.setString("KeyReload", "");
    store.setInt("GraphicsQuality", 7);
    const PlayerSettings p = PlayerSettings::load(store);
    EXPECT_EQ(p.graphicsQuality, QualityLevel::High);  // clamped to the last level
    EXPECT_EQ(p.bindings[static_cast<std::size_t>(Action::Fire)], Bindings::defaults(Action::Fire));
    EXPECT_FLOAT_EQ(p.look.mouseSensitivity, 1);
    EXPECT_FLOAT_EQ(p.masterVolume, 1);  // clamped into 0..1
    EXPECT_FLOAT_EQ(p.musicVolume, 0);
    EXPECT_EQ(p.windowWidth, kMinWindowWidth);
    EXPECT_EQ(p.bindings[static_cast<std::size_t>(Action::Reload)], ActionBindings{});
}

TEST_F(Settings_, SettingsSurviveARestart) {
    TemporaryFolder folder;
    const PlayerSettings moved = everyActionMoved();
    {
        auto opened = SettingsStore::openFolder(folder.path());
        ASSERT_TRUE(opened.store) << opened.error;
        // Makes this store the one that change() saves to. The block has to end before the folder
        // is opened again, so that the second store reads what reached the disk.
        ScopedSettingsStore scope(std::move(opened.store));
        PlayerSettingsService::change(moved);  // applies and saves
    }
    // Wipes the values in force, so that what is checked below can only have come from the
    // reopened store.
    PlayerSettingsService::apply(PlayerSettings{});
    auto reopened = SettingsStore::openFolder(folder.path());
    ASSERT_TRUE(reopened.store) << reopened.error;
    ScopedSettingsStore scope(std::move(reopened.store));
    PlayerSettingsService::loadFromStore();
    EXPECT_EQ(PlayerSettingsService::current(), moved);
    EXPECT_EQ(Bindings::get(Action::Fire), moved.bindings[0]);
    EXPECT_TRUE(Bindings::look().invertY);
    EXPECT_FLOAT_EQ(Mixer::master(), 0.6f);
}

TEST_F(Settings_, VolumesReachTheSpeakersByGroupOverTheGamesOwnMute) {
    Audio::init(true);
    // The listener volume is static and multiplies every gain, so it needs a known start.
    AudioListener::volume = 1;
    TestWorld world;
    world.spawn("Ears").addComponent<AudioListener>();
    // The sources differ in nothing but their name, so the name decides the group: music_battle
    // and ambience_sea follow the music volume, shot_rifle the effects volume.
    auto source = [&](const char* clip) -> AudioSource& {
        auto& s = world.spawn(clip).addComponent<AudioSource>();
        // Looping keeps the short clip playing through all the steps below.
        s.loop = true;
        s.setClip(silence(clip));
        s.play();
        return s;
    };
    AudioSource& music = source("music_battle");
    AudioSource& ambience = source("ambience_sea");
    AudioSource& shot = source("shot_rifle");
    // A step is run after each change of volume and before the gains are read, so that the sources
    // have taken the change up.
    world.step();
    EXPECT_FLOAT_EQ(music.outputGain(), 1);
    EXPECT_FLOAT_EQ(shot.outputGain(), 1);

    PlayerSettings p;
    p.masterVolume = 0.5f;
    p.musicVolume = 0.4f;
    p.effectsVolume = 0.8f;
    PlayerSettingsService::apply(p);
    world.step();
    // Master times group: 0.5 * 0.4 = 0.2 for music and ambience, 0.5 * 0.8 = 0.4 for the shot.
    EXPECT_NEAR(music.outputGain(), 0.2f, 1e-5f);
    EXPECT_NEAR(ambience.outputGain(), 0.2f, 1e-5f);
    EXPECT_NEAR(shot.outputGain(), 0.4f, 1e-5f);

    // The game's sound switch still silences everything, and gives it back at the player's mix.
    AudioListener::volume = 0;
    world.step();
    EXPECT_FLOAT_EQ(music.outputGain(), 0);
    EXPECT_FLOAT_EQ(shot.outputGain(), 0);
    AudioListener::volume = 1;
    world.step();
    EXPECT_NEAR(shot.outputGain(), 0.4f, 1e-5f);
}

TEST_F(Settings_, DisplaySettingsReachAnAttachedWindowAtOnce) {
    WindowSettings ws;
    ws.hidden = true;
    ws.offscreen = true;
    std::string error;
    auto window = SdlWindow::create(ws, &error);
    ASSERT_TRUE(window) << error;  // the offscreen driver is always there on this machine
    PlayerSettingsService::attachWindow(window.get());

    PlayerSettings p;
    p.windowWidth = 960;
    p.windowHeight = 540;
    p.vsync = false;
    PlayerSettingsService::apply(p);
    EXPECT_EQ(window->width(), 960);
    EXPECT_EQ(Screen::width(), window->drawableWidth());  // the game lays out for the new size
    EXPECT_FALSE(window->vsync());

    p.fullscreen = true;
    PlayerSettingsService::apply(p);
    EXPECT_TRUE(window->fullscreen());
    p.fullscreen = false;
    PlayerSettingsService::apply(p);
    EXPECT_FALSE(window->fullscreen());
    // The service holds a plain pointer, while the window belongs to this test. Detach it before
    // the window is destroyed, because TearDown() applies settings afterwards and would reach a
    // dead window.
    PlayerSettingsService::attachWindow(nullptr);
}

TEST_F(Settings_, AutoQualityFollowsTheWindowsRendererAndAPickedLevelStays) {
    WindowSettings ws;
    ws.hidden = true;
    ws.offscreen = true;
    std::string error;
    auto window = SdlWindow::create(ws, &error);
    ASSERT_TRUE(window) << error;
    // Auto depends on the machine, so the expected level is taken from the renderer's description:
    // low for a software renderer, high otherwise.
    const bool software = isSoftwareRenderer(window->graphicsInfo());

    // No window (headless): auto is the full quality.
    PlayerSettingsService::apply(PlayerSettings{});
    EXPECT_EQ(RenderQuality::current(), RenderQuality::high());
    // Attaching the window resolves auto for its renderer at once.
    PlayerSettingsService::attachWindow(window.get());
    EXPECT_EQ(RenderQuality::current(), software ? RenderQuality::low() : RenderQuality::high());

    // A level the player picks is kept whatever the renderer.
    PlayerSettings p;
    // Both levels are tried, so on any machine one of them differs from what auto would choose.
    // Low comes last because the check after the loop needs it.
    for (QualityLevel level : {QualityLevel::High, QualityLevel::Low}) {
        p.graphicsQuality = level;
        PlayerSettingsService::apply(p);
        EXPECT_EQ(RenderQuality::current(), level == QualityLevel::Low ? RenderQuality::low()
                                                                       : RenderQuality::high());
    }
    PlayerSettingsService::attachWindow(nullptr);
    // Without a window auto would give high, so low here shows that detaching did not fall back to
    // auto.
    EXPECT_EQ(RenderQuality::current(), RenderQuality::low());  // still the player's pick
}
