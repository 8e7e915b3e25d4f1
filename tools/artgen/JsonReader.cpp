/*
 * Turns JSON values into typed recipe values and throws a RecipeError naming the place when one
 * does not fit. Keyed reads go through find, which notes the key in used_ and hands back a child
 * Node carrying its own location; the unkeyed reader on that child then checks the type and
 * converts. finish comes last, on the same Node that did the reads, because used_ is kept per Node
 * object. A Node only points at its JSON, so the document must outlive it.
 */
#include "JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {

Node::Node(const nlohmann::json& value, std::string self, std::string ref)
    : value_(&value), self_(std::move(self)), ref_(std::move(ref)) {}

// For a field of this object: with self_ "file:entry" and key "gain" the text starts
// "file:entry:gain: ".
void Node::fail(std::string_view key, std::string_view message) const {
    throw RecipeError(self_ + ":" + std::string(key) + ": " + std::string(message));
}

void Node::failSelf(std::string_view message) const {
    throw RecipeError(ref_ + ": " + std::string(message));
}

const char* Node::typeName() const {
    switch (value_->type()) {
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a bool";
        case nlohmann::json::value_t::null:
            return "null";
        // The library keeps signed, unsigned and floating numbers as separate types; they all end
        // up here.
        default:
            return "a number";
    }
}

std::optional<Node> Node::find(std::string_view key) const {
    if (!isObject()) failSelf(std::string("expected an object, got ") + typeName());
    std::string k(key);
    // Noted even when the key is absent, which is harmless since finish walks only the keys
    // present. A field set to null counts as present, so it gets no fallback and fails in the
    // typed read.
    used_.push_back(k);
    auto it = value_->find(k);
    if (it == value_->end()) return std::nullopt;
    // From "file:entry", key "layers" gives "file:entry/layers" as the base for deeper fields and
    // "file:entry:layers" for errors about the value itself.
    return Node(*it, self_ + "/" + k, self_ + ":" + k);
}

Node Node::need(std::string_view key) const {
    auto n = find(key);
    if (!n) fail(key, "missing");
    return *n;
}

// Elements are named by their index from 0, and an empty list gives an empty vector.
std::vector<Node> Node::items() const {
    if (!isArray()) failSelf(std::string("expected a list, got ") + typeName());
    std::vector<Node> out;
    for (std::size_t i = 0; i < value_->size(); ++i) {
        std::string idx = std::to_string(i);
        out.emplace_back((*value_)[i], self_ + "/" + idx, self_ + ":" + idx);
    }
    return out;
}

// Covers this level only; nested objects need their own finish. It throws at the first unread key.
void Node::finish() const {
    for (const auto& [key, v] : value_->items()) {
        if (std::find(used_.begin(), used_.end(), key) == used_.end()) fail(key, "unknown field");
    }
}

float Node::number() const {
    if (!isNumber()) failSelf(std::string("expected a number, got ") + typeName());
    double v = value_->get<double>();
    if (!std::isfinite(v)) failSelf("expected a finite number");
    return static_cast<float>(v);
}

int Node::integer() const {
    // Goes by how the number is written: 3 passes, but 3.0 is stored as floating point and is
    // reported as a fraction.
    if (!value_->is_number_integer()) {
        failSelf(std::string("expected a whole number, got ") +
                 (isNumber() ? "a fraction" : typeName()));
    }
    return value_->get<int>();
}

bool Node::flag() const {
    if (!value_->is_boolean()) failSelf(std::string("expected true or false, got ") + typeName());
    return value_->get<bool>();
}

std::string Node::text() const {
    if (!isString()) failSelf(std::string("expected a string, got ") + typeName());
    return value_->get<std::string>();
}

Color Node::color() const {
    std::string s = text();
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    // Stops at the first bad digit, so byte below never meets the -1 from hex.
    for (std::size_t i = 1; ok && i < s.size(); ++i)
        ok = hex(s[i]) >= 0;
    if (!ok) failSelf("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    // Joins two digits into 0 to 1: "#ff8000" gives 1, 128/255 (about 0.502) and 0, with alpha 1
    // because no fourth pair is present.
    auto byte = [&](std::size_t i) { return float(hex(s[i]) * 16 + hex(s[i + 1])) / 255.0f; };
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
}

Vec2 Node::vec2() const {
    // The size is checked first, so both elements exist when they are indexed below.
    if (!isArray() || value_->size() != 2) failSelf("expected [x, y]");
    auto v = items();
    return {v[0].number(), v[1].number()};
}

float Node::frequency() const {
    if (isString()) {
        std::string s = text();
        auto f = noteFrequency(s);
        if (!f) failSelf("expected hertz or a note such as \"A4\", got \"" + s + "\"");
        return *f;
    }
    float f = number();
    // Both ends are excluded; half the sample rate is the highest frequency sampled sound can
    // carry. The message spells the limit out and does not follow kSampleRate.
    if (f <= 0 || f >= kSampleRate / 2) failSelf("frequency must be between 0 and 22050 Hz");
    return f;
}

// The fallback stands in for an absent key only; a value of the wrong type still throws. The other
// keyed reads work the same way.
float Node::number(std::string_view key, float fallback) const {
    auto n = find(key);
    return n ? n->number() : fallback;
}

// lo and hi are themselves accepted, and the fallback is returned without a range check.
float Node::number(std::string_view key, float fallback, float lo, float hi) const {
    auto n = find(key);
    if (!n) return fallback;
    float v = n->number();
    if (v < lo || v > hi) {
        auto text = [](float f) {
            char buf[32];
            // %g prints a limit of 0.5 as "0.5", where std::to_string would give "0.500000".
            std::snprintf(buf, sizeof buf, "%g", double(f));
            return std::string(buf);
        };
        n->failSelf("must be between " + text(lo) + " and " + text(hi));
    }
    return v;
}

int Node::integer(std::string_view key, int fallback, int lo, int hi) const {
    auto n = find(key);
    if (!n) return fallback;
    int v = n->integer();
    if (v < lo || v > hi) {
        n->failSelf("must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    }
    return v;
}

bool Node::flag(std::string_view key, bool fallback) const {
    auto n = find(key);
    return n ? n->flag() : fallback;
}

std::string Node::text(std::string_view key, std::string fallback) const {
    auto n = find(key);
    return n ? n->text() : fallback;
}

Color Node::color(std::string_view key, Color fallback) const {
    auto n = find(key);
    return n ? n->color() : fallback;
}

Vec2 Node::vec2(std::string_view key, Vec2 fallback) const {
    auto n = find(key);
    return n ? n->vec2() : fallback;
}

// Matches exactly, including case, and returns the position in names, so reordering that array
// changes what callers receive.
int Node::choiceOf(std::string_view key, const char* const* names, std::size_t count,
                   int fallback) const {
    auto n = find(key);
    if (!n) return fallback;
    std::string v = n->text();
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        if (v == names[i]) return int(i);
        // The list is complete only when no name matched, which is the one case that prints it.
        list += (i ? ", " : "") + std::string(names[i]);
    }
    n->failSelf("unknown value \"" + v + "\" (expected " + list + ")");
}

}  // namespace artgen
