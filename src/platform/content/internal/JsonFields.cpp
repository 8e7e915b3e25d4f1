/*
 * Parses content JSON and carries values between JSON and component fields in both directions.
 * Text goes to a fast parser first; what that declines is scanned for deep nesting and oversized
 * numbers, parsed by nlohmann::json and converted. JsonReader walks the resulting tree with a
 * stack of frames and a matching path used in messages: its values pass sets plain fields and
 * reports mistakes, and its other pass resolves references. JsonWriter goes the other way, filling
 * an nlohmann tree through a stack of pointers to the slot being written.
 */
#include "platform/content/internal/JsonFields.h"

#include "platform/content/AssetLibrary.h"
#include "platform/core/ComponentType.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace content {

namespace {
bool beyondRange(const Json& j);
}

// Words a value for an error message: containers by kind alone, scalars as JSON text, so a string
// appears in quotes and null as "null".
std::string describeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        default: {
            if (beyondRange(value)) return "a number beyond the range of a double";
            // Written as the general library writes it, so messages read as they always did.
            nlohmann::json plain;
            switch (value.type()) {
                case Json::value_t::string: plain = value.text(); break;
                case Json::value_t::boolean: plain = value.get<bool>(); break;
                case Json::value_t::number_integer: plain = value.get<std::int64_t>(); break;
                case Json::value_t::number_unsigned: plain = value.get<std::uint64_t>(); break;
                case Json::value_t::number_float: plain = value.get<double>(); break;
                default: break;
            }
            std::string s = plain.dump();
            // A text over 40 bytes keeps its first 37 and gains three dots, which makes it 40
            // again.
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return s;
        }
    }
}

namespace {
// Stands in for a number the file writes beyond a double's range ("1e999"), so the parser
// (which throws on them) reads the file and the field that holds one reports it by name.
constexpr double kBeyondRange = std::numeric_limits<double>::max();

// 1-based line and column of a byte offset, for messages.
std::string lineColumn(const std::string& text, std::size_t pos) {
    // Columns count bytes from the last newline before pos. For "{", a newline, two spaces and
    // "x", the offset of "x" is 4 and its line starts at 2, which gives "2:3".
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < pos && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return fmt::format("{}:{}", line, pos - lineStart + 1);
}

struct Scan {
    // [begin, end) of each number the file writes beyond a double's range
    std::vector<std::pair<std::size_t, std::size_t>> beyond;
    std::size_t tooDeep = std::string::npos;  // offset of the first bracket too deep
};

// Only a number with an exponent, or one of more digits than a double's range has, can be
// beyond that range; the rest need no closer look.
bool mayBeBeyondRange(std::string_view token) {
    // The largest double has 309 digits, so a limit of 300 errs on the side of a closer look.
    return token.size() > 300 || token.find_first_of("eE") != std::string_view::npos;
}

// One pass over the text as the parser will read it (strings, comments, numbers, brackets):
// finds nesting deeper than the limit and numbers beyond a double's range.
Scan scanJson(const std::string& text) {
    Scan out;
    int depth = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    const char* p = text.data();
    while (i < n) {
        const char c = p[i];
        // Strings and comments are stepped over whole, so brackets and digits inside them count
        // neither as nesting nor as numbers.
        if (c == '"') {
            ++i;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. That step can pass the end of the text, which the min below corrects.
            while (i < n && p[i] != '"')
                i += p[i] == '\\' ? 2 : 1;
            i = std::min(n, i + 1);
        } else if (c == '/' && i + 1 < n && (p[i + 1] == '/' || p[i + 1] == '*')) {
            const bool line = p[i + 1] == '/';
            const std::size_t end = line ? text.find('\n', i + 2) : text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + (line ? 0 : 2);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Takes the whole run of characters a number may contain without checking its grammar;
            // something like "1-2" is left for the parser to refuse.
            const std::size_t start = i++;
            while (i < n && (std::isdigit(static_cast<unsigned char>(p[i])) || p[i] == '.' ||
                             p[i] == 'e' || p[i] == 'E' || p[i] == '+' || p[i] == '-'))
                ++i;
            const std::string_view token(p + start, i - start);
            if (mayBeBeyondRange(token)) {
                errno = 0;
                // strtod returns infinity on overflow, so "1e999" is recorded and "1e5" is not.
                // The copy supplies the terminating zero that a string_view does not promise.
                const double v = std::strtod(std::string(token).c_str(), nullptr);
                if (std::isinf(v)) out.beyond.emplace_back(start, i);
            }
        } else {
            if (c == '[' || c == '{') {
                // The bracket that opens the first level past the limit is the one reported.
                // Stopping here loses nothing, since parseJson gives up on such a text before it
                // uses the number list.
                if (++depth > kMaxJsonNesting) {
                    out.tooDeep = i;
                    break;
                }
            } else if (c == ']' || c == '}') {
                --depth;
            }
            ++i;
        }
    }
    return out;
}

// The text with each number beyond range replaced by the stand-in of its sign.
std::string replaceBeyondRange(const std::string& text, const Scan& scan) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    // The spans are in text order and do not overlap, because the scan added them from left to
    // right. In "[1e999, -1e999]" they are [1, 6) and [8, 14), and the text between and around
    // them is copied unchanged.
    for (auto [begin, end] : scan.beyond) {
        out.append(text, at, begin - at);
        out += fmt::format("{}{:.17g}", text[begin] == '-' ? "-" : "", kBeyondRange);
        at = end;
    }
    out.append(text, at, std::string::npos);
    return out;
}

