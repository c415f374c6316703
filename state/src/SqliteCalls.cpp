/*
 * Runs SQLite calls while a store is opened and turns a failing result code into a StoreOpenError
 * with a one-line message and a damaged flag. Both exec and queryColumn end in fail on an error,
 * which builds its message through describe and oneLine.
 */
#include "SqliteCalls.h"

#include "state/SqliteStore.h"

namespace storage {

namespace {

bool isDamage(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB, 267, masks to 11,
    // which is SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string describe(sqlite3* db, int rc) {
    constexpr std::size_t shownErrorBytes = 200;
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return oneLine(text.empty() ? sqlite3_errstr(rc) : text, shownErrorBytes);
}

}  // namespace

void fail(sqlite3* db, int rc, const std::string& doing, bool damaged) {
    throw StoreOpenError(doing + ": " + describe(db, rc), damaged || isDamage(rc));
}

void exec(sqlite3* db, const char* sql, const std::string& doing, bool damaged) {
    if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) fail(db, rc, doing, damaged);
}

std::vector<std::string> queryColumn(sqlite3* db, const char* sql, const std::string& doing, bool errorIsDamage) {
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
    // Finalized before rc is looked at, because fail throws and would otherwise leave the
    // statement open.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) fail(db, rc, doing, damaged(rc));
    return rows;
}

std::string oneLine(std::string text, std::size_t maxBytes) {
    // The dots come on top of maxBytes: a 50-byte key cut at 40 becomes 43 bytes.
    if (text.size() > maxBytes) text = text.substr(0, maxBytes) + "...";
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
}

std::string shownKey(const std::string& key) {
    return "\"" + oneLine(key, shownKeyBytes) + "\"";
}

}  // namespace storage
