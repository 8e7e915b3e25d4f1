#pragma once
// Every entry the game keeps in the settings store, and the text forms of stored numbers.
// Encrypted entries go through SecurePrefs; the three plain ones are kept on Settings::store()
// under their logical key. Game code reads and writes them through StoredValues.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class StoredValue {
    Integer,  // decimal text (plain entries: a store int)
    Float,    // decimal text, see storedFloatText
    Boolean,  // "true"/"false" or "True"/"False", as the entry's writers use
    Bindings,  // the desktop's controls of an action: "Mouse Right, Z" (plain text)
};

struct StoredEntry {
    std::string_view key;  // logical key
    StoredValue value;
    std::string_view defaultValue;  // what the readers pass; empty for the per-gun entries
    bool plain;                     // kept in the clear under its logical key
};

inline constexpr std::array<StoredEntry, 18> kStoredEntries = {{
    {"selectedLevel", StoredValue::Integer, "1", false},     // the level to play next
    {"MissionUnlock", StoredValue::Integer, "1", false},     // highest level open; only rises
    {"totalCoins", StoredValue::Integer, "0", false},        // the coin balance
    {"currentGun", StoredValue::Integer, "0", false},        // gun used in missions
    {"selectedGunIndex", StoredValue::Integer, "0", false},  // gun shown when the shop opens
    {"gameOverTurn", StoredValue::Integer, "0", false},      // lost missions
    {"MusicOn", StoredValue::Boolean, "true", false},        // off only for the exact text "false"
    {"showBonus", StoredValue::Boolean, "false", false},     // rate-for-bonus offer armed
    {"showBonusCount", StoredValue::Integer, "1", false},    // times the offer was armed
    {"totalIntertitialShown", StoredValue::Integer, "1", false},        // in-mission ad chances
    {"totalIntertitials", StoredValue::Integer, "1", false},            // odd: video network first
    {"menuIntertitialShow", StoredValue::Integer, "1", false},          // menu ad chances
    {"menuIntertitialOnStartShown", StoredValue::Integer, "1", false},  // menu: network first
    {"menuIntertitialOnEndShown", StoredValue::Integer, "1", false},    // region screen exit ad
    {"menuIntertitialOnEndShown", StoredValue::Integer, "1", true},     // main menu exit ad
    {"MusicOn", StoredValue::Boolean, "True", true},       // ambient music; nothing writes it
    {"isfirstTime", StoredValue::Boolean, "true", false},  // helicopter approach not done yet
    {"ImageNumber", StoredValue::Integer, "0", true},      // next screenshot number
}};

// The weapon shop's thirteen entries per gun: prefix + gun name ("listGunFireRateAK47").
struct GunEntryPrefix {
    std::string_view prefix;
    StoredValue value;
};

inline constexpr std::array<GunEntryPrefix, 13> kGunEntryPrefixes = {{
    {"listGunFireRate", StoredValue::Float},
    {"listGunFireRatePrs", StoredValue::Integer},
    {"listMaxGunFireRate", StoredValue::Float},
    {"listGunReloadTime", StoredValue::Float},
    {"listGunReloadTimePrs", StoredValue::Integer},
    {"listMaxGunReloadTime", StoredValue::Float},
    {"listGunZoom", StoredValue::Float},
    {"listGunZoomPrs", StoredValue::Integer},
    {"listMaxGunZoom", StoredValue::Float},
    {"listBulletDamageRatio", StoredValue::Integer},
    {"listBulletDamageRatioPrs", StoredValue::Integer},
    {"listMaxBulletDamageRatio", StoredValue::Integer},
    {"isGunPurchased", StoredValue::Boolean},  // written "True"/"False", read with "false"
}};

// The names of the weapon shop's guns, in their enumeration order; they end the per-gun keys.
inline constexpr std::array<std::string_view, 8> kGunNames = {"AK47", "G3",    "G36",   "M134",
                                                              "MP5",  "Dumy2", "Dumy3", "Dumy4"};

struct LogicalEntry {
    std::string key;
    StoredValue value;
    std::string defaultValue;
    bool plain;
};

// The fixed entries, then the per-gun ones gun by gun, in the orders above, then the desktop
// player's own settings (look, volumes, display, key bindings; all plain).
const std::vector<LogicalEntry>& allStoredEntries();
const LogicalEntry* findStoredEntry(std::string_view key, bool plain);

// Text forms: ints in decimal, floats in the shortest text that reads back as the same float.
std::string storedIntText(std::int32_t value);
std::string storedFloatText(float value);
// Parsing as the readers do: surrounding blanks and a leading '+' are allowed; anything else
// that is not a whole number (or, for floats, a decimal number) gives nullopt.
std::optional<std::int32_t> parseStoredInt(std::string_view text);
std::optional<float> parseStoredFloat(std::string_view text);
// Whether `text` is a valid value of that kind (used by the prefs tool before it writes).
bool isStoredValueText(StoredValue value, std::string_view text);
// For a true/false entry, the texts its readers take as meant: "isGunPurchased..." is not
// bought only for "false" (so "False" would read as bought), the encrypted "MusicOn" and the
// other flags compare "true"/"false", the plain "MusicOn" plays only for "True".
std::vector<std::string_view> meantStoredTexts(const LogicalEntry& entry);
