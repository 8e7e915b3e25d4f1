// The prefs tool and the data-folder checks at start, through the real executable.
#include "platform/store/SettingsStore.h"
#include "platform/store/TemporaryStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {
// Every run of the executable in this test program keeps its data in a scratch folder, never
// in the data folder of whoever runs the tests.
class ScratchDataHome : public ::testing::Environment {
public:
    // Runs before the first test. Programs started later by run() inherit these variables, so a
    // call without --data-dir lands in the scratch folder, and a password set in the developer's
    // shell does not reach the runs.
    void SetUp() override {
        folder_ = std::make_unique<TemporaryFolder>();
        setenv("XDG_DATA_HOME", folder_->path().c_str(), 1);
        unsetenv("TORMEVIK_PREFS_PASSWORD");
    }
    void TearDown() override { folder_.reset(); }

private:
    std::unique_ptr<TemporaryFolder> folder_;
};
// Registration has to happen before the tests start, so it is done while globals are initialised.
// GoogleTest takes ownership of the object, which is why nothing here deletes it.
[[maybe_unused]] const auto* const kScratch =
    ::testing::AddGlobalTestEnvironment(new ScratchDataHome);

// The code is -1 when the program could not be started through the pipe or did not exit normally,
// for example after a crash, so it matches none of the expected exit codes.
struct ExeRun {
    int code;
    std::string out;  // stdout and stderr together
};

// The command goes through the shell: args is split at spaces, so paths with spaces or shell
// characters would break it. env has the form NAME=value and, standing before the program, applies
// to that one run only. An empty env leaves just a leading space.
ExeRun run(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " " + std::string(TORMEVIK_EXE) + " " + args + " 2>&1";
    ExeRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    // Output is read to its end before pclose, so a program that prints more than the pipe holds
    // is not cut short. Longer lines arrive in pieces of up to 4095 characters and are joined
    // again.
    while (std::fgets(buf.data(), buf.size(), p))
        r.out += buf.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Binary mode keeps the bytes as they are, which the comparisons of settings files need. A file
// that cannot be opened gives an empty string.
std::string readAll(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder and sees no
// entries set by another. A call that leaves out data() would use the shared scratch folder
// instead.
class PrefsTool : public ::testing::Test {
protected:
    std::string data() const { return "--data-dir " + dir.path().string(); }
    TemporaryFolder dir;
};
}  // namespace

TEST_F(PrefsTool, SetGetAndListWithOptionsBeforeOrAfter) {
    EXPECT_EQ(run("prefs set totalCoins 1250 " + data()).code, 0);
    EXPECT_EQ(run(data() + " prefs set MusicOn True --plain").code, 0);
    EXPECT_EQ(run("prefs " + data() + " set listGunZoomAK47 32.5").code, 0);

    const ExeRun get = run("prefs get totalCoins " + data());
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "1250\n");
    EXPECT_EQ(run("prefs get MusicOn --plain " + data()).out, "True\n");

    // A key of another program in the store: listed by its key, value hidden.
    {
        // The store is written directly, because the tool refuses keys it does not know. The block
        // ends the store's life before the next run opens the same file.
        auto s = SettingsStore::openFolder(dir.path()).store;
        s->setString("5EF50BDFAEBA5BE9DABDC9804099A663", "secret-value");
        ASSERT_TRUE(s->save());
    }
    const ExeRun list = run("prefs list " + data());
    EXPECT_EQ(list.code, 0);
    // Comparing the entire output also proves that "secret-value" is not printed anywhere.
    EXPECT_EQ(list.out,
              "totalCoins = 1250\n"
              "MusicOn (plain) = True\n"
              "listGunZoomAK47 = 32.5\n"
              "unknown entry 5EF50BDFAEBA5BE9DABDC9804099A663 (value not shown)\n");
}

