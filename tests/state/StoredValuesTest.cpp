// The typed handles on the entry table: every entry has one, reads its own default, and writes
// the form the store has always held (read back here through the prefs tool's reader, from a
// reopened file); the true/false entries read their texts as the game always did.
#include "state/StoredValues.h"

#include "platform/store/TemporaryStore.h"
#include "state/GameEntries.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"

#include <gtest/gtest.h>

#include <set>
#include <variant>

namespace {

// Samples differ from row to row, so a handle tied to a neighbour's entry would read back the
// wrong number. They include a negative number and 2147483647, the largest a 32-bit int holds.
struct IntCase {
    const stored::Int& entry;
    std::int32_t sample;
};
// In each row sample is the opposite of absentReads, so a write that is lost shows up as the
// default coming back. The written text is exact down to its case: the encrypted music switch is
// stored as "false" and the plain one as "False".
struct FlagCase {
    const stored::Flag& entry;
    bool absentReads;
    bool sample;
    const char* written;
};

// An entry added to kStoredEntries needs a row here or in kFlags, or the first test below fails.
const IntCase kInts[] = {
    {stored::selectedLevel, 7},
    {stored::missionUnlock, 12},
    {stored::totalCoins, 2147483647},
    {stored::currentGun, 3},
    {stored::selectedGunIndex, 4},
    {stored::gameOverTurn, -2},
    {stored::showBonusCount, 5},
    {stored::totalIntertitialShown, 9},
    {stored::totalIntertitials, 10},
    {stored::menuIntertitialShow, 11},
    {stored::menuIntertitialOnStartShown, 13},
    {stored::menuIntertitialOnEndShown, 14},
    {stored::plainMenuIntertitialOnEndShown, 15},
    {stored::imageNumber, 16},
};
const FlagCase kFlags[] = {
    {stored::musicOn, true, false, "false"},
    {stored::plainMusicOn, true, false, "False"},
    {stored::showBonus, false, true, "true"},
    {stored::isfirstTime, true, false, "false"},
};

// The same key can stand in the table twice, once encrypted and once plain, as MusicOn does, so
// the key alone would not tell which row failed.
std::string name(const StoredEntry& e) {
    return std::string(e.key) + (e.plain ? " (plain)" : "");
}

// Works in three steps on pairs of key and plain: a failed insert exposes two handles on one
// entry, the loop over the table finds an entry without a handle, and the final count finds a
// handle without an entry.
TEST(StoredValues, EveryEntryHasAHandle) {
    std::set<std::pair<std::string_view, bool>> handled;
    for (const IntCase& c : kInts)
        EXPECT_TRUE(handled.insert({c.entry.entry().key, c.entry.entry().plain}).second);
    for (const FlagCase& c : kFlags)
        EXPECT_TRUE(handled.insert({c.entry.entry().key, c.entry.entry().plain}).second);
    for (const StoredEntry& e : kStoredEntries)
        EXPECT_TRUE(handled.count({e.key, e.plain})) << name(e);
    // With no pair repeated and each table entry found, equal sizes leave no room for a handle
    // whose entry is missing from the table.
    EXPECT_EQ(handled.size(), kStoredEntries.size());
}

// Default reads must come before the writes, and the inner block must end before the folder is
// opened again, so that what is checked afterwards comes from the saved file and not from memory.
TEST(StoredValues, AbsentEntriesReadTheirDefaultsAndWritesKeepTheStoredForm) {
    TemporaryFolder folder;
    {
        ScopedSettingsStore fresh(SettingsStore::openFolder(folder.path()).store);
        for (const IntCase& c : kInts) {
            SCOPED_TRACE(name(c.entry.entry()));
            // The default is kept as text in the table and parsed here, so the handle's own
            // default is checked against the table and not against a second copy of the number.
            EXPECT_EQ(c.entry.get(), *parseStoredInt(c.entry.entry().defaultValue));
            c.entry.set(c.sample);
        }
        for (const FlagCase& c : kFlags) {
            SCOPED_TRACE(name(c.entry.entry()));
            EXPECT_EQ(c.entry.get(), c.absentReads);
            c.entry.set(c.sample);
        }
        // Fatal on failure, because without a saved file the checks after reopening would say
        // nothing about the stored form.
        ASSERT_TRUE(Settings::store().save());
    }
    ScopedSettingsStore reopened(SettingsStore::openFolder(folder.path()).store);
    for (const IntCase& c : kInts) {
        const StoredEntry& e = c.entry.entry();
        SCOPED_TRACE(name(e));
        const LogicalEntry* logical = findStoredEntry(e.key, e.plain);
        ASSERT_NE(logical, nullptr);
        // Compared as text because the reader gives one text for both kinds of entry; the kind of
        // value held is checked separately below.
        EXPECT_EQ(readStoredEntry(*logical), storedIntText(c.sample));
        // Plain numbers are store ints; encrypted ones text under the hashed key.
        const SettingsStore::Value* v = Settings::store().find(storeKey(*logical));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(std::holds_alternative<std::int32_t>(*v), e.plain);
        EXPECT_EQ(c.entry.get(), c.sample);
    }
    for (const FlagCase& c : kFlags) {
        const StoredEntry& e = c.entry.entry();
        SCOPED_TRACE(name(e));
        EXPECT_EQ(readStoredEntry(*findStoredEntry(e.key, e.plain)), c.written);
        EXPECT_EQ(c.entry.get(), c.sample);
    }
}

// Each flag compares with one exact text and takes anything else the other way. The encrypted
// MusicOn is off just for "false", so "False" and an empty text are on; the plain one is on just
// for "True", so "true" is off.
TEST(StoredValues, FlagsReadOnlyTheirDecidingTextOneWay) {
    ScopedSettingsStore settings;
    struct Case {
        const char* key;
        bool plain;
        const char* text;
        bool reads;
    };
    const Case cases[] = {
        {"MusicOn", false, "false", false},   {"MusicOn", false, "False", true},
        {"MusicOn", false, "", true},         {"MusicOn", false, "true", true},
        {"MusicOn", true, "True", true},      {"MusicOn", true, "true", false},
        {"MusicOn", true, "False", false},    {"showBonus", false, "true", true},
        {"showBonus", false, "True", false},  {"isfirstTime", false, "true", true},
        {"isfirstTime", false, "yes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.plain ? " (plain) " : " ") + '"' + c.text + '"');
        if (c.plain) {
            Settings::store().setString(c.key, c.text);
        } else {
            SecurePrefs::SetString(c.key, c.text, Global::PASSWORD);
        }
        // MusicOn is the one plain key among the cases, so the plain mark alone picks its handle;
        // another plain key would need a branch of its own. The string_view makes the comparisons
        // go by content, not by pointer.
        const stored::Flag& flag = c.plain                                  ? stored::plainMusicOn
                                   : std::string_view(c.key) == "MusicOn"   ? stored::musicOn
                                   : std::string_view(c.key) == "showBonus" ? stored::showBonus
                                                                            : stored::isfirstTime;
        EXPECT_EQ(flag.get(), c.reads);
    }
    // The plain MusicOn still holds "False" here, so a volume of 1 also shows that the encrypted
    // entry decides.
    EXPECT_FLOAT_EQ(stored::musicVolume(), 1.0f);  // the last MusicOn text: "true"
    SecurePrefs::SetString("MusicOn", "false", Global::PASSWORD);
    EXPECT_FLOAT_EQ(stored::musicVolume(), 0.0f);
}

// Written "True"/"False", but only the exact "false" reads as not bought; absent is not bought.
TEST(StoredValues, AGunIsNotBoughtOnlyWhenAbsentOrExactlyFalse) {
    ScopedSettingsStore settings;
    EXPECT_FALSE(stored::isGunPurchased.get("G3"));
    const std::pair<const char*, bool> cases[] = {
        {"false", false}, {"False", true}, {"True", true}, {"true", true}, {"", true}};
    for (const auto& [text, bought] : cases) {
        SCOPED_TRACE(text);
        // The stored key is the entry's name with the gun's id joined on, here isGunPurchased and
        // G3.
        SecurePrefs::SetString("isGunPurchasedG3", text, Global::PASSWORD);
        EXPECT_EQ(stored::isGunPurchased.get("G3"), bought);
    }
    stored::isGunPurchased.set("G3", true);
    EXPECT_EQ(SecurePrefs::GetString("isGunPurchasedG3", Global::PASSWORD), "True");
    stored::isGunPurchased.set("G3", false);
    EXPECT_EQ(SecurePrefs::GetString("isGunPurchasedG3", Global::PASSWORD), "False");
}

}  // namespace