bool beyondRange(const Json& j) {
    return j.is_number_float() && std::abs(j.get<double>()) >= kBeyondRange;
}

// Converts the tree recursively. The depth stays bounded because parseJson has already refused
// text nested past the limit. Members arrive in nlohmann's sorted key order, not in the order of
// the file.
Json fromLibrary(const nlohmann::json& j) {
    using T = nlohmann::json::value_t;
    switch (j.type()) {
        case T::object: {
            std::vector<std::pair<std::string, Json>> members;
            members.reserve(j.size());
            for (auto& [key, value] : j.items())
                members.emplace_back(key, fromLibrary(value));
            return Json::object(std::move(members));
        }
        case T::array: {
            std::vector<Json> elements;
            elements.reserve(j.size());
            for (const auto& e : j)
                elements.push_back(fromLibrary(e));
            return Json::array(std::move(elements));
        }
        case T::string:
            return Json::string(j.get<std::string>());
        case T::boolean:
            return Json::boolean(j.get<bool>());
        case T::number_integer:
            return Json::integer(j.get<std::int64_t>());
        case T::number_unsigned:
            return Json::unsignedInteger(j.get<std::uint64_t>());
        case T::number_float:
            return Json::floating(j.get<double>());
        default:
            return Json();
    }
}
}  // namespace

