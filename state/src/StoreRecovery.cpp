/*
 * Opens the saved game and, when that fails, falls back step by step so that the caller still gets
 * a store to play on. A damaged log is copied aside before the first open, a damaged database is
 * moved aside and replaced by a new one, and a store that cannot be written is loaded into memory
 * through a private copy. If nothing can be read, a plain in-memory store is returned. Each
 * fallback explains itself on the warnings stream.
 */
#include "state/StoreRecovery.h"

#include <stdlib.h>

#include <iostream>
#include <string>
#include <system_error>

#include "LogForensics.h"
#include "SqliteCalls.h"
#include "StoreFiles.h"
#include "state/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

// Reports the keys the store has listed as oversized, and stays silent when there are none. The
// path is passed separately because the store may have been opened from a temporary copy, while
// the player should see the real location.
void warnOversized(const SqliteSettingsStore& store, const fs::path& path, std::ostream& warnings) {
    const auto& keys = store.oversizedKeys();
    if (keys.empty()) return;
    warnings << "tessel-grove: the saved game " << path << " holds " << keys.size() << " value"
             << (keys.size() == 1 ? "" : "s") << " longer than " << SqliteSettingsStore::maxValueBytes / 1024
             << " KiB, which the game never writes (";
    for (std::size_t i = 0; i < keys.size(); ++i) warnings << (i ? ", " : "") << storage::shownKey(keys[i]);
    warnings << "); they are damaged, read as absent, and their bytes stay in the file.\n";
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
    // mkdtemp replaces the X's inside pattern itself, so afterwards pattern holds the name of the
    // created folder.
    if (!mkdtemp(pattern.data())) {
        why = "no temporary folder for a copy";
        return nullptr;
    }
    const fs::path folder = pattern, copy = folder / storage::storeFileName;
    // Removes the folder on every way out of the function. It is declared before the store below,
    // so the store is destroyed first and the files go only after that.
    struct Remover {
        fs::path folder;
        ~Remover() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } remover{folder};
    std::error_code ec;
    // The "-shm" file is left out because SQLite rebuilds it from the log.
    for (const char* suffix : {"", "-wal"}) {
        const fs::path from = storage::withSuffix(path, suffix), to = storage::withSuffix(copy, suffix);
        // Only the log may be missing. A missing store file goes on to copy_file, which fails and
        // fills why.
        if (*suffix && !fs::exists(from, ec)) continue;
        fs::copy_file(from, to, ec);
        // copy_file carries the permissions over, so a read-only original would give a copy that
        // SQLite cannot open for writing.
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
        // Each entry is copied by type, so the result no longer depends on the temporary files.
        // Whatever is not an int must be a string: a further type in StoredValue would make
        // std::get throw, and the catch below does not handle that.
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

// Meant for a store another game holds open: the original is only read, never opened through
// SQLite here. A missing file leads straight to a plain in-memory store, an unreadable one does so
// after a warning with the reason.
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
    // A folder that already exists is no error, and a bare file name needs none, which leaves ec
    // clear.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        warnings << "tessel-grove: cannot create the folder " << path.parent_path() << " for the saved game ("
                 << ec.message() << ").\n";
        return inMemory(warnings);
    }
    // Shared by the two cases where the file must stay untouched. It tries to read through a copy
    // first; if that fails too, the warning gives both reasons, why it was not opened and why it
    // was not read.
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
    // This has to come before the open below, which may already change the log. Once the copy
    // exists, control falls through to the normal open.
    if (const auto damage = storage::logDamage(path)) {
        std::string why;
        if (const auto copied = storage::copyAside(path, why)) {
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
        // Only an error that reports damage may lead to moving the file; any other failure leaves
        // it in place, since its contents may be fine.
        if (!error.damaged()) {
            // Reading through a copy makes sense only for an ordinary file that lacks write
            // access, not for a folder of that name, for instance.
            if (!storage::writable(path) && fs::is_regular_file(path, ec)) return unwritable(error.what());
            warnings << "tessel-grove: cannot open the saved game " << path << " (" << error.what() << ").\n";
            return inMemory(warnings);
        }
        std::string why;
        // The damaged files must be gone from path before the second open, or it would meet them
        // again.
        const auto moved = storage::moveAside(path, why);
        if (!moved) {
            warnings << "tessel-grove: the saved game " << path << " is damaged (" << error.what()
                     << ") and could not be moved aside (" << why << "); it is left as it is.\n";
            return inMemory(warnings);
        }
        warnings << "tessel-grove: the saved game " << path << " is damaged (" << error.what() << "); it was moved to "
                 << *moved << " and a new saved game was started at " << path << ".\n";
    }
    // The path is free now, so this open starts a new store. It is tried once: another failure
    // ends in memory instead of moving files again.
    try {
        return std::make_unique<SqliteSettingsStore>(path);
    } catch (const StoreOpenError& error) {
        warnings << "tessel-grove: cannot start a new saved game at " << path << " (" << error.what() << ").\n";
        return inMemory(warnings);
    }
}
