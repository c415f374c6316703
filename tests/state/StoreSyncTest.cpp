// When the saved steps reach the disk: a file layer over SQLite's own counts the syncs of the
// write-ahead log and of the main file, and forwards everything.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "TempFolder.h"
#include "loom/Director.h"
#include "loom/Node.h"
#include "state/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

// Running totals since SetUp. Opening a store can sync too, so the tests copy this struct as a
// snapshot and compare differences, not absolute counts.
struct Syncs {
    int log = 0, main = 0;
};
Syncs syncs;

// The real file lies right behind this header, in the memory SQLite gives for a file.
struct CountingFile {
    // Has to stay the first member: SQLite hands back a pointer to this base, and the casts in
    // realOf and xSync turn it into the whole struct.
    sqlite3_file base;
    sqlite3_file* real;
    bool isLog;
};

sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<CountingFile*>(file)->real; }

// Builds the method table SQLite calls for a wrapped file. Each entry swaps the wrapper for the
// real file and passes the remaining arguments and the result through; xSync alone does something
// more.
sqlite3_io_methods forwarding(int version) {
    sqlite3_io_methods m{};
    // SQLite reads this number to learn which methods it may call: the shared-memory ones need 2,
    // the fetch ones 3. Taking the real file's number keeps it from being asked for a method its
    // own table lacks.
    m.iVersion = version;
    m.xClose = [](sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); };
    m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return realOf(f)->pMethods->xRead(realOf(f), b, n, at); };
    m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        return realOf(f)->pMethods->xWrite(realOf(f), b, n, at);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); };
    m.xSync = [](sqlite3_file* f, int flags) {
        // Counted before forwarding, so a sync that fails counts as well. Whatever was not opened
        // as a write-ahead log goes to main.
        ++(reinterpret_cast<CountingFile*>(f)->isLog ? syncs.log : syncs.main);
        return realOf(f)->pMethods->xSync(realOf(f), flags);
    };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); };
    m.xLock = [](sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); };
    m.xUnlock = [](sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); };
    m.xSectorSize = [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); };
    m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
    };
    m.xShmLock = [](sqlite3_file* f, int at, int n, int flags) { return realOf(f)->pMethods->xShmLock(realOf(f), at, n, flags); };
    m.xShmBarrier = [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int remove) { return realOf(f)->pMethods->xShmUnmap(realOf(f), remove); };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return realOf(f)->pMethods->xFetch(realOf(f), at, n, out); };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), at, p); };
    return m;
}

// The default layer found in SetUp. It has to be set before the first open, which openCounting
// passes on to it.
sqlite3_vfs* underlying = nullptr;
// One table shared by all the wrapped files, so it must outlive them. Version 0 means it is not
// filled yet; the first open that yields a real table fills it.
sqlite3_io_methods methods{};

int openCounting(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counting = reinterpret_cast<CountingFile*>(file);
    // One header past the start is the first byte after CountingFile. That room exists because
    // SetUp adds the header's size to szOsFile.
    counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
    counting->isLog = (flags & SQLITE_OPEN_WAL) != 0;
    const int rc = underlying->xOpen(underlying, name, counting->real, flags, outFlags);
    if (counting->real->pMethods && methods.iVersion == 0) methods = forwarding(counting->real->pMethods->iVersion);
    // SQLite may call xClose even after a failed open when pMethods is set. Passing on a null
    // keeps it from closing a real file that has no methods.
    counting->base.pMethods = counting->real->pMethods ? &methods : nullptr;
    return rc;
}

