/*
 * Checks the catalogue of stored settings and the parsing of their numbers. An entry is identified
 * by its key together with its plain flag, so lookups need both, and one key may exist in a plain
 * and an encrypted form with different defaults.
 */
#include "state/StoredEntries.h"

#include <gtest/gtest.h>

#include <set>

TEST(StoredEntries, EveryEntryOnceAndPlainOnesApart) {
    const auto& all = allStoredEntries();
    // The game's entries, the shop's per gun, then the desktop settings: eleven values and a
    // binding per action.
    EXPECT_EQ(all.size(), 18u + 13u * 8u + 11u + 12u);
    // insert() reports false for a pair already present. The flag is part of the pair because
    // MusicOn is listed in both forms.
    std::set<std::pair<std::string, bool>> seen;
    for (const LogicalEntry& e : all)
        EXPECT_TRUE(seen.insert({e.key, e.plain}).second) << e.key;

    const LogicalEntry* plainMusic = findStoredEntry("MusicOn", true);
    const LogicalEntry* music = findStoredEntry("MusicOn", false);
    ASSERT_TRUE(plainMusic && music);
    EXPECT_EQ(plainMusic->defaultValue, "True");
    EXPECT_EQ(music->defaultValue, "true");
    ASSERT_NE(findStoredEntry("isGunPurchasedDumy4", false), nullptr);
    EXPECT_EQ(findStoredEntry("listGunZoomM134", false)->value, StoredValue::Float);
    EXPECT_EQ(findStoredEntry("totalCoins", true), nullptr);
    EXPECT_EQ(findStoredEntry("listGunZoom", false), nullptr);  // a prefix alone is no entry
    ASSERT_NE(findStoredEntry("KeyFire", true), nullptr);
    EXPECT_EQ(findStoredEntry("KeyFire", true)->value, StoredValue::Bindings);
    EXPECT_EQ(findStoredEntry("KeyFire", true)->defaultValue, "Mouse Left");
    EXPECT_EQ(findStoredEntry("MasterVolume", true)->value, StoredValue::Float);
    EXPECT_EQ(findStoredEntry("KeyFire", false), nullptr);  // never encrypted
    ASSERT_NE(findStoredEntry("GraphicsQuality", true), nullptr);
    EXPECT_EQ(findStoredEntry("GraphicsQuality", true)->value, StoredValue::Integer);
}

TEST(StoredEntries, NumbersParseAsTheReadersParseThem) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> asInt;
        std::optional<float> asFloat;
    };
    // 2147483647 is the largest 32-bit integer; one more has no integer result but is still a
    // valid float. As a float both give 2147483648, since a float cannot hold all the digits.
    // Surrounding blanks and a single plus sign are accepted, while trailing letters make the
    // whole text invalid.
    const Case cases[] = {
        {"42", 42, 42.0f},
        {"-12", -12, -12.0f},
        {"+3", 3, 3.0f},
        {" 7 ", 7, 7.0f},
        {"0.8", std::nullopt, 0.8f},
        {"1e3", std::nullopt, 1000.0f},
        {"2147483647", 2147483647, 2147483648.0f},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1e99", std::nullopt, std::nullopt},  // beyond a float
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseStoredInt(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(parseStoredFloat(c.text), c.asFloat) << '"' << c.text << '"';
    }
}
