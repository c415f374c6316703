/*
 * Serves SQLite's file calls from an in-memory map. The free functions are the callbacks SQLite
 * calls; they reach the TestVfs object through pAppData or through the pointer kept in the open
 * handle. A write first asks admitWrite for leave, then goes to record, which changes the live
 * bytes, keeps the change for a torn power cut and, while logging is on, appends it to the log.
 * Truncates, syncs and deletes go to record without asking. filesAfter and afterPowerCut build
 * their results from these records and leave the live files alone. installAsDefault has to run
 * before the connection under test is opened.
 */
#include "TestVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// SQLite allocates this as raw memory of szOsFile bytes and runs no constructor, so the path is a
// pointer to a heap string: vfsOpen creates it and fileClose deletes it.
struct OpenFile {
    sqlite3_file base;  // first, so that SQLite's pointer is ours
    TestVfs* vfs;
    std::string* path;
};

TestVfs* owner = nullptr;
sqlite3_vfs* realVfs = nullptr;  // the real default: time, randomness, sleep
// Numbers the files SQLite opens without a name, so that two of them never share an entry in the
// map.
int temporaryCount = 0;

// Looks the file up by path on each call instead of keeping a File pointer in the handle, so a
// handle does not dangle when setFiles rebuilds the map. Null if the path is gone.
TestVfs::File* fileOf(sqlite3_file* file) {
    auto* open = reinterpret_cast<OpenFile*>(file);
    return open->vfs->find(*open->path);
}

// A write past the end fills the gap with zeros: 2 bytes at offset 5 of a 3-byte file make it 7
// long, with bytes 3 and 4 zero.
void applyWrite(std::string& bytes, long long offset, const std::string& data) {
    const auto end = static_cast<std::size_t>(offset) + data.size();
    if (bytes.size() < end) bytes.resize(end, '\0');
    std::copy(data.begin(), data.end(), bytes.begin() + offset);
}

// Replays one logged change on a plain copy of the files. The index operator makes an entry for a
// path not there yet, so a write can bring a file back after its removal.
void apply(TestVfs::Files& files, const TestVfs::Change& change) {
    using Kind = TestVfs::Change::Kind;
    switch (change.kind) {
        case Kind::write: applyWrite(files[change.path], change.offset, change.bytes); break;
        case Kind::truncate: files[change.path].resize(static_cast<std::size_t>(change.offset)); break;
        case Kind::sync: break;
        case Kind::remove: files.erase(change.path); break;
    }
}

int fileClose(sqlite3_file* file) {
    auto* open = reinterpret_cast<OpenFile*>(file);
    if (TestVfs::File* f = open->vfs->find(*open->path)) {
        // The last handle to close carries out a removal put off by record or asked for at open.
        // The test is <= 0 because setFiles resets the count even under an open handle. This goes
        // to remove, not record, so it adds nothing to the log.
        if (--f->openCount <= 0 && f->deleteOnClose) open->vfs->remove(*open->path);
    }
    delete open->path;
    open->path = nullptr;
    return SQLITE_OK;
}

int fileRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    const TestVfs::File* f = fileOf(file);
    if (!f) return SQLITE_IOERR_READ;
    const auto size = static_cast<sqlite3_int64>(f->bytes.size());
    // Reading 64 bytes at offset 80 of a 100-byte file gets 20; an offset past the end gives a
    // negative difference, clamped to 0.
    const sqlite3_int64 got = std::clamp<sqlite3_int64>(size - offset, 0, amount);
    if (got > 0) std::memcpy(out, f->bytes.data() + offset, static_cast<std::size_t>(got));
    if (got < amount) {
        // SQLite requires the unread rest of the buffer to be zeroed on a short read; leaving it
        // as it was could corrupt the database.
        std::memset(static_cast<char*>(out) + got, 0, static_cast<std::size_t>(amount - got));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int fileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    auto* open = reinterpret_cast<OpenFile*>(file);
    const TestVfs::File* f = fileOf(file);
    const sqlite3_int64 end = offset + amount, size = f ? static_cast<sqlite3_int64>(f->bytes.size()) : 0;
    // Only growth counts against the capacity: 512 bytes at offset 800 of a 1000-byte file end at
    // 1312 and grow it by 312, while an overwrite inside the file grows it by 0. A refused write
    // returns before record, so no part of it is applied or logged.
    if (const int refused = open->vfs->admitWrite(static_cast<std::size_t>(std::max<sqlite3_int64>(end - size, 0))); refused != SQLITE_OK)
        return refused;
    open->vfs->record({.kind = TestVfs::Change::Kind::write,
                       .path = *open->path,
                       .offset = offset,
                       .bytes = std::string(static_cast<const char*>(data), static_cast<std::size_t>(amount))});
    return SQLITE_OK;
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    auto* open = reinterpret_cast<OpenFile*>(file);
    open->vfs->record({.kind = TestVfs::Change::Kind::truncate, .path = *open->path, .offset = size});
    return SQLITE_OK;
}

