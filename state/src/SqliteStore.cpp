#include "state/SqliteStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* appFolder = "tessel-grove";
constexpr const char* storeFileName = "settings.sqlite3";
// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<const char*, 3> companionSuffixes{"-wal", "-shm", "-journal"};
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
// Keys named in a warning are cut to this many bytes: they may be damage themselves.
constexpr std::size_t shownKeyBytes = 40;

constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* upsertRow =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* deleteRow = "DELETE FROM settings WHERE key = ?1";
constexpr const char* selectRows = "SELECT key, value FROM settings ORDER BY key";
constexpr const char* beginSql = "BEGIN";
constexpr const char* commitSql = "COMMIT";
constexpr const char* rollbackSql = "ROLLBACK";

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Text taken from the file (a key, or a name SQLite quotes from a damaged schema) goes into a
// warning of one line: its control bytes are shown as '?' so that it cannot end the line or
// forge another one, and it is cut to a length a reader can take in.
std::string oneLine(std::string text, std::size_t maxBytes) {
    if (text.size() > maxBytes) text = text.substr(0, maxBytes) + "...";
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
}

std::string describe(sqlite3* db, int rc) {
    constexpr std::size_t shownErrorBytes = 200;
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return oneLine(text.empty() ? sqlite3_errstr(rc) : text, shownErrorBytes);
}

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& doing, bool damaged) {
    throw StoreOpenError(doing + ": " + describe(db, rc), damaged || isDamage(rc));
}

void exec(sqlite3* db, const char* sql, const std::string& doing, bool damaged = false) {
    if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) fail(db, rc, doing, damaged);
}

// All rows of a one-column query, as text. With errorIsDamage, a plain SQLITE_ERROR, a value
// too big and running out of memory are damage too (where busy, locked or an I/O error is not).
std::vector<std::string> queryColumn(sqlite3* db, const char* sql, const std::string& doing, bool errorIsDamage = false) {
    const auto damaged = [errorIsDamage](int rc) {
        const int primary = rc & 0xff;
        return errorIsDamage && (primary == SQLITE_ERROR || primary == SQLITE_TOOBIG || primary == SQLITE_NOMEM);
    };
    sqlite3_stmt* statement = nullptr;
    if (int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); rc != SQLITE_OK) fail(db, rc, doing, damaged(rc));
    std::vector<std::string> rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows.emplace_back(text ? text : "");
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) fail(db, rc, doing, damaged(rc));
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

// A free "<path>.corrupt-<time>[-n]" name for a damaged store and its companions.
fs::path corruptName(const fs::path& path) {
    const std::string stem = path.native() + ".corrupt-" + utcStamp();
    fs::path target = stem;
    for (int n = 2; anyExists(target); ++n) target = stem + "-" + std::to_string(n);
    return target;
}

// Renames the store and its companion files to a corrupt name.
// The companions go first: a stale log left beside a fresh file would be replayed into it.
std::optional<fs::path> moveAside(const fs::path& path, std::string& error) {
    fs::path target = corruptName(path);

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

// Copies the store and its companion files to a corrupt name, leaving them in place.
std::optional<fs::path> copyAside(const fs::path& path, std::string& error) {
    fs::path target = corruptName(path);
    std::vector<fs::path> copied;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path from = withSuffix(path, suffix), to = withSuffix(target, suffix);
        if (!fs::exists(from, ec)) continue;
        fs::copy_file(from, to, ec);
        if (ec) {
            error = ec.message();
            std::error_code ignored;
            for (const fs::path& made : copied) fs::remove(made, ignored);
            fs::remove(to, ignored);
            return std::nullopt;
        }
        copied.push_back(to);
    }
    return target;
}

// The big-endian 32-bit word at bytes[at].
std::uint32_t bigEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// SQLite's log checksum, continued over bytes (a multiple of 8) from sums.
void logChecksum(const unsigned char* bytes, std::size_t size, bool bigEndianWords, std::array<std::uint32_t, 2>& sums) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t first = bigEndian(bytes + i), second = bigEndian(bytes + i + 4);
        if (!bigEndianWords) {
            first = __builtin_bswap32(first);
            second = __builtin_bswap32(second);
        }
        sums[0] += first + sums[1];
        sums[1] += second + sums[0];
    }
}

