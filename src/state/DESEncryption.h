#pragma once
// The cipher of the saved-progress entries: Base64 of an 8-byte random vector followed by the
// DES-CBC (PKCS#7) ciphertext of the UTF-8 text, under a key derived from the password by
// PBKDF2-HMAC-SHA1 with the vector as salt.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A missing or unusable argument; paramName() names it.
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(std::string paramName);
    const std::string& paramName() const { return paramName_; }

private:
    std::string paramName_;
};

class DESEncryption {
public:
    static constexpr int Iterations = 1000;

    // Throws ArgumentError("plainText") for a null text and ArgumentError("password") for a
    // null or empty password (std::nullopt stands for null). Returns "" and logs the reason
    // only if the platform's crypto is unusable.
    static std::string Encrypt(std::optional<std::string_view> plainText,
                               std::optional<std::string_view> password);

    // False with plainText = "" for a null or empty argument, and for any failure on the way
    // (bad Base64, wrong password, bad padding, text that is not UTF-8); failures are logged.
    static bool TryDecrypt(std::optional<std::string_view> cipherText,
                           std::optional<std::string_view> password, std::string& plainText);
    // The same without the log line: why says what failed, for a caller that names the entry.
    static bool TryDecrypt(std::optional<std::string_view> cipherText,
                           std::optional<std::string_view> password, std::string& plainText,
                           std::string& why);
};
