/*
 * Keeps settings in an in-memory map backed by an SQLite table. openFolder() probes the folder,
 * takes the lock, reads the rows into the map and then prepares the file for writing; a damaged or
 * rejected file can be renamed aside for a fresh start. Getters and setters touch only the map,
 * and changed keys gather in dirty_. save() writes those keys in one transaction and clears them
 * after the commit. When that fails they stay dirty and saveProblem_ holds the reason, so a later
 * save() tries again, through reopen() if no database is open.
 */
#include "platform/store/SettingsStore.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/store/FolderLock.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace {
// Marks the file as ours, so a foreign SQLite database in its place is recognised ("Tmvk").
constexpr std::int32_t kApplicationId = 0x546D766B;
// Goes into user_version of a new file; a file with a higher number is read but not saved to.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

// These numbers are stored in the kind column, so they are part of the file format and must match
// the CHECK in kSchema.
enum Kind : int { kText = 0, kInt = 1, kFloat = 2 };

// The value column has no declared type, so SQLite stores what was bound without converting it;
// readDatabase relies on this when it compares typeof(value) with the kind.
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

// Null on failure; the reason stays on the connection, where Database::message() finds it.
Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
    return Stmt(s);
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A one-value query such as a pragma; nullopt when it fails.
std::optional<std::string> queryText(sqlite3* db, const char* sql) {
    Stmt s = prepare(db, sql);
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    const unsigned char* t = sqlite3_column_text(s.get(), 0);
    return std::string(t ? reinterpret_cast<const char*>(t) : "");
}

// Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xFF is 11, SQLITE_CORRUPT.
bool isDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string folderError(const fs::path& folder, std::string_view why) {
    return fmt::format("cannot write the data folder {}: {}", folder.string(), why);
}

bool noSpace(int err) {
    return err == ENOSPC || err == EFBIG || err == EDQUOT;
}

struct Probe {
    std::string error;  // the folder cannot be written at all
    bool full = false;  // it can, but no byte more fits
};

// Creates, writes one byte to and removes a file in the folder: the plainest test of "can we
// write here", and of whether the disk has room.
Probe probeWritable(const fs::path& folder) {
    std::string name = (folder / ".write-test-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        if (noSpace(errno)) return {{}, true};
        return {folderError(folder, std::strerror(errno)), false};
    }
    const char byte = 0;
    // A byte is really written because creating an empty file can succeed on a disk with no room
    // for data.
    ssize_t n = 0;
    do {
        n = ::write(fd, &byte, 1);
    } while (n < 0 && errno == EINTR);
    // Saved before close and unlink, which may change errno.
    const int err = n == 1 ? 0 : errno;
    ::close(fd);
    ::unlink(name.c_str());
    if (n == 1) return {};
    if (noSpace(err)) return {{}, true};
    return {folderError(folder, std::strerror(err)), false};
}

// The first free name of the form settings.damaged.db, settings.damaged-2.db, ...
fs::path asideName(const fs::path& file) {
    const fs::path folder = file.parent_path();
    for (int n = 1;; ++n) {
        const std::string stem =
            n == 1 ? "settings.damaged" : fmt::format("settings.damaged-{}", n);
        const fs::path candidate = folder / (stem + ".db");
        std::error_code ec;
        // A leftover journal also makes the name taken: SQLite pairs files by name and would match
        // it with the database moved there.
        if (!fs::exists(candidate, ec) && !fs::exists(candidate.string() + "-wal", ec))
            return candidate;
    }
}

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Which of the file and its journal files were there before an open, so a failed open removes
// what it made itself and nothing else.
struct Presence {
    bool file = false;  // there and not empty
    bool side[3] = {};
};

// A file of zero bytes counts as absent, since SQLite treats it as a new database.
Presence presenceOf(const fs::path& file) {
    Presence p;
    std::error_code ec;
    p.file = fs::exists(file, ec) && fs::file_size(file, ec) > 0 && !ec;
    for (int i = 0; i < 3; ++i)
        p.side[i] = fs::exists(file.string() + kSideSuffixes[i], ec);
    return p;
}

