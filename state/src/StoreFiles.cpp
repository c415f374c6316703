/*
 * Names, moves and copies the set of files that make up one store, and works out where that store
 * lives by default. Setting aside first picks a target name that is free for the store and its
 * companions alike, then renames or copies file by file, taking back what was done when a step
 * fails. Failures come back as an empty optional plus a message, not as exceptions from the file
 * calls.
 */
#include "StoreFiles.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "state/SqliteStore.h"

namespace fs = std::filesystem;

namespace storage {

namespace {

// The stamp has second resolution and 16 characters, so it fits the buffer. Two calls within one
// second give the same text, which is why corruptName adds a counter.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Companions count too: a "-wal" left under an otherwise free name would be overwritten by a
// rename.
bool anyExists(const fs::path& base) {
    std::error_code ec;
    if (fs::exists(base, ec)) return true;
    for (const char* suffix : companionSuffixes)
        if (fs::exists(withSuffix(base, suffix), ec)) return true;
    return false;
}

// A free "<path>.corrupt-<time>[-n]" name for a damaged store and its companions.
fs::path corruptName(const fs::path& path) {
    const std::string stem = path.native() + ".corrupt-" + utcStamp();
    fs::path target = stem;
    // The first candidate has no number; if it is taken, "-2" is tried, then "-3", until neither
    // store nor companion exists.
    for (int n = 2; anyExists(target); ++n) target = stem + "-" + std::to_string(n);
    return target;
}

}  // namespace

fs::path withSuffix(const fs::path& path, const std::string& suffix) { return fs::path(path.native() + suffix); }

// The companions go first: a stale log left beside a fresh file would be replayed into it.
std::optional<fs::path> moveAside(const fs::path& path, std::string& error) {
    fs::path target = corruptName(path);

    std::vector<std::pair<fs::path, fs::path>> moved;
    // Takes the companions back in reverse order. Errors here are dropped, so the message already
    // stored in error stays the one that stopped the move.
    auto undo = [&] {
        std::error_code ignored;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ignored);
    };
    std::error_code ec;
    for (const char* suffix : companionSuffixes) {
        const fs::path from = withSuffix(path, suffix), to = withSuffix(target, suffix);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, to, ec);
        if (ec) {
            error = ec.message();
            undo();
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    // The store goes last, so a failure here still finds its companions in moved and can bring
    // them back.
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        undo();
        return std::nullopt;
    }
    return target;
}

std::optional<fs::path> copyAside(const fs::path& path, std::string& error) {
    fs::path target = corruptName(path);
    std::vector<fs::path> copied;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path from = withSuffix(path, suffix), to = withSuffix(target, suffix);
        if (!fs::exists(from, ec)) continue;
        fs::copy_file(from, to, ec);
        if (ec) {
            error = ec.message();
            std::error_code ignored;
            for (const fs::path& made : copied) fs::remove(made, ignored);
            // A copy that failed midway may have left a partial file, which is not yet in copied.
            fs::remove(to, ignored);
            return std::nullopt;
        }
        copied.push_back(to);
    }
    return target;
}

bool writable(const fs::path& path) {
    // A bare file name has no parent, so the current folder is checked.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    return access(path.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
}

}  // namespace storage

fs::path defaultStorePath() {
    fs::path base;
    // XDG asks to ignore a relative value.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && fs::path(data).is_absolute()) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            // The record belongs to the C library and a later call may overwrite it; home is
            // copied into base right away.
            const passwd* user = getpwuid(getuid());
            home = user && user->pw_dir ? user->pw_dir : ".";
        }
        base = fs::path(home) / ".local" / "share";
    }
    // With HOME=/home/u and no usable XDG_DATA_HOME this gives
    // /home/u/.local/share/tessel-grove/settings.sqlite3. Nothing is created here.
    return base / storage::appFolder / storage::storeFileName;
}
