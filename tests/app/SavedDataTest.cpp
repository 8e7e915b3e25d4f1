// Saved progress against damaged and odd store files, a full disk, and a second copy of the
// game, through the real executable: each case with what the game says, its exit code and what
// is kept on disk.
#include "platform/store/FolderLock.h"
#include "platform/store/TemporaryStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {
// The damage cases reach single rows through these constants, because the key column holds the
// hash while the game's messages give the logical name.
constexpr const char* kCoinsKey = "8CBE1398DD68AAC7FC861A75EA6331B5";   // MD5 of totalCoins
constexpr const char* kUnlockKey = "0631FD39C23B004F55CE66FE9C30DC25";  // MD5 of MissionUnlock

struct ExeRun {
    // Holds -1 when the pipe could not be made or the child was ended by a signal instead of
    // exiting.
    int code;
    std::string out;  // stdout and stderr together
};

// Runs the executable through the shell with env before it. noSpace: in a child whose files
// cannot grow by a byte (RLIMIT_FSIZE 0, SIGXFSZ ignored): writes fail as on a full disk.
ExeRun run(const std::string& args, const std::string& env = "", bool noSpace = false) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, {}};
    // The shell reads env as assignments in front of the command. Nothing is quoted, so paths and
    // arguments must hold no spaces or shell characters. The closing 2>&1 matters because only
    // descriptor 1 is tied to the pipe below.
    const std::string cmd = env + " " + std::string(TORMEVIK_EXE) + " " + args + " 2>&1";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        if (noSpace) {
            // Ignored signals and resource limits both survive exec, so they reach the game
            // through the shell. Without the ignore, the first write would kill the process; with
            // it, write() fails with EFBIG, the "File too large" that the export case expects. The
            // limit does not apply to pipes, so output still arrives.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, 0};
            setrlimit(RLIMIT_FSIZE, &none);
        }
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit skips the exit handlers and stream
        // buffers that fork copied from the test process.
        _exit(127);
    }
    // The parent must drop its own write end, or read() below would never see the end of the
    // output.
    close(fds[1]);
    ExeRun r{-1, {}};
    char buf[4096];
    // The output is drained before waitpid: a child that filled the pipe would block on its write
    // and never exit.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        r.out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Gives the raw bytes for before and after comparisons; a file that cannot be opened gives an