int fileSync(sqlite3_file* file, int /*flags*/) {
    auto* open = reinterpret_cast<OpenFile*>(file);
    open->vfs->record({.kind = TestVfs::Change::Kind::sync, .path = *open->path});
    return SQLITE_OK;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    const TestVfs::File* f = fileOf(file);
    *size = f ? static_cast<sqlite3_int64>(f->bytes.size()) : 0;
    return SQLITE_OK;
}

int fileLock(sqlite3_file*, int) { return SQLITE_OK; }
int fileUnlock(sqlite3_file*, int) { return SQLITE_OK; }
int fileCheckReservedLock(sqlite3_file*, int* out) {
    *out = 0;
    return SQLITE_OK;
}
// SQLITE_NOTFOUND tells SQLite that the operation is not handled here, so it carries on with its
// own default.
int fileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
// The same size afterPowerCut uses to find the sector it tears.
int fileSectorSize(sqlite3_file*) { return TestVfs::sectorSize; }
// Nothing is promised: no atomic writes, no safe appends, so SQLite takes every precaution.
int fileDeviceCharacteristics(sqlite3_file*) { return 0; }

// clang-format off: a table laid out by hand
const sqlite3_io_methods ioMethods = {
    1,  // no shared memory: the store runs its log in exclusive locking mode
    fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock, fileCheckReservedLock,
    fileControl, fileSectorSize, fileDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
// clang-format on

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<TestVfs*>(vfs->pAppData);
    auto* open = reinterpret_cast<OpenFile*>(file);
    // SQLite calls xClose after a failed open too if pMethods is set. It stays null until the
    // handle is complete, so fileClose never sees an unset vfs or path.
    open->base.pMethods = nullptr;
    std::string path = name ? name : "/temporary-" + std::to_string(++temporaryCount);
    TestVfs::File* f = self->find(path);
    if (!f) {
        if (!(flags & SQLITE_OPEN_CREATE)) return SQLITE_CANTOPEN;
        f = &self->create(path);
    }
    ++f->openCount;
    // Only ever set here, never cleared, so a second open without the flag does not cancel a
    // pending removal.
    if (flags & SQLITE_OPEN_DELETEONCLOSE) f->deleteOnClose = true;
    open->vfs = self;
    open->path = new std::string(std::move(path));
    open->base.pMethods = &ioMethods;
    if (outFlags) *outFlags = flags;
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs* vfs, const char* name, int /*syncDir*/) {
    auto* self = static_cast<TestVfs*>(vfs->pAppData);
    if (!self->find(name)) return SQLITE_IOERR_DELETE_NOENT;
    self->record({.kind = TestVfs::Change::Kind::remove, .path = name});
    return SQLITE_OK;
}

int vfsAccess(sqlite3_vfs* vfs, const char* name, int /*flags*/, int* out) {
    auto* self = static_cast<TestVfs*>(vfs->pAppData);
    const TestVfs::File* f = self->find(name);
    *out = f != nullptr;
    return SQLITE_OK;
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    // The terminating zero needs room too: a name of 20 characters takes a size of 21. Names are
    // copied as they are, so the path SQLite opens is the key in the map.
    if (static_cast<int>(std::strlen(name)) + 1 > size) return SQLITE_CANTOPEN;
    std::strcpy(out, name);
    return SQLITE_OK;
}

