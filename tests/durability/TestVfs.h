#pragma once
// A SQLite VFS whose files live in memory, registered as the process's default, so that the
// game's own store code runs unchanged on top of it. It serves two kinds of test:
//
//   TestVfs& vfs = TestVfs::installAsDefault();
//   vfs.startLog();                        // cut: every change to a file is logged...
//   ... play ...
//   for (std::size_t k = 0; k <= vfs.log().size(); ++k)
//       TestVfs::Files files = vfs.filesAfter(k);   // ...as a kill before change k leaves them
//
//   TestVfs::Files disk = vfs.afterPowerCut(TestVfs::Cut::drop);  // what was not synced is gone
//   disk = vfs.afterPowerCut(TestVfs::Cut::tearLast);  // ...or reached the disk, its last sector torn
//
// and a disk that refuses writes:
//
//   vfs.refuseWrites(k, 5, TestVfs::Refusal::full);  // writes k to k + 4 from now fail: a full disk
//   vfs.setCapacity(96 * 1024);                      // a small file system
//
// A process kill leaves the files as the process last wrote them (the operating system keeps
// what write() handed it); a power cut keeps only what a sync made durable. Each file is
// therefore kept twice: as last written, and as last synced. Locks are not modelled: one
// process, one connection at a time.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

struct sqlite3_vfs;

class TestVfs {
public:
    // Registers the VFS as the default of this process (once) and returns it.
    static TestVfs& installAsDefault();

    // What a file holds, by full path.
    using Files = std::map<std::string, std::string>;

    // One change to a file, in the order the store made it.
    struct Change {
        enum class Kind {
            write,
            truncate,
            sync,
            remove
        } kind;
        std::string path;
        long long offset = 0;   // write: where; truncate: the new size
        std::string bytes{};    // write: what
        std::size_t order = 0;  // counts every change of the process
    };

    // ---- cut: a kill at any change ----
    // From now on, every change is logged against the files as they are now.
    void startLog();
    void stopLog();
    const std::vector<Change>& log() const { return log_; }
    // The files as a kill just before change k left them (k == log().size(): after all).
    // Changes that leave the bytes as they were (syncs) are boundaries like any other.
    Files filesAfter(std::size_t k) const;

    // ---- power cut ----
    enum class Cut {
        drop,      // every write since the file's last sync is lost
        tearLast,  // every write reached the disk, but the last one's final sector only half
    };
    // What the disk would hold after a power cut now; the files themselves are left as
    // they are.
    Files afterPowerCut(Cut cut) const;
    // Syncs made so far, counted over all files.
    std::size_t syncs() const { return syncs_; }

    // ---- a disk that refuses writes ----
    enum class Refusal {
        full,     // SQLITE_FULL, as the operating system's ENOSPC or EFBIG
        ioError,  // SQLITE_IOERR_WRITE
    };
    // Of the writes asked for from now on (0: the next), those from `first` on, `count` of
    // them, fail; nothing of them reaches the file.
    void refuseWrites(std::size_t first, std::size_t count, Refusal refusal);
    // The bytes all files together may hold; a write that would grow them past it fails as on
    // a full disk. 0: no limit.
    void setCapacity(std::size_t bytes) { capacity_ = bytes; }
    // Every write succeeds again, without a capacity.
    void acceptWrites();
    // Writes asked for since refuseWrites or acceptWrites, and how many were refused.
    std::size_t writesAsked() const { return writesAsked_; }
    std::size_t writesRefused() const { return writesRefused_; }
    // The SQLite code for a write that grows the files by `growth` bytes, counted (the C glue).
    int admitWrite(std::size_t growth);

    // ---- the files themselves ----
    Files files() const;
    // Replaces every file by these (each taken as synced).
    void setFiles(const Files& files);
    // Adds these files beside the others, or replaces them (each taken as synced).
    void putFiles(const Files& files);
    // Removes the files whose path begins with prefix (none may be open).
    void removeFiles(const std::string& prefix);
    void clear() { setFiles({}); }

    static constexpr int sectorSize = 512;

    // The state of one file (public for the C glue in TestVfs.cpp).
    struct File {
        std::string bytes;    // as last written
        std::string durable;  // as last synced
        // The writes since the last sync, in order, for a torn power cut.
        std::vector<Change> unsynced;
        int openCount = 0;
        bool deleteOnClose = false;
    };
    File* find(const std::string& path);
    File& create(const std::string& path);
    void remove(const std::string& path);
    void record(Change change);
    void synced(File& file);

private:
    TestVfs() = default;
    std::map<std::string, File> files_;
    Files logBase_;
    std::vector<Change> log_;
    bool logging_ = false;
    std::size_t syncs_ = 0;
    std::size_t changes_ = 0;
    std::size_t refuseFrom_ = 0, refuseCount_ = 0, writesAsked_ = 0, writesRefused_ = 0, capacity_ = 0;
    Refusal refusal_ = Refusal::full;
};
