/*
 * Checks password-based DES text encryption in both directions: known values from another tool
 * must decrypt and be reproduced exactly, fresh values must round trip, and bad input must fail in
 * a fixed way. Encrypt draws a random vector, so comparing its output with a stored value needs
 * FixedVector in scope. The two directions report trouble differently: Encrypt raises
 * ArgumentError, while TryDecrypt returns false, empties its output and, for some causes, logs one
 * line. The fixture captures the log so those lines can be counted.
 */
#include "state/DESEncryption.h"

#include "platform/core/Log.h"
#include "platform/store/Crypto.h"

#include <gtest/gtest.h>

namespace {
// Two stored values made without our code, so format and key derivation are checked against
// another implementation:
//   key = python3 hashlib.pbkdf2_hmac('sha1', b'tq5293wuvalsb', iv, 1000, 8)
//   ct  = printf '<text>' | openssl enc -des-cbc -provider legacy -provider default -K key -iv iv
//   stored = base64(iv + ct)
struct KnownValue {
    // Sixteen hex digits, which give the 8 bytes of one DES block.
    const char* ivHex;
    const char* plain;
    const char* stored;
};
// The first text is 4 bytes and pads to one block, so its stored form decodes to 8 + 8 bytes. The
// second is 12 bytes in UTF-8 and pads to two blocks, 8 + 16. Its literal is split before the "e"
// because a hex escape would otherwise take that letter as another digit.
constexpr KnownValue kKnown[] = {
    {"3a7f91c205e86bd4", "1250", "On+KpoThd2HWr9dVzXwigw=="},
    {"c4091e77a2b35d60",
     "Gr\xC3\xBC\xC3\x9F"
     "e, 0.8",
     "xAked6KzXWC051Lfl7LB/xWt0J6DOmh4"},
};
constexpr const char* kPassword = "tq5293wuvalsb";

crypto::Bytes fromHex(std::string_view hex) {
    crypto::Bytes out;
    // Takes two digits at a time, so "3a7f" gives 0x3a, 0x7f; a last digit without a partner is
    // dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Makes the next vectors drawn by Encrypt the given bytes.
class FixedVector {
public:
    // The lambda keeps its own copy of the bytes. It copies as many as the caller asks for, so iv
    // must be at least that long.
    explicit FixedVector(crypto::Bytes iv) {
        crypto::setRandomSourceForTests([iv](std::span<std::uint8_t> out) {
            std::copy_n(iv.begin(), out.size(), out.begin());
        });
    }
    // Runs at the end of each scope, so a later test that expects differing vectors is not fed
    // these bytes.
    ~FixedVector() { crypto::setRandomSourceForTests({}); }
};

class DESEncryptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsoleLevel(LogLevel::Error);
        Log::startCapture();
    }
    void TearDown() override { Log::stopCapture(); }
};
}  // namespace

TEST_F(DESEncryptionTest, ReadsAndWritesValuesMadeByAnotherTool) {
    for (const KnownValue& k : kKnown) {
        // Starts as junk so that an output left untouched cannot pass.
        std::string plain = "junk";
        EXPECT_TRUE(DESEncryption::TryDecrypt(k.stored, kPassword, plain)) << k.stored;
        EXPECT_EQ(plain, k.plain);
        FixedVector iv(fromHex(k.ivHex));
        EXPECT_EQ(DESEncryption::Encrypt(k.plain, kPassword), k.stored);
    }
}

TEST_F(DESEncryptionTest, FreshVectorForEveryWriteAndBothReadBack) {
    const std::string a = DESEncryption::Encrypt("900", kPassword);
    const std::string b = DESEncryption::Encrypt("900", kPassword);
    EXPECT_NE(a, b);
    for (const std::string& stored : {a, b}) {
        std::string plain;
        ASSERT_TRUE(DESEncryption::TryDecrypt(stored, kPassword, plain));
        EXPECT_EQ(plain, "900");
    }
    std::string empty = "junk";  // an empty text is a value too: one block of padding
    EXPECT_TRUE(DESEncryption::TryDecrypt(DESEncryption::Encrypt("", kPassword), kPassword, empty));
    EXPECT_EQ(empty, "");
}

TEST_F(DESEncryptionTest, EncryptRaisesArgumentErrorsNamingTheArgument) {
    // Only ArgumentError is turned into a name; another exception type escapes and fails the test.
    auto paramOf = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const ArgumentError& e) {
            return e.paramName();
        }
        return "(nothing raised)";
    };
    EXPECT_EQ(paramOf([] { DESEncryption::Encrypt(std::nullopt, kPassword); }), "plainText");
    EXPECT_EQ(paramOf([] { DESEncryption::Encrypt("x", std::nullopt); }), "password");
    EXPECT_EQ(paramOf([] { DESEncryption::Encrypt("x", ""); }), "password");
    // With both missing, the text is the one reported, which fixes the order of the checks.
    EXPECT_EQ(paramOf([] { DESEncryption::Encrypt(std::nullopt, std::nullopt); }), "plainText");
}

TEST_F(DESEncryptionTest, EveryFailureReadsAsEmptyAndFalse) {
    const std::string good = kKnown[0].stored;
    std::string flipped = good;
    // Character 14 covers bits 84 to 89 of the decoded value, in bytes 10 and 11 and so past the 8
    // vector bytes.
    flipped[14] = flipped[14] == 'A' ? 'B' : 'A';  // a ciphertext bit: the padding breaks
    struct Case {
        const char* what;
        // Optional, so that a null argument and an empty one are separate cases.
        std::optional<std::string_view> text, password;
        bool logged;
    };
    // A missing or empty argument fails quietly; the rest log once. "AAAA" decodes to 3 bytes,
    // "AAAAAAAAAAA=" to exactly 8 with no ciphertext behind them, and the 20-character value to
    // 15, which leaves 7 bytes of ciphertext.
    const Case cases[] = {
        {"null text", std::nullopt, kPassword, false},
        {"empty text", "", kPassword, false},
        {"null password", good, std::nullopt, false},
        {"empty password", good, "", false},
        {"wrong password", good, "tq5293wuvalsc", true},
        {"other password", kKnown[1].stored, "another13char", true},
        {"bad Base64", "not base64!", kPassword, true},
        {"shorter than the vector", "AAAA", kPassword, true},
        {"vector only", "AAAAAAAAAAA=", kPassword, true},
        {"ciphertext not whole blocks", "On+KpoThd2HWr9dVzXwi", kPassword, true},
        {"altered ciphertext", flipped, kPassword, true},
    };
    for (const Case& c : cases) {
        // Capturing starts again here so that the count below belongs to this case alone.
        Log::startCapture();
        std::string plain = "junk";
        EXPECT_FALSE(DESEncryption::TryDecrypt(c.text, c.password, plain)) << c.what;
        EXPECT_EQ(plain, "") << c.what;
        EXPECT_EQ(Log::lines().size(), c.logged ? 1u : 0u) << c.what;
    }
}
