#pragma once

// A strict view of one JSON value: typed reads that name the field on failure, and a check
// that every field of an object was read, so a typo is an error rather than a silent default.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Recipe.h"

namespace artgen {

class Node {
public:
    // `self` is where this value's own fields live ("file:entry/layers/2"); `ref` is how an
    // error about the value itself reads ("file:entry/layers:2").
    Node(const nlohmann::json& value, std::string self, std::string ref);

    // The same value, reported under another name (an entry once its name is known).
    Node renamed(const std::string& where) const { return Node(*value_, where, where); }

    [[noreturn]] void fail(std::string_view key, std::string_view message) const;
    [[noreturn]] void failSelf(std::string_view message) const;

    bool isObject() const { return value_->is_object(); }
    bool isArray() const { return value_->is_array(); }
    bool isString() const { return value_->is_string(); }
    bool isNumber() const { return value_->is_number(); }

    std::optional<Node> find(std::string_view key) const;
    Node need(std::string_view key) const;
    std::vector<Node> items() const;  // the elements of an array
    // Throws for any field of this object that was never asked for.
    void finish() const;

    float number() const;
    int integer() const;
    bool flag() const;
    std::string text() const;
    Color color() const;
    Vec2 vec2() const;
    float frequency() const;  // hertz, or a note name

    float number(std::string_view key, float fallback) const;
    float number(std::string_view key, float fallback, float lo, float hi) const;
    int integer(std::string_view key, int fallback, int lo, int hi) const;
    bool flag(std::string_view key, bool fallback) const;
    std::string text(std::string_view key, std::string fallback) const;
    Color color(std::string_view key, Color fallback) const;
    Vec2 vec2(std::string_view key, Vec2 fallback) const;

    // The index of `value` in `names`, failing with the list of accepted names.
    template <std::size_t N>
    int choice(std::string_view key, const char* const (&names)[N], int fallback) const {
        return choiceOf(key, names, N, fallback);
    }

private:
    int choiceOf(std::string_view key, const char* const* names, std::size_t count,
                 int fallback) const;
    const char* typeName() const;

    const nlohmann::json* value_;
    std::string self_, ref_;
    mutable std::vector<std::string> used_;
};

}  // namespace artgen
