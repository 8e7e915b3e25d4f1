/*
 * Keeps settings in an in-memory map and mirrors the changes to an SQLite file. openFolder checks
 * the folder, has openDatabase verify the file and load its rows, and retries once with a fresh
 * file if the first was damaged. Setters and deleteKey change only the map and note the key in
 * dirty_; save() later compares those keys with the map and writes or deletes rows in one
 * transaction. The Settings functions at the end hold the one current store.
 */
#include "platform/store/SettingsStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Marks the file as ours, so a foreign SQLite database in its place is recognised ("Tmvk").
constexpr std::int32_t kApplicationId = 0x546D766B;
constexpr int kSchemaVersion = 1;
// How long SQLite keeps retrying when another connection holds a lock before a call fails as busy.
constexpr int kBusyTimeoutMs = 2000;

// These numbers are stored in the file and repeated in the CHECK of kSchema, so existing ones must
// keep their meaning.
enum Kind : int { kText = 0, kInt = 1, kFloat = 2 };

// The value column has no declared type, so SQLite keeps each value in the form it was bound with.
// Its NOT NULL is why save() has to treat a NaN specially.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    " value NOT NULL"
    ") WITHOUT ROWID";

struct StmtFree {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFree>;

// Null means the SQL did not compile; the reason stays on the connection for message() to read.
Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
    return Stmt(s);
}

// Runs several statements separated by semicolons and stops at the first failure, so a failed
// script may leave its transaction open for the caller to roll back.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A one-value query such as a pragma; nullopt when it fails.
std::optional<std::string> queryText(sqlite3* db, const char* sql) {
    Stmt s = prepare(db, sql);
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    // The text belongs to the statement, so it is copied out before the statement is finalized on
    // return.
    const unsigned char* t = sqlite3_column_text(s.get(), 0);
    return std::string(t ? reinterpret_cast<const char*>(t) : "");
}

// Extended codes carry detail above the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xFF gives
// 11, SQLITE_CORRUPT. Locks and I/O errors are not damage, so they do not get the file moved
// aside.
bool isDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string folderError(const fs::path& folder, std::string_view why) {
    return fmt::format("cannot write the data folder {}: {}", folder.string(), why);
}

// Tries to create and remove a file in the folder: the plainest test of "can we write here".
std::string probeWritable(const fs::path& folder) {
    // mkstemp overwrites the six X characters in place, so it needs a writable buffer, and name
    // then holds the real file to unlink.
    std::string name = (folder / ".write-test-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) return folderError(folder, std::strerror(errno));
    ::close(fd);
    ::unlink(name.c_str());
    return {};
}

// The first free name of the form settings.damaged.db, settings.damaged-2.db, ...
fs::path asideName(const fs::path& file) {
    const fs::path folder = file.parent_path();
    for (int n = 1;; ++n) {
        const std::string stem =
            n == 1 ? "settings.damaged" : fmt::format("settings.damaged-{}", n);
        const fs::path candidate = folder / (stem + ".db");
        std::error_code ec;
        // The rename in openFolder would replace an existing file, so a name counts as free only
        // if neither a database nor a write-ahead log of an earlier bad file uses it.
        if (!fs::exists(candidate, ec) && !fs::exists(candidate.string() + "-wal", ec))
            return candidate;
    }
}
}  // namespace

struct SettingsStore::Database {
    sqlite3* db = nullptr;
    Stmt upsert;
    Stmt remove;

    // The statements must be finalized first: sqlite3_close refuses to close a connection that
    // still has any, and members would otherwise be destroyed only after this body.
    ~Database() {
        upsert.reset();
        remove.reset();
        if (db) sqlite3_close(db);
    }
    // SQLite leaves the handle null when it could not allocate the connection.
    std::string message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
    void resetStatements() {
        sqlite3_reset(upsert.get());
        sqlite3_reset(remove.get());
    }
};

