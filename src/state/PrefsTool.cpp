#include "state/PrefsTool.h"

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SettingsStore.h"
#include "state/GameEntries.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "state/StoreCheck.h"
#include "state/StoredEntries.h"
#include "state/StoredValues.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string_view>

namespace fs = std::filesystem;

namespace {
constexpr const char* kUsage =
    "usage: tormevik prefs list | get KEY [--plain] | set KEY VALUE [--plain] | export FILE | "
    "import FILE";
constexpr const char* kFormatTag = "tormevik-prefs";
constexpr int kFormatVersion = 1;
constexpr std::uintmax_t kMaxImportBytes = 1 << 20;

// An encrypted and a plain entry can share a key, so messages mark the plain one.
std::string label(const LogicalEntry& e) {
    return e.plain ? e.key + " (plain)" : e.key;
}

// What the entry takes, as the error message says it.
std::string valueForm(const LogicalEntry& e) {
    if (e.key == stored::totalCoins.entry().key)
        return fmt::format("a whole number from 0 to {}", kMaxCoins);
    switch (e.value) {
        case StoredValue::Integer:
            return "a whole number";
        case StoredValue::Float:
            return "a decimal number";
        case StoredValue::Boolean: {
            std::string list;
            const auto meant = meantStoredTexts(e);
            for (std::size_t i = 0; i < meant.size(); ++i)
                list += fmt::format("{}{}", i == 0 ? "" : i + 1 == meant.size() ? " or " : ", ",
                                    meant[i]);
            return list;
        }
        case StoredValue::Bindings:
            return "keys or mouse controls such as \"Mouse Right, Z\" (at most two)";
    }
    return "";
}

// Only values the game reads as meant: a coin balance it can add to safely, and for an entry
// with a fixed set of texts only those its readers tell apart as intended.
bool acceptable(const LogicalEntry& e, const std::string& value) {
    if (!isStoredValueText(e.value, value)) return false;
    if (e.key == stored::totalCoins.entry().key) return *parseStoredInt(value) >= 0;
    if (e.value != StoredValue::Boolean) return true;
    const auto meant = meantStoredTexts(e);
    return std::find(meant.begin(), meant.end(), value) != meant.end();
}

std::string errnoText(int err) {
    return std::strerror(err);
}

// The whole file, or why it cannot be had.
bool readWholeFile(const fs::path& file, std::string& text, std::string& why) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        why = errnoText(EISDIR);
        return false;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = errnoText(errno);
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = errnoText(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Writes text to `file` owner-only from its first byte; false with errno's text on failure.
bool writeOwnerOnly(const fs::path& file, const std::string& text, std::string& why) {
    ::unlink(file.c_str());  // a part file left by an earlier run may be anyone's to read
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = errnoText(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = errnoText(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        why = errnoText(errno);
        return false;
    }
    return true;
}

// `text` has been checked with isStoredValueText.
void writeEntry(const LogicalEntry& e, const std::string& text) {
    // Encrypted entries are stored as text whatever their kind. Only plain whole and decimal
    // numbers use the store's typed setters; a plain boolean is kept as text too.
    if (!e.plain) {
        SecurePrefs::SetString(e.key, text, Global::PASSWORD);
    } else if (e.value == StoredValue::Integer) {
        // The parse result is dereferenced unchecked, which holds only because callers have tested
        // the text against this entry's kind. A new caller must do the same.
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

    // Exit code 1 means the command was understood but could not be carried out; usage returns 2
    // for a command line that was wrong.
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
            // Recorded under the store's key, not the logical one, because the loop below compares
            // against the store's own keys. It happens before the value is read, so an entry that
            // fails to decrypt is not reported a second time as unknown.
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
        // Presence is tested before reading, so an entry that is not set and one that cannot be
        // decrypted get different messages.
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
        if (!acceptable(*e, value))
            return fail(fmt::format("{} takes {}, not '{}'", label(*e), valueForm(*e), value));
        if (const std::string& why = Settings::store().readOnlyReason(); !why.empty())
            return fail(fmt::format("nothing changed: {}", why));
        writeEntry(*e, value);
        return Settings::store().save()
                   ? 0
                   : fail(fmt::format("could not save: {}", Settings::store().saveProblem()));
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
        // The entries are in the clear: only the owner may read the file, from its first byte.
        std::error_code ec;
        if (fs::is_directory(file, ec))
            return fail(fmt::format("cannot write {}: {}", file.string(), errnoText(EISDIR)));
        const fs::path tmp = file.string() + ".part";
        std::string why;
        if (!writeOwnerOnly(tmp, doc.dump(2) + "\n", why)) {
            fs::remove(tmp, ec);
            return fail(fmt::format("cannot write {}: {}", file.string(), why));
        }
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
        // An export holds at most a few hundred short entries; a file far larger is none, and
        // is refused before it is read rather than parsed for minutes.
        std::error_code ec;
        if (const auto size = fs::file_size(file, ec); !ec && size > kMaxImportBytes)
            return fail(fmt::format("{} is not a prefs export ({} bytes; an export is under {})",
                                    file.string(), size, kMaxImportBytes));
        std::string text, why;
        if (!readWholeFile(file, text, why))
            return fail(fmt::format("cannot read {}: {}", file.string(), why));
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        text = std::string();
        if (doc.is_discarded() || !doc.is_object() || doc.value("format", "") != kFormatTag ||
            !doc.contains("entries") || !doc["entries"].is_array())
            return fail(fmt::format("{} is not a prefs export", file.string()));
        if (!doc["version"].is_number_integer() || doc["version"].get<int>() != kFormatVersion)
            return fail(fmt::format("{} has a version this build does not read", file.string()));

        // Everything is checked before anything is written: a bad file changes nothing.
        std::vector<std::pair<const LogicalEntry*, std::string>> writes;
        std::map<const LogicalEntry*, std::size_t> firstSeen;  // an entry given twice is ambiguous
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
            if (auto [at, added] = firstSeen.try_emplace(e, index); !added)
                return fail(fmt::format("{}: entry {} repeats {} (entry {}); nothing changed",
                                        file.string(), index, label(*e), at->second));
            std::string value = j["value"].get<std::string>();
            if (!acceptable(*e, value))
                return fail(fmt::format("{}: {} takes {}", file.string(), label(*e), valueForm(*e)));
            writes.emplace_back(e, std::move(value));
        }
        if (!Settings::store().readOnlyReason().empty())
            return fail(fmt::format("nothing changed: {}", Settings::store().readOnlyReason()));
        for (const auto& [e, value] : writes)
            writeEntry(*e, value);
        if (!Settings::store().save())
            return fail(fmt::format("could not save: {}", Settings::store().saveProblem()));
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

    // The tool never sets a file aside: one that does not decrypt is an error, left as it is.
    SettingsStore::OpenOptions options;
    // It says itself which entries cannot be decrypted.
    options.check = [](const SettingsStore& s) { return checkStoredEntries(s, false); };
    options.keepRejectedAside = false;
    if (const PlayerSettingsOpen opened = openPlayerSettings(dataDir, options);
        !opened.error.empty())
        return tool.fail(opened.error);
    // The tool says itself which entries cannot be decrypted; the cipher's own warnings would
    // only repeat it.
    Log::setConsoleLevel(LogLevel::Error);

    if (cmd == "list") return tool.list();
    if (cmd == "get") return tool.get(words[1], plain);
    if (cmd == "set") return tool.set(words[1], words[2], plain);
    if (cmd == "export") return tool.exportTo(words[1]);
    return tool.importFrom(words[1]);
}
