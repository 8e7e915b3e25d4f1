#include "state/PrefsTool.h"

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"
#include "state/GameEntries.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "state/StoredEntries.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

namespace fs = std::filesystem;

namespace {
constexpr const char* kUsage =
    "usage: tormevik prefs list | get KEY [--plain] | set KEY VALUE [--plain] | export FILE | "
    "import FILE";
constexpr const char* kFormatTag = "tormevik-prefs";
constexpr int kFormatVersion = 1;

std::string label(const LogicalEntry& e) {
    return e.plain ? e.key + " (plain)" : e.key;
}

const char* valueForm(StoredValue v) {
    switch (v) {
        case StoredValue::Integer:
            return "a whole number";
        case StoredValue::Float:
            return "a decimal number";
        case StoredValue::Boolean:
            return "true, false, True or False";
        case StoredValue::Bindings:
            return "keys or mouse controls such as \"Mouse Right, Z\" (at most two)";
    }
    return "";
}

// `text` has been checked with isStoredValueText.
void writeEntry(const LogicalEntry& e, const std::string& text) {
    if (!e.plain) {
        SecurePrefs::SetString(e.key, text, Global::PASSWORD);
    } else if (e.value == StoredValue::Integer) {
        Settings::store().setInt(storeKey(e), *parseStoredInt(text));
    } else if (e.value == StoredValue::Float) {
        Settings::store().setFloat(storeKey(e), *parseStoredFloat(text));
    } else {
        Settings::store().setString(storeKey(e), text);
    }
}

class Tool {
public:
    Tool(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

    int fail(std::string_view message) const {
        fmt::print(err_, "tormevik prefs: {}\n", message);
        return 1;
    }
    int usage(std::string_view message) const {
        fmt::print(err_, "tormevik prefs: {}\n{}\n", message, kUsage);
        return 2;
    }

    const LogicalEntry* entry(const std::string& key, bool plain) const {
        return findStoredEntry(key, plain);
    }
    int unknown(const std::string& key, bool plain) const {
        return fail(fmt::format("'{}' is not {}entry the game keeps", key,
                                plain ? "a plain " : "an encrypted "));
    }

    int list() const {
        std::set<std::string> known;
        for (const LogicalEntry& e : allStoredEntries()) {
            known.insert(storeKey(e));
            if (!storedEntryPresent(e)) continue;
            if (const auto v = readStoredEntry(e)) {
                fmt::print(out_, "{} = {}\n", label(e), *v);
            } else {
                fmt::print(out_, "{}: cannot be decrypted with this build's password\n", label(e));
            }
        }
        for (const std::string& k : Settings::store().keys())
            if (!known.contains(k)) fmt::print(out_, "unknown entry {} (value not shown)\n", k);
        return 0;
    }

    int get(const std::string& key, bool plain) const {
        const LogicalEntry* e = entry(key, plain);
        if (!e) return unknown(key, plain);
        if (!storedEntryPresent(*e)) return fail(fmt::format("{} is not set", label(*e)));
        const auto v = readStoredEntry(*e);
        if (!v)
            return fail(
                fmt::format("{} cannot be decrypted with this build's password", label(*e)));
        fmt::print(out_, "{}\n", *v);
        return 0;
    }

    int set(const std::string& key, const std::string& value, bool plain) const {
        const LogicalEntry* e = entry(key, plain);
        if (!e) return unknown(key, plain);
        if (!isStoredValueText(e->value, value))
            return fail(
                fmt::format("{} takes {}, not '{}'", label(*e), valueForm(e->value), value));
        writeEntry(*e, value);
        return Settings::store().save() ? 0 : fail("could not save (see the line above)");
    }

    int exportTo(const fs::path& file) const {
        nlohmann::json entries = nlohmann::json::array();
        int skipped = 0;
        for (const LogicalEntry& e : allStoredEntries()) {
            if (!storedEntryPresent(e)) continue;
            const auto v = readStoredEntry(e);
            if (!v) {
                ++skipped;
                continue;
            }
            nlohmann::json j = {{"key", e.key}, {"value", *v}};
            if (e.plain) j["plain"] = true;
            entries.push_back(std::move(j));
        }
        const nlohmann::json doc = {
            {"format", kFormatTag}, {"version", kFormatVersion}, {"entries", entries}};

        // Written beside the target and renamed over it, so a failed export leaves the old one.
        const fs::path tmp = file.string() + ".part";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f << doc.dump(2) << '\n';
            f.close();
            if (!f) return fail(fmt::format("cannot write {}", tmp.string()));
        }
        std::error_code ec;
        fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write, ec);
        fs::rename(tmp, file, ec);
        if (ec) {
            fs::remove(tmp, ec);
            return fail(fmt::format("cannot write {}: {}", file.string(), ec.message()));
        }
        fmt::print(out_, "exported {} entries to {}\n", entries.size(), file.string());
        if (skipped > 0)
            fmt::print(err_, "tormevik prefs: left out {} entries that cannot be decrypted\n",
                       skipped);
        return 0;
    }

