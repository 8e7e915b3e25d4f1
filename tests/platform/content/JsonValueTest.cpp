// The one-pass reader of content files must read every file it takes exactly as the JSON
// library does (kinds of numbers, key order, the last of equal keys, escapes, comments) and
// hand everything else back, so those files keep the library's values and messages.
#include "platform/content/internal/JsonFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {
std::string bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return std::to_string(u);
}

// Kind and value of every node, so an integer read as a double (or signed as unsigned) shows;
// the same for our tree and the library's.
template <class J>
std::string shape(const J& j) {
    using T = typename J::value_t;
    switch (j.type()) {
        case T::null: return "null";
        case T::boolean: return j.template get<bool>() ? "true" : "false";
        case T::number_integer: return "i" + std::to_string(j.template get<std::int64_t>());
        case T::number_unsigned: return "u" + std::to_string(j.template get<std::uint64_t>());
        case T::number_float: return "f" + bits(j.template get<double>());
        case T::string:
            if constexpr (std::is_same_v<J, content::Json>)
                return "s'" + j.text() + "'";
            else
                return "s'" + j.template get<std::string>() + "'";
        case T::array: {
            std::string out = "[";
            for (const J& e : j)
                out += shape(e) + ",";
            return out + "]";
        }
        case T::object: {
            std::string out = "{";
            for (const auto& [key, value] : j.items())
                out += key + "=" + shape(value) + ",";
            return out + "}";
        }
        default: return "?";
    }
}

// An object of n keys "k0".., each written twice: the second value must win.
std::string bigObject(int n) {
    std::string out = "{";
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < n; ++i)
            out += "\"k" + std::to_string(i) + "\": " + std::to_string(pass * 100 + i) + ",";
    }
    out.back() = '}';
    return out;
}

std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}
}  // namespace

TEST(JsonValue, PlainFilesReadAsTheLibraryReadsThem) {
    const std::vector<std::string> texts = {
        "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616",
        "-9223372036854775808", "-9223372036854775809", "1.5", "-0.0", "1e5", "1E-3", "0.1",
        "2.2250738585072014e-308", "4.9e-324", "1.7976931348623157e308", "123456789012345678901",
        "true", "false", "null", R"("plain")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("")",
        R"({"z": 1, "a": 2, "m": {"y": [], "b": {}}})", R"({"a": 1, "b": 2, "a": 3})",
        R"({"k": [1, 2.0, -3, "x", null, [true]]})",
        "// before\n{ /* inside */ \"a\": [1, /**/ 2] // after a\n} /* end */",
        "{\"a\":1}\r\n// last line without an ending", " \t\r\n[ ] ", nested(256), bigObject(3), bigObject(40)};
    for (const std::string& text : texts) {
        content::Json fast;
        ASSERT_TRUE(content::parseSimpleJson(text, content::kMaxJsonNesting, fast)) << text;
        EXPECT_EQ(shape(fast), shape(nlohmann::json::parse(text, nullptr, true, true))) << text;
    }
}

TEST(JsonValue, WhatItDoesNotTakeGoesBackToTheLibrary) {
    // Valid JSON it leaves alone, and text that is not JSON at all.
    const std::vector<std::string> texts = {
        R"("\u00e9")", "\"\xc3\xa9\"", "\xef\xbb\xbf{}", "1e999", "-1e999", "1e-999",
        std::string("{\"a\": 1}\0", 9), "01", "1.", ".5", "+1", "-", "[1,]", "{\"a\" 1}",
        "{\"a\": 1,}", "", "  ", "/* open", "/", "[1] x", "tru", "nul", "\"open",
        "\"tab\there\"", R"("\x")", nested(257)};
    for (const std::string& text : texts) {
        content::Json fast;
        EXPECT_FALSE(content::parseSimpleJson(text, content::kMaxJsonNesting, fast)) << text;
    }

    // Through parseJson those still get the library's values.
    std::vector<ContentError> errors;
    ContentReport report(errors, "f.json");
    auto accented = content::parseJson(R"({"name": "\u00e9t\u00e9", "far": 1e999})", report);
    ASSERT_TRUE(accented);
    EXPECT_EQ(accented->find("name")->text(), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(content::describeJson(*accented->find("far")),
              "a number beyond the range of a double");
    EXPECT_TRUE(errors.empty());
}
