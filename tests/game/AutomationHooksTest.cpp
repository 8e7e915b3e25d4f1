// What the game lends the run report: every shared-state field by name (never the password)
// and the saved progress in the clear.
#include "game/AutomationHooks.h"
#include "game/GlobalFields.h"
#include "platform/app/AppHooks.h"
#include "platform/app/RunReport.h"
#include "platform/store/TemporaryStore.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The names of Global's static data members, read from its header, so a field added there
// and forgotten in the listing is caught.
std::set<std::string> fieldsDeclaredInGlobal() {
    // If the header can't be read the text is empty and the set comes back empty; the caller's
    // check for PASSWORD then stops the test.
    const fs::path header = fs::path(TORMEVIK_SOURCE_DIR) / "src" / "state" / "Global.h";
    std::ifstream in(header);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    EXPECT_FALSE(s.empty()) << header;
    std::set<std::string> names;
    // The name is the third group: "static inline int totalKill = 0;" yields totalKill. A static
    // function has a bracket after its name and doesn't match. A field of a type outside these
    // four must have its type added here, or the scan passes over it.
    const std::regex field(R"(static\s+(inline\s+)?(int|bool|float|std::string)\s+(\w+)\s*[=;])");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), field); it != std::sregex_iterator();
         ++it)
        names.insert((*it)[3]);
    return names;
}

TEST(AutomationHooks, SharedStateListsEveryFieldButThePassword) {
    std::set<std::string> expected = fieldsDeclaredInGlobal();
    // Shows that the scan found real fields before the one deliberate exception is removed.
    ASSERT_TRUE(expected.contains("PASSWORD"));
    expected.erase("PASSWORD");
    const nlohmann::json state = sharedStateJson();
    std::set<std::string> listed;
    for (const auto& [k, v] : state.items())
        listed.insert(k);
    EXPECT_EQ(listed, expected);

    const int kills = Global::totalKill;
    Global::totalKill = 7;
    Global::playerHealth = 42.5f;
    // The JSON is a snapshot, so the globals can be put back before the checks. 42.5 is exact in
    // binary, which lets the float compare equal to the literal.
    const nlohmann::json after = sharedStateJson();
    Global::totalKill = kills;
    Global::playerHealth = 100;
    EXPECT_EQ(after["totalKill"], 7);
    EXPECT_EQ(after["playerHealth"], 42.5);
    // Widened to double, the float 0.8 would print as 0.800000011920929, so the listing has to
    // shorten it.
    EXPECT_EQ(after["gunFireRate"].dump(), "0.8");  // as the float reads
    EXPECT_EQ(after["shareSubj"], Global::shareSubj);
    // Searches the whole text, so the password would be found under any key or inside a longer
    // value.
    EXPECT_EQ(after.dump().find(Global::PASSWORD), std::string::npos);
}

TEST(AutomationHooks, StoreDumpShowsPresentEntriesInTheClearAndPlainOnesApart) {
    ScopedSettingsStore scoped;
    SecurePrefs::SetString("totalCoins", "250", Global::PASSWORD);
    SecurePrefs::SetString("MusicOn", "false", Global::PASSWORD);
    SecurePrefs::SetString("listGunZoomG3", "2.5", Global::PASSWORD);
    SecurePrefs::SetString("selectedLevel", "4", "another password");  // unreadable here
    scoped.store().setString("MusicOn", "True");                       // the plain twin
    scoped.store().setInt("ImageNumber", 3);
    scoped.store().setString("somethingElse", "x");

    const nlohmann::json store = storedEntriesJson();
    EXPECT_EQ(store["totalCoins"], "250");
    EXPECT_EQ(store["MusicOn"], "false");
    EXPECT_EQ(store["listGunZoomG3"], "2.5");
    // An entry that is present but can't be decrypted is listed as null, whereas an absent one has
    // no key at all, so both checks are needed.
    EXPECT_TRUE(store.contains("selectedLevel"));
    EXPECT_TRUE(store["selectedLevel"].is_null());
    EXPECT_FALSE(store.contains("MissionUnlock"));  // absent entries are left out
    EXPECT_FALSE(store.contains("somethingElse"));  // not the game's
    // MusicOn exists in both forms with different values, and neither may overwrite the other.
    // Plain values are listed as text, so the integer 3 reads "3".
    EXPECT_EQ(store["plain"]["MusicOn"], "True");
    EXPECT_EQ(store["plain"]["ImageNumber"], "3");
    // The count also proves that somethingElse didn't slip in among the plain entries.
    EXPECT_EQ(store["plain"].size(), 2u);
}

TEST(AutomationHooks, AReportHidesOnlyValuesThatAreThePassword) {
    installAutomationHooks();
    const std::string saved = Global::PASSWORD;
    struct Case {
        std::string password;
        nlohmann::json report;
        nlohmann::json expected;
    };
    // Only a string value equal to the whole password is masked, at any depth. With the password
    // "1", the string "1" is hidden, but the number 1 and the string "10" stay.
    const Case cases[] = {
        {saved,
         {{"store", {{"note", saved}, {"deep", {saved, "other"}}}}, {"scene", "Menu"}},
         {{"store", {{"note", "[hidden]"}, {"deep", {"[hidden]", "other"}}}}, {"scene", "Menu"}}},
        // A short password leaves keys and texts that merely contain it alone.
        {"scene",
         {{"scene", "GamePlay1"}, {"log", {"scene GamePlay1 (seed 1)"}}, {"x", "scene"}},
         {{"scene", "GamePlay1"}, {"log", {"scene GamePlay1 (seed 1)"}}, {"x", "[hidden]"}}},
        {"1",
         {{"frames", 1}, {"store", {{"selectedLevel", "1"}, {"MissionUnlock", "10"}}}},
         {{"frames", 1}, {"store", {{"selectedLevel", "[hidden]"}, {"MissionUnlock", "10"}}}}},
    };
    for (const Case& c : cases) {
        // The password changes after the hooks are installed, so masking must use the current
        // value and not one copied at installation.
        Global::PASSWORD = c.password;
        // maskSecrets edits its argument in place, hence the copy.
        nlohmann::json j = c.report;
        maskSecrets(j);
        // A failed EXPECT lets the loop go on, so the saved password is still restored below for
        // later tests.
        EXPECT_EQ(j, c.expected) << c.password;
    }
    Global::PASSWORD = saved;
}

}  // namespace
