#pragma once
// The files of a store: where the player's store lives, the files SQLite keeps beside it,
// and moving or copying all of them aside under a free ".corrupt-<UTC time>" name.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace storage {

// Names.
constexpr const char* appFolder = "tessel-grove";
constexpr const char* storeFileName = "settings.sqlite3";
// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<const char*, 3> companionSuffixes{"-wal", "-shm", "-journal"};

// path with suffix appended to its last name ("x.sqlite3" + "-wal").
std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix);

// Setting aside: both return the new name of the store, or nothing with error set, in which
// case every file is where it was.
// Renames the store and its companion files to a corrupt name.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string& error);
// Copies the store and its companion files to a corrupt name, leaving them in place.
std::optional<std::filesystem::path> copyAside(const std::filesystem::path& path, std::string& error);

// Can the game write here? Both the file and its folder (for the log beside it).
bool writable(const std::filesystem::path& path);

}  // namespace storage
