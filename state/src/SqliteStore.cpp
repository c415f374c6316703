#include "state/SqliteStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <limits>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* appFolder = "tessel-grove";
constexpr const char* storeFileName = "settings.sqlite3";
// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<const char*, 3> companionSuffixes{"-wal", "-shm", "-journal"};
// Long enough for a game that is just quitting to let go of the file.
constexpr int busyTimeoutMs = 1000;
// Small pages: each commit appends one page to the log, and the game commits every frame.
constexpr const char* pageSize = "PRAGMA page_size=1024";
// Folding the log back into the file syncs both; every 4000 small pages (a log of about
// 4 MB, a minute of play) keeps that stall rare. A power cut loses at most that much.
constexpr const char* checkpointPages = "PRAGMA wal_autocheckpoint=4000";

constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* upsertRow =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* deleteRow = "DELETE FROM settings WHERE key = ?1";
constexpr const char* selectRows = "SELECT key, value FROM settings ORDER BY key";

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text.empty() ? sqlite3_errstr(rc) : text;
}

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& doing, bool damaged) {
    throw StoreOpenError(doing + ": " + describe(db, rc), damaged || isDamage(rc));
}

void exec(sqlite3* db, const char* sql, const std::string& doing, bool damaged = false) {
    if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) fail(db, rc, doing, damaged);
}

// All rows of a one-column query, as text.
std::vector<std::string> queryColumn(sqlite3* db, const char* sql, const std::string& doing) {
    sqlite3_stmt* statement = nullptr;
    if (int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); rc != SQLITE_OK) fail(db, rc, doing, false);
    std::vector<std::string> rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows.emplace_back(text ? text : "");
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) fail(db, rc, doing, false);
    return rows;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

fs::path withSuffix(const fs::path& path, const std::string& suffix) { return fs::path(path.native() + suffix); }

bool anyExists(const fs::path& base) {
    std::error_code ec;
    if (fs::exists(base, ec)) return true;
    for (const char* suffix : companionSuffixes)
        if (fs::exists(withSuffix(base, suffix), ec)) return true;
    return false;
}

// Renames the store and its companion files to a free "<path>.corrupt-<time>[-n]" name.
// The companions go first: a stale log left beside a fresh file would be replayed into it.
std::optional<fs::path> moveAside(const fs::path& path, std::string& error) {
    const std::string stem = path.native() + ".corrupt-" + utcStamp();
    fs::path target = stem;
    for (int n = 2; anyExists(target); ++n) target = stem + "-" + std::to_string(n);

    std::vector<std::pair<fs::path, fs::path>> moved;
    auto undo = [&] {
        std::error_code ignored;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ignored);
    };
    std::error_code ec;
    for (const char* suffix : companionSuffixes) {
        const fs::path from = withSuffix(path, suffix), to = withSuffix(target, suffix);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, to, ec);
        if (ec) {
            error = ec.message();
            undo();
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        undo();
        return std::nullopt;
    }
    return target;
}

// SQLite takes a file shorter than its first page for an empty database, and then deletes
// the log beside it; such a file must be caught before SQLite opens it.
std::optional<std::string> shortFileDamage(const fs::path& path) {
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    if (ec) return std::nullopt;  // absent: a new store
    if (bytes == 0) {
        const auto logBytes = fs::file_size(withSuffix(path, "-wal"), ec);
        if (!ec && logBytes > 0) return "the file is empty but its log is not";
        return std::nullopt;
    }
    constexpr std::size_t headerBytes = 100;
    std::array<unsigned char, headerBytes> header{};
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        const std::size_t got = std::fread(header.data(), 1, header.size(), file);
        std::fclose(file);
        if (got < headerBytes) return "the file is cut short (" + std::to_string(bytes) + " bytes)";
    } else {
        return std::nullopt;  // unreadable: SQLite will say why
    }
    constexpr char magic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    if (!std::equal(std::begin(magic), std::end(magic), header.begin())) return "the file is not a database";
    // Bytes 16 and 17: the page size, big-endian, where 1 stands for 65536.
    const unsigned stored = header[16] << 8 | header[17];
    const std::uintmax_t page = stored == 1 ? 65536 : stored;
    if (bytes < page) return "the file is cut short (" + std::to_string(bytes) + " bytes)";
    return std::nullopt;
}

std::unique_ptr<loom::SettingsStore> inMemory(std::ostream& warnings) {
    warnings << "tessel-grove: this run keeps its progress in memory only; it is lost when the game ends.\n";
    return std::make_unique<loom::MemorySettingsStore>();
}

}  // namespace