// SQLite reads a write-ahead log up to its first frame that fails its checksum and quietly
// drops the rest, then resets the log. A later frame of the same generation (same salts)
// that ends a transaction is a commit it will never read: the log is damaged. A torn last
// transaction (a kill or a power cut while writing) ends in no such frame and is no damage.
std::optional<std::string> logDamage(const fs::path& path) {
    std::FILE* log = std::fopen(withSuffix(path, "-wal").c_str(), "rb");
    if (!log) return std::nullopt;
    struct Closer {
        std::FILE* file;
        ~Closer() { std::fclose(file); }
    } closer{log};
    constexpr std::size_t headerBytes = 32, frameHeaderBytes = 24;
    std::array<unsigned char, headerBytes> header{};
    if (std::fread(header.data(), 1, header.size(), log) < header.size()) return std::nullopt;
    const std::uint32_t magic = bigEndian(header.data()), pageBytes = bigEndian(header.data() + 8);
    const bool knownMagic = (magic & ~1u) == 0x377f0682u;
    const bool bigEndianWords = magic & 1u;
    const bool pageSizeOk = pageBytes >= 512 && pageBytes <= 65536 && (pageBytes & (pageBytes - 1)) == 0;
    std::array<std::uint32_t, 2> sums{};
    if (knownMagic) logChecksum(header.data(), 24, bigEndianWords, sums);
    const bool headerOk = knownMagic && pageSizeOk && bigEndian(header.data() + 4) == 3007000 &&
                          sums[0] == bigEndian(header.data() + 24) && sums[1] == bigEndian(header.data() + 28);
    std::vector<unsigned char> frame(frameHeaderBytes + (pageSizeOk ? pageBytes : 65536));
    if (!headerOk) {
        // SQLite ignores a log whose header is damaged; any whole frame in it is lost.
        if (std::fread(frame.data(), 1, frame.size(), log) == frame.size()) return "the header of its log is damaged";
        return std::nullopt;
    }
    const std::uint32_t salt1 = bigEndian(header.data() + 16), salt2 = bigEndian(header.data() + 20);
    bool reading = true;
    for (std::size_t index = 0; std::fread(frame.data(), 1, frame.size(), log) == frame.size(); ++index) {
        const bool ours = bigEndian(frame.data() + 8) == salt1 && bigEndian(frame.data() + 12) == salt2;
        const bool endsTransaction = bigEndian(frame.data() + 4) != 0;
        if (reading) {
            std::array<std::uint32_t, 2> next = sums;
            logChecksum(frame.data(), 8, bigEndianWords, next);
            logChecksum(frame.data() + frameHeaderBytes, pageBytes, bigEndianWords, next);
            if (ours && bigEndian(frame.data()) != 0 && next[0] == bigEndian(frame.data() + 16) &&
                next[1] == bigEndian(frame.data() + 20)) {
                sums = next;
                continue;
            }
            reading = false;
            continue;
        }
        if (ours && endsTransaction)
            return "frame " + std::to_string(index + 1) + " of its log ends a save that cannot be read";
    }
    return std::nullopt;
}

