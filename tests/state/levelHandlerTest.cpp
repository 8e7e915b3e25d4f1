/*
 * Checks what starting a level does to the scene, the Global tuning values and the stored
 * settings. MissionScene builds a small scene and wires it to the handler; playLevel stores a
 * level number and switches the handler's object on, which runs the level's set-up. A table covers
 * levels 1 to 10, and the remaining tests take the edges: an empty group, unknown levels, no
 * timer, the bonus offer and the sound switch. Settings have to be stored before playLevel, since
 * the set-up reads them as it runs.
 */
#include "state/levelHandler.h"

#include "LevelTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "state/SecurePrefs.h"
#include "state/Timer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Numbers go in as text too, in the encrypted form the handler reads, so one helper serves levels,
// guns and switches.
void store(const char* key, const std::string& value) {
    SecurePrefs::SetString(key, value, Global::PASSWORD);
}
// The default is a text that is parsed like a stored value, and it is what comes back while the
// key is absent.
int storedInt(const char* key, const char* def) {
    return SecurePrefs::GetInt(key, def, Global::PASSWORD);
}

// A mission scene: templates, spawn points, the five groups, the ship, a timer and the HUD root.
struct MissionScene {
    TestWorld& world;
    SceneObject* holder = nullptr;
    levelHandler* handler = nullptr;
    SceneObject* playerTemplate = nullptr;
    SceneObject* hudTemplate = nullptr;
    SceneObject* uiRoot = nullptr;
    SceneObject* ship = nullptr;
    SceneObject* menuCam = nullptr;
    SceneObject* actionCam = nullptr;
    SceneObject* healthBar = nullptr;
    Timer* timer = nullptr;
    SceneObject* groups[5]{};

    explicit MissionScene(TestWorld& w) : world(w) {
        playerTemplate = &world.spawn("Player");
        playerTemplate->setTag("Player");
        hudTemplate = &world.spawn("GameOn");
        uiRoot = &world.spawn("Canvas");
        ship = &world.spawn("Ship");
        menuCam = &world.spawn("MenuCam");
        actionCam = &world.spawn("ActionCam");
        actionCam->setActive(false);
        healthBar = &world.spawn("HealthBar");
        healthBar->setActive(false);
        timer = &world.spawn("Timer").addComponent<Timer>();
        // The two spawn points lie far apart, so a player's position alone tells which one the
        // level used.
        auto& ground = world.spawn("GroundSpawn");
        ground.transform().setPosition({10, 0, 5});
        auto& air = world.spawn("AirSpawn");
        air.transform().setPosition({0, 300, 0});

        holder = &world.spawn("LevelHandler");
        // Off while the component is added and its fields are filled, so the level set-up cannot
        // run on a half-wired handler.
        holder->setActive(false);
        handler = &holder->addComponent<levelHandler>();
        handler->Player = playerTemplate;
        handler->GameOn = hudTemplate;
        handler->parentObject = &uiRoot->transform();
        handler->scene1Ship = ship;
        handler->menuCam = menuCam;
        handler->actionCam = actionCam;
        handler->healtbar = healthBar;
        handler->timer = timer;
        handler->PlyerGenPos = &ground.transform();
        handler->PlyerGenPosAircraft = &air.transform();
        // Addresses of the handler's own lists, so the loop below fills the real fields: groups[0]
        // goes into ObjectsShowInLevel1, and so on up to the fifth.
        std::vector<Ref<SceneObject>>* lists[] = {
            &handler->ObjectsShowInLevel1, &handler->ObjectsShowInLevel2,
            &handler->ObjectsShowInLevel3, &handler->ObjectsShowInLevel4,
            &handler->ObjectsShowInLevel5};
        for (int i = 0; i < 5; ++i) {
            groups[i] = &world.spawn("Group" + std::to_string(i + 1));
            groups[i]->setActive(false);
            lists[i]->push_back(groups[i]);
        }
    }

    void playLevel(int level) {
        store("selectedLevel", std::to_string(level));
        // Switching off first makes the next call a real change to active, so a second playLevel
        // in one test runs the set-up again.
        holder->setActive(false);
        holder->setActive(true);
    }

    std::vector<SceneObject*> players() {
        std::vector<SceneObject*> out;
        // The template is itself named "Player", so looking for the clone's name counts just the
        // players the level has placed.
        for (auto* t : world.scene().findObjectsOfType<Transform>(true))
            if (t->gameObject().name() == "Player(Clone)") out.push_back(&t->gameObject());
        return out;
    }
};

// Each test gets its own settings store, world and scene; shared state is put back after.
class LevelScene : public ::testing::Test {
protected:
    EngineStateGuard guard;
    ScopedSettingsStore prefs;
    TestWorld world;
    // Members are built in the order they are declared: the scene needs the world, and the
    // settings store has to be in place before either. They are torn down in reverse.
    MissionScene m{world};
};