// Call it with the database closed. The main file goes only if it held nothing before and still
// holds nothing, so no stored row can be lost here.
void removeCreated(const fs::path& file, const Presence& before, bool mainToo) {
    std::error_code ec;
    for (int i = 0; i < 3; ++i) {
        const fs::path side = file.string() + kSideSuffixes[i];
        if (!before.side[i]) fs::remove(side, ec);
    }
    if (mainToo && !before.file && fs::exists(file, ec) && fs::file_size(file, ec) == 0)
        fs::remove(file, ec);
}

// A missing file gives {0, 0}, which save() sees as a mismatch with the recorded pair, just like a
// different file under the same name.
std::pair<std::uint64_t, std::uint64_t> identityOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {0, 0};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}
}  // namespace

struct SettingsStore::Database {
    sqlite3* db = nullptr;
    Stmt upsert;
    Stmt remove;

    // Statements are finalized first: sqlite3_close refuses to close a connection that still has
    // some, and the members would otherwise outlive this body.
    ~Database() {
        upsert.reset();
        remove.reset();
        if (db) sqlite3_close(db);
    }
    std::string message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
    int code() const { return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM; }
    void resetStatements() {
        sqlite3_reset(upsert.get());
        sqlite3_reset(remove.get());
    }
};

namespace {
// Damaged and Rejected blame the content, so the file may be moved aside; Failed blames the
// surroundings, such as a busy or read-only file, and leaves it in place.
enum class OpenStatus { Ok, Damaged, Rejected, Failed };

struct Opened {
    OpenStatus status = OpenStatus::Failed;
    std::string reason;
    int rc = SQLITE_OK;
    bool fresh = false;
    int version = 0;
};

// Every row of the pragma, one per line.
std::optional<std::vector<std::string>> queryLines(sqlite3* db, const char* sql) {
    Stmt s = prepare(db, sql);
    if (!s) return std::nullopt;
    std::vector<std::string> out;
    int rc = 0;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s.get(), 0);
        out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return out;
}

// A row that breaks the table's own rules (an unknown kind, a missing value) is one entry the
// read skips, not damage to the file.
bool onlyBadRows(const std::vector<std::string>& problems) {
    // Matches SQLite's own message text, so the table name here must follow kSchema. A single line
    // of another sort makes the whole file count as damaged.
    return std::all_of(problems.begin(), problems.end(), [](const std::string& l) {
        return l.starts_with("CHECK constraint failed in settings") ||
               l.starts_with("NULL value in settings.");
    });
}

