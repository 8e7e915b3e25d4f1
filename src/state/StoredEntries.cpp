/*
 * Joins the fixed, per-gun and player setting tables into one list, built on first use, and
 * converts numbers to and from their stored text. The conversions ignore the system's locale, so a
 * file written under one language setting reads the same under another.
 */
#include "state/StoredEntries.h"

#include "platform/input/Bindings.h"
#include "platform/settings/PlayerSettings.h"
#include "state/StoredValues.h"

#include <charconv>

namespace {
// The result is a view into the caller's text and lives no longer than it; text of blanks alone
// gives an empty view.
std::string_view trimmed(std::string_view t) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto first = t.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return t.substr(first, t.find_last_not_of(blanks) - first + 1);
}

template <class T>
std::optional<T> parseNumber(std::string_view text) {
    text = trimmed(text);
    // from_chars takes no leading '+', so one is removed: "+5" reads as 5. "+-5" is left whole and
    // fails, where stripping would have read it as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    T out{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The end check refuses trailing text: "12abc" stops after 12. A number too large for the
    // type, such as 2147483648 for an int, fails through ec.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return out;
}
}  // namespace

const std::vector<LogicalEntry>& allStoredEntries() {
    static const std::vector<LogicalEntry> entries = [] {
        std::vector<LogicalEntry> e;
        for (const StoredEntry& s : kStoredEntries)
            e.push_back({std::string(s.key), s.value, std::string(s.defaultValue), s.plain});
        // Eight guns with thirteen prefixes give 104 entries. Their default is empty because the
        // caller supplies it on each read.
        for (std::string_view gun : kGunNames)
            for (const GunEntryPrefix& p : kGunEntryPrefixes)
                e.push_back({std::string(p.prefix) + std::string(gun), p.value, "", false});
        for (const PlayerSettingEntry& p : playerSettingEntries()) {
            // Switches are kept as 0/1 store ints.
            const StoredValue v = p.kind == PlayerSettingEntry::Kind::Float ? StoredValue::Float
                                  : p.kind == PlayerSettingEntry::Kind::Bindings
                                      ? StoredValue::Bindings
                                      : StoredValue::Integer;
            e.push_back({p.key, v, p.defaultValue, true});
        }
        return e;
    }();
    return entries;
}

// The key alone is not enough: "MusicOn" and "menuIntertitialOnEndShown" each exist both encrypted
// and plain. The pointer stays valid, as the list never changes once built.
const LogicalEntry* findStoredEntry(std::string_view key, bool plain) {
    for (const LogicalEntry& e : allStoredEntries())
        if (e.key == key && e.plain == plain) return &e;
    return nullptr;
}

std::string storedIntText(std::int32_t value) {
    return std::to_string(value);
}

// to_chars writes no terminator, so the string is cut at r.ptr. 0.1f gives "0.1".
std::string storedFloatText(float value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::optional<std::int32_t> parseStoredInt(std::string_view text) {
    return parseNumber<std::int32_t>(text);
}

std::optional<float> parseStoredFloat(std::string_view text) {
    return parseNumber<float>(text);
}

bool isStoredValueText(StoredValue value, std::string_view text) {
    switch (value) {
        case StoredValue::Integer:
            return parseStoredInt(text).has_value();
        case StoredValue::Float:
            return parseStoredFloat(text).has_value();
        case StoredValue::Boolean:
            // Exact match, with no trimming as for numbers: " true" is refused.
            return text == "true" || text == "false" || text == "True" || text == "False";
        case StoredValue::Bindings:
            return Bindings::parseList(text).has_value();
    }
    return false;
}

std::vector<std::string_view> meantStoredTexts(const LogicalEntry& e) {
    if (e.value != StoredValue::Boolean) return {};
    // Tested by prefix because a gun's name ends the key, as in "isGunPurchasedAK47".
    if (e.key.starts_with(stored::isGunPurchased.prefix())) return {"True", "true", "false"};
    if (e.plain) return {"True", "False"};
    return {"true", "false"};
}
