// The saved game as openSettingsStore finds it: a main file, and perhaps a write-ahead log
// beside it. Whatever they hold, the opener hands back a store on a file, that file takes a
// save and gives it back when opened again, a damaged file is kept aside byte for byte, and
// no warning is said twice.
//
// An input is both files: the main file's length (4 bytes, big-endian), the main file, then
// the log (none when empty); an input shorter than 4 bytes is a main file alone. Mutations
// change one of the two at a time, so that a sound main file meets a damaged log as often as
// a damaged main file is tried.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "state/SqliteStore.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

namespace fs = std::filesystem;

struct Files {
    std::string main, log;
};

Files split(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size < 4) return {.main = bytes, .log = {}};
    std::size_t length = 0;
    for (int i = 0; i < 4; ++i) length = (length << 8) | data[i];
    length = std::min(length, size - 4);
    return {.main = bytes.substr(4, length), .log = bytes.substr(4 + length)};
}

std::string joined(const Files& files) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((files.main.size() >> shift) & 0xFF);
    return bytes + files.main + files.log;
}

std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void checkWarnings(const std::string& said) {
    std::set<std::string> lines;
    std::istringstream in(said);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("tessel-grove: ")) tg_fuzz::fault("a warning that does not name the game: " + line);
        if (!lines.insert(line).second) tg_fuzz::fault("a warning said twice: " + line);
    }
    if (!said.empty() && !said.ends_with('\n')) tg_fuzz::fault("a warning without its line end");
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed) {
    Files files = split(data, size);
    std::string& part = seed % 2 ? files.log : files.main;
    const std::size_t room = maxSize > 4 + files.main.size() + files.log.size() ? maxSize - 4 - (files.main.size() + files.log.size()) : 0;
    if (part.size() + room == 0) return size;
    std::vector<std::uint8_t> buffer(part.begin(), part.end());
    buffer.resize(part.size() + room + 1);
    const std::size_t mutated = LLVMFuzzerMutate(buffer.data(), part.size(), part.size() + room);
    part.assign(reinterpret_cast<const char*>(buffer.data()), mutated);
    const std::string bytes = joined(files);
    if (bytes.size() > maxSize) return size;
    std::copy(bytes.begin(), bytes.end(), data);
    return bytes.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Files files = split(data, size);
    const fs::path folder = tg_fuzz::scratchFolder() / "saves";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    const fs::path path = folder / "settings.sqlite3";
    tg_fuzz::writeFile(path, files.main);
    if (!files.log.empty()) tg_fuzz::writeFile(path.native() + "-wal", files.log);

    std::ostringstream warnings;
    std::unique_ptr<loom::SettingsStore> store = openSettingsStore(path, warnings);
    checkWarnings(warnings.str());
    if (!store) tg_fuzz::fault("no store at all");
    auto* onFile = dynamic_cast<SqliteSettingsStore*>(store.get());
    // The folder is ours and writable: only a file store keeps the player's progress.
    if (!onFile) tg_fuzz::fault("the store is in memory only:\n" + warnings.str());

    if (warnings.str().find(" is damaged (") != std::string::npos) {
        bool kept = false;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path() != path && entry.path().native().find("-wal") == std::string::npos && readBytes(entry.path()) == files.main)
                kept = true;
        if (!kept) tg_fuzz::fault("a damaged file was not kept aside as it was:\n" + warnings.str());
    }

    store->setInt("fuzzSaved", 7);
    store->setString("fuzzText", "kept");
    store.reset();
    try {
        SqliteSettingsStore again(path);
        if (again.getInt("fuzzSaved") != 7 || again.getString("fuzzText") != "kept")
            tg_fuzz::fault("a save made after opening is not in the file:\n" + warnings.str());
    } catch (const StoreOpenError& error) {
        tg_fuzz::fault(std::string("the file the opener handed over cannot be opened again: ") + error.what() + "\n" + warnings.str());
    }
    return 0;
}