std::optional<Json> parseJson(const std::string& text, ContentReport& report) {
    // Plain files (all of the game's) are read in one pass; the rest, and every error, go
    // the general library's way below, which gives them their checks and messages.
    if (Json fast; parseSimpleJson(text, kMaxJsonNesting, fast)) return fast;
    // The depth has to be known before parsing, since the conversion afterwards recurses once per
    // level.
    const Scan scan = scanJson(text);
    if (scan.tooDeep != std::string::npos) {
        report.error(lineColumn(text, scan.tooDeep), "",
                     fmt::format("lists and objects nested deeper than {} levels",
                                 kMaxJsonNesting));
        return std::nullopt;
    }
    // Most files have no number beyond range: they are parsed as they stand, uncopied.
    const std::string rewritten = scan.beyond.empty() ? std::string() : replaceBeyondRange(text, scan);
    const std::string& parsed = scan.beyond.empty() ? text : rewritten;
    try {
        return fromLibrary(nlohmann::json::parse(parsed, nullptr, true, /*ignore_comments=*/true));
    } catch (const nlohmann::json::exception& e) {
        // byte is 1-based and names the last character read. Positions are those of the
        // rewritten text, which differs from the file only inside numbers beyond range.
        std::size_t byte = 0;
        // Only a parse_error carries a position. Other exceptions leave byte at 0 and are reported
        // at 1:1.
        if (const auto* pe = dynamic_cast<const nlohmann::json::parse_error*>(&e)) byte = pe->byte;
        // Turns the 1-based byte into an offset and holds an error at the end of the text to the
        // text's length.
        const std::size_t pos = byte == 0 ? 0 : std::min(byte - 1, parsed.size());
        std::string what = e.what();
        const auto at = what.find("parse error");
        const auto colon = at == std::string::npos ? at : what.find(": ", at);
        if (colon != std::string::npos) what = what.substr(colon + 2);
        report.error(lineColumn(parsed, pos), "", "bad JSON: " + what);
        return std::nullopt;
    }
}

