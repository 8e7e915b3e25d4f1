// The settings screen through the real executable: opened from the main menu's settings panel,
// a setting and a key changed, kept in the saved data in the clear, and in force at the next
// start.
#include "app/ExeSession.h"

namespace {
class SettingsSession : public ExeSession {};

const char* kChange =
    "until object btnPlay 5\n"
    "click btnSettings\n"
    "wait 1\n"
    "click btnControls\n"
    "wait 0.3\n"
    "until object SettingsScreen(Clone) 1\n"
    "click btnMasterVolumeDown\n"
    "click btnMasterVolumeDown\n"
    "click btnKeyFire\n"
    "wait 0.1\n"
    "key F\n"
    "wait 0.2\n"
    // Escape closes the settings only: the menu's settings panel is still there behind it.
    "key Escape\n"
    "wait 0.3\n"
    "click btnCloseSetting\n"
    "wait 1\n";
}  // namespace

TEST_F(SettingsSession, ASettingChangedFromTheMainMenuIsSavedAndHeardAfterARestart) {
    const RunResult first = session(kChange);
    ASSERT_EQ(first.code, 0) << first.output;
    nlohmann::json r = report();
    ASSERT_TRUE(r.is_object()) << reportText();
    EXPECT_EQ(r["store"]["plain"]["MasterVolume"], "0.8");
    EXPECT_EQ(r["store"]["plain"]["KeyFire"], "F");
    EXPECT_EQ(r["ui"].count("KeyFireValue"), 0u) << "the settings screen closed";

    // The prefs tool lists them among the plain entries, with their values.
    const RunResult list = run("prefs list");
    ASSERT_EQ(list.code, 0) << list.output;
    EXPECT_NE(list.output.find("KeyFire (plain) = F"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("MasterVolume (plain) = 0.8"), std::string::npos) << list.output;
    const RunResult bad = run("prefs set KeyFire Banana --plain");
    EXPECT_EQ(bad.code, 1) << bad.output;

    // Next start: the screen shows what was saved.
    const RunResult second = session(
        "until object btnPlay 5\n"
        "click btnSettings\n"
        "wait 1\n"
        "click btnControls\n"
        "wait 0.3\n");
    ASSERT_EQ(second.code, 0) << second.output;
    r = report();
    EXPECT_EQ(r["ui"]["MasterVolumeValue"], "80%");
    EXPECT_EQ(r["ui"]["KeyFireValue"], "F");
}
