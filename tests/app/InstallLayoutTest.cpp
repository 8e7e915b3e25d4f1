// Where the game looks for its content: beside an installed executable first, else in the
// build tree it was made from.
#include "platform/app/InstallLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Gives a test a fresh install prefix in the temp folder and removes it afterwards. The path ends
// in the running test's name, so different tests do not share a root. current_test_info() is null
// outside a test, so create this only inside a test body.
struct ScratchPrefix {
    fs::path root =
        fs::temp_directory_path() /
        ("tormevik-layout-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ScratchPrefix() {
        // A run that died before its destructor would leave its files here and they would pass for
        // an installed copy. remove_all accepts a path that does not exist.
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    ~ScratchPrefix() { fs::remove_all(root); }
    std::string exe() const { return (root / "bin" / "tormevik").string(); }
    void install(const char* withFile) const {
        fs::create_directories(root / "share" / "tormevik" / "content");
        std::ofstream(root / "share" / "tormevik" / "content" / withFile) << "{}";
    }
};

}  // namespace

TEST(InstallLayout, AnInstalledCopyBesideTheExecutableWins) {
    ScratchPrefix p;
    p.install("build.json");
    const GameDataDirs d = findGameData(p.exe(), "/src/content", "/build/art");
    EXPECT_EQ(fs::path(d.content), p.root / "share" / "tormevik" / "content");
    // install() makes no art folder, so the art path is expected even though nothing exists there.
    EXPECT_EQ(fs::path(d.art), p.root / "share" / "tormevik" / "art");
}

TEST(InstallLayout, WithoutAnInstalledBuildListTheBuildTreeIsUsed) {
    struct Case {
        const char* name;
        const char* installedFile;  // nullptr: nothing installed
        bool knownExe;
    };
    // In the second case share/tormevik/content exists but holds only other.json, so the folder
    // alone does not count as an install. The third passes an empty executable path.
    const Case cases[] = {
        {"nothing installed", nullptr, true},
        {"a share folder without a build list", "other.json", true},
        {"the executable's path unknown", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchPrefix p;
        if (c.installedFile) p.install(c.installedFile);
        const GameDataDirs d =
            findGameData(c.knownExe ? p.exe() : "", "/src/content", "/build/art");
        EXPECT_EQ(d.content, "/src/content");
        EXPECT_EQ(d.art, "/build/art");
    }
}

TEST(InstallLayout, TheRunningExecutableIsKnown) {
    const fs::path self = currentExecutable();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::is_regular_file(self));
}