// Opens the file, checks it is ours and whole and reads every row into `values`. Changes
// nothing in the file, so one that is rejected afterwards is kept aside exactly as found.
Opened readDatabase(const fs::path& file, SettingsStore::Database& d,
                    std::map<std::string, SettingsStore::Value, std::less<>>& values,
                    bool exclusive = false) {
    // Takes the connection's error code at the moment of failure; openFolder needs it to tell a
    // full disk from other causes.
    auto failed = [&d](OpenStatus status, std::string reason) {
        return Opened{status, std::move(reason), d.code()};
    };
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(file.c_str(), &d.db, flags, nullptr);
    if (rc != SQLITE_OK) return failed(OpenStatus::Failed, d.message());
    sqlite3_extended_result_codes(d.db, 1);
    sqlite3_busy_timeout(d.db, kBusyTimeoutMs);
    // Closing must not fold a journal into a file that is then rejected.
    sqlite3_db_config(d.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // On a full disk, which cannot take the shared-memory file of the WAL index, the index
    // lives in memory: this connection then owns the file (the folder lock says it may).
    if (exclusive && !exec(d.db, "PRAGMA locking_mode=EXCLUSIVE"))
        return failed(OpenStatus::Failed, d.message());

    // The first read of the header tells a foreign or garbled file from ours.
    Stmt probe = prepare(d.db, "PRAGMA application_id");
    rc = probe ? sqlite3_step(probe.get()) : sqlite3_errcode(d.db);
    if (rc != SQLITE_ROW) {
        // Only codes that speak of the content count as damage; a file that is merely locked must
        // not be moved aside.
        return failed(isDamage(rc) ? OpenStatus::Damaged : OpenStatus::Failed, d.message());
    }
    const std::int32_t appId = sqlite3_column_int(probe.get(), 0);
    probe.reset();
    const auto pages = queryText(d.db, "PRAGMA page_count");
    if (!pages) return failed(OpenStatus::Damaged, d.message());
    Opened ok{OpenStatus::Ok, {}, SQLITE_OK, *pages == "0", 0};
    // A new file has no header and so an application id of 0. Returning here keeps it from being
    // taken for a foreign file on the next line.
    if (ok.fresh) return ok;
    if (appId != kApplicationId) return failed(OpenStatus::Damaged, "not a Tormevik settings file");
    const auto check = queryLines(d.db, "PRAGMA quick_check");
    if (!check) return failed(OpenStatus::Damaged, d.message());
    // A sound file gives the single line "ok"; otherwise each line names a problem.
    if (check->empty() || ((*check)[0] != "ok" && !onlyBadRows(*check)))
        return failed(OpenStatus::Damaged, check->empty() ? "no check result" : (*check)[0]);
    const auto version = queryText(d.db, "PRAGMA user_version");
    if (!version) return failed(OpenStatus::Damaged, d.message());
    ok.version = std::atoi(version->c_str());
    // SQLite falls back to read-only when it may not write the file, and the open itself still
    // succeeds. Caught here, it is reported at start rather than at the first save.
    if (sqlite3_db_readonly(d.db, "main") == 1)
        return failed(OpenStatus::Failed, "the file is read-only");

    Stmt rows = prepare(d.db, "SELECT key, kind, value, typeof(value) FROM settings");
    if (!rows) return failed(OpenStatus::Damaged, d.message());
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        // The length comes from SQLite rather than from the terminator, so a key containing a zero
        // byte is read whole.
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
        const int kind = sqlite3_column_int(rows.get(), 1);
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 3));
        const std::string_view valueType = type ? type : "";
        auto skip = [&](std::string_view why) {
            Log::warn("settings file {}: skipped entry {} ({}); the others are kept",
                      file.string(), key, why);
        };
        // Must come before the switch: SQLite reads a null as 0 or as empty text, which would pass
        // for a real value.
        if (valueType == "null") {
            skip("it has no value");
            continue;
        }
        switch (kind) {
            case kText: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 2));
                values[key] = std::string(
                    t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 2)));
                break;
            }
            case kInt: {
                // Read as 64 bits so the range can be checked: 2147483648 read as 32 bits would
                // wrap to -2147483648.
                const sqlite3_int64 v = sqlite3_column_int64(rows.get(), 2);
                if (valueType != "integer" || v < std::numeric_limits<std::int32_t>::min() ||
                    v > std::numeric_limits<std::int32_t>::max()) {
                    skip("not a 32-bit whole number");
                    break;
                }
                values[key] = static_cast<std::int32_t>(v);
                break;
            }
            case kFloat:
                // save() stores a NaN as text, because SQLite would turn it into NULL; any text
                // under this kind therefore reads back as NaN.
                values[key] = valueType == "text"
                                  ? std::numeric_limits<float>::quiet_NaN()
                                  : static_cast<float>(sqlite3_column_double(rows.get(), 2));
                break;
            default:
                skip(fmt::format("unknown kind {}", sqlite3_column_int64(rows.get(), 1)));
        }
    }
    if (rc != SQLITE_DONE) return failed(OpenStatus::Damaged, d.message());
    return ok;
}