TEST_F(PrefsTool, RefusesWhatTheGameWouldNotWriteAndBadUsage) {
    struct Case {
        const char* args;
        int code;
        const char* says;
    };
    // Exit code 1 means the request was understood but refused, or the entry is not set; 2 means
    // the command line itself was wrong. So "prefs get selectedLevel" gives 1 and "prefs get"
    // gives 2.
    const Case cases[] = {
        {"prefs set totalCoins abc", 1,
         "totalCoins takes a whole number from 0 to 2147483647, not 'abc'"},
        {"prefs set listGunZoomAK47 wide", 1, "takes a decimal number"},
        {"prefs set isfirstTime yes", 1, "isfirstTime takes true or false, not 'yes'"},
        {"prefs set secretKey 1", 1, "'secretKey' is not an encrypted entry the game keeps"},
        {"prefs set totalCoins 5 --plain", 1, "'totalCoins' is not a plain entry"},
        {"prefs get selectedLevel", 1, "selectedLevel is not set"},
        {"prefs get", 2, "wrong number of words for get"},
        {"prefs fly", 2, "unknown command 'fly'"},
        {"prefs list --plain", 2, "--plain goes with get and set"},
        {"prefs list --loud", 2, "unknown option '--loud'"},
        {"fly", 2, "unknown command 'fly'"},
    };
    for (const Case& c : cases) {
        const ExeRun r = run(std::string(c.args) + " " + data());
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
    EXPECT_EQ(run("prefs list " + data()).out, "");  // nothing was written
}

TEST_F(PrefsTool, ExportAndImportRestoreProgressAndABadFileChangesNothing) {
    ASSERT_EQ(run("prefs set totalCoins 900 " + data()).code, 0);
    ASSERT_EQ(run("prefs set MissionUnlock 4 " + data()).code, 0);
    ASSERT_EQ(run("prefs set ImageNumber 3 --plain " + data()).code, 0);
    const fs::path backup = dir.path() / "backup.json";
    const ExeRun exp = run("prefs export " + backup.string() + " " + data());
    EXPECT_EQ(exp.code, 0) << exp.out;
    EXPECT_NE(readAll(backup).find("\"MissionUnlock\""), std::string::npos);
    // The export holds the values in readable form, so other users must not be able to read it.
    EXPECT_EQ(fs::status(backup).permissions() & fs::perms::others_read, fs::perms::none);

    // Both values are changed after the export, or the import would have nothing visible to
    // restore: totalCoins goes 900, 5, 900 and MissionUnlock 4, 1, 4.
    ASSERT_EQ(run("prefs set totalCoins 5 " + data()).code, 0);
    ASSERT_EQ(run("prefs set MissionUnlock 1 " + data()).code, 0);
    const ExeRun imp = run("prefs import " + backup.string() + " " + data());
    EXPECT_EQ(imp.code, 0) << imp.out;
    EXPECT_EQ(run("prefs get totalCoins " + data()).out, "900\n");
    EXPECT_EQ(run("prefs get MissionUnlock " + data()).out, "4\n");
    EXPECT_EQ(run("prefs get ImageNumber --plain " + data()).out, "3\n");

    const fs::path bad = dir.path() / "bad.json";
    // The first entry is good and the second is not. If entries were applied one by one,
    // totalCoins would become 77 before the refusal; finding 900 afterwards shows that the file is
    // checked as a whole first.
    std::ofstream(bad) << R"({"format": "tormevik-prefs", "version": 1, "entries": [
        {"key": "totalCoins", "value": "77"}, {"key": "cheatMode", "value": "1"}]})";
    const ExeRun refused = run("prefs import " + bad.string() + " " + data());
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.out.find("'cheatMode' is not"), std::string::npos) << refused.out;
    EXPECT_EQ(run("prefs get totalCoins " + data()).out, "900\n");
    std::ofstream(bad) << "not json";
    EXPECT_EQ(run("prefs import " + bad.string() + " " + data()).code, 1);
}