    int importFrom(const fs::path& file) const {
        std::ifstream f(file, std::ios::binary);
        if (!f) return fail(fmt::format("cannot read {}", file.string()));
        nlohmann::json doc = nlohmann::json::parse(f, nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded() || !doc.is_object() || doc.value("format", "") != kFormatTag ||
            !doc.contains("entries") || !doc["entries"].is_array())
            return fail(fmt::format("{} is not a prefs export", file.string()));
        if (!doc["version"].is_number_integer() || doc["version"].get<int>() != kFormatVersion)
            return fail(fmt::format("{} has a version this build does not read", file.string()));

        // Everything is checked before anything is written: a bad file changes nothing.
        std::vector<std::pair<const LogicalEntry*, std::string>> writes;
        std::size_t index = 0;
        for (const nlohmann::json& j : doc["entries"]) {
            ++index;
            const bool shapeOk = j.is_object() && j.contains("key") && j["key"].is_string() &&
                                 j.contains("value") && j["value"].is_string() &&
                                 (!j.contains("plain") || j["plain"].is_boolean());
            if (!shapeOk)
                return fail(
                    fmt::format("{}: entry {} is not of the form "
                                "{{\"key\": ..., \"value\": ..., \"plain\": ...}}",
                                file.string(), index));
            const std::string key = j["key"].get<std::string>();
            const bool plain = j.value("plain", false);
            const LogicalEntry* e = entry(key, plain);
            if (!e) return unknown(key, plain);
            std::string value = j["value"].get<std::string>();
            if (!isStoredValueText(e->value, value))
                return fail(
                    fmt::format("{}: {} takes {}", file.string(), label(*e), valueForm(e->value)));
            writes.emplace_back(e, std::move(value));
        }
        for (const auto& [e, value] : writes)
            writeEntry(*e, value);
        if (!Settings::store().save()) return fail("could not save (see the line above)");
        fmt::print(out_, "imported {} entries from {}\n", writes.size(), file.string());
        return 0;
    }

private:
    std::FILE* out_;
    std::FILE* err_;
};
}  // namespace

int runPrefsTool(const std::vector<std::string>& args, const std::string& dataDir, std::FILE* out,
                 std::FILE* err) {
    const Tool tool(out, err);
    bool plain = false;
    std::vector<std::string> words;
    for (const std::string& a : args) {
        if (a == "--plain") {
            plain = true;
        } else if (a.starts_with("--")) {
            return tool.usage(fmt::format("unknown option '{}'", a));
        } else {
            words.push_back(a);
        }
    }
    if (words.empty()) return tool.usage("which command?");
    const std::string& cmd = words[0];
    const std::size_t want = cmd == "list"                                        ? 1
                             : cmd == "get" || cmd == "export" || cmd == "import" ? 2
                             : cmd == "set"                                       ? 3
                                                                                  : 0;
    if (want == 0) return tool.usage(fmt::format("unknown command '{}'", cmd));
    if (words.size() != want) return tool.usage(fmt::format("wrong number of words for {}", cmd));
    if (plain && cmd != "get" && cmd != "set") return tool.usage("--plain goes with get and set");

    if (const std::string error = openPlayerSettings(dataDir); !error.empty())
        return tool.fail(error);
    // The tool says itself which entries cannot be decrypted; the cipher's own warnings would
    // only repeat it.
    Log::setConsoleLevel(LogLevel::Error);

    if (cmd == "list") return tool.list();
    if (cmd == "get") return tool.get(words[1], plain);
    if (cmd == "set") return tool.set(words[1], words[2], plain);
    if (cmd == "export") return tool.exportTo(words[1]);
    return tool.importFrom(words[1]);
}
