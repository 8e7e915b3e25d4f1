#pragma once
// The cryptographic primitives the saved-progress format is built from, taken from OpenSSL's
// libcrypto. DES lives in OpenSSL's legacy provider; it is loaded once, together with the
// default provider (loading legacy alone would switch the default one off).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crypto {

using Bytes = std::vector<std::uint8_t>;

// A value or the reason there is none (one line, fit for the log).
template <class T>
struct Result {
    T value{};
    std::string error;
    bool ok() const { return error.empty(); }
};

std::span<const std::uint8_t> asBytes(std::string_view text);

// Empty when both providers are loaded, else what is missing (checked once, then cached).
const std::string& providerError();

std::array<std::uint8_t, 16> md5(std::span<const std::uint8_t> data);

// PBKDF2 with HMAC-SHA1 (RFC 2898), `length` bytes of derived key.
Result<Bytes> pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt,
                             int iterations, std::size_t length);

// DES in CBC mode with PKCS#7 padding; key and vector are 8 bytes each.
constexpr std::size_t kDesBlock = 8;
Result<Bytes> desCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                            std::span<const std::uint8_t> plain);
Result<Bytes> desCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                            std::span<const std::uint8_t> cipher);

// Standard Base64 with padding. Decoding is strict: a length that is not a multiple of four,
// a character outside the alphabet or misplaced padding is an error.
std::string base64Encode(std::span<const std::uint8_t> data);
Result<Bytes> base64Decode(std::string_view text);

// Bytes from the operating system's secure generator.
Result<Bytes> randomBytes(std::size_t count);

// Tests swap in a fixed source to reproduce a known stored value; an empty function restores
// the secure one. The game never calls this.
using RandomSource = std::function<void(std::span<std::uint8_t>)>;
void setRandomSourceForTests(RandomSource source);

std::string hexUpper(std::span<const std::uint8_t> data);

}  // namespace crypto
