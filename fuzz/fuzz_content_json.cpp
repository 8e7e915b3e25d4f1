// Feeds arbitrary bytes to the content loader's JSON side: the pre-scan that refuses deep
// nesting and marks numbers beyond a double's range, both parsers, and the field reader over a
// struct of numbers, ranged sizes, vectors and nested lists. Nothing may crash, and a ranged
// field never leaves its range.
#include "platform/content/internal/JsonFields.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The fuzzer runs without the engine: log lines go nowhere, type names stay raw.
void Log::write(LogLevel, std::string_view) {}
std::string detail::readableTypeName(const std::type_info& info) {
    return info.name();
}

namespace {
struct Inner {
    int count = 1;
    std::vector<Inner> children;
    template <class V>
    void describe(V& v) {
        v("count", count, FieldRange{0, 64});
        v("children", children);
    }
};

struct Fields {
    int resolution = 8;
    float rate = 1;
    double precise = 0;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    std::string label;
    Vector3 position;
    Color tint;
    std::vector<float> numbers;
    std::vector<Inner> children;
    template <class V>
    void describe(V& v) {
        v("resolution", resolution, FieldRange{1, 512});
        v("rate", rate, FieldRange{0, 10000});
        v("precise", precise);
        v("big", big);
        v("small", small);
        v("label", label);
        v("position", position);
        v("tint", tint);
        v("numbers", numbers);
        v("children", children);
    }
};

// The one-pass parser, when it takes a text at all, must read it as the JSON library does:
// the same kinds, values, keys and key order.
bool sameAsLibrary(const content::Json& a, const nlohmann::json& b) {
    using T = content::Json::value_t;
    using L = nlohmann::json::value_t;
    switch (a.type()) {
        case T::null: return b.type() == L::null;
        case T::boolean: return b.type() == L::boolean && a.get<bool>() == b.get<bool>();
        case T::number_integer:
            return b.type() == L::number_integer && a.get<std::int64_t>() == b.get<std::int64_t>();
        case T::number_unsigned:
            return b.type() == L::number_unsigned &&
                   a.get<std::uint64_t>() == b.get<std::uint64_t>();
        case T::number_float:
            return b.type() == L::number_float &&
                   std::signbit(a.get<double>()) == std::signbit(b.get<double>()) &&
                   a.get<double>() == b.get<double>();
        case T::string: return b.type() == L::string && a.text() == b.get<std::string>();
        case T::array: {
            if (b.type() != L::array || a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!sameAsLibrary(a[i], b[i])) return false;
            return true;
        }
        case T::object: {
            if (b.type() != L::object || a.size() != b.size()) return false;
            auto lib = b.items().begin();
            for (const auto& [key, value] : a.items()) {
                if (key != lib.key() || !sameAsLibrary(value, lib.value())) return false;
                ++lib;
            }
            return true;
        }
    }
    return false;
}

bool inRange(const Inner& i, int depth) {
    if (i.count < 0 || i.count > 64 || depth > content::kMaxJsonNesting) return false;
    for (const Inner& c : i.children)
        if (!inRange(c, depth + 1)) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ContentError> errors;
    ContentReport report(errors, "fuzz.json");
    if (content::Json fast; content::parseSimpleJson(text, content::kMaxJsonNesting, fast)) {
        const auto lib = nlohmann::json::parse(text, nullptr, false, true);
        if (lib.is_discarded() || !sameAsLibrary(fast, lib)) std::abort();
    }
    const auto doc = content::parseJson(text, report);
    if (!doc != !errors.empty()) std::abort();  // refused exactly when it says why
    if (!doc) return 0;
    for (const content::Json* root : {&*doc}) {
        Fields f;
        content::JsonReader reader(*root, report, "Fuzz", "Fields",
                                   content::JsonReader::Pass::Values, nullptr);
        if (!reader.rootIsObject()) continue;
        f.describe(reader);
        reader.finish();
        if (f.resolution < 1 || f.resolution > 512) std::abort();
        if (!(f.rate >= 0 && f.rate <= 10000)) std::abort();
        for (const Inner& c : f.children)
            if (!inRange(c, 1)) std::abort();
    }
    return 0;
}
