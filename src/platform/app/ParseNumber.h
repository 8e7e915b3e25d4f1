#pragma once
// A number only when it is the whole text: "12abc", " 12" and "" are refused.
#include <charconv>
#include <string>

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}
