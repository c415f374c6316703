// The test VFS itself: files in memory, the log of changes a kill can stop at, and what a
// power cut keeps. SQLite is driven directly here, the way the store drives it.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestVfs.h"

namespace {

const std::string path = "/vfs-test/db.sqlite3";

class Db {
public:
    Db() {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        run("PRAGMA locking_mode=EXCLUSIVE");
        run("PRAGMA page_size=1024");
        run("PRAGMA journal_mode=WAL");
        run("PRAGMA synchronous=NORMAL");
        run("CREATE TABLE IF NOT EXISTS t(k INTEGER PRIMARY KEY, v)");
    }
    // Closing the last connection checkpoints and deletes the log, so tests that look at the state
    // in mid-use must do so before this runs.
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    void run(const std::string& sql) { EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    // Returns the first column only, with NULL as an empty string. Each text is copied, as
    // SQLite's pointer lasts only until the next step.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            rows.emplace_back(text ? text : "");
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

using Rows = std::vector<std::string>;

// The VFS is shared by the whole process, so files are cleared on both sides of a test. A Db must
// be gone before TearDown.
class TestVfsTest : public ::testing::Test {
protected:
    void SetUp() override { vfs.clear(); }
    void TearDown() override { vfs.clear(); }
    TestVfs& vfs = TestVfs::installAsDefault();
};

TEST_F(TestVfsTest, KeepsTheDatabaseAndItsLogInMemory) {
    {
        Db db;
        db.run("INSERT INTO t VALUES(1, 'a')");
        // Checked while the connection is open, as closing deletes the log file.
        EXPECT_TRUE(vfs.files().contains(path + "-wal"));
    }
    Db again;
    EXPECT_EQ(again.column("SELECT v FROM t"), Rows{"a"});
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(TestVfsTest, EveryLoggedChangeIsABoundaryAKillCanStopAt) {
    { Db db; }
    vfs.startLog();
    {
        Db db;
        db.run("INSERT INTO t VALUES(1, 'a')");
        db.run("INSERT INTO t VALUES(2, 'b')");
        // Stops before the connection closes, so that the closing checkpoint is not among the
        // changes.
        vfs.stopLog();
        ASSERT_FALSE(vfs.log().empty());
        EXPECT_EQ(vfs.filesAfter(vfs.log().size()), vfs.files());
    }
    // Before the log began: the empty table; after it: both rows; in between, a prefix.
    std::vector<Rows> seen;
    const TestVfs::Files before = vfs.filesAfter(0), after = vfs.filesAfter(vfs.log().size());
    for (std::size_t k = 0; k <= vfs.log().size(); ++k) {
        // Logging is off by now, so neither this nor the opening below alters the log being
        // walked.
        vfs.setFiles(vfs.filesAfter(k));
        Db db;
        const Rows rows = db.column("SELECT v FROM t ORDER BY k");
        EXPECT_TRUE(rows == Rows{} || rows == Rows{"a"} || rows == (Rows{"a", "b"})) << k;
        EXPECT_EQ(db.column("PRAGMA integrity_check"), Rows{"ok"}) << k;
        // Keeps a result only when it differs from the one before, so a row that vanished again at
        // a later k would show as an extra entry.
        if (seen.empty() || seen.back() != rows) seen.push_back(rows);
    }
    EXPECT_EQ(seen, (std::vector<Rows>{{}, {"a"}, {"a", "b"}}));
}

TEST_F(TestVfsTest, APowerCutKeepsOnlyWhatWasSyncedOrTearsTheLastWrite) {
    struct Case {
        const char* name;
        TestVfs::Cut cut;
        bool checkpointFirst;  // the first row synced into the file before the second
        Rows expected;
    };
    // Without a checkpoint no commit is synced, so a drop loses both rows; a checkpoint between
    // them saves the first. The torn write belongs to the commit of the second row, whose checksum
    // then fails, so recovery stops after the first.
    const Case cases[] = {
        {"nothing synced is dropped", TestVfs::Cut::drop, false, {}},
        {"a checkpoint syncs what came before it", TestVfs::Cut::drop, true, {"a"}},
        {"a torn last write loses only the commit it belonged to", TestVfs::Cut::tearLast, false, {"a"}},
        {"a torn last write after a checkpoint", TestVfs::Cut::tearLast, true, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vfs.clear();
        {
            Db db;
            // Puts the empty table into the synced database file, so that a cut can cost rows but
            // not the table.
            db.run("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        TestVfs::Files disk;
        {
            Db db;
            db.run("INSERT INTO t VALUES(1, 'a')");
            if (c.checkpointFirst) db.run("PRAGMA wal_checkpoint(FULL)");
            db.run("INSERT INTO t VALUES(2, 'b')");
            // Taken before the connection closes, as the closing checkpoint would sync both rows.
            disk = vfs.afterPowerCut(c.cut);
        }
        vfs.setFiles(disk);
        Db db;
        EXPECT_EQ(db.column("PRAGMA integrity_check"), Rows{"ok"});
        EXPECT_EQ(db.column("SELECT v FROM t ORDER BY k"), c.expected);
    }
}

}  // namespace
