/*
 * Checks the encrypted settings layer on top of a SettingsStore. A logical key is hashed to an MD5
 * name, the value is encrypted with a password and stored as Base64 text, and a read looks up the
 * hash, decrypts and, for numbers, parses. The fixture swaps in a store kept in memory and clears
 * the decrypt cache before and after each test, since that cache lives outside the store. Some
 * tests write straight to store() to stand in for damaged entries or ones made by other tools.
 */
#include "state/SecurePrefs.h"

#include "platform/core/Log.h"
#include "platform/store/Crypto.h"
#include "platform/store/TemporaryStore.h"
#include "state/DESEncryption.h"
#include "state/StoredEntries.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {
// Spelled out here instead of taken from Global::PASSWORD, so the known stored texts below keep
// matching whatever that one holds.
constexpr const char* kPassword = "tq5293wuvalsb";

// Fixes the vector of the next writes to the one of the value made by openssl, so that a read
// under a wrong password is known to fail (with a random vector DES padding now and then
// passes under a wrong key).
class KnownVector {
public:
    KnownVector() {
        crypto::setRandomSourceForTests([](std::span<std::uint8_t> out) {
            // Eight bytes, one DES block. The copy takes its length from the request, so this
            // source only suits requests of at most 8 bytes.
            const std::uint8_t iv[8] = {0x3a, 0x7f, 0x91, 0xc2, 0x05, 0xe8, 0x6b, 0xd4};
            std::memcpy(out.data(), iv, out.size());
        });
    }
    ~KnownVector() { crypto::setRandomSourceForTests({}); }
};

class SecurePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsoleLevel(LogLevel::Error);
        Log::startCapture();
        SecurePrefs::ClearDecryptCache();
    }
    void TearDown() override {
        Log::stopCapture();
        SecurePrefs::ClearDecryptCache();
    }
    SettingsStore& store() { return scoped.store(); }
    // Gives the raw text, still encrypted, so a test can compare what a write produced without
    // decrypting or touching the cache.
    std::string stored(std::string_view key) {
        return store().getString(SecurePrefs::GenerateMD5(key));
    }

    ScopedSettingsStore scoped;  // memory only
};
}  // namespace

// `printf 'totalCoins' | openssl md5`, upper-cased.
TEST_F(SecurePrefsTest, KeysAreUpperCaseMd5AndNoLogicalKeyIsVisible) {
    EXPECT_EQ(SecurePrefs::GenerateMD5("totalCoins"), "8CBE1398DD68AAC7FC861A75EA6331B5");
    SecurePrefs::SetString("totalCoins", "1250", kPassword);
    SecurePrefs::SetString("selectedLevel", "3", kPassword);
    for (const std::string& k : store().keys()) {
        // An MD5 digest is 16 bytes, hence 32 hex digits.
        EXPECT_EQ(k.size(), 32u);
        EXPECT_EQ(k.find_first_not_of("0123456789ABCDEF"), std::string::npos) << k;
    }
    EXPECT_TRUE(store().hasKey("8CBE1398DD68AAC7FC861A75EA6331B5"));
    EXPECT_TRUE(SecurePrefs::HasKey("totalCoins"));
    EXPECT_FALSE(SecurePrefs::HasKey("MissionUnlock"));
}

TEST_F(SecurePrefsTest, AStoredValueFromAnotherToolReadsBack) {
    // Made with python3 hashlib + openssl enc, see DESEncryptionTest.
    store().setString("8CBE1398DD68AAC7FC861A75EA6331B5", "On+RfdWpr0YZf9lGqOpkss==");
    EXPECT_EQ(SecurePrefs::GetInt("totalCoins", "0", kPassword), 1250);
    EXPECT_EQ(SecurePrefs::GetString("totalCoins", kPassword), "1250");
}

