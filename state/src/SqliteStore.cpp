#include "state/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <iostream>
#include <limits>
#include <string_view>
#include <utility>

#include "LogForensics.h"
#include "SqliteCalls.h"

namespace fs = std::filesystem;
using storage::exec;
using storage::fail;
using storage::queryColumn;

namespace {

// Long enough for a game that is just quitting to let go of the file.
constexpr int busyTimeoutMs = 1000;
// The smallest pages: each commit appends one page to the log, and idle play commits the play
// time every second; a 512-byte page halves what a 1024-byte one writes.
constexpr const char* pageSize = "PRAGMA page_size=512";
// Folding the log back into the file syncs both. Idle play commits one page a second (the
// play time), so 100 pages come every minute and a half, a stall of two syncs beside the one
// a minute that bounds a power cut (the store's sync(), not this). The log is cut back to 64 KB
// each time, so that it never needs more room than that: on a full disk a log of megabytes
// would hold the room the next saves need.
constexpr const char* checkpointPages = "PRAGMA wal_autocheckpoint=100";
constexpr const char* logSizeLimit = "PRAGMA journal_size_limit=65536";

constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* upsertRow =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* deleteRow = "DELETE FROM settings WHERE key = ?1";
constexpr const char* selectRows = "SELECT key, value FROM settings ORDER BY key";
constexpr const char* beginSql = "BEGIN";
constexpr const char* commitSql = "COMMIT";
constexpr const char* rollbackSql = "ROLLBACK";

// SQLite's integrity report is a line naming the database, then a line for each problem (up
// to a hundred); a warning is one line, so it names the first.
std::string firstProblem(std::string report) {
    constexpr std::string_view databaseLine = "*** in database main ***\n";
    if (report.starts_with(databaseLine)) report.erase(0, databaseLine.size());
    const std::size_t end = report.find('\n');
    if (end == std::string::npos) return report;
    const auto more = std::count(report.begin() + static_cast<std::ptrdiff_t>(end), report.end(), '\n');
    return report.substr(0, end) + " (and " + std::to_string(more) + " more)";
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(const fs::path& path) : path_(path) {
    if (auto damage = storage::shortFileDamage(path)) throw StoreOpenError(*damage, true);
    try {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) fail(db_, rc, "open", false);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyTimeoutMs);
        // Until the file is known sound, closing must not fold the log into it, nor delete it.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // SQLite quietly opens a file it may not write read-only; saving would then fail.
        if (sqlite3_db_readonly(db_, "main") == 1) throw StoreOpenError("the file is read-only", false);
        // One game at a time: the copy in memory is only right while nobody else writes.
        // It also spares every commit its file locking and keeps the log index in memory.
        exec(db_, "PRAGMA locking_mode=EXCLUSIVE", "lock the file");

        // Nothing is written before the file is known sound: a damaged or foreign file is
        // to be moved aside exactly as it was found. The first read fails on a non-database.
        // A file SQLite opens but cannot read at all fails here with a plain error (a schema
        // format it does not know), or, where a damaged length claims gigabytes, as too big or
        // out of memory: reading a sound store of kilobytes needs far less.
        const auto check = queryColumn(db_, "PRAGMA integrity_check", "check the file", true);
        if (check.size() != 1 || check[0] != "ok")
            throw StoreOpenError("integrity check: " + (check.empty() ? std::string("no answer") : firstProblem(check[0])), true);
        // A header whose write version SQLite does not know makes the file read-only, which
        // shows only once the file has been read.
        if (sqlite3_db_readonly(db_, "main") == 1) throw StoreOpenError("its header allows no writing", true);
        const bool hasTable =
            !queryColumn(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", "read the schema")
                 .empty();
        if (hasTable) prepareStatements();

        exec(db_, pageSize, "set the page size");  // takes effect on a new file only
        const auto mode = queryColumn(db_, "PRAGMA journal_mode=WAL", "set the journal mode");
        wal_ = mode.size() == 1 && mode[0] == "wal";
        // In the write-ahead log a commit needs no sync to stay consistent; in the old
        // rollback journal only a full sync keeps the file whole through a power cut.
        exec(db_, wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", "set the sync mode");
        exec(db_, checkpointPages, "set the checkpoint interval");
        exec(db_, logSizeLimit, "set the log's size limit");
        if (!hasTable) {
            exec(db_, createTable, "create the table");
            prepareStatements();
        }

        sqlite3_stmt* select = nullptr;
        if (rc = sqlite3_prepare_v2(db_, selectRows, -1, &select, nullptr); rc != SQLITE_OK)
            fail(db_, rc, "read the values", false);
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            // The type must be taken before any conversion of the value.
            const int type = sqlite3_column_type(select, 1);
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const auto keyBytes = static_cast<std::size_t>(sqlite3_column_bytes(select, 0));
            if (keyBytes > maxValueBytes) {
                // Not even kept as a name: the game cannot write such a key, and the row stays.
                oversized_.emplace_back(keyText ? keyText : "", storage::shownKeyBytes);
                continue;
            }
            std::string key(keyText ? keyText : "", keyBytes);
            if ((type == SQLITE_TEXT || type == SQLITE_BLOB) &&
                static_cast<std::size_t>(sqlite3_column_bytes(select, 1)) > maxValueBytes) {
                oversized_.push_back(key);
                unreadable_.insert(std::move(key));
            } else if (type == SQLITE_INTEGER) {
                const sqlite3_int64 number = sqlite3_column_int64(select, 1);
                if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                    values_.emplace(std::move(key), static_cast<int>(number));
                else
                    unreadable_.insert(std::move(key));
            } else if (type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                values_.emplace(std::move(key),
                                std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
            } else {
                unreadable_.insert(std::move(key));
            }
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) fail(db_, rc, "read the values", false);
        // Take the write lock now, so that a second game is turned away at its start
        // rather than at its first save.
        exec(db_, "BEGIN IMMEDIATE; COMMIT", "lock the file");
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    } catch (...) {
        close();
        throw;
    }
}

SqliteSettingsStore::~SqliteSettingsStore() {
    try {
        // A step still open (the store replaced while one ran) is saved as far as it went.
        if (depth_ > 0) {
            depth_ = 1;
            endStep();
        }
        flush();  // a last try for writes that failed
        sync();
    } catch (const std::exception& error) {
        // Out of memory while recording a failed write: what is not saved by now is lost as in
        // a power cut, which the file survives. Nothing may leave a destructor, so it is only told
        // (through the path's bytes: quoting it could throw again).
        std::cerr << "tessel-grove: could not save the last changes to " << path_.c_str() << " (" << error.what()
                  << ").\n";
    }
    close();
}

void SqliteSettingsStore::prepareStatements() {
    // On a sound file these fail only when the table has another layout than ours.
    for (auto [sql, statement] : {std::pair{upsertRow, &upsert_}, std::pair{deleteRow, &remove_}}) {
        if (int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr); rc != SQLITE_OK)
            fail(db_, rc, "unexpected table layout", (rc & 0xff) == SQLITE_ERROR);
    }
    for (auto [sql, statement] :
         {std::pair{beginSql, &begin_}, std::pair{commitSql, &commit_}, std::pair{rollbackSql, &rollback_}}) {
        if (int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr); rc != SQLITE_OK)
            fail(db_, rc, "prepare the steps", false);
    }
}