TEST_F(PrefsTool, PasswordComesFromTheEnvironmentAndIsNeverShown) {
    const std::string env = "TORMEVIK_PREFS_PASSWORD=zz9999override";
    ASSERT_EQ(run("prefs set totalCoins 42 " + data(), env).code, 0);
    // A snapshot taken while the right password was in use, to compare byte for byte after the
    // refused runs.
    const std::string before = readAll(dir.path() / "settings.db");
    // Under another password the tool refuses, and leaves the file as it is.
    const ExeRun other = run("prefs get totalCoins " + data());
    EXPECT_EQ(other.code, 1);
    EXPECT_NE(other.out.find("none of its 1 encrypted entries decrypts with the settings password "
                             "in use"),
              std::string::npos)
        << other.out;
    const ExeRun list = run("prefs list " + data());
    // get and list give the same text, so the refusal does not depend on the command.
    EXPECT_EQ(list.out, other.out);
    EXPECT_EQ(run("prefs set totalCoins 7 " + data()).code, 1);
    EXPECT_EQ(readAll(dir.path() / "settings.db"), before);
    // A wrong password must not be taken for damage: setting the file aside would make the
    // player's progress seem lost, though the right password still opens it, as the next line
    // shows.
    EXPECT_FALSE(fs::exists(dir.path() / "settings.damaged.db"));
    EXPECT_EQ(run("prefs get totalCoins " + data(), env).out, "42\n");
    for (const ExeRun& r : {other, list, run("--help")}) {
        EXPECT_EQ(r.out.find("tq5293wuvalsb"), std::string::npos);
        EXPECT_EQ(r.out.find("zz9999override"), std::string::npos);
    }
}

TEST_F(PrefsTool, TheGameStopsAtStartWhenItsDataFolderCannotBeWritten) {
    // A regular file stands where a parent folder is needed. Unlike removed write permission, this
    // also stops a run as root, and it fixes the system's reason as "Not a directory".
    const fs::path blocker = dir.path() / "blocker";
    std::ofstream(blocker) << "x";
    const fs::path folder = blocker / "saves";
    const ExeRun r = run("--headless --frames 1 --data-dir " + folder.string());
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.out,
              "error: cannot write the data folder " + folder.string() + ": Not a directory\n");
    EXPECT_EQ(readAll(blocker), "x");
}

TEST_F(PrefsTool, TheGameStartsFreshBesideADamagedFileAndStopsWithoutDes) {
    const std::string junk = "not a settings file at all";
    std::ofstream(dir.path() / "settings.db") << junk;
    const ExeRun r = run("--headless --frames 1 " + data());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("kept it as settings.damaged.db and started with fresh progress"),
              std::string::npos)
        << r.out;
    // The damaged file is kept with its bytes unchanged, so something might still be recovered
    // from it.
    EXPECT_EQ(readAll(dir.path() / "settings.damaged.db"), junk);

    // OPENSSL_MODULES names the folder OpenSSL loads provider modules from. With a folder that
    // does not exist the legacy provider, which supplies DES, cannot be loaded, and the game has
    // to stop rather than run on without its encryption.
    const ExeRun noDes = run("--headless --frames 1 " + data(), "OPENSSL_MODULES=/nonexistent");
    EXPECT_EQ(noDes.code, 1);
    EXPECT_NE(noDes.out.find("legacy provider"), std::string::npos) << noDes.out;
}

// No fixture here, as the point is to leave out --data-dir. The file appears under the
// XDG_DATA_HOME that ScratchDataHome set, so getenv is not null.
TEST(PrefsToolDefaults, WithoutDataDirTheXdgDataFolderIsUsed) {
    ASSERT_EQ(run("prefs set selectedLevel 2").code, 0);
    const fs::path file = fs::path(std::getenv("XDG_DATA_HOME")) / "tormevik" / "settings.db";
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(run("prefs get selectedLevel").out, "2\n");
}

