#pragma once
// The visitor a component's describe(v) is run with when its fields are read from or written to
// content. Each field type is reduced to a handful of virtual calls here, so the content module
// (and its JSON) stays out of core and out of the game's headers.
//
// Enums are read by name once their names are declared next to them:
//   enum class WrapMode { Once, Loop, Clamp };
//   TORMEVIK_ENUM_NAMES(WrapMode, Once, Loop, Clamp)
// Bit sets use TORMEVIK_FLAG_NAMES: content then lists several names.
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

struct EnumInfo {
    struct Entry {
        std::string name;
        std::int64_t value;
    };
    std::string typeName;
    std::vector<Entry> entries;
    bool flags = false;

    const Entry* byName(std::string_view name) const {
        for (auto& e : entries) {
            if (e.name == name) return &e;
        }
        return nullptr;
    }
    const Entry* byValue(std::int64_t value) const {
        for (auto& e : entries) {
            if (e.value == value) return &e;
        }
        return nullptr;
    }

    // names is the stringised, comma-separated list the macros pass.
    template <class E>
    static EnumInfo make(const char* typeName, std::string_view names, std::span<const E> values,
                         bool flags) {
        EnumInfo info;
        info.typeName = typeName;
        info.flags = flags;
        for (E value : values) {
            const auto comma = names.find(',');
            std::string_view name = names.substr(0, comma);
            names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
            while (!name.empty() && name.front() == ' ')
                name.remove_prefix(1);
            while (!name.empty() && name.back() == ' ')
                name.remove_suffix(1);
            info.entries.push_back({std::string(name), static_cast<std::int64_t>(value)});
        }
        return info;
    }
};

