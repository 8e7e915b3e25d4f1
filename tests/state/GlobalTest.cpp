/*
 * Checks the process-wide game state: its initial values, its snapshot and restore, and the scene
 * names and links built from it. Since the fields outlive a test, a test that edits them either
 * restores a snapshot at its end or leaves that to a TestWorld. The helpers expand
 * TORMEVIK_GLOBAL_FIELDS to change, compare and name the fields in one order, and another test
 * holds that list against the header's own text.
 */
#include "state/Global.h"

#include "config/BuildSettings.h"

#include <gtest/gtest.h>
#include "support/TestWorld.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// What a fresh process starts with, whatever ran before in this one.
TEST(Global, AFreshProcessStartsWithTheInitialValues) {
    const Global::Snapshot& start = Global::initialValues();
    EXPECT_TRUE(start.isGameStarted);
    EXPECT_TRUE(start.genObjs);
    EXPECT_EQ(start.targetKill, 19);
    EXPECT_FALSE(start.isPause || start.isGameOver || start.isSuccess);
    EXPECT_EQ(start.playerHealth, 100.0f);
    EXPECT_EQ(start.playerHealthDecRatio, 0.5f);
    EXPECT_EQ(start.hitedTime, -5.0f);
    EXPECT_EQ(start.totalCoins, 1);
    EXPECT_EQ(start.eachMissionReward, 900);
    EXPECT_EQ(start.shareSubj, "Tormevik");
    EXPECT_EQ(start.shareText, "Hi, check this Action Game. I enjoy Tormevik. Free download  " +
                                   Global::MarkeetLink);
    EXPECT_EQ(start.AdmobRewardVideoAndroidId, "");
    EXPECT_EQ(start.VideoAdsAndroidId.size(), 7u);
    EXPECT_EQ(static_cast<int>(Global::currentMarkeet), 0);
    // Stored progress is readable only under the password that wrote it: the shipped
    // default must never change.
    if (!std::getenv("TORMEVIK_PREFS_PASSWORD")) {
        EXPECT_EQ(start.PASSWORD, "tq5293wuvalsb");
    }
}

namespace {

int changed(int v) {
    return v + 7;
}
float changed(float v) {
    return v + 1.5f;
}
bool changed(bool v) {
    return !v;
}
std::string changed(const std::string& v) {
    return v + "~";
}

// Every field of the list set to a value it did not have.
void changeEveryField() {
#define TORMEVIK_CHANGE(name) Global::name = changed(Global::name);
    TORMEVIK_GLOBAL_FIELDS(TORMEVIK_CHANGE)
#undef TORMEVIK_CHANGE
}

// Each field that differs from `expected`, by name.
std::vector<std::string> fieldsOtherThan(const Global::Snapshot& expected) {
    std::vector<std::string> out;
// #name turns the field into its own text, such as "targetKill", so a failed check prints the
// culprits. The result keeps the list's order and can be compared directly with listedFields().
#define TORMEVIK_COMPARE(name) \
    if (!(Global::name == expected.name)) out.push_back(#name);
    TORMEVIK_GLOBAL_FIELDS(TORMEVIK_COMPARE)
#undef TORMEVIK_COMPARE
    return out;
}

std::vector<std::string> listedFields() {
#define TORMEVIK_NAME(name) #name,
    return {TORMEVIK_GLOBAL_FIELDS(TORMEVIK_NAME)};
#undef TORMEVIK_NAME
}

}  // namespace

TEST(GlobalSnapshot, RestorePutsBackEveryFieldAndResetGivesTheInitialValues) {
    const Global::Snapshot before = Global::snapshot();
    changeEveryField();
    // The full list must come back here. A field that had kept its old value would pass the
    // restore check below without proving anything.
    EXPECT_EQ(fieldsOtherThan(before), listedFields()) << "a field the snapshot did not see change";
    const Global::Snapshot changedValues = Global::snapshot();
    EXPECT_TRUE(fieldsOtherThan(changedValues).empty());

    Global::restore(before);
    EXPECT_EQ(fieldsOtherThan(before), std::vector<std::string>{}) << "not put back";

    // Changed again first, because the restored fields may already equal the initial values, and a
    // reset that did nothing would then pass.
    changeEveryField();
    Global::resetToInitialValues();
    EXPECT_EQ(fieldsOtherThan(Global::initialValues()), std::vector<std::string>{});
    Global::restore(before);
}

// The list is what snapshot() and restore() cover: it must name every changeable field the
// header declares, in the same order.
TEST(GlobalSnapshot, TheFieldListNamesEveryChangeableFieldInOrder) {
    std::ifstream in(std::string(TORMEVIK_SOURCE_DIR) + "/src/state/Global.h");
    ASSERT_TRUE(in) << "cannot read Global.h";
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();
    const std::size_t begin = header.find("class Global {");
    // Only a closing brace at the start of a line matches, so an indented nested type does not end
    // the class early. If the class was not found, this search fails too.
    const std::size_t end = header.find("\n};", begin);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string body = header.substr(begin, end - begin);

    // "static [inline] <type> <name> [= ...];" but not constants or functions.
    const std::regex field(
        R"(\n\s*static\s+(?:inline\s+)?(?!const\b|constexpr\b)[\w:<>]+\s+(\w+)\s*(?:=[^;]*)?;)");
    std::vector<std::string> declared;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), field);
         it != std::sregex_iterator(); ++it)
        declared.push_back((*it)[1]);
    EXPECT_GE(declared.size(), 40u) << "the header's fields were not found";
    EXPECT_EQ(listedFields(), declared);
}