void SqliteSettingsStore::close() noexcept {
    for (sqlite3_stmt** statement : {&upsert_, &remove_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // The last connection to close folds the log back into the file and removes it.
    sqlite3_close(db_);
    db_ = nullptr;
}

int SqliteSettingsStore::getInt(std::string_view key) {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : loom::storedAsInt(it->second);
}

std::string SqliteSettingsStore::getString(std::string_view key) {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string() : loom::storedAsString(it->second);
}

void SqliteSettingsStore::setInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    const bool isPending = !pending_.empty() && pending_.contains(key);
    if (it != values_.end() && !isPending) {
        if (const int* old = std::get_if<int>(&it->second); old && *old == value) return;
    }
    std::string name(key);
    values_.insert_or_assign(name, value);
    unreadable_.erase(name);
    write(name);
}

void SqliteSettingsStore::setString(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    const bool isPending = !pending_.empty() && pending_.contains(key);
    if (it != values_.end() && !isPending) {
        if (const auto* old = std::get_if<std::string>(&it->second); old && *old == value) return;
    }
    std::string name(key);
    values_.insert_or_assign(name, std::string(value));
    unreadable_.erase(name);
    write(name);
}

void SqliteSettingsStore::erase(std::string_view key) {
    const auto it = values_.find(key);
    const auto odd = unreadable_.find(key);
    const bool isPending = !pending_.empty() && pending_.contains(key);
    if (it == values_.end() && odd == unreadable_.end() && !isPending) return;
    std::string name(key);
    if (it != values_.end()) values_.erase(it);
    if (odd != unreadable_.end()) unreadable_.erase(odd);
    write(name);
}

void SqliteSettingsStore::flush() {
    if (depth_ > 0 || pending_.empty()) return;
    // A step of its own that writes only the keys waiting for a retry.
    const loom::StoreStep retry(*this);
    if (!beginTransaction()) failStep(*pending_.begin());
}

void SqliteSettingsStore::forEach(const std::function<void(const std::string&, const loom::StoredValue&)>& visit) {
    // A copy, so that the visitor may write to the store.
    const auto snapshot = values_;
    for (const auto& [key, value] : snapshot) visit(key, value);
}

void SqliteSettingsStore::sync() {
    if (!unsynced_ || !db_) return;
    if (!wal_) {
        unsynced_ = false;  // a full sync ends every commit of the rollback journal
        return;
    }
    // The log holds every saved step; the main file was synced when the log was last folded
    // into it. Through SQLite's own file, so that any file layer it runs on is honoured.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, static_cast<void*>(&log)) != SQLITE_OK || !log || !log->pMethods)
        return;
    if (log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK)
        unsynced_ = false;
    else
        std::cerr << "tessel-grove: could not sync the saved game " << path_ << " to the disk; it tries again later.\n";
}

// The step engine: a step's writes go into one transaction, which its outermost end commits;
// what cannot be saved waits in pending_ for the next step. See Step for its states.
void SqliteSettingsStore::beginStep() { ++depth_; }

void SqliteSettingsStore::endStep() {
    if (depth_ == 0) return;
    if (--depth_ > 0) return;
    // A failed step was rolled back already; its keys are in pending_.
    if (step_ == Step::writing) commit();
    step_ = Step::idle;
}

void SqliteSettingsStore::write(const std::string& key) {
    if (depth_ > 0) return record(key);
    const loom::StoreStep own(*this);  // a write outside any step is a step of its own
    record(key);
}

void SqliteSettingsStore::record(const std::string& key) {
    if (step_ == Step::failed) {
        pending_.insert(key);
        return;
    }
    if (step_ == Step::idle && !beginTransaction()) {
        failStep(key);
        return;
    }
    if (!store(key)) {
        failStep(key);
        return;
    }
    stepKeys_.insert(key);
}

bool SqliteSettingsStore::beginTransaction() {
    if (!run(begin_)) return false;
    step_ = Step::writing;
    return true;
}

void SqliteSettingsStore::commit() {
    if (commitWithPending()) return committed();
    // A full disk or a file-size limit: the log may be what fills it. Folded back into the
    // file and cut to nothing, it frees its room, and the step is tried once more.
    rollBack();
    if (foldLog() && beginTransaction() && commitWithPending()) return committed();
    failStep(std::string());
}

// Keys that failed in an earlier step go with this one, so that it saves them too.
bool SqliteSettingsStore::commitWithPending() {
    for (const std::string& key : pending_)
        if (!stepKeys_.contains(key) && !store(key)) return false;
    return run(commit_);
}

void SqliteSettingsStore::committed() {
    step_ = Step::idle;
    stepKeys_.clear();
    ++committedSteps_;
    unsynced_ = true;
    if (!pending_.empty()) pending_.clear();
    if (failing_) {
        failing_ = false;
        std::cerr << "tessel-grove: saving to " << path_ << " works again.\n";
    }
}

// Nothing of the open step stays in the file; its keys wait in pending_ with the values they
// have in memory, so that the game plays on consistently.
void SqliteSettingsStore::rollBack() {
    // SQLite may have rolled back already (a full disk does).
    if (step_ == Step::writing && !sqlite3_get_autocommit(db_)) run(rollback_);
    step_ = Step::idle;
    pending_.insert(stepKeys_.begin(), stepKeys_.end());
    stepKeys_.clear();
}

bool SqliteSettingsStore::foldLog() {
    return wal_ && sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

void SqliteSettingsStore::failStep(const std::string& key) {
    const std::string why = sqlite3_errmsg(db_);  // before the rollback replaces it
    rollBack();
    if (!key.empty()) pending_.insert(key);
    step_ = Step::failed;
    reportFailure(key, why);
}

bool SqliteSettingsStore::run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

bool SqliteSettingsStore::store(const std::string& key) {
    const auto it = values_.find(key);
    const loom::StoredValue* value = it == values_.end() ? nullptr : &it->second;
    sqlite3_stmt* statement = value ? upsert_ : remove_;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        if (const int* number = std::get_if<int>(value))
            sqlite3_bind_int(statement, 2, *number);
        else {
            const auto& text = std::get<std::string>(*value);
            sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    const bool done = run(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

void SqliteSettingsStore::reportFailure(const std::string& key, const std::string& what) {
    // Once per run of failures: the play time is saved every second.
    if (failing_) return;
    failing_ = true;
    std::cerr << "tessel-grove: could not save " << (key.empty() ? std::string("a step") : storage::shownKey(key)) << " to "
              << path_ << " (" << what << "); the game goes on and tries again with the next save.\n";
}
