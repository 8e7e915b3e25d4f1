#include "platform/core/Log.h"
#include "platform/store/FolderLock.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/TemporaryStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cmath>
#include <csignal>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;

namespace {
// Uses EXPECT because the fatal ASSERT macros need a function that returns void. The caller owns
// the store, and its destruction closes the file.
std::unique_ptr<SettingsStore> open(const fs::path& folder) {
    auto r = SettingsStore::openFolder(folder);
    EXPECT_EQ(r.error, "");
    return std::move(r.store);
}

// Reads in binary so that files can be compared byte for byte. A file that cannot be opened gives
// an empty string.
std::string readAll(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are in place for the next reader.
void writeAll(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Gives each test its own temporary folder and captures the log, so a test can count the lines.
// The console shows errors only while it runs, since several tests provoke log lines on purpose.
class Quiet : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsoleLevel(LogLevel::Error);
        Log::startCapture();
    }
    void TearDown() override {
        Log::stopCapture();
        Log::setConsoleLevel(LogLevel::Info);
    }
    // Counts lines, not occurrences: a line that holds the text twice still adds one.
    int linesContaining(std::string_view text) const {
        int n = 0;
        for (const std::string& l : Log::lines())
            n += l.find(text) != std::string::npos;
        return n;
    }
    TemporaryFolder dir;
};
using SettingsStoreFile = Quiet;
}  // namespace

TEST(SettingsStore, KindsDefaultsAndDeleteInMemory) {
    SettingsStore s;
    s.setString("name", "Ada");
    s.setInt("coins", -7);
    s.setFloat("zoom", 0.25f);
    EXPECT_EQ(s.getString("name"), "Ada");
    EXPECT_EQ(s.getInt("coins", 3), -7);
    EXPECT_EQ(s.getFloat("zoom"), 0.25f);
    // Absent, or holding another kind of value: the default.
    EXPECT_EQ(s.getString("missing", "dflt"), "dflt");
    // Reading with the wrong kind does not convert, even between numbers: the integer -7 read as a
    // float gives the default 1.5.
    EXPECT_EQ(s.getInt("name", 5), 5);
    EXPECT_EQ(s.getString("coins", "x"), "x");
    EXPECT_EQ(s.getFloat("coins", 1.5f), 1.5f);
    s.setString("coins", "now text");  // a key changes kind when written with another
    EXPECT_EQ(s.getInt("coins", 9), 9);
    EXPECT_TRUE(s.hasKey("zoom"));
    s.deleteKey("zoom");
    EXPECT_FALSE(s.hasKey("zoom"));
    // The keys come back sorted and not in the order written: "name" was set first but is listed
    // second.
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"coins", "name"}));
    EXPECT_TRUE(s.save());  // memory only: nothing to write, nothing fails
}

TEST_F(SettingsStoreFile, SavedValuesComeBackExactlyAfterReopening) {
    // The quotes and the SQL inside this key survive only if it is passed to the database as data
    // and not pasted into a statement.
    const std::string trickyKey = "it's\"; DROP TABLE settings; --";
    // Values that are easily lost on the way through text or a database: fractions without an
    // exact binary form, negative zero, the largest finite float, the smallest subnormal one,
    // infinity and NaN. SQLite stores a bound NaN as NULL, so that one needs care when it is read
    // back.
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            3.4028235e38f,
                            1e-45f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    {
        auto s = open(dir.path());
        s->setString(trickyKey, "value with 'quotes' and \xC3\xBC");
        s->setString("", "empty key");
        s->setString("empty value", "");
        s->setInt("min", std::numeric_limits<std::int32_t>::min());
        s->setInt("max", std::numeric_limits<std::int32_t>::max());
        for (std::size_t i = 0; i < std::size(floats); ++i)
            s->setFloat("f" + std::to_string(i), floats[i]);
        s->setString("gone", "soon");
        ASSERT_TRUE(s->save());
        // The key is already in the file, so the second save has to remove a row and not just
        // write new ones.
        s->deleteKey("gone");
        s->setInt("max", 41);  // changed after the last save: lost with the process
        EXPECT_TRUE(s->save());
        // Set after the second save and never saved itself. Closing the store does not write it,
        // so 41 is read back below.
        s->setInt("max", 99);
    }
    auto s = open(dir.path());
    EXPECT_EQ(s->getString(trickyKey), "value with 'quotes' and \xC3\xBC");
    EXPECT_EQ(s->getString(""), "empty key");
    EXPECT_TRUE(s->hasKey("empty value"));
    EXPECT_EQ(s->getInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s->getInt("max"), 41);
    EXPECT_FALSE(s->hasKey("gone"));
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The default is not among the tested values, so a key that was lost shows up as a
        // mismatch.
        const float back = s->getFloat("f" + std::to_string(i), 12345.0f);
        if (std::isnan(floats[i])) {
            EXPECT_TRUE(std::isnan(back));
        } else {
            // Negative zero compares equal to zero, so the sign needs a check of its own.
            EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
            EXPECT_EQ(back, floats[i]) << i;
        }
    }
}