int vfsRandomness(sqlite3_vfs*, int size, char* out) { return realVfs->xRandomness(realVfs, size, out); }
int vfsSleep(sqlite3_vfs*, int micros) { return realVfs->xSleep(realVfs, micros); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int vfsGetLastError(sqlite3_vfs*, int, char*) { return 0; }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

// The fields are positional. Version 2 makes SQLite use the 64-bit clock, and the second field
// tells it how much memory to allocate for a handle. pAppData stays null until installAsDefault
// fills it in.
sqlite3_vfs vfsObject = {
    2,
    static_cast<int>(sizeof(OpenFile)),
    1024,
    nullptr,
    "tessel-test-vfs",
    nullptr,
    vfsOpen,
    vfsDelete,
    vfsAccess,
    vfsFullPathname,
    nullptr,
    nullptr,
    nullptr,
    nullptr,  // no loadable extensions
    vfsRandomness,
    vfsSleep,
    vfsCurrentTime,
    vfsGetLastError,
    vfsCurrentTimeInt64,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

TestVfs& TestVfs::installAsDefault() {
    if (owner) return *owner;
    sqlite3_initialize();
    // Must come before the registration below: afterwards the default would be this VFS itself,
    // and the time, sleep and randomness calls would call themselves without end.
    realVfs = sqlite3_vfs_find(nullptr);
    if (!realVfs) throw std::runtime_error("SQLite has no default VFS");
    owner = new TestVfs;  // lives as long as the process, as SQLite keeps the pointer
    vfsObject.pAppData = owner;
    if (sqlite3_vfs_register(&vfsObject, 1) != SQLITE_OK) throw std::runtime_error("cannot register the test VFS");
    return *owner;
}

// The pointer survives the adding of other files, as std::map does not move its elements, but not
// the removal of this one.
TestVfs::File* TestVfs::find(const std::string& path) {
    const auto it = files_.find(path);
    return it == files_.end() ? nullptr : &it->second;
}

TestVfs::File& TestVfs::create(const std::string& path) {
    File& file = files_[path];
    // Creation is not a change in the log, so a file made while logging shows up empty even in
    // filesAfter(0). A path already in the base keeps its contents there.
    if (logging_) logBase_.try_emplace(path);  // absent at the start: empty, then written
    return file;
}

void TestVfs::remove(const std::string& path) { files_.erase(path); }

void TestVfs::refuseWrites(std::size_t first, std::size_t count, Refusal refusal) {
    refuseFrom_ = first;
    refuseCount_ = count;
    refusal_ = refusal;
    writesAsked_ = writesRefused_ = 0;
}

void TestVfs::acceptWrites() {
    // A count of 0 closes the window wherever it began, so refuseFrom_ can stay as it is.
    refuseCount_ = 0;
    capacity_ = 0;
    writesAsked_ = writesRefused_ = 0;
}

int TestVfs::admitWrite(std::size_t growth) {
    const std::size_t asked = writesAsked_++;
    int code = SQLITE_OK;
    // With first 2 and count 3, writes 2, 3 and 4 fail and 5 passes. The first test keeps the
    // unsigned subtraction from wrapping, and subtracting avoids an overflow of first + count.
    if (asked >= refuseFrom_ && asked - refuseFrom_ < refuseCount_) code = refusal_ == Refusal::full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    // With a capacity of 1000 and 900 bytes held, growth of 100 passes and 101 is refused.
    // Overwrites pass even on a full disk. A full disk takes precedence over an I/O error chosen
    // by refuseWrites.
    if (capacity_ > 0 && growth > 0) {
        std::size_t held = 0;
        for (const auto& [path, file] : files_) held += file.bytes.size();
        if (held + growth > capacity_) code = SQLITE_FULL;
    }
    if (code != SQLITE_OK) ++writesRefused_;
    return code;
}

void TestVfs::record(Change change) {
    File* file = find(change.path);
    // A change to a path not in the map is dropped: it gets no order number and no log entry.
    if (!file) return;
    change.order = ++changes_;
    switch (change.kind) {
        case Change::Kind::write:
            applyWrite(file->bytes, change.offset, change.bytes);
            // A copy, as the change itself is moved into the log further down.
            file->unsynced.push_back(change);
            break;
        case Change::Kind::truncate:
            file->bytes.resize(static_cast<std::size_t>(change.offset));
            file->unsynced.push_back(change);
            break;
        case Change::Kind::sync: synced(*file); break;
        case Change::Kind::remove: break;
    }
    const bool removed = change.kind == Change::Kind::remove;
    // Taken before the move, which may leave change.path empty.
    const std::string path = change.path;
    if (logging_) log_.push_back(std::move(change));
    // A file removed while open stays readable through its handle until closed.
    if (removed) {
        if (file->openCount > 0) file->deleteOnClose = true;
        else this->remove(path);
    }
}

void TestVfs::synced(File& file) {
    // Replaces the durable copy as a whole and then drops the pending changes; keeping them would
    // make a torn cut replay writes the durable copy already holds.
    file.durable = file.bytes;
    file.unsynced.clear();
    ++syncs_;
}

void TestVfs::startLog() {
    logBase_ = files();
    log_.clear();
    logging_ = true;
}

// The log and its base stay, so filesAfter still works while later changes to the files go
// unlogged.
void TestVfs::stopLog() { logging_ = false; }

TestVfs::Files TestVfs::filesAfter(std::size_t k) const {
    Files files = logBase_;
    // Each call replays from the base, so a loop over all k costs quadratic time in the length of
    // the log. A k past the end gives the final state.
    for (std::size_t i = 0; i < k && i < log_.size(); ++i) apply(files, log_[i]);
    return files;
}

TestVfs::Files TestVfs::afterPowerCut(Cut cut) const {
    Files out;
    // The write made last, over all files: the one the cut tears.
    const Change* last = nullptr;
    for (const auto& [path, file] : files_)
        for (const Change& change : file.unsynced)
            if (change.kind == Change::Kind::write && (!last || change.order > last->order)) last = &change;
    for (const auto& [path, file] : files_) {
        // Cut::drop stops at this copy. A file never synced comes out present but empty.
        std::string disk = file.durable;
        if (cut == Cut::tearLast) {
            for (const Change& change : file.unsynced) {
                if (&change == last) {
                    // The final sector of the write holds half the new bytes, half the old.
                    const long long end = change.offset + static_cast<long long>(change.bytes.size());
                    // For 600 bytes at offset 1000, end is 1600 and the last sector starts at
                    // 1536, so 536 + 32 = 568 bytes are kept. For 24 bytes at 520, the sector
                    // starts at 512, before the write, so max takes 520 and 12 bytes are kept.
                    const long long sectorStart = std::max(change.offset, (end - 1) / sectorSize * sectorSize);
                    const long long keep = sectorStart - change.offset + (end - sectorStart) / 2;
                    std::string torn = change.bytes.substr(0, static_cast<std::size_t>(keep));
                    applyWrite(disk, change.offset, torn);
                } else if (change.kind == Change::Kind::write) {
                    applyWrite(disk, change.offset, change.bytes);
                } else if (change.kind == Change::Kind::truncate) {
                    disk.resize(static_cast<std::size_t>(change.offset));
                }
            }
        }
        out.emplace(path, std::move(disk));
    }
    return out;
}

TestVfs::Files TestVfs::files() const {
    Files out;
    for (const auto& [path, file] : files_) out.emplace(path, file.bytes);
    return out;
}

void TestVfs::setFiles(const Files& files) {
    // Also forgets open counts, pending writes and pending removals. Nothing of this is logged.
    files_.clear();
    for (const auto& [path, bytes] : files) {
        File& file = files_[path];
        file.bytes = bytes;
        file.durable = bytes;
    }
}

void TestVfs::putFiles(const Files& files) {
    for (const auto& [path, bytes] : files) {
        File& file = files_[path];
        file.bytes = bytes;
        file.durable = bytes;
        // Otherwise a later torn cut would replay writes made to the old contents over the new
        // ones. The open count is kept, unlike in setFiles.
        file.unsynced.clear();
    }
}

void TestVfs::removeFiles(const std::string& prefix) {
    // A plain text prefix, not a directory: "/a" also matches "/ab", and an empty prefix matches
    // all files.
    std::erase_if(files_, [&](const auto& entry) { return entry.first.starts_with(prefix); });
}
