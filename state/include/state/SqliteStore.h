#pragma once
// The settings store on disk: one SQLite file per player, one row per key.
//
// Every write is its own committed transaction, so a value is in the file (its write-ahead
// log) when the call returns and survives the process being killed. Reads come from a copy
// kept in memory, loaded at open and updated with each write; so that it stays right, the
// store holds the file locked for as long as it is open, and a second game is turned away.
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "loom/Settings.h"

struct sqlite3;
struct sqlite3_stmt;

// $XDG_DATA_HOME/tessel-grove/settings.sqlite3, or ~/.local/share/... when it is not set.
std::filesystem::path defaultStorePath();

// Why a store file could not be opened.
class StoreOpenError : public std::runtime_error {
public:
    // damaged: the file is there but is no sound store (not a database, corrupt, foreign
    // layout); otherwise it could not be reached (permissions, missing folder, locked...).
    StoreOpenError(const std::string& message, bool damaged) : std::runtime_error(message), damaged_(damaged) {}
    bool damaged() const { return damaged_; }

private:
    bool damaged_;
};

class SqliteSettingsStore final : public loom::SettingsStore {
public:
    // Opens the file, creating it (but not its folder) when absent. Throws StoreOpenError.
    explicit SqliteSettingsStore(const std::filesystem::path& path);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int getInt(std::string_view key) override;
    std::string getString(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, std::string_view value) override;
    void erase(std::string_view key) override;
    // Writes are committed one by one, so this only retries writes that failed.
    void flush() override;
    void forEach(const std::function<void(const std::string& key, const loom::StoredValue& value)>& visit) override;

    const std::filesystem::path& path() const { return path_; }
    // Writes that failed and are still waiting for a retry.
    std::size_t pendingWrites() const { return pending_.size(); }

private:
    void prepareStatements();
    void close() noexcept;
    void write(const std::string& key);
    bool store(const std::string& key, const loom::StoredValue* value);
    void reportFailure(const std::string& key, const char* what);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::map<std::string, loom::StoredValue, std::less<>> values_;
    // Rows of another type (real, blob, null, a too large integer): they read as absent,
    // but are in the file until overwritten or erased.
    std::set<std::string, std::less<>> unreadable_;
    // Keys whose last write did not reach the file.
    std::set<std::string, std::less<>> pending_;
    bool failing_ = false;
};

// Opens the player's store at path (creating its folder). A damaged file is moved aside to
// path + ".corrupt-<UTC time>" together with its -wal/-shm files, with a warning naming
// both paths, and a fresh store is started at path. When no file store can be had at all,
// says so and returns a store in memory so that the game still runs.
std::unique_ptr<loom::SettingsStore> openSettingsStore(const std::filesystem::path& path);
std::unique_ptr<loom::SettingsStore> openSettingsStore(const std::filesystem::path& path, std::ostream& warnings);