TEST_F(SecurePrefsTest, SameValueTwiceGivesTwoStoredTextsThatBothRead) {
    SecurePrefs::SetString("MusicOn", "true", kPassword);
    const std::string first = stored("MusicOn");
    EXPECT_EQ(SecurePrefs::GetString("MusicOn", kPassword), "true");
    SecurePrefs::SetString("MusicOn", "true", kPassword);
    // Each write draws a new random vector, so equal values do not show as equal texts in the
    // store. Code that wants to know whether a value changed must compare decrypted values.
    EXPECT_NE(stored("MusicOn"), first);
    EXPECT_EQ(SecurePrefs::GetString("MusicOn", kPassword), "true");
}

TEST_F(SecurePrefsTest, DefaultsParsingAndUndecryptableEntries) {
    EXPECT_EQ(SecurePrefs::GetInt("selectedLevel", "1", kPassword), 1);  // absent: the default
    EXPECT_EQ(SecurePrefs::GetFloat("listGunZoomAK47", "30.5", kPassword), 30.5f);
    EXPECT_EQ(SecurePrefs::GetString("isfirstTime", "true", kPassword), "true");
    EXPECT_EQ(SecurePrefs::GetString("isfirstTime", kPassword), "");

    SecurePrefs::SetString("totalCoins", "abc", kPassword);
    // The default stands in only for a missing entry. This one exists and decrypts to text that is
    // no number, so the result is 0 and not 5.
    EXPECT_EQ(SecurePrefs::GetInt("totalCoins", "5", kPassword), 0);
    EXPECT_EQ(SecurePrefs::GetFloat("totalCoins", "5", kPassword), 0.0f);
    EXPECT_EQ(SecurePrefs::GetInt("selectedLevel", "abc", kPassword), 0);  // a bad default too

    // Present but unreadable: "" and 0, never the caller's default.
    {
        KnownVector iv;
        SecurePrefs::SetString("MissionUnlock", "7", "another13char");
    }
    EXPECT_EQ(SecurePrefs::GetString("MissionUnlock", "1", kPassword), "");
    EXPECT_EQ(SecurePrefs::GetInt("MissionUnlock", "1", kPassword), 0);
    store().setString(SecurePrefs::GenerateMD5("gameOverTurn"), "%%% not base64 %%%");
    EXPECT_EQ(SecurePrefs::GetInt("gameOverTurn", "4", kPassword), 0);
    store().setInt(SecurePrefs::GenerateMD5("showBonusCount"), 3);  // not text at all
    EXPECT_EQ(SecurePrefs::GetInt("showBonusCount", "1", kPassword), 0);
}

TEST_F(SecurePrefsTest, AnEntryWrittenUnderAnotherPasswordReadsEmpty) {
    {
        KnownVector iv;
        SecurePrefs::SetString("totalCoins", "1250", kPassword);
    }
    // Proves that the fixed vector took effect: the text is the same one the other tool produced
    // for 1250. The wrong-password reads below rely on that known outcome.
    EXPECT_EQ(stored("totalCoins"), "On+RfdWpr0YZf9lGqOpkss==");
    EXPECT_EQ(SecurePrefs::GetString("totalCoins", "tq5293wuvalsc"), "");
    EXPECT_EQ(SecurePrefs::GetInt("totalCoins", "0", "tq5293wuvalsc"), 0);
    EXPECT_EQ(SecurePrefs::GetString("totalCoins", kPassword), "1250");
}

TEST_F(SecurePrefsTest, FloatsReadBackExactlyWhatWasWritten) {
    // Besides everyday values these include the edges of the float range: the smallest denormal
    // (1e-45), the smallest normal number, the largest finite one, and 16777216, which is 2 to the
    // 24th, where floats stop holding every whole number. One third has no exact decimal form, so
    // its text needs enough digits to lead back to the same float.
    const float values[] = {0.8f,        0.3f,       1.0f / 3.0f,     30.0f,
                            -2.5e-3f,    1e-45f,     1.17549435e-38f, 3.4028235e38f,
                            16777216.0f, 123456.789f};
    for (float v : values) {
        SecurePrefs::SetString("listGunFireRateG3", storedFloatText(v), kPassword);
        const float back = SecurePrefs::GetFloat("listGunFireRateG3", "0", kPassword);
        // Compares the bit patterns, so a result that is merely close does not pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v))
            << storedFloatText(v);
    }
    EXPECT_EQ(storedFloatText(0.8f), "0.8");  // short texts for the usual values
}