// empty string.
std::string readAll(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// A set, because directory iteration has no fixed order; subfolders would be listed too.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Counts occurrences, moving on one character after each hit, so a text standing twice in one line
// counts as 2.
int linesWith(const std::string& out, const std::string& text) {
    int n = 0;
    for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
        ++n;
    return n;
}

// Opens its own connection and closes it again, so the game's process finds the change in the
// file. A failed ASSERT leaves only this helper, not the calling test.
void sql(const fs::path& file, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class SavedData : public ::testing::Test {
public:
    std::string data() const { return "--data-dir " + dir.path().string(); }
    fs::path file() const { return dir.path() / "settings.db"; }
    // A store with progress, written by the tool: 900 coins, mission 4 open, the plain
    // screenshot number.
    void progress(const std::string& env = "") {
        // Each call is a process of its own that opens and saves the store. The first two entries
        // are encrypted and the third is not, which is why the wrong password case speaks of 2
        // encrypted entries.
        ASSERT_EQ(run("prefs set totalCoins 900 " + data(), env).code, 0);
        ASSERT_EQ(run("prefs set MissionUnlock 4 " + data(), env).code, 0);
        ASSERT_EQ(run("prefs set ImageNumber 3 --plain " + data(), env).code, 0);
    }
    // The value the tool prints (its last line; warnings about the file come before it).
    std::string get(const std::string& key, const std::string& env = "") {
        // The search for a line break starts two characters from the end to skip the closing one.
        // For "warning\n900\n", 12 characters, it starts at 10, finds the break at 7 and returns
        // "900\n"; a lone "900\n" has no earlier break and comes back whole.
        const std::string out = run("prefs get " + key + " " + data(), env).out;
        const auto start = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
        return start == std::string::npos ? out : out.substr(start + 1);
    }
    TemporaryFolder dir;
};
}  // namespace

// Each case writes good progress, damages it with make, runs the game once and then lets kept look
// at the folder.
TEST_F(SavedData, EachOddStoreFileGivesOneLineAndKeepsWhatReads) {
    const std::string game = "--headless --frames 5 ";
    struct Case {
        const char* what;
        std::function<void(SavedData&)> make;  // after progress() wrote the store
        std::string env;                        // of the game's run
        std::string says;                       // exactly one line holds this
        // before holds the file's bytes after make and ahead of the game's run.
        std::function<void(SavedData&, const std::string& before)> kept;
    };
    const Case cases[] = {
        {"wrong password: the file is kept aside as it was, nothing written under the other",
         [](SavedData& t) { sql(t.file(), "PRAGMA journal_mode=DELETE"); },
         "TORMEVIK_PREFS_PASSWORD=mistyped",
         "none of its 2 encrypted entries decrypts with the settings password in use",
         [](SavedData& t, const std::string& before) {
             // In DELETE journal mode SQLite keeps no write-ahead log beside the database, so the
             // one file holds all the data and its bytes can be compared.
             EXPECT_EQ(readAll(t.dir.path() / "settings.damaged.db"), before);
             // Put back, it reads whole with the right password.
             fs::rename(t.dir.path() / "settings.damaged.db", t.file());
             // get() runs without the mistyped password, so the entries decrypt again.
             EXPECT_EQ(t.get("totalCoins"), "900\n");
         }},
        {"a row of an unknown kind is skipped, the rest kept",
         [](SavedData& t) {
             sql(t.file(),
                 "PRAGMA ignore_check_constraints=1;"
                 "INSERT INTO settings VALUES ('FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF', 7, 'x')");
         },
         "", "skipped entry FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF (unknown kind 7); the others are kept",
         [](SavedData& t, const std::string&) {
             EXPECT_EQ(t.get("totalCoins"), "900\n");
             EXPECT_EQ(t.get("MissionUnlock"), "4\n");
             // One bad row must not set the whole file aside.
             EXPECT_FALSE(fs::exists(t.dir.path() / "settings.damaged.db"));
         }},
        {"a tampered entry is named by its logical key",
         [](SavedData& t) {
             sql(t.file(), std::string("UPDATE settings SET value = 'AAAA!!!!' WHERE key = '") +
                               kCoinsKey + "'");
         },
         "", "settings entry totalCoins in ",
         [](SavedData& t, const std::string&) {
             EXPECT_EQ(t.get("MissionUnlock"), "4\n");
             EXPECT_FALSE(fs::exists(t.dir.path() / "settings.damaged.db"));
         }},
        {"an entry of the wrong kind is named too",
         [](SavedData& t) {
             sql(t.file(), std::string("UPDATE settings SET kind = 1, value = 5 WHERE key = '") +
                               kUnlockKey + "'");
         },
         "",
         "settings entry MissionUnlock in ",
         [](SavedData& t, const std::string&) { EXPECT_EQ(t.get("totalCoins"), "900\n"); }},
        {"a newer format is read and never written",
         [](SavedData& t) { sql(t.file(), "PRAGMA user_version=2"); }, "",
         "was written by a newer version of the game (format 2; this one knows 1)",
         [](SavedData& t, const std::string& before) {
             EXPECT_EQ(readAll(t.file()), before);
             // The tool has to refuse as well: it exits with 1, says so, and the bytes stay the
             // same, while reading goes on working.
             const ExeRun set = run("prefs set totalCoins 5 " + t.data());
             EXPECT_EQ(set.code, 1);
             EXPECT_NE(set.out.find("nothing changed: "), std::string::npos) << set.out;
             EXPECT_EQ(readAll(t.file()), before);
             EXPECT_EQ(t.get("totalCoins"), "900\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder path, so leftovers of the case before must go first.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        progress();
        c.make(*this);
        // Taken after make, which changes the file itself, and before the game can touch it.
        const std::string before = readAll(file());
        // Only this run gets c.env; progress() wrote under the default password, which is what
        // makes the other one wrong.
        const ExeRun r = run(game + data(), c.env);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(linesWith(r.out, c.says), 1) << r.out;
        c.kept(*this, before);
    }
}

// A full disk (no file can grow by a byte): the game starts, says once that progress cannot be
// saved, and leaves nothing behind; what it could not save by the end fails the run. The tool
// fails and leaves nothing either.
TEST_F(SavedData, AFullDiskIsSaidOnceAndLeavesNothingBehind) {
    const std::string once = "until space is freed";
    struct Case {
        const char* what;
        bool withProgress;
        std::string args;
        int code;
        std::string says;
        std::set<std::string> files;  // the data folder afterwards
    };
    // Placed in the data folder so that filesIn() would also show a half-written backup.
    const fs::path out = dir.path() / "backup.json";
    const Case cases[] = {
        {"game, empty folder", false, "--headless --frames 5", 1, once, {}},
        {"game, a good store", true, "--headless --frames 5", 1, once, {"settings.db"}},
        {"prefs export", true, "prefs export " + out.string(), 1,
         "cannot write " + out.string() + ": File too large", {"settings.db"}},
        {"prefs set", true, "prefs set totalCoins 5", 1, "could not save: ", {"settings.db"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        // Runs without the limit, which is set only in the child of a noSpace run.
        if (c.withProgress) progress();
        const std::string before = c.withProgress ? readAll(file()) : "";
        const ExeRun r = run(c.args + " " + data(), "", /*noSpace=*/true);
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_EQ(linesWith(r.out, c.says), 1) << r.out;
        // The exact set of names also catches a leftover journal, temporary or lock file.
        EXPECT_EQ(filesIn(dir.path()), c.files) << r.out;
        if (c.args.starts_with("--headless")) {
            EXPECT_EQ(linesWith(r.out, "error: progress since the last save is lost"), 1) << r.out;
        }
        if (c.withProgress) {
            EXPECT_EQ(readAll(file()), before);
            EXPECT_EQ(get("totalCoins"), "900\n");
        }
    }
}

TEST_F(SavedData, ASecondCopyOnTheSameFolderStopsButAKilledOneDoesNotBlock) {
    {
        FolderLock::Result held = FolderLock::acquire(dir.path());
        ASSERT_TRUE(held.lock) << held.error;
        // The process named is this test, since it holds the lock itself.
        const std::string line = "error: the data folder " + dir.path().string() +
                                 " is in use by another copy of the game (process " +
                                 std::to_string(getpid()) + ")\n";
        const ExeRun game = run("--headless --frames 5 " + data());
        // The game reports a folder in use with 2, the prefs tool with 1.
        EXPECT_EQ(game.code, 2);
        EXPECT_EQ(game.out, line);
        const ExeRun tool = run("prefs set totalCoins 5 " + data());
        EXPECT_EQ(tool.code, 1);
        EXPECT_NE(tool.out.find("is in use by another copy of the game"), std::string::npos)
            << tool.out;
        EXPECT_FALSE(fs::exists(file()));  // neither touched the folder
    }
    // A game killed while it held the folder leaves its lock file; the next one starts.
    const pid_t child = fork();
    if (child == 0) {
        // Taken in the child so that the lock dies with that process. SIGKILL cannot be caught, so
        // no destructor runs to tidy up; if the lock was not obtained, the plain exit fails the
        // WIFSIGNALED check below.
        FolderLock::Result held = FolderLock::acquire(dir.path());
        if (held.lock) raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Without the leftover file the next start would prove nothing.
    ASSERT_TRUE(fs::exists(dir.path() / FolderLock::kFileName));
    const ExeRun after = run("--headless --frames 5 " + data());
    EXPECT_EQ(after.code, 0) << after.out;
    EXPECT_EQ(after.out.find("in use"), std::string::npos) << after.out;
    EXPECT_FALSE(fs::exists(dir.path() / FolderLock::kFileName));  // removed at the end
}

// Fields that size an allocation have ranges, and check-content holds content to them.
TEST(CheckContent, SizesBeyondAFieldsRangeAreContentErrors) {
    TemporaryFolder content;
    std::ofstream(content.path() / "build.json")
        << R"({"scenes": [{"name": "Sea", "file": "scenes/Sea.json"}]})";
    fs::create_directories(content.path() / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // run. 2147483647 still fits a 32-bit int, so only the range check can refuse it, while 1e999
    // is too large for a double.
    std::ofstream(content.path() / "scenes" / "Sea.json") << R"({"objects": [
        {"name": "Water", "components": [{"type": "Water", "resolution": 100000}]},
        {"name": "Smoke", "components": [{"type": "ParticleEmitter", "maxParticles": 2147483647,
                                           "ratePerSecond": 1e999}]}]})";
    const ExeRun r = run("check-content --content " + content.path().string());
    EXPECT_EQ(r.code, 1);
    // The whole output is compared, so order counts: ratePerSecond is reported before maxParticles
    // although the content lists them the other way round.
    EXPECT_EQ(r.out,
              "scenes/Sea.json:Water:Water.resolution: 100000 is out of range (1..512)\n"
              "scenes/Sea.json:Smoke:ParticleEmitter.ratePerSecond: the number is beyond the "
              "range of a double\n"
              "scenes/Sea.json:Smoke:ParticleEmitter.maxParticles: 2147483647 is out of range "
              "(0..100000)\n"
              "3 content errors in " +
                  content.path().string() + "\n");
}
