#pragma once
// A saved game read without opening it for play: every key with its value, read through a
// read-only connection, so that the file is never written, locked for writing or repaired.
#include <filesystem>
#include <map>
#include <string>

#include "loom/Settings.h"

using StoreSnapshot = std::map<std::string, loom::StoredValue, std::less<>>;

// Throws StoreOpenError (state/SqliteStore.h) when the file is missing, unreadable or no
// saved game.
StoreSnapshot readStoreSnapshot(const std::filesystem::path& path);