TEST_F(SecurePrefsTest, PlainAndEncryptedEntriesOfTheSameNameAreIndependent) {
    store().setString("MusicOn", "True");
    store().setInt("menuIntertitialOnEndShown", 4);
    SecurePrefs::SetString("MusicOn", "false", kPassword);
    SecurePrefs::SetString("menuIntertitialOnEndShown", "2", kPassword);
    EXPECT_EQ(store().getString("MusicOn"), "True");
    EXPECT_EQ(store().getInt("menuIntertitialOnEndShown"), 4);
    EXPECT_EQ(SecurePrefs::GetString("MusicOn", kPassword), "false");
    EXPECT_EQ(SecurePrefs::GetInt("menuIntertitialOnEndShown", "1", kPassword), 2);
    // Removes only the entry under the plain name. The encrypted one sits under the MD5 of that
    // name and stays.
    store().deleteKey("MusicOn");
    EXPECT_TRUE(SecurePrefs::HasKey("MusicOn"));
}

// Reads are cached by stored text; nothing may make a cached value outlive its entry.
TEST_F(SecurePrefsTest, ACachedReadNeverOutlivesAChangeOfTheEntry) {
    SecurePrefs::SetString("totalCoins", "100", kPassword);
    EXPECT_EQ(SecurePrefs::GetString("totalCoins", kPassword), "100");
    EXPECT_EQ(SecurePrefs::GetString("totalCoins", kPassword), "100");  // from the cache
    // The new write changes the stored text, so the cached 100 no longer matches and the read has
    // to decrypt again.
    SecurePrefs::SetString("totalCoins", "250", kPassword);
    EXPECT_EQ(SecurePrefs::GetString("totalCoins", kPassword), "250");
    // Written behind the wrapper's back (an import, another tool).
    store().setString(SecurePrefs::GenerateMD5("totalCoins"),
                      DESEncryption::Encrypt("7", kPassword));
    EXPECT_EQ(SecurePrefs::GetInt("totalCoins", "0", kPassword), 7);
    // The same stored text under another password is another read.
    {
        KnownVector iv;
        SecurePrefs::SetString("totalCoins", "1250", kPassword);
    }
    EXPECT_EQ(SecurePrefs::GetString("totalCoins", kPassword), "1250");
    // The line above has just cached 1250 for this very text, so a cache that looked at the text
    // alone would hand it out here under the wrong password.
    EXPECT_EQ(SecurePrefs::GetString("totalCoins", "tq5293wuvalsc"), "");
    // Deleted, or another store in place: the default, not the cached value.
    store().deleteKey(SecurePrefs::GenerateMD5("totalCoins"));
    EXPECT_EQ(SecurePrefs::GetString("totalCoins", "none", kPassword), "none");
    // Takes the place of the fixture's store until the test ends. It starts empty, so the read
    // falls back to the default 3.
    ScopedSettingsStore other;
    EXPECT_EQ(SecurePrefs::GetInt("totalCoins", "3", kPassword), 3);
}

TEST_F(SecurePrefsTest, EntriesSurviveASaveAndANewProcessOpeningTheFolder) {
    // Declared first so that it is destroyed last, after the stores opened in it.
    TemporaryFolder dir;
    {
        ScopedSettingsStore onDisk(SettingsStore::openFolder(dir.path()).store);
        SecurePrefs::SetString("MissionUnlock", "6", kPassword);
        ASSERT_TRUE(Settings::store().save());
        // Changes only the copy in memory, so the file keeps 6 and the reopened store must not
        // show 9.
        SecurePrefs::SetString("MissionUnlock", "9", kPassword);  // never saved
    }
    // A new process starts with an empty cache; clearing it here makes the read below decrypt what
    // came from the file.
    SecurePrefs::ClearDecryptCache();
    ScopedSettingsStore reopened(SettingsStore::openFolder(dir.path()).store);
    EXPECT_EQ(SecurePrefs::GetInt("MissionUnlock", "1", kPassword), 6);
}
