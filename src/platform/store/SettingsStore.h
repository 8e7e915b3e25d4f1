#pragma once
// The key-value settings store: strings, 32-bit ints and floats under string keys. Values live
// in memory; save() writes every change since the last save to an SQLite file in one
// transaction, so a crash or a full disk leaves the last saved state readable.
//
// The file holds one table (see README, "Saved data"):
//   settings(key TEXT PRIMARY KEY, kind INTEGER, value)   kind 0 text, 1 int, 2 float
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class SettingsStore {
public:
    using Value = std::variant<std::string, std::int32_t, float>;

    struct OpenResult {
        std::unique_ptr<SettingsStore> store;
        std::string error;   // one line naming the folder or file; empty on success
        bool inUse = false;  // another copy of the game holds the folder
    };

    struct OpenOptions {
        // Hold the folder's lock while the store lives: a second copy is refused.
        bool lockFolder = false;
        // Runs over the values read, before anything in the file changes. A reason (one line)
        // rejects the file (its entries do not decrypt with the password in use).
        std::function<std::string(const SettingsStore&)> check;
        // A rejected file is kept aside and the store starts empty; otherwise it is an error
        // and the file stays where it is.
        bool keepRejectedAside = true;
    };

    static constexpr const char* kFileName = "settings.db";

    // Memory only: save() succeeds and writes nothing.
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens or creates `folder`/settings.db. A damaged file, or one that is not ours, is kept
    // beside it under a new name and the store starts empty (one warning in the log). A folder
    // that cannot be written is an error and nothing in it is touched.
    //
    // Nothing in the file changes before it has been read whole: the copy kept aside is the file
    // as found. A full disk does not stop the open: the store starts (with the file's values when
    // there is one, fresh otherwise, leaving no file behind), says once that progress cannot be
    // saved, and every later save() tries again.
    static OpenResult openFolder(const std::filesystem::path& folder,
                                 const OpenOptions& options);
    static OpenResult openFolder(const std::filesystem::path& folder);

    void setString(std::string_view key, std::string value);
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);

    // The default when the key is absent or holds another kind of value.
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0) const;
    const Value* find(std::string_view key) const;

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    std::vector<std::string> keys() const;

    // Writes the changes since the last successful save. False when the write failed; the
    // changes then stay pending for the next save. The first failure of a run of them is one
    // error line in the log, the save that works again one more. A file that went away (its
    // folder deleted) is made again, with every value.
    bool save();
    bool hasUnsavedChanges() const { return !dirty_.empty(); }
    // Why progress cannot be saved now (one line), or empty while saves work.
    const std::string& saveProblem() const { return saveProblem_; }
    // Set when the file is of a newer format than this build writes: it is read, never written.
    const std::string& readOnlyReason() const { return readOnly_; }

    // The database file; empty for a memory-only store.
    const std::filesystem::path& file() const { return file_; }

    struct Database;  // the open file; only the store's source file sees inside

private:
    void set(std::string_view key, Value value);
    bool reopen(std::string& why);
    bool failed(const std::string& why);

    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // changed or deleted since the last save
    std::filesystem::path file_;
    std::unique_ptr<Database> db_;  // null with file_ set: the file is to be made at a save
    std::unique_ptr<class FolderLock> lock_;
    bool lockFolder_ = false;
    std::string saveProblem_;
    std::string readOnly_;
    std::uint64_t device_ = 0, inode_ = 0;  // the file the database has open
};

// The store the game reads and writes. A memory-only store until the app installs the one in
// the player's data folder.
namespace Settings {
SettingsStore& store();
// Makes `store` the current one and returns the one it replaces.
std::unique_ptr<SettingsStore> install(std::unique_ptr<SettingsStore> store);
}  // namespace Settings