// Makes the file ready for saves: WAL, full sync, the table when it is new, the statements.
Opened prepareDatabase(SettingsStore::Database& d, bool fresh) {
    auto failed = [&d](std::string reason) {
        return Opened{OpenStatus::Failed, std::move(reason), d.code()};
    };
    // WAL: a save that dies half-way leaves uncommitted frames that the next open ignores.
    const auto mode = queryText(d.db, "PRAGMA journal_mode=WAL");
    if (!mode) return failed(d.message());
    // In WAL mode this syncs the journal at each commit, so a save that reported success survives
    // a power cut.
    if (!exec(d.db, "PRAGMA synchronous=FULL")) return failed(d.message());
    if (fresh) {
        // One transaction, so a new file gets its table and its application id together; a table
        // without the id would be taken for a foreign file at the next open.
        const std::string setup = fmt::format(
            "BEGIN IMMEDIATE; {}; PRAGMA application_id={}; PRAGMA user_version={}; COMMIT",
            kSchema, kApplicationId, kSchemaVersion);
        if (!exec(d.db, setup.c_str())) {
            // The message and code are taken before the rollback, which would replace them.
            Opened o = failed(d.message());
            exec(d.db, "ROLLBACK");
            return o;
        }
    }
    d.upsert =
        prepare(d.db,
                "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    d.remove = prepare(d.db, "DELETE FROM settings WHERE key = ?1");
    if (!d.upsert || !d.remove) return failed(d.message());
    // From here the file is ours to keep tidy: closing folds the journal back in.
    sqlite3_db_config(d.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {OpenStatus::Ok, {}};
}

// Failures a full or failing disk gives: the game goes on and saves once it can.
bool isWriteFailure(int rc) {
    // Masks off the extended part: SQLITE_IOERR_WRITE is 778, and 778 & 0xFF is 10, SQLITE_IOERR.
    const int primary = rc & 0xFF;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
}

std::string newerFormat(const fs::path& file, int version) {
    return fmt::format(
        "{} was written by a newer version of the game (format {}; this one knows {}): its "
        "progress is read but nothing is saved to it",
        file.string(), version, kSchemaVersion);
}
}  // namespace

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() {
    db_.reset();  // the file closes before its folder's lock is let go
    lock_.reset();
}

SettingsStore::OpenResult SettingsStore::openFolder(const fs::path& folder) {
    return openFolder(folder, OpenOptions{});
}

SettingsStore::OpenResult SettingsStore::openFolder(const fs::path& folder,
                                                    const OpenOptions& options) {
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
    // Only a folder that cannot be written at all ends the open here. A full disk goes on with
    // probe.full set, so existing progress can still be read.
    const Probe probe = probeWritable(folder);
    if (!probe.error.empty()) {
        result.error = probe.error;
        return result;
    }

    auto store = std::make_unique<SettingsStore>();
    // Remembered so that save() and reopen() know to check the lock later.
    store->lockFolder_ = options.lockFolder;
    if (options.lockFolder) {
        FolderLock::Result lock = FolderLock::acquire(folder);
        if (!lock.lock) {
            result.error = std::move(lock.error);
            result.inUse = lock.inUse;
            return result;
        }
        // From here the store owns the lock, so each return that drops the store lets the lock go
        // too.
        store->lock_ = std::move(lock.lock);
    }
    store->file_ = folder / kFileName;
    const fs::path& file = store->file_;
    // Nothing can be written: start on what is there, and make the file once there is room.
    auto startWithoutSaving = [&](const std::string& why) {
        store->saveProblem_ = why;
        Log::error("progress cannot be saved to {} until space is freed ({}); the game goes on "
                   "and keeps trying",
                   file.string(), why);
        result.store = std::move(store);
        return std::move(result);
    };
    Presence before = presenceOf(file);
    // db_ stays empty on this path; a later save() with something to write sees that and goes
    // through reopen().
    if (probe.full && !before.file) return startWithoutSaving("no space left on the disk");

    // The first pass takes what is there. If that file is bad and gets moved aside, the second
    // pass finds none and creates a new one; a failure on that pass is final.
    for (int attempt = 0; attempt < 2; ++attempt) {
        store->db_ = std::make_unique<Database>();
        store->values_.clear();
        Opened o = readDatabase(file, *store->db_, store->values_, probe.full);
        if (o.status == OpenStatus::Ok && options.check) {
            // The check sees the loaded values before prepareDatabase changes anything, so a
            // rejected file can be kept just as it was found.
            if (std::string why = options.check(*store); !why.empty())
                o = {OpenStatus::Rejected, std::move(why)};
        }
        // Returns before prepareDatabase, so a newer file is not altered and the save statements
        // are never made; save() stops at readOnly_ before it would need them.
        if (o.status == OpenStatus::Ok && o.version > kSchemaVersion) {
            store->readOnly_ = newerFormat(file, o.version);
            Log::warn("settings file {}", store->readOnly_);
            result.store = std::move(store);
            return result;
        }
        if (o.status == OpenStatus::Ok) o = prepareDatabase(*store->db_, o.fresh);
        if (o.status == OpenStatus::Ok) {
            std::tie(store->device_, store->inode_) = identityOf(file);
            // Unlike the early return above, the values are loaded and the database stays open, so
            // save() can write to it directly once there is room.
            if (probe.full) return startWithoutSaving("no space left on the disk");
            result.store = std::move(store);
            return result;
        }
        store->db_.reset();  // closes the file before it is moved
        store->values_.clear();
        removeCreated(file, before, /*mainToo=*/true);
        // Only when no file held progress before: starting empty on top of an unreadable existing
        // file would hide that progress from the player.
        if (o.status == OpenStatus::Failed && isWriteFailure(o.rc) && !before.file)
            return startWithoutSaving(o.reason);
        if (o.status == OpenStatus::Failed || attempt == 1) {
            result.error =
                fmt::format("cannot open the settings file {}: {}", file.string(), o.reason);
            return result;
        }
        if (o.status == OpenStatus::Rejected && !options.keepRejectedAside) {
            result.error = fmt::format("settings file {}: {}", file.string(), o.reason);
            return result;
        }
        // Keep the bad file (and its journal files) for inspection, then start afresh.
        const fs::path aside = asideName(file);
        fs::rename(file, aside, ec);
        if (ec) {
            result.error = fmt::format("cannot move the settings file {} aside: {}",
                                       file.string(), ec.message());
            return result;
        }
        // Journal files move along under the matching name, so the kept copy retains changes not
        // yet folded in and the new database does not meet a stale journal.
        for (const char* suffix : kSideSuffixes) {
            const fs::path side = file.string() + suffix;
            if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
        }
        if (o.status == OpenStatus::Rejected) {
            Log::warn("settings file {}: {}; kept it as {} and started with fresh progress",
                      file.string(), o.reason, aside.filename().string());
        } else {
            Log::warn(
                "settings file {} is damaged or not ours ({}); kept it as {} and started "
                "with fresh progress",
                file.string(), o.reason, aside.filename().string());
        }
        // Taken again because the files have moved away; what the second pass creates can then be
        // told from what was there.
        before = presenceOf(file);
    }
    return result;
}

// Logs only the first failure in a row, while the stored reason follows the latest one. A save
// that works clears it, and the next failure is logged again.
bool SettingsStore::failed(const std::string& why) {
    if (saveProblem_.empty()) {
        Log::error("progress cannot be saved to {}: {}; the game goes on and keeps trying",
                   file_.string(), why);
    }
    saveProblem_ = why;
    return false;
}

// Makes the folder and the file again (they went away, or there was no room to make them):
// every value is written at the next save.
bool SettingsStore::reopen(std::string& why) {
    const fs::path folder = file_.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        why = folderError(folder, ec.message());
        return false;
    }
    // A lock whose file went away with the folder protects nothing, since another copy could
    // create and lock a new file of that name.
    if (lockFolder_ && (!lock_ || !lock_->intact())) {
        lock_.reset();
        FolderLock::Result lock = FolderLock::acquire(folder);
        if (!lock.lock) {
            why = lock.error;
            return false;
        }
        lock_ = std::move(lock.lock);
    }
    const Presence before = presenceOf(file_);
    auto db = std::make_unique<Database>();
    std::map<std::string, Value, std::less<>> found;  // what is in memory wins
    Opened o = readDatabase(file_, *db, found);
    // Treated as a failure here: the values in memory must not be written into a format this code
    // does not know.
    if (o.status == OpenStatus::Ok && o.version > kSchemaVersion)
        o = {OpenStatus::Failed, newerFormat(file_, o.version)};
    if (o.status == OpenStatus::Ok) o = prepareDatabase(*db, o.fresh);
    if (o.status != OpenStatus::Ok) {
        db.reset();
        removeCreated(file_, before, /*mainToo=*/true);
        why = o.reason;
        return false;
    }
    db_ = std::move(db);
    std::tie(device_, inode_) = identityOf(file_);
    // The file may be new and empty, so the whole map has to be written, not just recent changes.
    // Deleted keys still waiting in dirty_ stay there.
    for (const auto& [key, value] : values_)
        dirty_.insert(key);
    return true;
}

void SettingsStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    // dirty_ holds keys, not values: a key set five times between saves is written once, with its
    // last value.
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

// The pointer leads into the map and is good until the key is deleted; a later set() changes the
// value it points to.
const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// No conversion between kinds: a key stored with setInt reads as the default here, just as if it
// were missing. getInt and getFloat keep the same rule.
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

// The key leaves the map but enters dirty_, and save() takes a dirty key without a value as a row
// to delete. An unknown key marks nothing.
void SettingsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_.emplace(key);
}

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_)
        out.push_back(k);
    return out;
}

// Returns true when no change is left waiting. On a failure dirty_ is kept whole, so calling again
// repeats the same batch.
bool SettingsStore::save() {
    // A store with no file lives in memory only, so there is nothing to write and the save counts
    // as done.
    if (!db_ && file_.empty()) {
        dirty_.clear();
        return true;
    }
    // Said once when the file was opened; the notice on screen keeps saying it.
    if (!readOnly_.empty()) return dirty_.empty();
    std::string why;
    // A file that went away (its folder deleted) would swallow every save unseen.
    if (db_ && (identityOf(file_) != std::make_pair(device_, inode_) ||
                (lockFolder_ && lock_ && !lock_->intact()))) {
        Log::warn("settings file {} went away while the game ran; making it again",
                  file_.string());
        // With db_ empty the code below goes through reopen(). If nothing is dirty and no save had
        // failed, that waits until a save has something to write.
        db_.reset();
    }
    if (dirty_.empty()) {
        // Nothing to write, but a save that failed earlier may work now.
        if (saveProblem_.empty()) return true;
        if (!db_ && !reopen(why)) return failed(why);
        // reopen() marks every value dirty, so this holds only if the database was still open or
        // the map is empty. With no row to write, the probe shows whether saving works again.
        if (dirty_.empty()) {
            const Probe probe = probeWritable(file_.parent_path());
            if (!probe.error.empty() || probe.full)
                return failed(probe.full ? "no space left on the disk" : probe.error);
            Log::info("progress can be saved to {} again", file_.string());
            saveProblem_.clear();
            return true;
        }
    }
    if (!db_ && !reopen(why)) return failed(why);
    sqlite3* db = db_->db;
    // Takes the write lock at once, so a file held by another connection fails here and not midway
    // through the rows.
    bool ok = exec(db, "BEGIN IMMEDIATE");
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const std::string& key = *it;
        const Value* v = find(key);
        sqlite3_stmt* s = v ? db_->upsert.get() : db_->remove.get();
        // A statement that has run must be reset before it takes new bindings; clearing them keeps
        // the last row's value from carrying over.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        // SQLITE_STATIC makes SQLite use the bytes in place. That holds because neither dirty_ nor
        // values_ changes while the loop runs.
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
                    // Widening a float to double is exact, so the cast back in readDatabase gives
                    // the same float.
                    sqlite3_bind_double(s, 3, static_cast<double>(f));
                }
            }
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    // Read before the reset and rollback, which may replace the connection's message.
    why = ok ? "" : db_->message();
    db_->resetStatements();
    if (ok) {
        ok = exec(db, "COMMIT");
        if (!ok) why = db_->message();
    }
    if (!ok) {
        // After some errors, such as a full disk, SQLite may already have rolled back by itself;
        // autocommit is then on again and a second ROLLBACK would only fail.
        if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
        return failed(why);
    }
    dirty_.clear();
    if (!saveProblem_.empty()) {
        Log::info("progress saved to {} again", file_.string());
        saveProblem_.clear();
    }
    return true;
}

namespace Settings {
namespace {
struct StoreSlot {
    std::unique_ptr<SettingsStore> store;
};
std::unique_ptr<SettingsStore>& current() {
    return EngineContext::current().get<StoreSlot>().store;
}
}  // namespace

// Makes a memory-only store on first use, so callers work before any folder is opened. Don't keep
// the reference across install(), which replaces the store.
SettingsStore& store() {
    auto& s = current();
    if (!s) s = std::make_unique<SettingsStore>();
    return *s;
}

// Hands the previous store to the caller. If the result is dropped, as in openPlayerSettings, that
// store closes its file and lets its lock go.
std::unique_ptr<SettingsStore> install(std::unique_ptr<SettingsStore> store) {
    std::unique_ptr<SettingsStore> previous = std::move(current());
    current() = std::move(store);
    return previous;
}
}  // namespace Settings