namespace {
// Damaged tells openFolder to move the file aside and start again; Failed leaves the file where it
// is and reports the reason.
enum class OpenStatus { Ok, Damaged, Failed };

struct Opened {
    OpenStatus status = OpenStatus::Failed;
    std::string reason;
};

// Opens the file, checks it is ours and whole, sets it up and reads every row into `values`.
Opened openDatabase(const fs::path& file, SettingsStore::Database& d,
                    std::map<std::string, SettingsStore::Value, std::less<>>& values) {
    auto failed = [](OpenStatus status, std::string reason) {
        return Opened{status, std::move(reason)};
    };
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // Opening does not yet read the file, so success here says nothing about its contents.
    int rc = sqlite3_open_v2(file.c_str(), &d.db, flags, nullptr);
    if (rc != SQLITE_OK) return failed(OpenStatus::Failed, d.message());
    sqlite3_extended_result_codes(d.db, 1);
    sqlite3_busy_timeout(d.db, kBusyTimeoutMs);

    // The first read of the header tells a foreign or garbled file from ours.
    Stmt probe = prepare(d.db, "PRAGMA application_id");
    rc = probe ? sqlite3_step(probe.get()) : sqlite3_errcode(d.db);
    if (rc != SQLITE_ROW) {
        return failed(isDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, d.message());
    }
    const std::int32_t appId = sqlite3_column_int(probe.get(), 0);
    // SQLite refuses the switch to WAL while another statement is active, so this one is finalized
    // before that point.
    probe.reset();
    const auto pages = queryText(d.db, "PRAGMA page_count");
    if (!pages) return failed(OpenStatus::Damaged, d.message());
    // A new or zero-length file has no pages and no application id yet; it is set up below instead
    // of being rejected as foreign.
    const bool fresh = *pages == "0";
    if (!fresh && appId != kApplicationId)
        return failed(OpenStatus::Damaged, "not a Tormevik settings file");
    if (!fresh) {
        // quick_check answers with a single "ok" row or with rows describing problems; the first
        // row is enough to decide and serves as the reason.
        const auto check = queryText(d.db, "PRAGMA quick_check");
        if (!check) return failed(OpenStatus::Damaged, d.message());
        if (*check != "ok") return failed(OpenStatus::Damaged, *check);
    }
    // SQLite falls back to read-only access when the file is write-protected, and would otherwise
    // reveal that only at the first write.
    if (sqlite3_db_readonly(d.db, "main") == 1)
        return failed(OpenStatus::Failed, "the file is read-only");

    // WAL: a save that dies half-way leaves uncommitted frames that the next open ignores.
    const auto mode = queryText(d.db, "PRAGMA journal_mode=WAL");
    if (!mode) return failed(OpenStatus::Failed, d.message());
    // FULL syncs the log after each commit; with NORMAL, a power cut could undo the latest saves.
    if (!exec(d.db, "PRAGMA synchronous=FULL")) return failed(OpenStatus::Failed, d.message());
    if (fresh) {
        // One transaction makes the table and the application id appear together. A half-finished
        // setup could otherwise leave pages without our id, which the next open would take for a
        // foreign file.
        const std::string setup = fmt::format(
            "BEGIN IMMEDIATE; {}; PRAGMA application_id={}; PRAGMA user_version={}; COMMIT",
            kSchema, kApplicationId, kSchemaVersion);
        if (!exec(d.db, setup.c_str())) {
            // Taken before the rollback, which replaces the connection's last message.
            const std::string why = d.message();
            exec(d.db, "ROLLBACK");
            return failed(OpenStatus::Failed, why);
        }
    }

    Stmt rows = prepare(d.db, "SELECT key, kind, value FROM settings");
    if (!rows) return failed(OpenStatus::Damaged, d.message());
    int skipped = 0;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        // The length is asked for after the text, so it counts the UTF-8 bytes just returned and
        // keeps any embedded zero bytes.
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
        switch (sqlite3_column_int(rows.get(), 1)) {
            case kText: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 2));
                values[key] = std::string(
                    t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 2)));
                break;
            }
            case kInt: {
                const sqlite3_int64 v = sqlite3_column_int64(rows.get(), 2);
                // Read as 64 bits so that an oversized number is noticed: 2147483648 is one above
                // the limit and is skipped instead of wrapping to a negative value. The row itself
                // stays in the file.
                if (v < std::numeric_limits<std::int32_t>::min() ||
                    v > std::numeric_limits<std::int32_t>::max()) {
                    ++skipped;
                    break;
                }
                values[key] = static_cast<std::int32_t>(v);
                break;
            }
            case kFloat:
                // Text in a float row is how save() stores a NaN.
                values[key] = sqlite3_column_type(rows.get(), 2) == SQLITE_TEXT
                                  ? std::numeric_limits<float>::quiet_NaN()
                                  : static_cast<float>(sqlite3_column_double(rows.get(), 2));
                break;
            default:
                ++skipped;
        }
    }
    // The loop also ends on an error; only SQLITE_DONE means every row was read.
    if (rc != SQLITE_DONE) return failed(OpenStatus::Damaged, d.message());
    if (skipped > 0)
        Log::warn("settings file {}: skipped {} entries of unknown form", file.string(), skipped);

    // Prepared once and reused for each key in each save; a key already in the table has its kind
    // and value overwritten.
    d.upsert =
        prepare(d.db,
                "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    d.remove = prepare(d.db, "DELETE FROM settings WHERE key = ?1");
    if (!d.upsert || !d.remove) return failed(OpenStatus::Failed, d.message());
    return {OpenStatus::Ok, {}};
}
}  // namespace

