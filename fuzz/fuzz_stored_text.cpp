// Feeds arbitrary bytes to the readers of stored values: the Base64 decoder and
// DESEncryption::TryDecrypt. Neither may crash, and what they accept must round-trip.
#include "platform/core/Log.h"
#include "platform/store/Crypto.h"
#include "state/DESEncryption.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// The fuzzer runs without the engine: log lines go nowhere.
void Log::write(LogLevel, std::string_view) {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto decoded = crypto::base64Decode(text);
    if (decoded.ok()) {
        const auto again = crypto::base64Decode(crypto::base64Encode(decoded.value));
        if (!again.ok() || again.value != decoded.value) std::abort();
    } else if (!decoded.value.empty()) {
        std::abort();
    }

    std::string plain = "unset";
    const bool ok = DESEncryption::TryDecrypt(text, "tq5293wuvalsb", plain);
    if (!ok && !plain.empty()) std::abort();
    if (ok) {
        std::string back;
        const std::string stored = DESEncryption::Encrypt(plain, "tq5293wuvalsb");
        if (!DESEncryption::TryDecrypt(stored, "tq5293wuvalsb", back) || back != plain)
            std::abort();
    }
    return 0;
}
