/*
 * Wraps OpenSSL's MD5, PBKDF2, DES-CBC, Base64 and random generator behind spans and Result
 * values. The digest, key derivation and cipher calls take their algorithms from algorithms(),
 * which loads the providers on first use and keeps any error for later callers. When an OpenSSL
 * call behind a Result fails, the value is emptied and the error text set, so callers check the
 * error before using the bytes. md5() returns a plain array and has no way to report an error.
 */
#include "platform/store/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <memory>

namespace crypto {
namespace {

// Adds the oldest entry of this thread's OpenSSL error queue to the given text; with an empty
// queue the text stands alone.
std::string lastOpenSslError(std::string_view what) {
    std::string text(what);
    const unsigned long code = ERR_get_error();
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        text += ": ";
        text += buf;
    }
    ERR_clear_error();  // leave nothing behind for the next caller of libcrypto
    return text;
}

// Algorithms fetched once: fetching per call would cost more than a short digest.
struct Algorithms {
    // Empty when everything loaded; otherwise the reason, and some or all of the pointers below
    // are null.
    std::string error;
    EVP_MD* md5 = nullptr;
    EVP_MD* sha1 = nullptr;
    EVP_CIPHER* desCbc = nullptr;
};

const Algorithms& algorithms() {
    // The lambda runs once, even with several threads calling. A failure is kept too, so a
    // provider installed later is noticed only after a restart.
    static const Algorithms algs = [] {
        Algorithms a;
        // Loaded for the life of the process, never unloaded.
        if (!OSSL_PROVIDER_load(nullptr, "default")) {
            a.error = lastOpenSslError("OpenSSL's default provider could not be loaded");
            return a;
        }
        // Loading a provider by hand turns off OpenSSL's automatic loading of the default one,
        // which is why both are loaded explicitly.
        if (!OSSL_PROVIDER_load(nullptr, "legacy")) {
            a.error = lastOpenSslError(
                "OpenSSL's legacy provider, which DES needs, could not be loaded (install it or "
                "point OPENSSL_MODULES at the folder that holds legacy.so)");
            return a;
        }
        a.md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
        a.sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
        a.desCbc = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
        if (!a.md5 || !a.sha1 || !a.desCbc)
            a.error = lastOpenSslError("OpenSSL offers no MD5, SHA-1 or DES-CBC");
        return a;
    }();
    return algs;
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

Result<Bytes> desCbc(bool encrypt, std::span<const std::uint8_t> key,
                     std::span<const std::uint8_t> iv, std::span<const std::uint8_t> in) {
    Result<Bytes> r;
    const Algorithms& a = algorithms();
    if (!a.error.empty()) {
        r.error = a.error;
        return r;
    }
    // OpenSSL gets bare pointers and reads 8 bytes from each, so the sizes have to be checked
    // here.
    if (key.size() != kDesBlock || iv.size() != kDesBlock) {
        r.error = "DES needs an 8-byte key and an 8-byte initialisation vector";
        return r;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    // Padding adds 1 to 8 bytes, so a full extra block is the most that is needed: 16 bytes of
    // plain text become 24.
    r.value.resize(in.size() + kDesBlock);
    // n counts the bytes from the update step, tail those from the final one. Encrypting 13 bytes
    // gives 8 and 8, so 16 in all; decrypting those 16 gives 8 and 5.
    int n = 0;
    int tail = 0;
    // EVP pads with PKCS#7 by default (for an 8-byte block the same as PKCS#5).
    const bool ok =
        ctx && EVP_CipherInit_ex2(ctx.get(), a.desCbc, key.data(), iv.data(), encrypt, nullptr) &&
        EVP_CipherUpdate(ctx.get(), r.value.data(), &n, in.data(), static_cast<int>(in.size())) &&
        EVP_CipherFinal_ex(ctx.get(), r.value.data() + n, &tail);
    // Decrypting with a wrong key usually ends here because the padding does not fit. Padding can
    // also fit by chance, so success alone does not prove the key was right.
    if (!ok) {
        r.value.clear();
        r.error = lastOpenSslError(encrypt ? "DES encryption failed" : "DES decryption failed");
        return r;
    }
    r.value.resize(static_cast<std::size_t>(n + tail));
    return r;
}

// '=' is left out on purpose: base64Decode() accepts it only as padding at the end.
bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

RandomSource& testSource() {
    static RandomSource source;
    return source;
}

}  // namespace

// The span borrows the text's memory, so the text must outlive it.
std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The first call may do the loading itself, so this also works as a start-up check; an empty text
// means all is available.
const std::string& providerError() {
    return algorithms().error;
}

std::array<std::uint8_t, 16> md5(std::span<const std::uint8_t> data) {
    // Stays all zeros when MD5 could not be fetched.
    std::array<std::uint8_t, 16> out{};
    const Algorithms& a = algorithms();
    // Without the default provider nothing works; the app refuses to start in that case.
    if (a.md5) EVP_Digest(data.data(), data.size(), out.data(), nullptr, a.md5, nullptr);
    return out;
}

// The same password, salt, iterations and length give the same bytes, so changing one of them
// makes data encrypted under the old key unreadable.
Result<Bytes> pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt,
                             int iterations, std::size_t length) {
    Result<Bytes> r;
    const Algorithms& a = algorithms();
    // sha1 is null only when algorithms() has also set an error, so the message is not empty.
    if (!a.sha1) {
        r.error = a.error;
        return r;
    }
    r.value.resize(length);
    if (!PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                           static_cast<int>(salt.size()), iterations, a.sha1,
                           static_cast<int>(length), r.value.data())) {
        r.value.clear();
        r.error = lastOpenSslError("PBKDF2 failed");
    }
    return r;
}

