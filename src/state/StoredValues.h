#pragma once
// Typed handles on the entries of kStoredEntries and kGunEntryPrefixes. A handle names its row
// once; the compiler rejects a key that is not in the table or has another kind. Reads take
// the row's default and go the way the row is kept (encrypted under the settings password, or
// plain under its logical key), so game code never spells a key, a default or a true/false
// text. Nothing here saves: callers follow the writes that must survive with saveStore().
#include "state/StoredEntries.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace stored {

namespace detail {
consteval std::size_t rowOf(std::string_view key, bool plain, StoredValue value) {
    for (std::size_t i = 0; i < kStoredEntries.size(); ++i) {
        if (kStoredEntries[i].key != key || kStoredEntries[i].plain != plain) continue;
        if (kStoredEntries[i].value != value) throw "the stored entry holds another kind";
        return i;
    }
    throw "no such stored entry";
}

consteval std::size_t gunRowOf(std::string_view prefix, StoredValue value) {
    for (std::size_t i = 0; i < kGunEntryPrefixes.size(); ++i) {
        if (kGunEntryPrefixes[i].prefix != prefix) continue;
        if (kGunEntryPrefixes[i].value != value) throw "the per-gun entry holds another kind";
        return i;
    }
    throw "no such per-gun entry";
}

// The entry's text as its readers see it: `fallback` when absent, "" when it cannot be
// decrypted (or, plain, holds a number).
std::string readText(std::string_view key, bool plain, std::string_view fallback);
void writeText(std::string_view key, bool plain, std::string_view text);
}  // namespace detail

// A whole-number entry.
class Int {
public:
    consteval explicit Int(std::string_view key, bool plain = false)
        : row_(detail::rowOf(key, plain, StoredValue::Integer)) {}

    const StoredEntry& entry() const { return kStoredEntries[row_]; }
    // The stored number; the row's default when absent, 0 when it is not a number.
    std::int32_t get() const;
    void set(std::int32_t value) const;
    // The stored text, for the few readers that parse it their own way.
    std::string text() const;

private:
    std::size_t row_;
};

// How a true/false entry is written and read. Its readers compare with one exact text and
// take everything else as the other answer, so a damaged entry reads as that other answer.
struct FlagTexts {
    std::string_view on;        // written for true
    std::string_view off;       // written for false
    std::string_view decisive;  // the one text that decides
    bool decisiveMeans;         // what that text reads as
    bool read(std::string_view text) const {
        return text == decisive ? decisiveMeans : !decisiveMeans;
    }
};

class Flag {
public:
    consteval Flag(std::string_view key, bool plain, FlagTexts texts)
        : row_(detail::rowOf(key, plain, StoredValue::Boolean)), texts_(texts) {}

    const StoredEntry& entry() const { return kStoredEntries[row_]; }
    const FlagTexts& texts() const { return texts_; }
    bool get() const;
    void set(bool value) const;
    std::string text() const;

private:
    std::size_t row_;
    FlagTexts texts_;
};

// The shop's entries kept per gun: prefix + gun name. Absent ones read as the caller's
// default (the scene's own numbers).
class GunInt {
public:
    consteval explicit GunInt(std::string_view prefix)
        : row_(detail::gunRowOf(prefix, StoredValue::Integer)) {}
    constexpr std::string_view prefix() const { return kGunEntryPrefixes[row_].prefix; }
    std::string key(std::string_view gun) const;
    std::int32_t get(std::string_view gun, std::int32_t fallback) const;
    void set(std::string_view gun, std::int32_t value) const;

private:
    std::size_t row_;
};

class GunFloat {
public:
    consteval explicit GunFloat(std::string_view prefix)
        : row_(detail::gunRowOf(prefix, StoredValue::Float)) {}
    constexpr std::string_view prefix() const { return kGunEntryPrefixes[row_].prefix; }
    std::string key(std::string_view gun) const;
    float get(std::string_view gun, float fallback) const;
    void set(std::string_view gun, float value) const;

private:
    std::size_t row_;
};

class GunFlag {
public:
    consteval GunFlag(std::string_view prefix, FlagTexts texts)
        : row_(detail::gunRowOf(prefix, StoredValue::Boolean)), texts_(texts) {}
    constexpr std::string_view prefix() const { return kGunEntryPrefixes[row_].prefix; }
    std::string key(std::string_view gun) const;
    const FlagTexts& texts() const { return texts_; }
    // Absent: false.
    bool get(std::string_view gun) const;
    void set(std::string_view gun, bool value) const;

private:
    std::size_t row_;
    FlagTexts texts_;
};

inline constexpr Int selectedLevel{"selectedLevel"};
inline constexpr Int missionUnlock{"MissionUnlock"};
inline constexpr Int totalCoins{"totalCoins"};
inline constexpr Int currentGun{"currentGun"};
inline constexpr Int selectedGunIndex{"selectedGunIndex"};
inline constexpr Int gameOverTurn{"gameOverTurn"};
inline constexpr Int showBonusCount{"showBonusCount"};
inline constexpr Int totalIntertitialShown{"totalIntertitialShown"};
inline constexpr Int totalIntertitials{"totalIntertitials"};
inline constexpr Int menuIntertitialShow{"menuIntertitialShow"};
inline constexpr Int menuIntertitialOnStartShown{"menuIntertitialOnStartShown"};
inline constexpr Int menuIntertitialOnEndShown{"menuIntertitialOnEndShown"};
inline constexpr Int plainMenuIntertitialOnEndShown{"menuIntertitialOnEndShown", true};
inline constexpr Int imageNumber{"ImageNumber", true};

// The sound switch: off only for the exact text "false".
inline constexpr Flag musicOn{"MusicOn", false, {"true", "false", "false", false}};
// The ambient music's own entry, which nothing writes: plays only for the exact text "True".
inline constexpr Flag plainMusicOn{"MusicOn", true, {"True", "False", "True", true}};
inline constexpr Flag showBonus{"showBonus", false, {"true", "false", "true", true}};
inline constexpr Flag isfirstTime{"isfirstTime", false, {"true", "false", "true", true}};

// A gun is not bought only for the exact text "false" (it is written "True"/"False").
inline constexpr GunFlag isGunPurchased{"isGunPurchased", {"True", "False", "false", false}};

// The listener's volume the sound switch allows: 1, or 0 with the sound off.
float musicVolume();
// The main menu's sound switch counts only the exact text "true" as on, so pressed over a
// damaged entry it turns the sound on. Writes the new state and returns it.
bool flipMusicSwitch();

}  // namespace stored
