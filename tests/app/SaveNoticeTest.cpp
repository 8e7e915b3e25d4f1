// A save that cannot be written shows on screen and is retried every few seconds until it works.
#include "platform/app/SaveNotice.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TemporaryStore.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

TEST(SaveNotice, ShowsWhileSavesFailAndRetriesUntilOneWorks) {
    Log::setConsoleLevel(LogLevel::Off);
    TemporaryFolder dir;
    const fs::path folder = dir.path() / "data";
    {
    ScopedSettingsStore scoped(SettingsStore::openFolder(folder).store);
    SettingsStore& s = scoped.store();
    s.setInt("coins", 100);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(SaveNotice::text(), "");

    // The folder goes and a file takes its place: the mission's pay cannot be written.
    fs::remove_all(folder);
    std::ofstream(folder) << "x";
    s.setInt("coins", 1140);
    EXPECT_FALSE(s.save());
    EXPECT_EQ(SaveNotice::text(), "Progress cannot be saved (cannot write the data folder " +
                                      folder.string() + ": Not a directory) - retrying");

    fs::remove(folder);  // the player makes room again
    SaveNotice::update(SaveNotice::kRetrySeconds / 2);
    EXPECT_NE(SaveNotice::text(), "");  // not retried yet
    SaveNotice::update(SaveNotice::kRetrySeconds / 2);
    EXPECT_EQ(SaveNotice::text(), "");
    EXPECT_FALSE(s.hasUnsavedChanges());
    }
    EXPECT_EQ(SettingsStore::openFolder(folder).store->getInt("coins"), 1140);
    Log::setConsoleLevel(LogLevel::Info);
}
