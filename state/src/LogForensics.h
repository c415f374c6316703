#pragma once
// Damage SQLite would not report but quietly "repair", losing saves: read from the bytes of
// the store and its write-ahead log before SQLite opens them. Each says what is wrong, in
// words for a warning, or nothing when the files are sound (or absent, or unreadable: then
// SQLite says why when it opens them).
#include <filesystem>
#include <optional>
#include <string>

namespace storage {

// SQLite reads a write-ahead log up to its first frame that fails its checksum and quietly
// drops the rest, then resets the log. A later frame of the same generation (same salts)
// that ends a transaction is a commit it will never read: the log is damaged. A torn last
// transaction (a kill or a power cut while writing) ends in no such frame and is no damage.
std::optional<std::string> logDamage(const std::filesystem::path& path);

// SQLite takes a file shorter than its first page for an empty database, and then deletes
// the log beside it; such a file must be caught before SQLite opens it.
std::optional<std::string> shortFileDamage(const std::filesystem::path& path);

}  // namespace storage