std::optional<Json> readJsonFile(const std::string& dir, const std::string& relative,
                                 ContentReport& report) {
    // Opened at the end so that tellg gives the size, and in binary so that this size matches the
    // bytes read.
    std::ifstream in(dir + "/" + relative, std::ios::binary | std::ios::ate);
    if (!in) {
        report.error("", "", "cannot read the file");
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    std::string text;
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(text.data(), size);
        // Drops the tail if fewer bytes arrived than the size promised.
        text.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        // Not a plain file (or empty): read what it gives.
        in.clear();
        // Seeking may fail on something that is not a plain file. The stream buffer is read
        // directly below, whatever state the seek leaves.
        in.seekg(0);
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    return parseJson(text, report);
}

// ---- reader -----------------------------------------------------------------------------

JsonReader::JsonReader(const Json& root, ContentReport& report, std::string_view object,
                       std::string_view prefix, Pass pass, RefResolver* refs,
                       std::initializer_list<const char*> reserved)
    : report_(report), pass_(pass), refs_(refs) {
    frames_.reserve(8);
    reset(root, object, prefix, reserved);
}

// Points the reader at another root, so one reader can serve many objects. The root is held by
// address and must outlive the reading. Reserved keys count as taken from the start, which keeps
// finish() from reporting keys the caller handles itself.
void JsonReader::reset(const Json& root, std::string_view object, std::string_view prefix,
                       std::initializer_list<const char*> reserved) {
    object_ = object;
    prefix_ = prefix;
    sawReferenceText_ = false;
    path_.clear();
    // The root frame's list of taken keys is kept, with its memory, from one root to the next.
    frames_.resize(1);
    Frame& root_frame = frames_.front();
    root_frame.value = &root;
    root_frame.used.clear();
    if (pass_ == Pass::Values) {
        for (const char* key : reserved)
            root_frame.used.emplace_back(key);
    }
}

// Both passes get false for a root of the wrong kind, but only the values pass reports it, so the
// mistake appears once. beginList and beginStruct follow the same rule.
bool JsonReader::rootIsObject() {
    if (frames_.front().value->is_object()) return true;
    if (values()) fail("expected an object, got " + describeJson(*frames_.front().value));
    return false;
}

// To be called after all fields of the root have been offered, because a key not yet taken is
// reported as unknown.
void JsonReader::finish() {
    if (values() && frames_.front().value->is_object()) unknownKeys(frames_.front());
}

void JsonReader::unknownKeys(const Frame& frame) {
    const auto taken = [&](const std::string& key) {
        return std::find(frame.used.begin(), frame.used.end(), key) != frame.used.end();
    };
    // A first look by index settles the usual question, whether any key is left over, before the
    // members are walked for messages.
    bool any = false;
    for (std::size_t i = 0; i < frame.value->size() && !any; ++i)
        any = !taken(frame.value->keyAt(i));
    if (!any) return;
    for (const auto& [key, value] : frame.value->items()) {
        if (taken(key)) continue;
        // The key goes on the path just long enough for fail() to name it.
        path_.push_back({key.c_str(), 0});
        fail("unknown field");
        path_.pop_back();
    }
}

// Joins the prefix and the path: prefix "BoxCollider" with the segments "size" and index 1 gives
// "BoxCollider.size[1]". A segment without a name is a list index, and an empty prefix gets no
// leading dot.
std::string JsonReader::fieldPath() const {
    std::string out(prefix_);
    for (const Segment& segment : path_) {
        if (!segment.name) {
            out += fmt::format("[{}]", segment.index);
            continue;
        }
        if (!out.empty()) out += '.';
        out += segment.name;
    }
    return out;
}

void JsonReader::fail(const std::string& message) {
    report_.error(std::string(object_), fieldPath(), message);
}

// A missing key is not an error: the result is false, nothing is pushed and the field keeps its
// value. endField must therefore be called only after a true result.
bool JsonReader::beginField(const char* name) {
    Frame& frame = frames_.back();
    if (!frame.value->is_object()) return false;
    auto it = frame.value->find(name);
    if (it == frame.value->end()) return false;
    // Only the values pass reports keys no field took.
    if (values()) frame.used.emplace_back(it.key());
    path_.push_back({name, 0});
    // This push can move the stack's storage, so frame must not be used after it. The iterator
    // points into the JSON tree and stays good.
    frames_.push_back({&*it, {}});
    return true;
}

void JsonReader::endField() {
    frames_.pop_back();
    path_.pop_back();
}

// Like the other plain value methods, this does nothing outside the values pass, and on a mistake
// it reports and leaves v as it was.
void JsonReader::boolean(bool& v) {
    if (!values()) return;
    if (current().is_boolean()) {
        v = current().get<bool>();
    } else {
        fail("expected true or false, got " + describeJson(current()));
    }
}

void JsonReader::integer(std::int64_t& v, std::int64_t min, std::int64_t max) {
    if (!values()) return;
    const Json& j = current();
    std::int64_t value = 0;
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // Checked while still unsigned. 18446744073709551615 would turn into -1 in the cast and
        // could then pass the range check below.
        if (u > static_cast<std::uint64_t>(max)) {
            fail(fmt::format("{} is out of range ({}..{})", u, min, max));
            return;
        }
        value = static_cast<std::int64_t>(u);
    } else if (j.is_number_integer()) {
        value = j.get<std::int64_t>();
    } else if (beyondRange(j)) {
        fail("the number is beyond the range of a double");
        return;
    } else if (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>() &&
               std::abs(j.get<double>()) < 9e18) {
        // A float without a fraction counts as whole, so 5.0 reads as 5 and 1e3 as 1000. The bound
        // of 9e18 lies under 2^63, about 9.22e18, so this cast cannot overflow.
        value = static_cast<std::int64_t>(j.get<double>());
    } else {
        fail("expected a whole number, got " + describeJson(j));
        return;
    }
    if (value < min || value > max) {
        fail(fmt::format("{} is out of range ({}..{})", value, min, max));
        return;
    }
    v = value;
}

void JsonReader::number(double& v, bool singlePrecision) {
    if (!values()) return;
    const Json& j = current();
    if (beyondRange(j)) {
        fail("the number is beyond the range of a double");
    } else if (j.is_number() && singlePrecision &&
               std::abs(j.get<double>()) > std::numeric_limits<float>::max()) {
        fail(fmt::format("{} is beyond the range of a 32-bit float", describeJson(j)));
    } else if (j.is_number()) {
        v = j.get<double>();
    } else {
        fail("expected a number, got " + describeJson(current()));
    }
}

