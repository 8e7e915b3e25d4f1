// Feeds arbitrary bytes to the content loader's JSON side: the pre-scan that refuses deep
// nesting and marks numbers beyond a double's range, the parser, and the field reader over a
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