// Installs the counting layer as SQLite's default for the test's lifetime.
class StoreSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        underlying = sqlite3_vfs_find(nullptr);
        // A copy, so the entries not replaced below, such as deleting and finding the full path,
        // remain the real layer's own.
        vfs_ = *underlying;
        vfs_.zName = "counting";
        // SQLite allocates this many bytes for each file: the header first, then what the real
        // layer asks for itself.
        vfs_.szOsFile = static_cast<int>(sizeof(CountingFile)) + underlying->szOsFile;
        vfs_.xOpen = openCounting;
        // The 1 makes this layer the default, so a connection that names no layer goes through it.
        // The registration keeps the pointer, so vfs_ must stay in place until TearDown.
        ASSERT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
        syncs = {};
    }
    void TearDown() override {
        // The director may still hold a store, whose files have to close while their layer is
        // registered. The real layer then becomes the default again before the counting one goes.
        loom::director().reset();
        sqlite3_vfs_register(underlying, 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    sqlite3_vfs vfs_{};
    TempFolder folder;
    fs::path path = folder / "settings.sqlite3";
};

TEST_F(StoreSyncTest, SyncReachesTheLogOnlyWhenAStepWasSavedSinceTheLastSync) {
    SqliteSettingsStore store(path);
    // Written before the snapshot, so one saved step is waiting when the first sync comes and that
    // sync has to raise the log's count by one.
    store.setInt("touchCnt", 1);
    const Syncs opened = syncs;
    store.sync();
    EXPECT_EQ(syncs.log, opened.log + 1);
    store.sync();
    {
        loom::StoreStep idle(store);
        // The value is already 1, so this step changes nothing and the sync after it must leave
        // the log alone.
        store.setInt("touchCnt", 1);
    }
    store.sync();
    EXPECT_EQ(syncs.log, opened.log + 1);
    {
        // Two changed values in one step cost one sync. The inner scope ends the step before sync
        // is called.
        loom::StoreStep tap(store);
        store.setInt("touchCnt", 2);
        store.setInt("lastTag", 2025);
    }
    store.sync();
    EXPECT_EQ(syncs.log, opened.log + 2);
    EXPECT_EQ(syncs.main, opened.main);  // syncing adds no write to the main file
}

TEST_F(StoreSyncTest, PlaySyncsTheLogEverySixtySecondsAndClosingSyncsTheFile) {
    loom::director().reset();
    loom::director().setSettings(std::make_unique<SqliteSettingsStore>(path));
    // Saves a new value once a second, as the play time does.
    struct Ticker : loom::Node {
        void update(float) override {
            // The division is whole, so the value changes once in 60 frames and the frames between
            // write the same number again.
            loom::director().settings().setInt("second", static_cast<int>(loom::director().frameCount() / 60));
        }
    };
    auto ticker = loom::makeNode<Ticker>();
    auto scene = loom::Scene::create();
    scene->addChild(ticker);
    loom::director().runWithScene(scene);
    ticker->scheduleUpdate();
    const Syncs opened = syncs;
    // 3599 frames at 60 a second stop one frame short of the minute; the single frame after the
    // loop completes it and must bring exactly one sync.
    for (int frame = 0; frame < 3599; ++frame) loom::director().drawFrame(1.0 / 60);
    EXPECT_EQ(syncs.log, opened.log);
    loom::director().drawFrame(1.0 / 60);
    EXPECT_EQ(syncs.log, opened.log + 1);
    // In the second minute the log is folded back at its hundredth page, which syncs it too.
    for (int frame = 0; frame < 3600; ++frame) loom::director().drawFrame(1.0 / 60);
    // A range, because the syncs from folding back come on top of the one the minute brings.
    EXPECT_GE(syncs.log, opened.log + 2);
    EXPECT_LE(syncs.log, opened.log + 4);
    const int mainBefore = syncs.main;
    loom::director().reset();  // closes the store
    EXPECT_GT(syncs.main, mainBefore);
    // 3599 + 1 + 3600 frames make 7200, and 7200 / 60 is 120, so the last second survived the
    // close. The temporary store closes at the end of this statement, before TearDown removes the
    // layer.
    EXPECT_EQ(SqliteSettingsStore(path).getInt("second"), 120);
}

}  // namespace
