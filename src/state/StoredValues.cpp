/*
 * Carries out the reads and writes of the typed handles. A handle's table row supplies the key,
 * and for the fixed entries also the default and whether the value goes to the store in the clear
 * or through SecurePrefs; per-gun entries are always encrypted. The settings password is supplied
 * here, so callers never pass it.
 */
#include "state/StoredValues.h"

#include "platform/store/SettingsStore.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"

namespace stored {

namespace detail {
std::string readText(std::string_view key, bool plain, std::string_view fallback) {
    if (plain) return Settings::store().getString(key, fallback);
    return SecurePrefs::GetString(key, fallback, Global::PASSWORD);
}

void writeText(std::string_view key, bool plain, std::string_view text) {
    if (plain) {
        Settings::store().setString(key, std::string(text));
    } else {
        SecurePrefs::SetString(key, text, Global::PASSWORD);
    }
}
}  // namespace detail

// A missing entry gives the row's default, but an encrypted one that is damaged gives 0.
std::int32_t Int::get() const {
    const StoredEntry& e = entry();
    // Plain numbers are store ints, not text.
    if (e.plain) return Settings::store().getInt(e.key, parseStoredInt(e.defaultValue).value_or(0));
    return SecurePrefs::GetInt(e.key, e.defaultValue, Global::PASSWORD);
}

void Int::set(std::int32_t value) const {
    const StoredEntry& e = entry();
    if (e.plain) {
        Settings::store().setInt(e.key, value);
    } else {
        SecurePrefs::SetString(e.key, storedIntText(value), Global::PASSWORD);
    }
}

// A plain entry is a store int, so its text is made from the number; an encrypted one is handed
// over unparsed, and is "" when damaged.
std::string Int::text() const {
    const StoredEntry& e = entry();
    if (e.plain) return storedIntText(get());
    return detail::readText(e.key, false, e.defaultValue);
}

// A damaged encrypted entry arrives as "", which is never the decisive text: musicOn then reads as
// on, showBonus as off.
bool Flag::get() const {
    return texts_.read(text());
}

void Flag::set(bool value) const {
    detail::writeText(entry().key, entry().plain, value ? texts_.on : texts_.off);
}

std::string Flag::text() const {
    return detail::readText(entry().key, entry().plain, entry().defaultValue);
}

std::string GunInt::key(std::string_view gun) const {
    return std::string(kGunEntryPrefixes[row_].prefix) + std::string(gun);
}

// The fallback travels as text and is parsed back, and serves only when the entry is absent.
std::int32_t GunInt::get(std::string_view gun, std::int32_t fallback) const {
    return SecurePrefs::GetInt(key(gun), storedIntText(fallback), Global::PASSWORD);
}

void GunInt::set(std::string_view gun, std::int32_t value) const {
    SecurePrefs::SetString(key(gun), storedIntText(value), Global::PASSWORD);
}

std::string GunFloat::key(std::string_view gun) const {
    return std::string(kGunEntryPrefixes[row_].prefix) + std::string(gun);
}

// The shortest float text reads back as the same float, so an absent entry returns the fallback
// unchanged.
float GunFloat::get(std::string_view gun, float fallback) const {
    return SecurePrefs::GetFloat(key(gun), storedFloatText(fallback), Global::PASSWORD);
}

void GunFloat::set(std::string_view gun, float value) const {
    SecurePrefs::SetString(key(gun), storedFloatText(value), Global::PASSWORD);
}

std::string GunFlag::key(std::string_view gun) const {
    return std::string(kGunEntryPrefixes[row_].prefix) + std::string(gun);
}

bool GunFlag::get(std::string_view gun) const {
    const std::string k = key(gun);
    // Presence has to be asked first: an absent entry would read as "", which is not "false", and
    // isGunPurchased would count the gun as bought.
    if (!SecurePrefs::HasKey(k)) return false;
    return texts_.read(SecurePrefs::GetString(k, Global::PASSWORD));
}

void GunFlag::set(std::string_view gun, bool value) const {
    SecurePrefs::SetString(key(gun), value ? texts_.on : texts_.off, Global::PASSWORD);
}

float musicVolume() {
    return musicOn.get() ? 1.0f : 0.0f;
}

bool flipMusicSwitch() {
    // Compares the text instead of calling get(), which takes a damaged entry as on. Here ""
    // differs from "true", so "true" is written; an absent entry reads as its default "true" and
    // is switched off.
    const bool wasOn = musicOn.text() == musicOn.texts().on;
    musicOn.set(!wasOn);
    return !wasOn;
}

}  // namespace stored
