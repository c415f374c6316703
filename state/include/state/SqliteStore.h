#pragma once
// The settings store on disk: one SQLite file per player, one row per key.
//
// Each step of the game (see loom::SettingsStore) is one transaction, begun by the step's
// first write and committed at its end, so that a step is in the file (its write-ahead log)
// in whole or not at all, and survives the process being killed once it has ended. sync()
// makes the saved steps survive a power cut too. Reads come from a copy kept in memory,
// loaded at open and updated with each write; so that it stays right, the store holds the
// file locked for as long as it is open, and a second game is turned away.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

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
    // Steps save themselves, so this only retries writes that failed, outside a step (inside
    // one, its end does that).
    void flush() override;
    void forEach(const std::function<void(const std::string& key, const loom::StoredValue& value)>& visit) override;

    void beginStep() override;
    // Commits the step. When that fails nothing of it is in the file: its keys wait, with the
    // values they have in memory, for the next step that writes (or a flush) to save them.
    void endStep() override;
    // Syncs the write-ahead log to the disk when a step was saved since the last sync.
    void sync() override;
    // False from a failed save until a save works again.
    bool savesProgressNow() const override { return !failing_; }

    const std::filesystem::path& path() const { return path_; }
    // Keys whose last write did not reach the file, waiting for a retry.
    std::size_t pendingWrites() const { return pending_.size(); }
    // Steps committed to the file since it was opened (a step that wrote nothing is none).
    std::uint64_t committedSteps() const { return committedSteps_; }
    // Keys whose value was longer than maxValueBytes when the file was opened: they read as
    // absent, their bytes stay in the file until the game writes or erases the key.
    const std::vector<std::string>& oversizedKeys() const { return oversized_; }

    // Nothing the game writes comes near this; a longer key or value in the file is damage.
    static constexpr std::size_t maxValueBytes = std::size_t{64} * 1024;

private:
    void prepareStatements();
    void close() noexcept;
    void write(const std::string& key);
    void record(const std::string& key);
    bool store(const std::string& key);
    bool run(sqlite3_stmt* statement);
    void commit();
    bool commitWithPending();
    void committed();
    void rollBack();
    bool foldLog();
    void failStep(const std::string& key);
    void reportFailure(const std::string& key, const std::string& what);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::map<std::string, loom::StoredValue, std::less<>> values_;
    // Rows of another type (real, blob, null, a too large integer) or too long: they read as
    // absent, but are in the file until overwritten or erased.
    std::set<std::string, std::less<>> unreadable_;
    std::vector<std::string> oversized_;
    // Keys whose last write did not reach the file.
    std::set<std::string, std::less<>> pending_;
    // Keys written in the open transaction.
    std::set<std::string, std::less<>> stepKeys_;
    int stepDepth_ = 0;
    bool inTransaction_ = false;
    // A write of this step failed: the rest of it only waits in pending_.
    bool stepFailed_ = false;
    bool failing_ = false;
    bool wal_ = false;
    bool unsynced_ = false;
    std::uint64_t committedSteps_ = 0;
};

// Opens the player's store at path (creating its folder). A damaged file is moved aside to
// path + ".corrupt-<UTC time>" together with its -wal/-shm files, with a warning naming
// both paths, and a fresh store is started at path. A log with commits SQLite would not read
// (a damaged frame) is first copied aside with the file the same way, and the store goes on
// from what can be read. A file that can be read but not written is read into a store in
// memory, which does not keep progress, and the file is left as it is. When no file store
// can be had at all, says so and returns an empty store in memory so that the game still runs.
std::unique_ptr<loom::SettingsStore> openSettingsStore(const std::filesystem::path& path);
std::unique_ptr<loom::SettingsStore> openSettingsStore(const std::filesystem::path& path, std::ostream& warnings);
// For a game that may not write the store because another game has it (a second browser tab):
// what the file holds, read into a store in memory that keeps no progress, the file left as
// it is; an empty one when the file cannot be read. Says so on warnings.
std::unique_ptr<loom::SettingsStore> readSettingsStoreIntoMemory(const std::filesystem::path& path, std::ostream& warnings);
