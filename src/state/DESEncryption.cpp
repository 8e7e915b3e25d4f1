/*
 * Turns text into a password-protected string and back. Encrypt draws a fresh vector, derives the
 * key from the password with that vector as salt, and puts the vector in front of the ciphertext,
 * so decryption needs only the string and the password. TryDecrypt walks the same steps backwards
 * and stops at the first that fails, leaving the reason to its caller. A missing password throws
 * when encrypting but merely returns false when decrypting.
 */
#include "state/DESEncryption.h"

#include "platform/core/Log.h"
#include "platform/store/Crypto.h"

namespace {
constexpr std::size_t kIvLength = crypto::kDesBlock;
constexpr std::size_t kKeyLength = 8;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. A wrong password
// now and then decrypts with valid padding; its bytes are almost never valid UTF-8 as well.
bool isUtf8(std::span<const std::uint8_t> s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::uint8_t c = s[i];
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Refuses a lead byte whose tail runs past the end, so the loop below stays inside the
        // span: in 3 bytes, E2 at index 1 needs index 3, and 1 + 2 >= 3 fails it.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Two-byte overlong forms need no test here, as the leads C0 and C1 were refused above. E0
        // 80 80 gives 0, below 0x800, and ED A0 80 gives 0xD800; both fail.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

// Both directions derive their key here, so a change to the iteration count or the key length
// would make strings encrypted earlier undecryptable.
crypto::Result<crypto::Bytes> deriveKey(std::string_view password,
                                        std::span<const std::uint8_t> iv) {
    return crypto::pbkdf2HmacSha1(password, iv, DESEncryption::Iterations, kKeyLength);
}
}  // namespace

ArgumentError::ArgumentError(std::string paramName)
    : std::invalid_argument("argument '" + paramName + "' is null or empty"),
      paramName_(std::move(paramName)) {}

std::string DESEncryption::Encrypt(std::optional<std::string_view> plainText,
                                   std::optional<std::string_view> password) {
    if (!plainText) throw ArgumentError("plainText");
    if (!password || password->empty()) throw ArgumentError("password");

    auto failed = [](const std::string& why) {
        Log::error("DESEncryption: {}", why);
        return std::string();
    };
    const auto iv = crypto::randomBytes(kIvLength);
    if (!iv.ok()) return failed(iv.error);
    const auto key = deriveKey(*password, iv.value);
    if (!key.ok()) return failed(key.error);
    const auto cipher = crypto::desCbcEncrypt(key.value, iv.value, crypto::asBytes(*plainText));
    if (!cipher.ok()) return failed(cipher.error);
    crypto::Bytes buffer = iv.value;
    buffer.insert(buffer.end(), cipher.value.begin(), cipher.value.end());
    return crypto::base64Encode(buffer);
}

bool DESEncryption::TryDecrypt(std::optional<std::string_view> cipherText,
                               std::optional<std::string_view> password, std::string& plainText) {
    std::string why;
    const bool ok = TryDecrypt(cipherText, password, plainText, why);
    // Null or empty arguments leave why empty, so they return false without a log line.
    if (!ok && !why.empty()) Log::warn("DESEncryption: {}", why);
    return ok;
}

bool DESEncryption::TryDecrypt(std::optional<std::string_view> cipherText,
                               std::optional<std::string_view> password, std::string& plainText,
                               std::string& why) {
    // Cleared before any check, so a failed call leaves no earlier result behind. cipherText must
    // therefore not be a view of plainText itself.
    plainText.clear();
    why.clear();
    if (!cipherText || cipherText->empty() || !password || password->empty()) return false;

    auto fail = [&why](std::string_view reason) {
        why = reason;
        return false;
    };
    const auto raw = crypto::base64Decode(*cipherText);
    if (!raw.ok()) return fail(raw.error);
    // Keeps first() and subspan() below in range. Input of exactly the vector's length passes,
    // with an empty ciphertext left for desCbcDecrypt to judge.
    if (raw.value.size() < kIvLength) return fail("cipher text is shorter than its vector");
    const std::span<const std::uint8_t> all(raw.value);
    const auto iv = all.first(kIvLength);
    const auto key = deriveKey(*password, iv);
    if (!key.ok()) return fail(key.error);
    const auto plain = crypto::desCbcDecrypt(key.value, iv, all.subspan(kIvLength));
    if (!plain.ok()) return fail(plain.error);
    if (!isUtf8(plain.value)) return fail("decrypted bytes are not UTF-8 text");
    plainText.assign(plain.value.begin(), plain.value.end());
    return true;
}