// What one level is expected to set. The group counts from 1 and is shared between levels, as five
// groups serve ten of them; yaw is in degrees and may be negative.
struct Row {
    int level;
    bool shipKept;
    bool aircraftSpawn;
    float yaw;
    int group;
    float healthDec, fuelDec;
    int target;
    float time;
    int gun;  // the stored gun is 5
};

// Levels 1 and 2 hand out gun 3 whatever is stored, while the others keep the stored 5. Levels 1
// and 7 are the two that start at the air spawn point.
constexpr Row kRows[] = {
    {1, false, true, 30, 1, 8, 15, 2, 120, 3},
    {2, false, false, 30, 2, 0.53f, 7, 7, 120, 3},
    {3, true, false, 0, 1, 0.48f, 7, 8, 100, 5},
    {4, true, false, -40, 2, 0.8f, 7, 6, 120, 5},
    {5, false, false, 30, 3, 0.65f, 4.5f, 9, 120, 5},
    {6, true, false, 30, 4, 0.7f, 10, 8, 70, 5},
    {7, false, true, 30, 1, 16.5f, 11.4f, 5, 120, 5},
    {8, true, false, 30, 4, 0.4f, 5.2f, 12, 120, 5},
    {9, false, false, 30, 5, 0.5f, 5.8f, 11, 120, 5},
    {10, true, false, 30, 5, 0.48f, 5.6f, 16, 120, 5},
};

// Builds the guard, store, world and scene anew for each row, because a level destroys or switches
// on objects that the next row needs in their first state.
TEST(levelHandler, EveryLevelRowSetsItsSceneAndTuning) {
    for (const Row& row : kRows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        EngineStateGuard rowGuard;
        ScopedSettingsStore rowPrefs;
        TestWorld rowWorld;
        MissionScene scene(rowWorld);
        store("currentGun", "5");
        // These starting values differ from what any row expects, so the checks pass only if the
        // level itself has set them.
        Global::useTimer = false;
        Global::targetKill = -1;
        Global::playerHealth = 12;
        scene.playLevel(row.level);

        EXPECT_EQ(scene.handler->selectedLevel, row.level);
        // A Ref reads false once its object is destroyed, which the raw pointer cannot show.
        EXPECT_EQ(static_cast<bool>(Ref<SceneObject>(scene.ship)), row.shipKept);
        auto placed = scene.players();
        ASSERT_EQ(placed.size(), 1u);
        const Vector3 at = placed[0]->transform().position();
        EXPECT_EQ(at, row.aircraftSpawn ? Vector3(0, 300, 0) : Vector3(10, 0, 5));
        // Angles are read back from 0 up to 360, so the table's yaw is brought into that range:
        // -40 becomes 320, while 30 becomes 390 and then 30 again.
        EXPECT_NEAR(placed[0]->transform().rotation().eulerAngles().y,
                    std::fmod(row.yaw + 360.0f, 360.0f), 0.01f);
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(scene.groups[g]->activeSelf(), g + 1 == row.group) << "group " << g + 1;
        EXPECT_FLOAT_EQ(Global::playerHealthDecRatio, row.healthDec);
        EXPECT_FLOAT_EQ(Global::heliFuelDecRatio, row.fuelDec);
        EXPECT_EQ(Global::targetKill, row.target);
        EXPECT_TRUE(Global::useTimer);
        EXPECT_FLOAT_EQ(scene.timer->targetTime, row.time);
        EXPECT_EQ(Global::currentGun, row.gun);
        EXPECT_EQ(Global::playerHealth, 100.0f);
        // The orbiting levels turn the slow-motion camera back off.
        EXPECT_EQ(scene.actionCam->activeSelf(), !row.aircraftSpawn);
        EXPECT_FALSE(scene.menuCam->activeSelf());
        EXPECT_TRUE(scene.healthBar->activeSelf());
        EXPECT_EQ(scene.uiRoot->transform().childCount(), 1u);
        // Stops the row here when nothing was recorded, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(Analytics::recorded().empty());
        const auto& event = Analytics::recorded().back();
        EXPECT_EQ(event.name, "LevelHandler");
        ASSERT_EQ(event.values.size(), 1u);
        EXPECT_EQ(event.values[0].first, "startLevel");
        EXPECT_EQ(event.values[0].second, std::to_string(row.level));
        EXPECT_FLOAT_EQ(TouchControls::sensitivity("Touchpad"), 1.66f);
        EXPECT_FALSE(Global::ismainMenu);
    }
}

TEST_F(LevelScene, LevelFourWithoutItsGroupPlacesNobodyButStillTunes) {
    // Level 4 shows the second group, not the fourth, so this is the list to empty.
    m.handler->ObjectsShowInLevel2.clear();
    m.playLevel(4);
    EXPECT_TRUE(m.players().empty());
    EXPECT_EQ(Global::targetKill, 6);
    EXPECT_FLOAT_EQ(Global::playerHealthDecRatio, 0.8f);
    EXPECT_FLOAT_EQ(m.timer->targetTime, 120);
    EXPECT_TRUE(Global::useTimer);
}