Result<Bytes> desCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                            std::span<const std::uint8_t> plain) {
    return desCbc(true, key, iv, plain);
}

Result<Bytes> desCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                            std::span<const std::uint8_t> cipher) {
    return desCbc(false, key, iv, cipher);
}

std::string base64Encode(std::span<const std::uint8_t> data) {
    // Four characters for each started group of three bytes, plus one for the terminating zero
    // that EVP_EncodeBlock writes. Five bytes need 8 + 1; the returned count leaves out the zero,
    // and the resize below cuts it off.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                  static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

Result<Bytes> base64Decode(std::string_view text) {
    Result<Bytes> r;
    if (text.size() % 4 != 0) {
        r.error = "Base64 text has a length that is not a multiple of 4";
        return r;
    }
    std::size_t padding = 0;
    // The length is a multiple of 4, so text that is not empty has a second-to-last character to
    // look at. "QUJD" has no padding, "QUI=" has 1 and "Qg==" has 2.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    // EVP_DecodeBlock would skip white space at the ends, so the strict check is made here. It
    // also rejects a '=' before the padding.
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!isBase64Char(text[i])) {
            r.error = "Base64 text holds a character outside the alphabet";
            return r;
        }
    }
    if (text.empty()) return r;
    // EVP_DecodeBlock counts the padding as decoded zero bytes.
    r.value.resize(3 * (text.size() / 4));
    const int n =
        EVP_DecodeBlock(r.value.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (n < 0) {
        r.value.clear();
        r.error = lastOpenSslError("Base64 text does not decode");
        return r;
    }
    // "Qg==" decodes to 3 bytes, and taking off the 2 for padding leaves the single byte "B".
    r.value.resize(static_cast<std::size_t>(n) - padding);
    return r;
}

Result<Bytes> randomBytes(std::size_t count) {
    Result<Bytes> r;
    r.value.resize(count);
    // Comes before algorithms(), so a test source works without the OpenSSL providers. It fills
    // the buffer in place.
    if (testSource()) {
        testSource()(r.value);
        return r;
    }
    const Algorithms& a = algorithms();
    if (!a.error.empty()) {
        r.error = a.error;
        r.value.clear();
        return r;
    }
    // Only 1 means success; failure can be 0 or negative.
    if (RAND_bytes(r.value.data(), static_cast<int>(count)) != 1) {
        r.value.clear();
        r.error = lastOpenSslError("the secure random generator failed");
    }
    return r;
}

void setRandomSourceForTests(RandomSource source) {
    testSource() = std::move(source);
}

std::string hexUpper(std::span<const std::uint8_t> data) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(data.size() * 2);
    for (std::uint8_t b : data) {
        // The high half goes first and each byte gives two digits, so 10 becomes "0A".
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

}  // namespace crypto