void JsonReader::rangedNumber(double& v, bool singlePrecision, FieldRange range) {
    if (!values()) return;
    double read = v;
    // number() returns nothing, so a grown error count is the sign that it failed. Its message is
    // then the only one for this field.
    const std::size_t before = report_.count();
    number(read, singlePrecision);
    if (report_.count() != before) return;
    // Both bounds are inclusive. The negated form also refuses a NaN, for which either comparison
    // would be false.
    if (!(read >= range.min && read <= range.max)) {
        fail(fmt::format("{} is out of range ({}..{})", describeJson(current()), range.min,
                         range.max));
        return;
    }
    v = read;
}

void JsonReader::text(std::string& v) {
    if (!values()) return;
    if (current().is_string()) {
        v = current().get<std::string>();
    } else {
        fail("expected a string, got " + describeJson(current()));
    }
}

namespace {
// count numbers from a JSON list into out; false when it is not such a list.
bool numbers(const Json& j, float* out, std::size_t count) {
    // The length is tested before anything is written, but a bad element leaves out partly filled.
    // Callers therefore pass a temporary and copy it on success.
    if (!j.is_array() || j.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number() ||
            !(std::abs(j[i].get<double>()) <= std::numeric_limits<float>::max()))
            return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool hexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 255, so the six-digit form is opaque.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Each step reads the two digits after i. "#FF8000" gives 255 at i = 0, 128 at i = 2 and 0 at
    // i = 4, and stops at i = 6.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}
}  // namespace

// Called ahead of the list checks so that an oversized number gets its own message instead of a
// complaint about the shape of the list. It looks at the value itself and one level into a list.
bool JsonReader::refuseBeyondRange() {
    const Json& j = current();
    const bool beyond = beyondRange(j) || (j.is_array() && std::any_of(j.begin(), j.end(),
                                                                        [](const Json& e) {
                                                                            return beyondRange(e);
                                                                        }));
    if (beyond) fail("a number is beyond the range of a double");
    return beyond;
}

void JsonReader::floats(float* v, int count) {
    if (!values() || refuseBeyondRange()) return;
    // There is room for four values, so count must not be above 4.
    float tmp[4];
    if (!numbers(current(), tmp, static_cast<std::size_t>(count))) {
        fail(fmt::format("expected a list of {} numbers, got {}", count, describeJson(current())));
        return;
    }
    std::copy(tmp, tmp + count, v);
}

void JsonReader::rotation(Quaternion& q) {
    if (!values() || refuseBeyondRange()) return;
    float e[3];
    if (!numbers(current(), e, 3)) {
        fail("expected Euler angles [x, y, z] in degrees, got " + describeJson(current()));
        return;
    }
    q = Quaternion::euler(e[0], e[1], e[2]);
}

void JsonReader::color(Color& c) {
    if (!values() || refuseBeyondRange()) return;
    const Json& j = current();
    float rgba[4] = {0, 0, 0, 1};
    // A list of three keeps the alpha of 1 set above. For a list of four the first attempt fails
    // on the length and leaves rgba untouched.
    if (numbers(j, rgba, 3) || numbers(j, rgba, 4)) {
        c = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
        return;
    }
    if (j.is_string() && hexColor(j.get<std::string>(), c)) return;
    fail("expected [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\", got " + describeJson(j));
}

void JsonReader::enumeration(std::int64_t& v, const EnumInfo* info) {
    if (!values()) return;
    const Json& j = current();
    if (!info) {
        // An enum nobody named yet still loads by number.
        if (j.is_number_integer()) {
            v = j.get<std::int64_t>();
        } else {
            fail("expected a number (this enum has no names), got " + describeJson(j));
        }
        return;
    }
    auto names = [info] {
        std::string list;
        for (auto& e : info->entries)
            list += (list.empty() ? "" : ", ") + e.name;
        return list;
    };
    // Returns false only for a value that is not a string, which the caller then reports. An
    // unknown name is reported here and returns true, so it does not get a second message.
    auto lookup = [&](const Json& name, std::int64_t& out) {
        if (!name.is_string()) return false;
        const EnumInfo::Entry* e = info->byName(name.get<std::string>());
        if (!e) {
            fail(fmt::format("unknown {} {} (one of: {})", info->typeName, describeJson(name),
                             names()));
            out = 0;
            return true;  // reported
        }
        out = e->value;
        return true;
    };
    std::int64_t value = 0;
    // Errors are counted from here so that v changes only if the whole value was good, while a
    // list still has each of its bad names reported.
    const std::size_t before = report_.count();
    if (j.is_string()) {
        lookup(j, value);
    } else if (info->flags && j.is_array()) {
        for (auto& name : j) {
            std::int64_t bit = 0;
            if (!lookup(name, bit)) {
                fail(fmt::format("expected {} names, got {}", info->typeName, describeJson(name)));
            }
            // Flag names combine by bits: names worth 1 and 4 give 5, and an empty list gives 0.
            value |= bit;
        }
    } else {
        fail(fmt::format("expected a {} name{}, got {}", info->typeName,
                         info->flags ? " or a list of names" : "", describeJson(j)));
    }
    if (report_.count() == before) v = value;
}

bool JsonReader::beginList(std::size_t& count) {
    if (!current().is_array()) {
        if (values()) fail("expected a list, got " + describeJson(current()));
        return false;
    }
    count = current().size();
    return true;
}

// The index must be below the count that beginList gave. The segment has no name, which makes
// fieldPath print it as an index.
bool JsonReader::beginElement(std::size_t index) {
    path_.push_back({nullptr, index});
    frames_.push_back({&current()[index], {}});
    return true;
}

void JsonReader::endElement() {
    frames_.pop_back();
    path_.pop_back();
}

// Pushes no frame, because the struct uses the one its field or element pushed. endStruct must run
// while that frame is still on top, as it checks the keys taken there.
bool JsonReader::beginStruct() {
    if (!current().is_object()) {
        if (values()) fail("expected an object, got " + describeJson(current()));
        return false;
    }
    return true;
}

void JsonReader::endStruct() {
    if (values()) unknownKeys(frames_.back());
}

// The two passes share the work. The values pass clears the reference on null, checks the kind of
// value and notes that the root holds reference text. The other pass turns the text into an object
// through refs_ and stores its slot and generation; on failure both keep their old values.
void JsonReader::reference(const RefTarget& target, std::uint32_t& slot,
                           std::uint32_t& generation) {
    const Json& j = current();
    if (values()) {
        if (j.is_null()) {
            slot = generation = 0;
        } else if (j.is_string()) {
            sawReferenceText_ = true;
        } else {
            fail("expected a reference such as \"#id\" or \"@Template\", got " + describeJson(j));
        }
        return;
    }
    // Null was dealt with in the values pass, and any other kind was reported there.
    if (!j.is_string()) return;
    std::string error;
    Object* o = nullptr;
    if (refs_) {
        o = refs_->resolve(j.text(), target, error);
    } else {
        error = "references cannot be used here";
    }
    if (!o) {
        fail(error);
        return;
    }
    slot = o->slot();
    generation = o->generation();
}

void JsonReader::asset(const std::type_info& type, std::shared_ptr<void>& value) {
    if (!values()) return;
    const Json& j = current();
    // Null comes before the search for a loader, so it clears the field even when assets of this
    // type cannot be loaded.
    if (j.is_null()) {
        value.reset();
        return;
    }
    const std::string* kind = AssetLibrary::kindOf(type);
    if (!kind) {
        fail(fmt::format("no assets of type {} can be loaded", detail::readableTypeName(type)));
        return;
    }
    if (!j.is_string()) {
        fail(fmt::format("expected a {} name, got {}", *kind, describeJson(j)));
        return;
    }
    auto found = AssetLibrary::resolve(type, j.get<std::string>());
    if (!found) {
        fail(fmt::format("unknown {} {}", *kind, describeJson(j)));
        return;
    }
    value = std::move(found);
}

void JsonReader::unsupported(const std::type_info& type) {
    if (values()) {
        fail(fmt::format("fields of type {} cannot be set from content",
                         detail::readableTypeName(type)));
    }
}

// ---- writer -----------------------------------------------------------------------------

namespace {
// The shortest decimal that reads back as the same float, so 0.1f is written 0.1.
double tidy(float f) {
    char buf[32];
    // Without a precision, to_chars gives the shortest text that identifies the float. 0.1f
    // widened directly would be 0.10000000149011612; going through "0.1" gives the double that
    // prints as 0.1.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return f;
    return std::strtod(std::string(buf, end).c_str(), nullptr);
}
}  // namespace

using WrittenJson = nlohmann::json;

bool JsonWriter::beginField(const char* name) {
    WrittenJson& obj = top();
    // A slot that is not yet an object becomes one on its first field, so the root needs no
    // separate start.
    if (!obj.is_object()) obj = WrittenJson::object();
    // The pointer stays good while sibling fields are added, because nlohmann::json keeps object
    // members in a map whose nodes do not move.
    stack_.push_back(&obj[name]);
    return true;
}

void JsonWriter::number(double& v, bool singlePrecision) {
    top() = singlePrecision ? tidy(static_cast<float>(v)) : v;
}

void JsonWriter::floats(float* v, int count) {
    WrittenJson list = WrittenJson::array();
    for (int i = 0; i < count; ++i)
        list.push_back(tidy(v[i]));
    top() = std::move(list);
}

void JsonWriter::rotation(Quaternion& q) {
    // Written as Euler angles in degrees, the form JsonReader::rotation expects. Rounding to four
    // decimals turns 89.99999 into 90.
    const Vector3 e = q.eulerAngles();
    float angles[3] = {e.x, e.y, e.z};
    for (float& a : angles)
        a = std::round(a * 1e4f) / 1e4f;  // hide float noise
    floats(angles, 3);
}

void JsonWriter::color(Color& c) {
    float rgba[4] = {c.r, c.g, c.b, c.a};
    floats(rgba, 4);
}

void JsonWriter::enumeration(std::int64_t& v, const EnumInfo* info) {
    if (!info) {
        top() = v;
        return;
    }
    // An exact match comes first, so a named combination of flags is written as its one name and
    // not taken apart.
    if (auto* e = info->byValue(v)) {
        top() = e->name;
        return;
    }
    if (info->flags) {
        WrittenJson names = WrittenJson::array();
        std::int64_t left = v;
        for (auto& e : info->entries) {
            // An entry worth 0 would match any value, so it is skipped. With entries 1, 2 and 4,
            // the value 5 takes 1, passes over 2 and takes 4, which leaves 0.
            if (e.value != 0 && (left & e.value) == e.value) {
                names.push_back(e.name);
                left &= ~e.value;
            }
        }
        // Bits left over mean the names do not cover the value: 6 with entries 1 and 2 leaves 4
        // and is written as a number below. A 0 without a name becomes an empty list, which reads
        // back as 0.
        if (left == 0) {
            top() = std::move(names);
            return;
        }
    }
    top() = v;  // no name fits; reading it back reports it
}

// The count is left as the caller gave it, whereas the reader sets it from the file.
bool JsonWriter::beginList(std::size_t&) {
    top() = WrittenJson::array();
    return true;
}

bool JsonWriter::beginElement(std::size_t) {
    top().push_back(nullptr);
    // Appending another element to the same list may move this one, so each element must be ended
    // before the next begins.
    stack_.push_back(&top().back());
    return true;
}

bool JsonWriter::beginStruct() {
    // Set at once so that a struct with no fields is still written as an empty object, which the
    // reader accepts, and not as null.
    top() = WrittenJson::object();
    return true;
}
}  // namespace content