// What the tool refuses and why, with the exit code and what stays as it was.
TEST_F(PrefsTool, RefusesUnsafeOrUnmeantValuesAndSaysTheRealReason) {
    // The one entry that exists during the refusals below; the checks after the loop expect it
    // alone and unchanged.
    ASSERT_EQ(run("prefs set totalCoins 900 " + data()).code, 0);
    const fs::path folder = dir.path() / "a-folder";
    fs::create_directories(folder);
    const fs::path dupes = dir.path() / "dupes.json";
    {
        // A file that names one entry twice: ambiguous, so refused.
        std::ofstream(dupes) << R"({"format": "tormevik-prefs", "version": 1, "entries": [
            {"key": "totalCoins", "value": "1"}, {"key": "totalCoins", "value": "2"}]})";
    }
    const fs::path huge = dir.path() / "huge.json";
    {
        // A huge one (a million copies of one entry) is refused before it is read.
        std::ofstream f(huge);
        f << R"({"format": "tormevik-prefs", "version": 1, "entries": [)";
        // The size in the expected message follows from this text: 55 bytes of opening, a million
        // entries of 35 bytes, 999999 commas and 2 closing bytes make 36000056. A change to any of
        // these strings changes that number.
        for (int i = 0; i < 1000000; ++i)
            f << (i ? "," : "") << R"({"key": "totalCoins", "value": "1"})";
        f << "]}";
    }
    struct Case {
        std::string args;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {"prefs import " + folder.string(), 1,
         "cannot read " + folder.string() + ": Is a directory"},
        {"prefs export " + folder.string(), 1,
         "cannot write " + folder.string() + ": Is a directory"},
        {"prefs import " + (dir.path() / "missing.json").string(), 1,
         "cannot read " + (dir.path() / "missing.json").string() + ": No such file or directory"},
        {"prefs import " + dupes.string(), 1,
         "entry 2 repeats totalCoins (entry 1); nothing changed"},
        {"prefs import " + huge.string(), 1,
         huge.string() + " is not a prefs export (36000056 bytes; an export is under 1048576)"},
        // "False" reads as bought: the game is not bought only for "false".
        {"prefs set isGunPurchasedAK47 False", 1,
         "isGunPurchasedAK47 takes True, true or false, not 'False'"},
        {"prefs set MusicOn True", 1, "MusicOn takes true or false, not 'True'"},
        {"prefs set MusicOn true --plain", 1, "MusicOn (plain) takes True or False, not 'true'"},
        {"prefs set showBonus False", 1, "showBonus takes true or false, not 'False'"},
        {"prefs set totalCoins -5", 1, "totalCoins takes a whole number from 0 to 2147483647"},
        {"prefs set totalCoins 2147483648", 1,
         "totalCoins takes a whole number from 0 to 2147483647"},
    };
    for (const Case& c : cases) {
        const ExeRun r = run(c.args + " " + data());
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
    EXPECT_EQ(run("prefs get totalCoins " + data()).out, "900\n");
    EXPECT_EQ(run("prefs list " + data()).out, "totalCoins = 900\n");
    // The failed export left nothing inside the folder it was pointed at.
    EXPECT_TRUE(fs::is_empty(folder));

    // What the game reads as meant is taken, up to the largest balance it holds.
    for (const std::string args :
         {"prefs set isGunPurchasedAK47 True", "prefs set isGunPurchasedG3 false",
          "prefs set MusicOn false", "prefs set MusicOn False --plain",
          "prefs set totalCoins 2147483647"})
        EXPECT_EQ(run(args + " " + data()).code, 0) << args;
    // 2147483647 is the largest signed 32-bit value; one more was refused above, so the limit
    // itself is allowed and nothing wraps to a negative balance.
    EXPECT_EQ(run("prefs get totalCoins " + data()).out, "2147483647\n");
}

TEST_F(PrefsTool, ExportIsOwnerOnlyFromItsFirstByteEvenOverAnOldPartFile) {
    ASSERT_EQ(run("prefs set totalCoins 900 " + data()).code, 0);
    const fs::path backup = dir.path() / "backup.json";
    // The export goes by way of this name beside the target, so the test must build it in the same
    // manner.
    const fs::path part = backup.string() + ".part";
    // A part file left by someone else, readable by all: it is not written into.
    std::ofstream(part) << "old";
    // Set wide open on purpose: reusing this file and renaming it would carry the open permissions
    // over to the backup.
    fs::permissions(part, fs::perms::all);
    const ExeRun r = run("prefs export " + backup.string() + " " + data());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(fs::exists(part));
    // The mask leaves the nine read, write and execute bits, which must equal 0600 exactly, so the
    // owner has no execute right either.
    EXPECT_EQ(fs::status(backup).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(readAll(backup).find("\"900\""), std::string::npos);
}
