/*
 * Builds JSON values, looks up their members and parses the plainer part of JSON text straight
 * into them. An object is kept as two parallel lists, keys_ and items_, in text order; a sorted
 * index gives key order where it is wanted. parseSimpleJson runs a JsonParser over the text, whose
 * methods share one cursor, p_, and return false as soon as they meet something they don't handle.
 * False therefore means "not read here" rather than "bad JSON", and the value may then be half
 * filled.
 */
#include "platform/content/internal/JsonValue.h"

#include <algorithm>
#include <charconv>

namespace content {

// The tag in type_ and the number_ field set here belong together: whoever reads number_ has to
// pick the field by type_. The parser writes the same pairs directly.
Json Json::boolean(bool v) {
    Json j;
    j.type_ = value_t::boolean;
    j.number_.b = v;
    return j;
}

Json Json::integer(std::int64_t v) {
    Json j;
    j.type_ = value_t::number_integer;
    j.number_.i = v;
    return j;
}

// Parsed whole numbers without a minus sign take this form, so 5 is unsigned and -5 is signed;
// code that tests for integers has to expect both.
Json Json::unsignedInteger(std::uint64_t v) {
    Json j;
    j.type_ = value_t::number_unsigned;
    j.number_.u = v;
    return j;
}

Json Json::floating(double v) {
    Json j;
    j.type_ = value_t::number_float;
    j.number_.d = v;
    return j;
}

Json Json::string(std::string v) {
    Json j;
    j.type_ = value_t::string;
    j.text_ = std::move(v);
    return j;
}

Json Json::array(std::vector<Json> elements) {
    Json j;
    j.type_ = value_t::array;
    j.items_ = std::move(elements);
    return j;
}

Json Json::object(std::vector<std::pair<std::string, Json>> members) {
    std::vector<std::string> keys;
    std::vector<Json> values;
    keys.reserve(members.size());
    values.reserve(members.size());
    for (auto& [key, value] : members) {
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
    }
    return object(std::move(keys), std::move(values));
}

// keys[i] names values[i], so both lists must have the same length; only the length of keys is
// looked at. Survivors keep their relative order, and a repeated key keeps its last position: keys
// a, b, a with values 1, 2, 3 become b, a with 2, 3.
Json Json::object(std::vector<std::string> keys, std::vector<Json> values) {
    Json j;
    j.type_ = value_t::object;
    const std::size_t n = keys.size();
    // The last of equal keys wins, as in the library. Small objects (nearly all) look ahead;
    // big ones find repeats by sorting.
    std::vector<bool> repeated(n, false);
    bool any = false;
    if (n > 32) {
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = i;
        // Stability keeps equal keys in text order, so in the pass below each one followed by an
        // equal neighbour is an earlier copy and gets marked, while the last of the run stays.
        // With keys a, b, a the order is 0, 2, 1 and only index 0 is marked.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (keys[order[i]] == keys[order[i + 1]]) any = repeated[order[i]] = true;
        }
    } else {
        // At most 32 keys get here, so comparing each with the later ones costs no more than 496
        // comparisons.
        for (std::size_t k = 0; k < n; ++k) {
            for (std::size_t l = k + 1; l < n && !repeated[k]; ++l)
                repeated[k] = keys[l] == keys[k];
            any = any || repeated[k];
        }
    }
    // Without repeats both lists are taken over whole, with no move per element.
    if (!any) {
        j.keys_ = std::move(keys);
        j.items_ = std::move(values);
        return j;
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (repeated[k]) continue;
        j.keys_.push_back(std::move(keys[k]));
        j.items_.push_back(std::move(values[k]));
    }
    return j;
}

// A linear search that gives end() for a missing key and for anything that isn't an object.
// Objects are built without repeated keys, so the first match is the only one.
Json::const_iterator Json::find(std::string_view key) const {
    if (type_ != value_t::object) return end();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) return {this, i};
    }
    return end();
}

// Sorts indexes rather than members, so the value itself stays in text order: keys b, a give
// order_ 1, 0.
Json::Members::Members(const Json& j) : j_(j), order_(j.keys_.size()) {
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    std::sort(order_.begin(), order_.end(),
              [&](std::size_t a, std::size_t b) { return j.keys_[a] < j.keys_[b]; });
}