// Can the game write here? Both the file and its folder (for the log beside it).
bool writable(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    return access(path.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
}

std::string shownKey(const std::string& key) {
    return "\"" + oneLine(key, shownKeyBytes) + "\"";
}

void warnOversized(const SqliteSettingsStore& store, const fs::path& path, std::ostream& warnings) {
    const auto& keys = store.oversizedKeys();
    if (keys.empty()) return;
    warnings << "tessel-grove: the saved game " << path << " holds " << keys.size() << " value"
             << (keys.size() == 1 ? "" : "s") << " longer than " << SqliteSettingsStore::maxValueBytes / 1024
             << " KiB, which the game never writes (";
    for (std::size_t i = 0; i < keys.size(); ++i) warnings << (i ? ", " : "") << shownKey(keys[i]);
    warnings << "); they are damaged, read as absent, and their bytes stay in the file.\n";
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

std::unique_ptr<loom::SettingsStore> inMemory(std::ostream& warnings) {
    warnings << "tessel-grove: this run keeps its progress in memory only; it is lost when the game ends.\n";
    return std::make_unique<loom::MemorySettingsStore>(false);
}

// Reads a store the game may not write through a private copy of its files, so that not a
// byte nor a file changes beside it (SQLite would make a -shm file, or cannot read the log
// at all in a folder it may not write). The copy goes once read.
std::unique_ptr<loom::SettingsStore> readThroughCopy(const fs::path& path, std::ostream& warnings, std::string& why) {
    std::string pattern = (fs::temp_directory_path() / "tessel-grove-read-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        why = "no temporary folder for a copy";
        return nullptr;
    }
    const fs::path folder = pattern, copy = folder / storeFileName;
    struct Remover {
        fs::path folder;
        ~Remover() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } remover{folder};
    std::error_code ec;
    for (const char* suffix : {"", "-wal"}) {
        const fs::path from = withSuffix(path, suffix), to = withSuffix(copy, suffix);
        if (*suffix && !fs::exists(from, ec)) continue;
        fs::copy_file(from, to, ec);
        if (!ec) fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, ec);
        if (ec) {
            why = "cannot copy it to read it: " + ec.message();
            return nullptr;
        }
    }
    try {
        SqliteSettingsStore store(copy);
        warnOversized(store, path, warnings);
        auto memory = std::make_unique<loom::MemorySettingsStore>(false);
        store.forEach([&memory](const std::string& key, const loom::StoredValue& value) {
            if (const int* number = std::get_if<int>(&value))
                memory->setInt(key, *number);
            else
                memory->setString(key, std::get<std::string>(value));
        });
        return memory;
    } catch (const StoreOpenError& error) {
        why = error.what();
        return nullptr;
    }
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
                oversized_.emplace_back(keyText ? keyText : "", shownKeyBytes);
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
        if (stepDepth_ > 0) {
            stepDepth_ = 1;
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
    if (stepDepth_ > 0 || pending_.empty()) return;
    // A step of its own that writes only the keys waiting for a retry.
    ++stepDepth_;
    if (run(begin_))
        inTransaction_ = true;
    else
        failStep(*pending_.begin());
    endStep();
}

void SqliteSettingsStore::forEach(const std::function<void(const std::string&, const loom::StoredValue&)>& visit) {
    // A copy, so that the visitor may write to the store.
    const auto snapshot = values_;
    for (const auto& [key, value] : snapshot) visit(key, value);
}

void SqliteSettingsStore::beginStep() { ++stepDepth_; }

void SqliteSettingsStore::endStep() {
    if (stepDepth_ == 0) return;
    --stepDepth_;
    if (stepDepth_ > 0) return;
    if (stepFailed_) {
        // Rolled back already; its keys are in pending_.
        stepFailed_ = false;
        return;
    }
    if (inTransaction_) commit();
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

void SqliteSettingsStore::write(const std::string& key) {
    if (stepDepth_ > 0) {
        record(key);
        return;
    }
    ++stepDepth_;  // a write outside any step is a step of its own
    record(key);
    endStep();
}

void SqliteSettingsStore::record(const std::string& key) {
    if (stepFailed_) {
        pending_.insert(key);
        return;
    }
    if (!inTransaction_) {
        if (!run(begin_)) {
            failStep(key);
            return;
        }
        inTransaction_ = true;
    }
    if (!store(key)) {
        failStep(key);
        return;
    }
    stepKeys_.insert(key);
}

void SqliteSettingsStore::commit() {
    if (commitWithPending()) return committed();
    // A full disk or a file-size limit: the log may be what fills it. Folded back into the
    // file and cut to nothing, it frees its room, and the step is tried once more.
    rollBack();
    if (foldLog() && run(begin_)) {
        inTransaction_ = true;
        if (commitWithPending()) return committed();
    }
    failStep(std::string());
    stepFailed_ = false;
}

// Keys that failed in an earlier step go with this one, so that it saves them too.
bool SqliteSettingsStore::commitWithPending() {
    for (const std::string& key : pending_)
        if (!stepKeys_.contains(key) && !store(key)) return false;
    return run(commit_);
}

void SqliteSettingsStore::committed() {
    inTransaction_ = false;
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
    if (inTransaction_ && !sqlite3_get_autocommit(db_)) run(rollback_);
    inTransaction_ = false;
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
    stepFailed_ = true;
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
    std::cerr << "tessel-grove: could not save " << (key.empty() ? std::string("a step") : shownKey(key)) << " to "
              << path_ << " (" << what << "); the game goes on and tries again with the next save.\n";
}

std::unique_ptr<loom::SettingsStore> readSettingsStoreIntoMemory(const fs::path& path, std::ostream& warnings) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return inMemory(warnings);
    std::string why;
    if (auto read = readThroughCopy(path, warnings, why)) {
        warnings << "tessel-grove: the saved game " << path << " is in use by another game; this one goes on from it, "
                                                               "but its progress is kept in memory only and lost when it ends.\n";
        return read;
    }
    warnings << "tessel-grove: cannot read the saved game " << path << " (" << why << ").\n";
    return inMemory(warnings);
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
    const auto unwritable = [&](const std::string& why) -> std::unique_ptr<loom::SettingsStore> {
        std::string readError;
        if (auto read = readThroughCopy(path, warnings, readError)) {
            warnings << "tessel-grove: the saved game " << path << " cannot be written (" << why
                     << "); the game goes on from it, but new progress is kept in memory only and lost when the "
                        "game ends. The file is left as it is.\n";
            return read;
        }
        warnings << "tessel-grove: cannot open the saved game " << path << " (" << why << "; " << readError << ").\n";
        return inMemory(warnings);
    };
    if (const auto damage = logDamage(path)) {
        std::string why;
        if (const auto copied = copyAside(path, why)) {
            warnings << "tessel-grove: the saved game " << path << " is damaged (" << *damage
                     << "); it was copied with its log to " << *copied
                     << ", and the game goes on from the last save that can be read.\n";
        } else {
            // Opened for writing, SQLite would drop the unread commits: leave the files alone.
            return unwritable(*damage + ", and it could not be copied aside: " + why);
        }
    }
    try {
        auto store = std::make_unique<SqliteSettingsStore>(path);
        warnOversized(*store, path, warnings);
        return store;
    } catch (const StoreOpenError& error) {
        if (!error.damaged()) {
            if (!writable(path) && fs::is_regular_file(path, ec)) return unwritable(error.what());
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