#define TORMEVIK_ENUM_INFO(E, isFlags, ...)                                           \
    inline const EnumInfo& enumInfo(E) {                                              \
        using enum E;                                                                 \
        static const E values[] = {__VA_ARGS__};                                      \
        static const EnumInfo info =                                                  \
            EnumInfo::make<E>(#E, #__VA_ARGS__, std::span<const E>(values), isFlags); \
        return info;                                                                  \
    }
#define TORMEVIK_ENUM_NAMES(E, ...) TORMEVIK_ENUM_INFO(E, false, __VA_ARGS__)
#define TORMEVIK_FLAG_NAMES(E, ...) TORMEVIK_ENUM_INFO(E, true, __VA_ARGS__)

// What a Ref field may point at.
struct RefTarget {
    const std::type_info& type;
    bool (*accepts)(const Object*);
};

namespace fields_detail {
template <class>
struct RefOf : std::false_type {};
template <class U>
struct RefOf<Ref<U>> : std::true_type {
    using type = U;
};
template <class>
struct ListOf : std::false_type {};
template <class E, class A>
struct ListOf<std::vector<E, A>> : std::true_type {
    using type = E;
};
template <class>
struct SharedOf : std::false_type {};
template <class U>
struct SharedOf<std::shared_ptr<U>> : std::true_type {
    using type = U;
};
template <class T, class... U>
constexpr bool isOneOf = (std::is_same_v<T, U> || ...);
}  // namespace fields_detail

// The values a number field may take, declared beside it in describe where a value sizes an
// allocation or a loop: v("resolution", resolution, FieldRange{1, 512}). Content outside it is
// an error.
struct FieldRange {
    double min;
    double max;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class F>
    void operator()(const char* name, F& field) {
        if (!beginField(name)) return;
        visit(field);
        endField();
    }

    template <class F>
        requires std::is_arithmetic_v<F> && (!std::is_same_v<F, bool>)
    void operator()(const char* name, F& field, FieldRange range) {
        if (!beginField(name)) return;
        if constexpr (std::is_integral_v<F>) {
            // Within the type's own range too, whatever the declared one says.
            const double lo = std::max(range.min, static_cast<double>(std::numeric_limits<F>::min()));
            const double hi = std::min({range.max, static_cast<double>(std::numeric_limits<F>::max()), 9e18});
            auto raw = static_cast<std::int64_t>(field);
            integer(raw, static_cast<std::int64_t>(lo), static_cast<std::int64_t>(hi));
            field = static_cast<F>(raw);
        } else {
            double d = field;
            rangedNumber(d, std::is_same_v<F, float>, range);
            field = static_cast<F>(d);
        }
        endField();
    }

    template <class F>
    void visit(F& f) {
        using namespace fields_detail;
        if constexpr (std::is_same_v<F, bool>) {
            boolean(f);
        } else if constexpr (std::is_enum_v<F>) {
            auto raw = static_cast<std::int64_t>(f);
            if constexpr (requires { enumInfo(f); }) {
                enumeration(raw, &enumInfo(f));
            } else {
                enumeration(raw, nullptr);
            }
            f = static_cast<F>(raw);
        } else if constexpr (std::is_integral_v<F>) {
            auto raw = static_cast<std::int64_t>(f);
            constexpr auto hi = std::numeric_limits<F>::max();
            constexpr std::int64_t max =
                static_cast<std::uint64_t>(hi) >
                        std::uint64_t(std::numeric_limits<std::int64_t>::max())
                    ? std::numeric_limits<std::int64_t>::max()
                    : static_cast<std::int64_t>(hi);
            integer(raw, static_cast<std::int64_t>(std::numeric_limits<F>::min()), max);
            f = static_cast<F>(raw);
        } else if constexpr (std::is_floating_point_v<F>) {
            double d = f;
            number(d, std::is_same_v<F, float>);
            f = static_cast<F>(d);
        } else if constexpr (std::is_same_v<F, std::string>) {
            text(f);
        } else if constexpr (isOneOf<F, Vector2, Vector3, Vector4, Rect>) {
            constexpr int n = std::is_same_v<F, Vector2> ? 2 : std::is_same_v<F, Vector3> ? 3 : 4;
            float v[4]{};
            std::memcpy(v, &f, sizeof(float) * n);
            floats(v, n);
            std::memcpy(&f, v, sizeof(float) * n);
        } else if constexpr (std::is_same_v<F, Quaternion>) {
            rotation(f);
        } else if constexpr (std::is_same_v<F, Color>) {
            color(f);
        } else if constexpr (RefOf<F>::value) {
            using U = typename RefOf<F>::type;
            static const RefTarget target{
                typeid(U), [](const Object* o) { return dynamic_cast<const U*>(o) != nullptr; }};
            std::uint32_t slot = f.rawSlot(), generation = f.rawGeneration();
            reference(target, slot, generation);
            f.retarget(slot, generation);
        } else if constexpr (SharedOf<F>::value) {
            using U = typename SharedOf<F>::type;
            std::shared_ptr<void> p = std::const_pointer_cast<std::remove_const_t<U>>(f);
            asset(typeid(std::remove_const_t<U>), p);
            f = std::static_pointer_cast<std::remove_const_t<U>>(p);
        } else if constexpr (ListOf<F>::value) {
            using E = typename ListOf<F>::type;
            std::size_t n = f.size();
            if (!beginList(n)) return;
            f.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                if (!beginElement(i)) continue;
                if constexpr (std::is_same_v<E, bool>) {
                    bool b = f[i];
                    visit(b);
                    f[i] = b;
                } else {
                    visit(f[i]);
                }
                endElement();
            }
            endList();
        } else if constexpr (requires { f.describe(*this); }) {
            if (!beginStruct()) return;
            f.describe(*this);
            endStruct();
        } else {
            unsupported(typeid(F));
        }
    }

protected:
    // False skips the field (a reader whose content does not mention it).
    virtual bool beginField(const char* name) = 0;
    virtual void endField() {}

    virtual void boolean(bool& v) = 0;
    virtual void integer(std::int64_t& v, std::int64_t min, std::int64_t max) = 0;
    virtual void number(double& v, bool singlePrecision) = 0;
    // A number limited to a range; visitors that only write ignore the range.
    virtual void rangedNumber(double& v, bool singlePrecision, FieldRange) {
        number(v, singlePrecision);
    }
    virtual void text(std::string& v) = 0;
    // Vector2/3/4 and Rect (x, y, width, height) as count floats.
    virtual void floats(float* v, int count) = 0;
    virtual void rotation(Quaternion& q) = 0;
    virtual void color(Color& c) = 0;
    // info is null for an enum whose names were never declared.
    virtual void enumeration(std::int64_t& v, const EnumInfo* info) = 0;
    // count holds the list's size and may be changed to the size the content gives.
    virtual bool beginList(std::size_t& count) = 0;
    virtual bool beginElement(std::size_t index) = 0;
    virtual void endElement() {}
    virtual void endList() {}
    virtual bool beginStruct() = 0;
    virtual void endStruct() {}
    virtual void reference(const RefTarget& target, std::uint32_t& slot,
                           std::uint32_t& generation) = 0;
    // A shared asset of the given type; value may be replaced.
    virtual void asset(const std::type_info& type, std::shared_ptr<void>& value) = 0;
    virtual void unsupported(const std::type_info& type) = 0;
};