// A recursive-descent reader of the plain JSON the content files are written in. It gives up
// (returns false) on anything it is not sure to read exactly as the general library would.
// It fills each node in place (out is a fresh null node).
class JsonParser {
public:
    // The parser keeps pointers into text, which must outlive it unchanged. Depth counts from 1
    // for the outermost list or object, hence one slot more than maxNesting; the clamp keeps a
    // negative limit from turning into a huge size.
    JsonParser(const std::string& text, int maxNesting)
        : p_(text.data()),
          end_(text.data() + text.size()),
          maxNesting_(maxNesting),
          scratch_(static_cast<std::size_t>(std::max(maxNesting, 0)) + 1) {}

    // Accepts exactly one value with space or comments around it; empty text, or anything left
    // after the value, gives false.
    bool document(Json& out) {
        if (!skipSpace() || p_ == end_) return false;
        if (!value(out, 0)) return false;
        return skipSpace() && p_ == end_;
    }

private:
    // Whitespace and comments; false on a comment the library would refuse or read otherwise.
    bool skipSpace() {
        // True means p_ is at the next significant character or at the end of the text, so callers
        // still have to test for end_ before reading.
        while (p_ != end_) {
            const char c = *p_;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++p_;
            } else if (c == '/') {
                if (end_ - p_ < 2) return false;
                if (p_[1] == '/') {
                    p_ += 2;
                    // The line break is left for the outer loop, and the end of the text closes
                    // the comment too.
                    while (p_ != end_ && *p_ != '\n' && *p_ != '\r') {
                        if (*p_ == '\0') return false;
                        ++p_;
                    }
                } else if (p_[1] == '*') {
                    p_ += 2;
                    for (;;) {
                        if (end_ - p_ < 2) return false;
                        if (*p_ == '\0') return false;
                        if (p_[0] == '*' && p_[1] == '/') break;
                        ++p_;
                    }
                    p_ += 2;
                } else {
                    return false;
                }
            } else {
                return true;
            }
        }
        return true;
    }

    // depth is the number of lists and objects already open around this value. With a limit of 2,
    // [[1]] is read and [[[1]]] is refused at depth 3.
    bool value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return object(out, depth + 1);
            case '[':
                return array(out, depth + 1);
            case '"':
                out.type_ = Json::value_t::string;
                return string(out.text_);
            case 't':
                out.type_ = Json::value_t::boolean;
                out.number_.b = true;
                return literal("true");
            case 'f':
                out.type_ = Json::value_t::boolean;
                out.number_.b = false;
                return literal("false");
            case 'n':
                // Sets no type, relying on out being a fresh null node.
                return literal("null");
            default:
                return number(out);
        }
    }

    // Doesn't look at what follows the word: "truex" matches here, and the caller then fails on
    // the x, where it needs a separator, a closing bracket or the end.
    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // Members and elements are read into scratch lists kept per depth, then moved into lists
    // of their exact size: one allocation per list instead of one per growth step.
    bool object(Json& out, int depth) {
        // Has to come before scratch(depth): it bounds both the recursion and the index into
        // scratch_.
        if (depth > maxNesting_) return false;
        ++p_;  // {
        if (!skipSpace()) return false;
        out.type_ = Json::value_t::object;
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        Scratch& s = scratch(depth);
        const std::size_t keysFrom = s.keys.size(), valuesFrom = s.values.size();
        for (;;) {
            // Also reached after a comma, so a trailing comma as in {"a":1,} is refused.
            if (p_ == end_ || *p_ != '"') return false;
            s.keys.emplace_back();
            if (!string(s.keys.back()) || !skipSpace() || p_ == end_ || *p_ != ':') return false;
            ++p_;
            if (!skipSpace()) return false;
            s.values.emplace_back();
            // The reference to values.back() stays good during the recursion because nested lists
            // only grow the scratch lists of greater depths.
            if (!value(s.values.back(), depth) || !skipSpace() || p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                if (!skipSpace()) return false;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            // Goes through Json::object so that repeated keys are dropped here as well.
            Json made = Json::object(take(s.keys, keysFrom), take(s.values, valuesFrom));
            out.keys_ = std::move(made.keys_);
            out.items_ = std::move(made.items_);
            return true;
        }
    }

    bool array(Json& out, int depth) {
        if (depth > maxNesting_) return false;
        ++p_;  // [
        if (!skipSpace()) return false;
        out.type_ = Json::value_t::array;
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        Scratch& s = scratch(depth);
        const std::size_t from = s.values.size();
        for (;;) {
            // After a comma another element must follow: in [1,] the bracket reaches number(),
            // which refuses it.
            s.values.emplace_back();
            if (!value(s.values.back(), depth) || !skipSpace() || p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                if (!skipSpace()) return false;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            out.items_ = take(s.values, from);
            return true;
        }
    }

    struct Scratch {
        std::vector<std::string> keys;
        std::vector<Json> values;
    };
    // Sized once for every depth allowed, so a list's scratch stays put while deeper lists
    // are read.
    Scratch& scratch(int depth) { return scratch_[static_cast<std::size_t>(depth)]; }
    // Moves list[from..] out into a list of its own and drops it from the scratch list.
    template <class T>
    static std::vector<T> take(std::vector<T>& list, std::size_t from) {
        std::vector<T> out(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(from)),
                           std::make_move_iterator(list.end()));
        // Drops the moved-from entries but keeps the capacity, which the next list at this depth
        // reuses.
        list.resize(from);
        return out;
    }

    // ASCII text and the short escapes; \u escapes are left to the library.
    bool string(std::string& out) {
        ++p_;  // "
        const char* start = p_;
        // Copies everything up to the first backslash in one go; the second loop only has work
        // when there is an escape.
        while (p_ != end_ && *p_ != '"' && *p_ != '\\') {
            const auto c = static_cast<unsigned char>(*p_);
            if (c < 0x20 || c >= 0x80) return false;
            ++p_;
        }
        out.assign(start, p_);
        while (p_ != end_ && *p_ != '"') {
            const auto c = static_cast<unsigned char>(*p_);
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                out += static_cast<char>(c);
                ++p_;
                continue;
            }
            if (end_ - p_ < 2) return false;
            switch (p_[1]) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: return false;
            }
            p_ += 2;
        }
        if (p_ == end_) return false;
        ++p_;  // "
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? as the library reads it: a whole number
    // that fits is signed (negative) or unsigned, anything else a double.
    bool number(Json& out) {
        const char* start = p_;
        const char* q = p_;
        if (q != end_ && *q == '-') ++q;
        if (q == end_ || !digit(*q)) return false;
        // A leading zero ends the integer part, so 01 stops before the 1 and the caller refuses
        // it.
        if (*q == '0') {
            ++q;
        } else {
            while (q != end_ && digit(*q))
                ++q;
        }
        bool whole = true;
        if (q != end_ && *q == '.') {
            whole = false;
            ++q;
            if (q == end_ || !digit(*q)) return false;
            while (q != end_ && digit(*q))
                ++q;
        }
        if (q != end_ && (*q == 'e' || *q == 'E')) {
            whole = false;
            ++q;
            if (q != end_ && (*q == '+' || *q == '-')) ++q;
            if (q == end_ || !digit(*q)) return false;
            while (q != end_ && digit(*q))
                ++q;
        }
        p_ = q;
        // A whole number too big for 64 bits falls through to the double: 18446744073709551615
        // stays unsigned, 18446744073709551616 becomes a double. 5.0 and 5e0 are doubles from the
        // start.
        if (whole) {
            if (*start == '-') {
                std::int64_t v = 0;
                auto [ptr, ec] = std::from_chars(start, q, v);
                if (ec == std::errc() && ptr == q) {
                    out.type_ = Json::value_t::number_integer;
                    out.number_.i = v;
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                auto [ptr, ec] = std::from_chars(start, q, v);
                if (ec == std::errc() && ptr == q) {
                    out.type_ = Json::value_t::number_unsigned;
                    out.number_.u = v;
                    return true;
                }
            }
        }
        // Correctly rounded, as the library's reading is, and free of the locale. Beyond a
        // double's range (either way) is left to the library's path.
        double d = 0;
        auto [ptr, ec] = std::from_chars(start, q, d);
        // 1e999 and 1e-999 both end here as out of range.
        if (ec != std::errc() || ptr != q) return false;
        out.type_ = Json::value_t::number_float;
        out.number_.d = d;
        return true;
    }

    const char* p_;
    const char* end_;
    int maxNesting_;
    std::vector<Scratch> scratch_;  // by depth, 1..maxNesting_
};

bool parseSimpleJson(const std::string& text, int maxNesting, Json& out) {
    // The parser needs a null node to start from, whatever out held before.
    out = Json();
    return JsonParser(text, maxNesting).document(out);
}

}  // namespace content