fs::path defaultStorePath() {
    fs::path base;
    // XDG asks to ignore a relative value.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && fs::path(data).is_absolute()) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user && user->pw_dir ? user->pw_dir : ".";
        }
        base = fs::path(home) / ".local" / "share";
    }
    return base / appFolder / storeFileName;
}

SqliteSettingsStore::SqliteSettingsStore(const fs::path& path) : path_(path) {
    if (auto damage = shortFileDamage(path)) throw StoreOpenError(*damage, true);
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
        const auto check = queryColumn(db_, "PRAGMA integrity_check", "check the file");
        if (check.size() != 1 || check[0] != "ok")
            throw StoreOpenError("integrity check: " + (check.empty() ? std::string("no answer") : check[0]), true);
        const bool hasTable =
            !queryColumn(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", "read the schema")
                 .empty();
        if (hasTable) prepareStatements();

        exec(db_, pageSize, "set the page size");  // takes effect on a new file only
        const auto mode = queryColumn(db_, "PRAGMA journal_mode=WAL", "set the journal mode");
        const bool wal = mode.size() == 1 && mode[0] == "wal";
        // In the write-ahead log a commit needs no sync to stay consistent; in the old
        // rollback journal only a full sync keeps the file whole through a power cut.
        exec(db_, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", "set the sync mode");
        exec(db_, checkpointPages, "set the checkpoint interval");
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
            std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
            if (type == SQLITE_INTEGER) {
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
    flush();  // a last try for writes that failed
    close();
}

void SqliteSettingsStore::prepareStatements() {
    // On a sound file these fail only when the table has another layout than ours.
    for (auto [sql, statement] : {std::pair{upsertRow, &upsert_}, std::pair{deleteRow, &remove_}}) {
        if (int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr); rc != SQLITE_OK)
            fail(db_, rc, "unexpected table layout", (rc & 0xff) == SQLITE_ERROR);
    }
}

void SqliteSettingsStore::close() noexcept {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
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
    if (pending_.empty()) return;
    const std::vector<std::string> retry(pending_.begin(), pending_.end());
    for (const auto& key : retry) write(key);
}

void SqliteSettingsStore::forEach(const std::function<void(const std::string&, const loom::StoredValue&)>& visit) {
    // A copy, so that the visitor may write to the store.
    const auto snapshot = values_;
    for (const auto& [key, value] : snapshot) visit(key, value);
}

void SqliteSettingsStore::write(const std::string& key) {
    const auto it = values_.find(key);
    if (store(key, it == values_.end() ? nullptr : &it->second)) {
        pending_.erase(key);
        if (failing_ && pending_.empty()) {
            failing_ = false;
            std::cerr << "tessel-grove: saving to " << path_ << " works again.\n";
        }
        return;
    }
    // The copy in memory keeps the new value so that the game plays on consistently; the
    // next flush or write of the key tries again.
    pending_.insert(key);
    reportFailure(key, sqlite3_errmsg(db_));
}

bool SqliteSettingsStore::store(const std::string& key, const loom::StoredValue* value) {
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
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

void SqliteSettingsStore::reportFailure(const std::string& key, const char* what) {
    // Once per run of failures: the play time is saved every frame.
    if (failing_) return;
    failing_ = true;
    std::cerr << "tessel-grove: could not save \"" << key << "\" to " << path_ << " (" << what
              << "); the game goes on and tries again with the next save.\n";
}

std::unique_ptr<loom::SettingsStore> openSettingsStore(const fs::path& path) { return openSettingsStore(path, std::cerr); }

std::unique_ptr<loom::SettingsStore> openSettingsStore(const fs::path& path, std::ostream& warnings) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        warnings << "tessel-grove: cannot create the folder " << path.parent_path() << " for the saved game ("
                 << ec.message() << ").\n";
        return inMemory(warnings);
    }
    try {
        return std::make_unique<SqliteSettingsStore>(path);
    } catch (const StoreOpenError& error) {
        if (!error.damaged()) {
            warnings << "tessel-grove: cannot open the saved game " << path << " (" << error.what() << ").\n";
            return inMemory(warnings);
        }
        std::string why;
        const auto moved = moveAside(path, why);
        if (!moved) {
            warnings << "tessel-grove: the saved game " << path << " is damaged (" << error.what()
                     << ") and could not be moved aside (" << why << "); it is left as it is.\n";
            return inMemory(warnings);
        }
        warnings << "tessel-grove: the saved game " << path << " is damaged (" << error.what() << "); it was moved to "
                 << *moved << " and a new saved game was started at " << path << ".\n";
    }
    try {
        return std::make_unique<SqliteSettingsStore>(path);
    } catch (const StoreOpenError& error) {
        warnings << "tessel-grove: cannot start a new saved game at " << path << " (" << error.what() << ").\n";
        return inMemory(warnings);
    }
}
