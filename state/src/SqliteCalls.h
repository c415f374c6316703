#pragma once
// The SQLite calls of opening a store, as StoreOpenError when they fail, and the rule for
// text SQLite or the file puts into a warning.
#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <vector>

namespace storage {

// Opening the store: each failure throws StoreOpenError naming what was being done.
// damaged: the failure shows the file is no sound store, whatever rc says.
[[noreturn]] void fail(sqlite3* db, int rc, const std::string& doing, bool damaged);
void exec(sqlite3* db, const char* sql, const std::string& doing, bool damaged = false);
// All rows of a one-column query, as text. With errorIsDamage, a plain SQLITE_ERROR, a value
// too big and running out of memory are damage too (where busy, locked or an I/O error is not).
std::vector<std::string> queryColumn(sqlite3* db, const char* sql, const std::string& doing, bool errorIsDamage = false);

// Warnings: text taken from the file (a key, or a name SQLite quotes from a damaged schema)
// goes into a warning of one line: its control bytes are shown as '?' so that it cannot end
// the line or forge another one, and it is cut to a length a reader can take in.
std::string oneLine(std::string text, std::size_t maxBytes);
// A key as a warning names it: quoted, on one line, cut to shownKeyBytes.
std::string shownKey(const std::string& key);

// Keys named in a warning are cut to this many bytes: they may be damage themselves.
constexpr std::size_t shownKeyBytes = 40;

}  // namespace storage