TEST(GlobalSnapshot, ATestWorldStartsFromTheInitialValuesAndPutsBackWhatWasThere) {
    // Two snapshots are needed: this one undoes the test's own edits at the end, while the later
    // one holds the edited values that the world must bring back when it is destroyed.
    const Global::Snapshot outside = Global::snapshot();
    Global::targetKill = 3;
    Global::isPause = true;
    Global::shareSubj = "before the world";
    const Global::Snapshot before = Global::snapshot();
    {
        TestWorld world;
        EXPECT_EQ(fieldsOtherThan(Global::initialValues()), std::vector<std::string>{});
        Global::totalKill = 5;
        Global::isGameOver = true;
        Global::PASSWORD = "in the world";
        world.step();
    }
    EXPECT_EQ(fieldsOtherThan(before), std::vector<std::string>{});
    Global::restore(outside);
}

TEST(Global, GetSceneNameCoversEveryLevel) {
    for (int level : {-3, 0, 1, 2, 5, 6, 7, 9, 11, 12, 100})
        EXPECT_STREQ(Global::GetSceneName(level), "GamePlay1") << level;
    for (int level : {3, 4, 8, 10})
        EXPECT_STREQ(Global::GetSceneName(level), "GamePlay2") << level;
}

TEST(Global, StoreLinksAndShareTextComeFromTheBuildSettings) {
    const std::string host(BuildSettings::storeWebHost);
    const std::string package(BuildSettings::appPackage);
    EXPECT_EQ(Global::appPackage, package);
    EXPECT_EQ(Global::MarkeetLink, "http://" + host + "/store/apps/details?id=" + package);
    EXPECT_EQ(Global::MoreappsLink, "https://" + host + "/store/apps/developer?id=" +
                                        std::string(BuildSettings::developerAccount));
    const std::string lead = "Hi, check this Action Game. I enjoy Tormevik. Free download  ";
    EXPECT_EQ(Global::shareText, lead + Global::MarkeetLink);
    EXPECT_TRUE(Global::shareText.ends_with("?id=" + package));
}

TEST(Global, LoadSceneOpensTheLevelsSceneAndValuesSurviveTheLoad) {
    TestWorld world;
    for (const char* name : {"Menu", "GamePlay1", "GamePlay2"})
        world.engine().registerScene(name, [](Scene&) {});
    ASSERT_TRUE(world.engine().loadSceneNow("Menu"));
    Global::restartLevel = true;
    Global::currentGun = 4;
    // Level 8 maps to GamePlay2 and level 9 to GamePlay1. The step after each call gives the
    // engine a frame to carry out the load before the active scene is read.
    Global::LoadScene(8);
    world.step();
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay2");
    EXPECT_TRUE(Global::restartLevel);
    EXPECT_EQ(Global::currentGun, 4);
    Global::LoadScene(9);
    world.step();
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay1");
    Global::restartLevel = false;
    Global::currentGun = 0;
}