// Other tools read the file: one table, the key in the clear (as given), kind, natural value.
TEST_F(SettingsStoreFile, FileHoldsTheDocumentedTable) {
    {
        auto s = open(dir.path());
        s->setString("t", "text");
        s->setInt("i", 12);
        s->setFloat("f", 0.5f);
        ASSERT_TRUE(s->save());
    }
    // Reads through plain SQLite and not through the store, and read-only, so the test sees the
    // file as another program would.
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2((dir.path() / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value), value FROM settings ORDER BY key",
                           -1, &st, nullptr),
        SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < 4; ++c) {
            // SQLite turns the value into text here, and the pointer is good only until the next
            // step, so it is copied into the row at once. None of the four columns is NULL for
            // these three keys.
            row += reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            row += c < 3 ? "|" : "";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The second column is the kind: 0 for text, 1 for an integer, 2 for a float. Changing these
    // numbers would make existing files unreadable to other tools.
    EXPECT_EQ(rows, (std::vector<std::string>{"f|2|real|0.5", "i|1|integer|12", "t|0|text|text"}));
}

// A damaged or foreign file: fresh progress, the old file kept under a new name, one log line.
TEST_F(SettingsStoreFile, DamagedOrForeignFilesAreKeptAsideAndProgressStartsFresh) {
    const fs::path file = dir.path() / "settings.db";
    // A real store file cut in half, as a crash of the disk or a bad copy leaves it.
    {
        auto s = open(dir.path());
        // 400 values of 200 bytes make 80,000 bytes, so the file spans many pages. Half of it then
        // still begins with a valid SQLite header but lacks pages that the header counts on.
        for (int i = 0; i < 400; ++i)
            s->setString("k" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(s->save());
    }
    std::string whole = readAll(file);
    ASSERT_GT(whole.size(), 16384u);
    const std::string cut = whole.substr(0, whole.size() / 2);

    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"garbage", [&] { writeAll(file, "this is not a database, just text\n"); }},
        {"truncated", [&] { writeAll(file, cut); }},
        {"foreign sqlite",
         [&] {
             // Builds a valid SQLite database that merely lacks the settings table, so the store
             // has to look at the content and not only at the format.
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('x')",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only settings.db is removed. The files set aside by earlier rounds stay, which forces a
        // new name each time.
        fs::remove(file);
        c.make();
        const std::string bad = readAll(file);
        // Starts the capture again, so the single log line expected below belongs to this case
        // alone.
        Log::startCapture();
        auto r = SettingsStore::openFolder(dir.path());
        ASSERT_EQ(r.error, "");
        EXPECT_TRUE(r.store->keys().empty());
        // The first damaged file becomes settings.damaged.db, and the next ones
        // settings.damaged-2.db and settings.damaged-3.db, so an older copy is not overwritten.
        const fs::path aside =
            dir.path() /
            (n == 1 ? "settings.damaged.db" : "settings.damaged-" + std::to_string(n) + ".db");
        EXPECT_EQ(readAll(aside), bad);
        EXPECT_EQ(Log::lines().size(), 1u);
        EXPECT_EQ(linesContaining("damaged or not ours"), 1);
        EXPECT_EQ(linesContaining(aside.filename().string()), 1);
        // The fresh file works and is ours from now on.
        r.store->setInt("after", n);
        ASSERT_TRUE(r.store->save());
        // Closes the store before the folder is opened again, so the value has to come from the
        // file.
        r.store.reset();
        EXPECT_EQ(open(dir.path())->getInt("after"), n);
        ++n;
    }
}

TEST_F(SettingsStoreFile, AFileInPlaceOfTheFolderIsAnErrorAndNothingIsTouched) {
    // A file where the folder should be stops even root.
    const fs::path blocker = dir.path() / "blocker";
    writeAll(blocker, "x");
    const auto r = SettingsStore::openFolder(blocker / "data");
    EXPECT_EQ(r.store, nullptr);
    EXPECT_NE(r.error.find("cannot write the data folder"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find((blocker / "data").string()), std::string::npos) << r.error;
    EXPECT_EQ(readAll(blocker), "x");
}

namespace {
// In a child process: give up root's power to write where the permissions say no, so a
// read-only folder is read-only to it too (CI runs as root). A no-op for anyone else.
void loseWriteOverride() {
    if (geteuid() != 0) return;
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    if (syscall(SYS_capget, &head, caps) != 0) std::_Exit(4);
    const std::uint32_t drop = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER);
    caps[0].effective &= ~drop;
    caps[0].permitted &= ~drop;
    caps[0].inheritable &= ~drop;
    if (syscall(SYS_capset, &head, caps) != 0) std::_Exit(4);
}
}  // namespace

TEST_F(SettingsStoreFile, AReadOnlyFolderIsAnErrorAndItsFileStaysAsItWas) {
    const fs::path ro = dir.path() / "ro";
    {
        auto s = open(ro);
        s->setInt("coins", 5);
        ASSERT_TRUE(s->save());
    }
    const std::string before = readAll(ro / "settings.db");
    const fs::path errorFile = dir.path() / "error.txt";
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    // In a child, so root can be made to honour the permissions without changing this process.
    EXPECT_EXIT(
        {
            loseWriteOverride();
            if (access(ro.c_str(), W_OK) == 0) std::_Exit(3);  // it could still write here
            const auto denied = SettingsStore::openFolder(ro);
            std::ofstream(errorFile) << denied.error;
            std::_Exit(denied.store ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    fs::permissions(ro, fs::perms::owner_all);
    const std::string error = readAll(errorFile);
    EXPECT_NE(error.find(ro.string()), std::string::npos) << error;
    EXPECT_EQ(readAll(ro / "settings.db"), before);
    EXPECT_EQ(fs::directory_iterator(ro)->path().filename(), "settings.db");
}

namespace {
// In a child process: limit file sizes so the next save runs into the limit part-way.
void limitFileSize(const fs::path& folder) {
    // The limit applies to each file, so it is set 16384 bytes above the largest one present. The
    // store can still begin to write, but the 2,000,000 bytes of values from fillWithBigChanges
    // cannot fit.
    std::uintmax_t largest = 0;
    for (const auto& e : fs::directory_iterator(folder))
        largest = std::max(largest, e.file_size());
    // SIGXFSZ dumps core by default, and a zero limit keeps the killed child from leaving a core
    // file.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    // Lowers only the soft limit. The hard one stays, so the same process can raise the limit
    // again for its retry.
    lim.rlim_cur = static_cast<rlim_t>(largest + 16384);
    setrlimit(RLIMIT_FSIZE, &lim);
    const int devnull = ::open("/dev/null", O_WRONLY);
    dup2(devnull, 2);  // the log must not be the file that hits the limit
}

void fillWithBigChanges(SettingsStore& s) {
    for (int i = 0; i < 2000; ++i)
        s.setString("big" + std::to_string(i), std::string(1000, 'b'));
    // Also changes a key that was saved before, so a partly applied save would show as 999 in
    // place of 10.
    s.setInt("coins", 999);
}
}  // namespace

// The kernel kills the process in the middle of writing the save (SIGXFSZ at the size limit).
TEST_F(SettingsStoreFile, KilledMidSaveLeavesTheLastSavedState) {
    {
        auto s = open(dir.path());
        s->setInt("coins", 10);
        s->setString("name", "saved");
        ASSERT_TRUE(s->save());
    }
    // The block runs in a child process, so neither the signal nor the limit reaches the test
    // program. The parent then opens the file that the killed child left behind.
    EXPECT_EXIT(
        {
            auto s = SettingsStore::openFolder(dir.path()).store;
            limitFileSize(dir.path());
            fillWithBigChanges(*s);
            s->save();
            std::_Exit(0);  // not reached: the save is killed
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    auto s = open(dir.path());
    EXPECT_EQ(s->getInt("coins"), 10);
    EXPECT_EQ(s->getString("name"), "saved");
    // The first and the last of the 2000 new keys must both be missing: a save counts as a whole
    // or not at all.
    EXPECT_FALSE(s->hasKey("big0"));
    EXPECT_FALSE(s->hasKey("big1999"));
}

// A write that fails (file-size limit: EFBIG, as a full disk gives ENOSPC) is reported, leaves
// the file as it was, and keeps the changes for a later save.
TEST_F(SettingsStoreFile, FailedSaveReportsFalseKeepsTheFileAndRetriesLater) {
    {
        auto s = open(dir.path());
        s->setInt("coins", 10);
        ASSERT_TRUE(s->save());
    }
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            auto s = SettingsStore::openFolder(dir.path()).store;
            limitFileSize(dir.path());
            fillWithBigChanges(*s);
            const bool firstSave = s->save();
            const bool kept = s->getInt("coins") == 999 && s->hasUnsavedChanges() &&
                              !s->saveProblem().empty();
            std::_Exit(!firstSave && kept ? 0 : 1);  // the file as this process leaves it
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(open(dir.path())->getInt("coins"), 10);  // the last saved state
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            auto s = SettingsStore::openFolder(dir.path()).store;
            limitFileSize(dir.path());
            fillWithBigChanges(*s);
            const bool firstSave = s->save();
            rlimit lim{};
            getrlimit(RLIMIT_FSIZE, &lim);
            lim.rlim_cur = lim.rlim_max;  // space again
            setrlimit(RLIMIT_FSIZE, &lim);
            const bool retry = s->save();
            std::_Exit(!firstSave && retry && s->saveProblem().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    auto s = open(dir.path());
    EXPECT_EQ(s->getInt("coins"), 999);
    EXPECT_TRUE(s->hasKey("big1999"));
}

// The data folder deleted while the game runs: the next save makes it again, with every value,
// and says so once; a folder that cannot be made again is said once and retried.
TEST_F(SettingsStoreFile, AFolderThatWentAwayIsMadeAgainAtTheNextSave) {
    const fs::path folder = dir.path() / "data";
    SettingsStore::OpenOptions locked;
    locked.lockFolder = true;
    auto r = SettingsStore::openFolder(folder, locked);
    ASSERT_EQ(r.error, "");
    auto& s = *r.store;
    s.setInt("coins", 100);
    s.setString("name", "Ada");
    ASSERT_TRUE(s.save());

    fs::remove_all(folder);
    s.setInt("coins", 1140);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(linesContaining("went away while the game ran; making it again"), 1);
    EXPECT_TRUE(fs::exists(folder / FolderLock::kFileName));

    // Now the folder cannot be made: a file stands where it was.
    fs::remove_all(folder);
    writeAll(folder, "blocker");
    s.setInt("coins", 2000);
    EXPECT_FALSE(s.save());
    EXPECT_FALSE(s.save());  // retried, not said again
    EXPECT_NE(s.saveProblem().find("cannot write the data folder"), std::string::npos)
        << s.saveProblem();
    EXPECT_EQ(linesContaining("progress cannot be saved to"), 1);
    fs::remove(folder);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(s.saveProblem(), "");
    EXPECT_EQ(linesContaining("progress saved to"), 1);
    r.store.reset();

    auto back = open(folder);
    EXPECT_EQ(back->getInt("coins"), 2000);
    EXPECT_EQ(back->getString("name"), "Ada");  // saved before the folder went, written again
}

// No room for a byte: the store starts with nothing on disk, and the file is made once there
// is room again.
TEST_F(SettingsStoreFile, AFullDiskAtStartLeavesNothingAndSavesOnceThereIsRoom) {
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit lim{};
            getrlimit(RLIMIT_FSIZE, &lim);
            const rlim_t max = lim.rlim_max;
            lim.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &lim);
            auto opened = SettingsStore::openFolder(dir.path());
            bool ok = opened.error.empty() && opened.store &&
                      opened.store->saveProblem() == "no space left on the disk" &&
                      fs::is_empty(dir.path());
            if (ok) {
                opened.store->setInt("coins", 7);
                ok = !opened.store->save() && fs::is_empty(dir.path());
                lim.rlim_cur = max;
                setrlimit(RLIMIT_FSIZE, &lim);
                ok = ok && opened.store->save() && opened.store->saveProblem().empty();
            }
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(open(dir.path())->getInt("coins"), 7);
}

// Rejected before anything changed: the file kept aside is the file as found, byte for byte,
// even one in another journal mode than ours.
TEST_F(SettingsStoreFile, ARejectedFileIsKeptAsideExactlyAsFound) {
    {
        auto s = open(dir.path());
        s->setInt("coins", 5);
        ASSERT_TRUE(s->save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "settings.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string before = readAll(dir.path() / "settings.db");
    SettingsStore::OpenOptions o;
    o.check = [](const SettingsStore& s) {
        return s.getInt("coins") == 5 ? std::string("not for this password") : std::string();
    };
    auto r = SettingsStore::openFolder(dir.path(), o);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.store->keys().empty());
    EXPECT_EQ(readAll(dir.path() / "settings.damaged.db"), before);
    EXPECT_EQ(linesContaining("not for this password; kept it as settings.damaged.db"), 1);
    r.store.reset();

    // Without keeping aside it is an error and the file stays where it is.
    o.keepRejectedAside = false;
    fs::rename(dir.path() / "settings.damaged.db", dir.path() / "settings.db");
    r = SettingsStore::openFolder(dir.path(), o);
    EXPECT_EQ(r.store, nullptr);
    EXPECT_NE(r.error.find("not for this password"), std::string::npos) << r.error;
    EXPECT_EQ(readAll(dir.path() / "settings.db"), before);
}