// Level 11 has no row of tuning, so the kill target keeps its 33, but a countdown left on by an
// earlier mission is still switched off.
TEST_F(LevelScene, UnknownLevelPutsUpTheHudAndNothingElse) {
    Global::useTimer = true;
    Global::targetKill = 33;
    m.playLevel(11);
    EXPECT_TRUE(m.players().empty());
    EXPECT_FALSE(Global::useTimer);
    EXPECT_EQ(Global::targetKill, 33);
    EXPECT_EQ(m.uiRoot->transform().childCount(), 1u);
    for (auto* g : m.groups)
        EXPECT_FALSE(g->activeSelf());
    EXPECT_TRUE(static_cast<bool>(Ref<SceneObject>(m.ship)));

    // Beyond the 22 listed levels not even the HUD goes up.
    m.playLevel(23);
    // The count staying at 1 means no second HUD was added to the one from level 11.
    EXPECT_EQ(m.uiRoot->transform().childCount(), 1u);
}

// Pause, then main menu, reloads the scene: the menu that follows must not count down.
TEST_F(LevelScene, TheCountdownEndsWithTheMissionsScene) {
    m.playLevel(6);
    ASSERT_TRUE(Global::useTimer);
    world.engine().registerScene("Next", [](Scene&) {});
    // Loading another scene tears down the one with the handler, and that is what has to clear the
    // flag; nothing in the test clears it.
    ASSERT_TRUE(world.engine().loadSceneNow("Next"));
    EXPECT_FALSE(Global::useTimer);
}

TEST_F(LevelScene, ANewMissionGetsAFreshCountdown) {
    Global::useTimer = true;  // the last mission's countdown ran low
    m.timer->targetTime = 2;
    m.timer->style.normal.textColor = Color::white();
    // With 2 seconds left this frame turns the label red, so white after playLevel can come only
    // from the new mission's reset.
    world.step();
    ASSERT_EQ(m.timer->style.normal.textColor, Color::red());
    m.playLevel(6);
    EXPECT_FLOAT_EQ(m.timer->targetTime, 70);
    EXPECT_EQ(m.timer->style.normal.textColor, Color::white());
}

TEST_F(LevelScene, WithoutATimerTheCountdownStaysOff) {
    m.handler->timer = nullptr;
    Global::useTimer = true;
    m.playLevel(2);
    EXPECT_FALSE(Global::useTimer);
    EXPECT_EQ(Global::targetKill, 7);
}

// showBonusCount works as a step counter: level 3 arms the bonus at 1 and moves it to 2, level 6
// arms it at 2 and moves it to 3. At any other step tried here the level leaves both entries
// alone.
TEST_F(LevelScene, BonusIsArmedOnceOnLevelThreeThenOnceOnLevelSix) {
    m.playLevel(6);  // before level 3: nothing
    EXPECT_EQ(storedInt("showBonusCount", "1"), 1);
    // Asks for the key itself, because a read with the default "false" would look the same if
    // "false" had been written.
    EXPECT_FALSE(SecurePrefs::HasKey("showBonus"));

    m.playLevel(3);
    EXPECT_EQ(storedInt("showBonusCount", "1"), 2);
    EXPECT_EQ(SecurePrefs::GetString("showBonus", "false", Global::PASSWORD), "true");
    // Arming the bonus must also save the store, so the offer is not lost if the game ends during
    // the level.
    EXPECT_FALSE(prefs.store().hasUnsavedChanges());

    store("showBonus", "false");  // the player took the offer
    m.playLevel(3);
    EXPECT_EQ(storedInt("showBonusCount", "1"), 2);
    EXPECT_EQ(SecurePrefs::GetString("showBonus", "false", Global::PASSWORD), "false");

    m.playLevel(6);
    EXPECT_EQ(storedInt("showBonusCount", "1"), 3);
    EXPECT_EQ(SecurePrefs::GetString("showBonus", "false", Global::PASSWORD), "true");

    store("showBonus", "false");
    m.playLevel(6);
    EXPECT_EQ(storedInt("showBonusCount", "1"), 3);
    EXPECT_EQ(SecurePrefs::GetString("showBonus", "false", Global::PASSWORD), "false");
}

TEST_F(LevelScene, SoundFollowsTheStoredSwitch) {
    store("MusicOn", "false");
    m.playLevel(2);
    EXPECT_EQ(AudioListener::volume, 0.0f);
    store("MusicOn", "False");  // only the exact text turns it off
    m.playLevel(2);
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::SleepTimeout::NeverSleep);
}

TEST_F(LevelScene, PlayerWalksOnlyOutsideTheListedLevels) {
    // Sets the field directly, as the answer depends on the level number and needs no scene
    // set-up; 23 is the first number past the 22 listed.
    m.handler->selectedLevel = 5;
    EXPECT_FALSE(m.handler->AllowToMovePlayer());
    m.handler->selectedLevel = 23;
    EXPECT_TRUE(m.handler->AllowToMovePlayer());
}

}  // namespace
