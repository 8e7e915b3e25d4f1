#pragma once
// The parsed form of a content file: a read-only JSON tree that content reads fields from.
// It answers the questions the readers ask the way the general JSON library would for the
// same text (number kinds, an object's keys in sorted order, the last of duplicate keys), so
// every check and message reads the same; it is only cheaper to build and to look keys up in.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace content {

class JsonParser;

class Json {
public:
    enum class value_t : std::uint8_t {
        null,
        object,
        array,
        string,
        boolean,
        number_integer,
        number_unsigned,
        number_float
    };

    Json() = default;
    static Json boolean(bool v);
    static Json integer(std::int64_t v);
    static Json unsignedInteger(std::uint64_t v);
    static Json floating(double v);
    static Json string(std::string v);
    // elements in file order
    static Json array(std::vector<Json> elements);
    // members in file order; of equal keys the last is kept
    static Json object(std::vector<std::pair<std::string, Json>> members);
    // the same from keys and values side by side (equal sizes)
    static Json object(std::vector<std::string> keys, std::vector<Json> values);

    value_t type() const { return type_; }
    bool is_null() const { return type_ == value_t::null; }
    bool is_object() const { return type_ == value_t::object; }
    bool is_array() const { return type_ == value_t::array; }
    bool is_string() const { return type_ == value_t::string; }
    bool is_boolean() const { return type_ == value_t::boolean; }
    bool is_number() const {
        return type_ == value_t::number_integer || type_ == value_t::number_unsigned ||
               type_ == value_t::number_float;
    }
    bool is_number_integer() const {
        return type_ == value_t::number_integer || type_ == value_t::number_unsigned;
    }
    bool is_number_unsigned() const { return type_ == value_t::number_unsigned; }
    bool is_number_float() const { return type_ == value_t::number_float; }

    // Numbers convert as a static_cast from what the file wrote; other kinds give their own
    // value (callers ask only after checking the kind).
    template <class T>
    T get() const {
        if constexpr (std::is_same_v<T, std::string>) {
            return text_;
        } else if constexpr (std::is_same_v<T, bool>) {
            return number_.b;
        } else {
            static_assert(std::is_arithmetic_v<T>);
            switch (type_) {
                case value_t::number_integer:
                    return static_cast<T>(number_.i);
                case value_t::number_unsigned:
                    return static_cast<T>(number_.u);
                case value_t::number_float:
                    return static_cast<T>(number_.d);
                default:
                    return T{};
            }
        }
    }
    const std::string& text() const { return text_; }

    // Lists and objects: the number of elements or members.
    std::size_t size() const { return items_.size(); }
    // A list's element.
    const Json& operator[](std::size_t i) const { return items_[i]; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Json;
        using difference_type = std::ptrdiff_t;
        using pointer = const Json*;
        using reference = const Json&;
        const_iterator(const Json* owner, std::size_t i) : owner_(owner), i_(i) {}
        const Json& operator*() const { return owner_->items_[i_]; }
        const Json* operator->() const { return &owner_->items_[i_]; }
        // An object member's key.
        const std::string& key() const { return owner_->keys_[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const Json* owner_;
        std::size_t i_;
    };
    // Elements of a list, values of an object (in key order).
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, items_.size()}; }
    // The member with this key, or end(); end() for anything but an object.
    const_iterator find(std::string_view key) const;

    // An object's members in key order (the order the library keeps them in).
    struct Member {
        const std::string& key;
        const Json& value;
    };
    class Members {
    public:
        explicit Members(const Json& j);
        struct iterator {
            const Json* j;
            const std::size_t* i;
            Member operator*() const { return {j->keys_[*i], j->items_[*i]}; }
            iterator& operator++() {
                ++i;
                return *this;
            }
            bool operator!=(const iterator& o) const { return i != o.i; }
        };
        iterator begin() const { return {&j_, order_.data()}; }
        iterator end() const { return {&j_, order_.data() + order_.size()}; }

    private:
        const Json& j_;
        std::vector<std::size_t> order_;
    };
    Members items() const { return Members(*this); }
    // An object's members in file order, for a quick pass that needs no order.
    const std::string& keyAt(std::size_t i) const { return keys_[i]; }

private:
    friend class JsonParser;  // fills nodes in place

    value_t type_ = value_t::null;
    union {
        bool b;
        std::int64_t i;
        std::uint64_t u;
        double d;
    } number_{};
    std::string text_;
    std::vector<Json> items_;        // list elements, or object values
    std::vector<std::string> keys_;  // object keys in file order, each once, beside items_
};

// Parses the text as the general JSON library does (comments allowed), into out. False, with
// out unspecified, for text it leaves to that library: anything unusual (code point escapes,
// bytes beyond ASCII, NUL, a byte-order mark, a number beyond a double's range), bad syntax,
// or nesting deeper than maxNesting.
bool parseSimpleJson(const std::string& text, int maxNesting, Json& out);

}  // namespace content
