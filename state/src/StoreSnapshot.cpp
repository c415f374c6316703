/*
 * Reads the settings table of a saved game into a map in memory, without writing to the database.
 * readStoreSnapshot checks the path, opens a read-only connection, then steps through a single
 * SELECT and copies the rows it accepts. Failures found along the way leave through fail as a
 * StoreOpenError, whose flag tells a path that could not be opened from contents that could not be
 * read.
 */
#include "state/StoreSnapshot.h"

#include <sqlite3.h>

#include <limits>
#include <system_error>

#include "state/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

// Closes the connection however the read ends.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    ~Connection() {
        // The statement goes before its connection. Both calls accept null, so this also holds
        // after a failed open or prepare.
        sqlite3_finalize(select);
        sqlite3_close_v2(db);
    }
};

[[noreturn]] void fail(const fs::path& path, const std::string& what, bool damaged) {
    throw StoreOpenError("\"" + path.string() + "\": " + what, damaged);
}

}  // namespace

StoreSnapshot readStoreSnapshot(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) fail(path, "no such file", false);
    if (!fs::is_regular_file(path, error)) fail(path, "not a file", false);

    Connection connection;
    // SQLite usually hands back a connection even when the open fails. It carries the error
    // message and still has to be closed.
    if (sqlite3_open_v2(path.c_str(), &connection.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail(path, connection.db ? sqlite3_errmsg(connection.db) : "cannot open", false);
    // SQLite first reads the file's contents here, so a file that is no database passes the open
    // and fails at this point.
    const int rc =
        sqlite3_prepare_v2(connection.db, "SELECT key, value FROM settings", -1, &connection.select, nullptr);
    if (rc != SQLITE_OK) fail(path, std::string("not a saved game (") + sqlite3_errmsg(connection.db) + ")", true);

    StoreSnapshot snapshot;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(connection.select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(connection.select, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(connection.select, 0)));
        // The game reads values of any other type, or out of range, as absent.
        const int type = sqlite3_column_type(connection.select, 1);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(connection.select, 1);
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                snapshot[key] = static_cast<int>(number);
        } else if (type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(connection.select, 1));
            snapshot[key] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(connection.select, 1)));
        }
    }
    // Only SQLITE_DONE means the rows ran out. Any other code ends the loop early, and a partial
    // snapshot must not be returned.
    if (step != SQLITE_DONE) fail(path, std::string("cannot be read to its end (") + sqlite3_errmsg(connection.db) + ")", true);
    return snapshot;
}