// Defined here because the unique_ptr to Database needs the complete type to destroy it.
SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

SettingsStore::OpenResult SettingsStore::openFolder(const fs::path& folder) {
    OpenResult result;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        result.error = folderError(folder, ec.message());
        return result;
    }
    if (!fs::is_directory(folder, ec)) {
        result.error = folderError(folder, "it is not a folder");
        return result;
    }
    if (std::string e = probeWritable(folder); !e.empty()) {
        result.error = std::move(e);
        return result;
    }

    auto store = std::make_unique<SettingsStore>();
    store->file_ = folder / kFileName;
    // The first pass may find a damaged file and move it aside; the second then creates a new one.
    // Damage on the second pass is an error, so this cannot loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        store->db_ = std::make_unique<Database>();
        store->values_.clear();
        const Opened o = openDatabase(store->file_, *store->db_, store->values_);
        if (o.status == OpenStatus::Ok) {
            result.store = std::move(store);
            return result;
        }
        store->db_.reset();  // closes the file before it is moved
        store->values_.clear();
        if (o.status == OpenStatus::Failed || attempt == 1) {
            result.error = fmt::format("cannot open the settings file {}: {}",
                                       store->file_.string(), o.reason);
            return result;
        }
        // Keep the bad file (and its journal files) for inspection, then start afresh.
        const fs::path aside = asideName(store->file_);
        fs::rename(store->file_, aside, ec);
        if (ec) {
            result.error = fmt::format("cannot move the damaged settings file {} aside: {}",
                                       store->file_.string(), ec.message());
            return result;
        }
        // SQLite finds these files by the database name plus suffix. Left behind, they would be
        // paired with the new database; renamed alike, they still belong to the bad one.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const fs::path side = store->file_.string() + suffix;
            if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
        }
        Log::warn(
            "settings file {} is damaged or not ours ({}); kept it as {} and started "
            "with fresh progress",
            store->file_.string(), o.reason, aside.filename().string());
    }
    return result;
}

// Only the key is noted as dirty. save() looks up the value, so five changes to one key cost one
// row write.
void SettingsStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    dirty_.emplace(key);
}

