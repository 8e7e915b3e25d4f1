// The primitives against published vectors, never against our own output.
#include "platform/store/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Reads two digits at a time, so "0c60" becomes the bytes 0x0c and 0x60. An odd last digit is
// dropped by the loop condition, and a pair that does not start with a hex digit makes stoi throw.
crypto::Bytes fromHex(std::string_view hex) {
    crypto::Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}
// Copies by range rather than as a C string, so zero bytes stay in the text.
std::string bytesText(const crypto::Bytes& b) {
    return std::string(b.begin(), b.end());
}
}  // namespace

TEST(Crypto, ProvidersLoad) {
    // An empty string means success. A provider that fails to load is reported here by its own
    // message.
    EXPECT_EQ(crypto::providerError(), "");
}

// RFC 1321, appendix A.5.
TEST(Crypto, Md5MatchesTheRfc1321TestSuite) {
    struct Case {
        std::string_view text, digest;
    };
    // The digests are in capitals because hexUpper writes them so. The two longest texts go past
    // one 64-byte MD5 block: 62 characters plus at least 9 bytes of padding and length make 71,
    // and 80 characters overflow the block by themselves.
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crypto::hexUpper(crypto::md5(crypto::asBytes(c.text))), c.digest) << c.text;
}

// RFC 6070 (the 16777216-iteration case is left out for time).
TEST(Crypto, Pbkdf2HmacSha1MatchesRfc6070) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view password, salt;
        int iterations;
        std::size_t length;
        std::string_view key;
    };
    // SHA-1 gives 20 bytes, so a 25-byte key needs a second derived block, of which 5 bytes are
    // used, and 16 bytes cut the first one short. The texts with \0 need the sv suffix: built from
    // a plain literal, the password would stop at "pass", 4 characters instead of 9.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"sv, "sa\0lt"sv, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        const auto r =
            crypto::pbkdf2HmacSha1(c.password, crypto::asBytes(c.salt), c.iterations, c.length);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.value, fromHex(c.key)) << c.password << " x" << c.iterations;
    }
}

// FIPS PUB 81, appendix C (CBC example): key 0123456789abcdef, IV 1234567890abcdef,
// "Now is the time for all ". The fourth block is the PKCS#7 padding block, made with
// `openssl enc -des-cbc -provider legacy -provider default -K ... -iv ...`.
TEST(Crypto, DesCbcMatchesTheFips81Example) {
    const auto key = fromHex("0123456789abcdef");
    const auto iv = fromHex("1234567890abcdef");
    // These 24 characters fill exactly three 8-byte DES blocks. PKCS#7 pads even then, with a
    // whole block of eight 0x08 bytes, so the ciphertext is 32 bytes long.
    const std::string plain = "Now is the time for all ";
    const auto published = fromHex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
    const auto padded = fromHex("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f662c16a27e4fcf277");

    const auto enc = crypto::desCbcEncrypt(key, iv, crypto::asBytes(plain));
    ASSERT_TRUE(enc.ok()) << enc.error;
    EXPECT_EQ(enc.value, padded);
    // Compares only the 24 published bytes, which ties the result to the standard independently of
    // the added padding block.
    EXPECT_TRUE(std::equal(published.begin(), published.end(), enc.value.begin()));

    const auto dec = crypto::desCbcDecrypt(key, iv, padded);
    ASSERT_TRUE(dec.ok()) << dec.error;
    EXPECT_EQ(bytesText(dec.value), plain);

    // Without its padding block the published ciphertext does not end in valid PKCS#7.
    const auto unpadded = crypto::desCbcDecrypt(key, iv, published);
    // The last published block decrypts to "for all ". Its final byte is a space, 32, and a
    // padding length can only be 1 to 8, so decryption has to report an error.
    EXPECT_FALSE(unpadded.ok());
    EXPECT_NE(unpadded.error, "");
    EXPECT_FALSE(crypto::desCbcDecrypt(key, iv, fromHex("e5c7cdde872bf2")).ok());   // 7 bytes
    // The key has 6 bytes where DES takes 8. The data argument is just some input, since the key
    // alone must cause the refusal.
    EXPECT_FALSE(crypto::desCbcEncrypt(fromHex("0123456789ab"), iv, padded).ok());  // short key
}

// RFC 4648, section 10.
TEST(Crypto, Base64MatchesRfc4648BothWays) {
    // Lengths 0 to 6 cover every remainder of division by 3: one byte left over gives two padding
    // signs, two bytes give one, and none gives no padding.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(crypto::base64Encode(crypto::asBytes(plain)), coded);
        const auto d = crypto::base64Decode(coded);
        ASSERT_TRUE(d.ok()) << coded << ": " << d.error;
        EXPECT_EQ(bytesText(d.value), plain);  // padding is not counted as data
    }
    // Holds a zero byte and bytes above 0x7F, which would be lost or changed if the data were
    // handled as C text on the way.
    const crypto::Bytes binary = {0x00, 0xFF, 0xFE, 0x80, 0x7F};
    EXPECT_EQ(crypto::base64Decode(crypto::base64Encode(binary)).value, binary);
}

TEST(Crypto, Base64RejectsWhatIsNotStrictBase64) {
    // Covers a length that is no multiple of 4, a character outside the alphabet, padding at the
    // front or in the middle, white space, and the URL-safe signs - and _. In "Z===" the single
    // data character carries 6 bits, too few for a byte.
    for (std::string_view bad : {"Zg=", "Zm9v!A==", "=Zm9", "Zm=v", "Z===", "Zm9v\n", " Zm9v",
                                 "Zm9vYg=A", "====", "Zm9v-_=="}) {
        const auto d = crypto::base64Decode(bad);
        EXPECT_FALSE(d.ok()) << bad;
        // Nothing decoded before the error may be handed back: "Zm9v\n" starts with a valid "foo"
        // and must still give an empty value.
        EXPECT_TRUE(d.value.empty()) << bad;
    }
}

TEST(Crypto, RandomBytesAreFreshAndTestsCanFixThem) {
    const auto a = crypto::randomBytes(16);
    const auto b = crypto::randomBytes(16);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(a.value.size(), 16u);
    EXPECT_NE(a.value, b.value);  // equal with probability 2^-128

    // Replaces the source for the whole process with one that writes 0, 1, 2 and so on, which
    // makes results predictable.
    crypto::setRandomSourceForTests([](std::span<std::uint8_t> out) {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::uint8_t>(i);
    });
    EXPECT_EQ(crypto::randomBytes(3).value, (crypto::Bytes{0, 1, 2}));
    // An empty function brings the real source back. Without this the last check would fail, as
    // the fixed source gives the same 16 bytes twice.
    crypto::setRandomSourceForTests({});
    EXPECT_NE(crypto::randomBytes(16).value, crypto::randomBytes(16).value);
}
