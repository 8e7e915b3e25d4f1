#pragma once
// The encrypted wrapper over the settings store: keys are stored as their upper-case MD5 hex,
// values as DESEncryption text. Reads never fail: an absent entry gives the default, one that
// cannot be decrypted gives "". Nothing here writes to disk; callers save the store after the
// writes that must survive (Settings::store().save()).
#include <cstdint>
#include <string>
#include <string_view>

class SecurePrefs {
public:
    SecurePrefs() = delete;

    static void SetString(std::string_view key, std::string_view value, std::string_view password);
    static std::string GetString(std::string_view key, std::string_view password);
    static std::string GetString(std::string_view key, std::string_view defaultValue,
                                 std::string_view password);
    // The default is text, as it is stored ("1").
    static std::int32_t GetInt(std::string_view key, std::string_view defaultValue,
                               std::string_view password);
    static float GetFloat(std::string_view key, std::string_view defaultValue,
                          std::string_view password);
    static bool HasKey(std::string_view key);
    static std::string GenerateMD5(std::string_view text);

    // Decrypted reads are remembered by their stored text (fresh for every write, so a changed
    // entry never matches) and password. Benchmarks clear it to measure a cold read.
    static void ClearDecryptCache();
    // Whether a stored text decrypts under the password (through the same cache), and why not.
    // The caller reports it; later reads of it say nothing more.
    static bool Decrypts(const std::string& stored, std::string_view password, std::string& why);
};