void SettingsStore::setString(std::string_view key, std::string value) {
    set(key, Value(std::move(value)));
}
void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    set(key, Value(value));
}
void SettingsStore::setFloat(std::string_view key, float value) {
    set(key, Value(value));
}

// The pointer leads into the map: it stays valid until the key is deleted or the store goes away,
// and a later set of that key changes what it points to.
const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// get_if gives null for another kind, so nothing is converted: a key set with setInt reads here as
// the default.
std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* v = find(key);
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    const Value* v = find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

bool SettingsStore::hasKey(std::string_view key) const {
    return values_.contains(key);
}

// A deletion is a dirty key with no value in the map. An absent key is not marked, since there is
// nothing new to write.
void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_.emplace(key);
}

// Sorted copies, so the caller can change the store while walking the list.
std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_)
        out.push_back(k);
    return out;
}

// Each dirty key still in the map is upserted and each missing one is deleted. dirty_ is cleared
// only after the commit, so a failed save leaves the whole set for the next try.
bool SettingsStore::save() {
    if (dirty_.empty()) return true;
    if (!db_) {
        dirty_.clear();
        return true;
    }
    sqlite3* db = db_->db;
    // Takes the write lock at once, so a competing writer makes the save fail here, after the busy
    // timeout, and not half-way through.
    bool ok = exec(db, "BEGIN IMMEDIATE");
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const std::string& key = *it;
        const Value* v = find(key);
        sqlite3_stmt* s = v ? db_->upsert.get() : db_->remove.get();
        // A statement that has been stepped must be reset before it accepts new bindings.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        // SQLITE_STATIC means SQLite makes no copy: the key in dirty_ and the text in values_ must
        // stay unchanged until the step is done.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v) {
            if (const auto* text = std::get_if<std::string>(v)) {
                sqlite3_bind_int(s, 2, kText);
                sqlite3_bind_text(s, 3, text->data(), static_cast<int>(text->size()),
                                  SQLITE_STATIC);
            } else if (const auto* i = std::get_if<std::int32_t>(v)) {
                sqlite3_bind_int(s, 2, kInt);
                sqlite3_bind_int(s, 3, *i);
            } else {
                sqlite3_bind_int(s, 2, kFloat);
                const float f = std::get<float>(*v);
                // SQLite turns a NaN into NULL; keep it as text instead.
                if (std::isnan(f)) {
                    sqlite3_bind_text(s, 3, "NaN", -1, SQLITE_STATIC);
                } else {
                    // A float fits a double exactly, so the cast back on loading returns the same
                    // value.
                    sqlite3_bind_double(s, 3, static_cast<double>(f));
                }
            }
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    // Read before the resets and the rollback, because later calls can replace the message.
    std::string why = ok ? "" : db_->message();
    db_->resetStatements();
    if (ok) {
        ok = exec(db, "COMMIT");
        if (!ok) why = db_->message();
    }
    if (!ok) {
        // Autocommit is on again if BEGIN failed or SQLite has already rolled back by itself;
        // there is then no transaction left to undo.
        if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
        Log::error("could not save settings to {}: {}", file_.string(), why);
        return false;
    }
    dirty_.clear();
    return true;
}

namespace Settings {
namespace {
// Created on first use, so it is ready even for callers that run during static initialization.
std::unique_ptr<SettingsStore>& current() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}
}  // namespace

// The reference holds only while this store stays alive; install() hands its ownership to the
// caller.
SettingsStore& store() {
    auto& s = current();
    if (!s) s = std::make_unique<SettingsStore>();
    return *s;
}

// Dropping the returned store destroys it without saving, so pending changes are lost unless the
// caller saves first. It is null if no store was in use yet.
std::unique_ptr<SettingsStore> install(std::unique_ptr<SettingsStore> store) {
    std::unique_ptr<SettingsStore> previous = std::move(current());
    current() = std::move(store);
    return previous;
}
}  // namespace Settings
