#pragma once
// Opening the player's store whatever its files are like: the recovery policy for a store
// that is damaged, cannot be written, or is held by a second game, with the warning each
// case gives. The game plays on in every case; only what is kept differs.
#include <filesystem>
#include <iosfwd>
#include <memory>

#include "loom/Settings.h"

// $XDG_DATA_HOME/tessel-grove/settings.sqlite3, or ~/.local/share/... when it is not set.
std::filesystem::path defaultStorePath();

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
