// The SQLite settings store: persistence, durability when killed, damaged files, types.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "TempFolder.h"
#include "state/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

// A raw connection for looking at (or meddling with) the file behind the store's back.
class RawDb {
public:
    // sqlite3_open creates the file when it is absent, which the foreignTable case relies on to
    // build its database from nothing.
    explicit RawDb(const fs::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    ~RawDb() { sqlite3_close(db_); }
    // Runs every statement in sql, separated by semicolons, and throws at the first that fails, so
    // a test cannot go on with a half-prepared file unnoticed.
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message is allocated by SQLite and has to be copied before sqlite3_free releases
            // it; the exception then carries the copy.
            std::string text = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + text);
        }
    }
    // Returns the first column of the first row as text. SQLite converts other types on the way,
    // so a stored integer 0 comes back as "0". No row and a NULL both give "", so a query that
    // must tell them apart should use count(*) or typeof.
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        std::string result;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into result first. The pointer is null for an SQL NULL.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = text ? text : "";
        }
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

// Copies the store's listing in the order forEach delivers it. Comparing the result with a vector
// therefore checks keys, values, value types and order all at once.
std::vector<std::pair<std::string, loom::StoredValue>> contentsOf(loom::SettingsStore& store) {
    std::vector<std::pair<std::string, loom::StoredValue>> all;
    store.forEach([&](const std::string& key, const loom::StoredValue& value) { all.emplace_back(key, value); });
    return all;
}

// Finds databases that were set aside under a name such as settings.sqlite3.corrupt-<suffix>.
// Their -wal and -shm companions are skipped, so one database moved with its log counts as one.
// The directory order is unspecified, so callers must not rely on which file comes first.
std::vector<fs::path> movedAsideFiles(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with(name + ".corrupt-") && !file.ends_with("-wal") && !file.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// Runs body in a child process and returns its exit status (-1 when it did not exit).
template <typename Body>
int inChildProcess(Body body) {
    // The child works on a copy of this process's memory. Objects local to body are destroyed if
    // body returns, which closes a store properly; a body that calls _exit itself skips that and
    // leaves the files as a kill would.
    const pid_t child = fork();
    // _exit rather than exit or return: the child must not run the parent's destructors, which
    // would include the fixture's folder, nor go on through the remaining tests.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and gives -1, so it can never pass for the 0
    // the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order. GoogleTest makes a new fixture for each test, and so each starts without a settings
    // file.
    fs::path path = folder / "settings.sqlite3";
};

// The inner scope closes the first store before the second opens the same file. The expected list
// is in byte order of the keys and holds "12" as text beside 42 as a number, so a store that lost
// the type of either would fail.
TEST_F(SqliteStoreTest, ValuesSurviveCloseAndReopenWithTheirTypes) {
    {
        SqliteSettingsStore store(path);
        store.setInt("touchCnt", 42);
        store.setInt("negative", -7);
        store.setString("newRoom", "r00.jpg");
        store.setString("digits", "12");
        store.setString("japanese", "テープを切った。");
        store.setString("empty", "");
        store.setInt("gone", 1);
        store.erase("gone");
    }
    SqliteSettingsStore store(path);
    // clang-format off: a table laid out by hand
    const std::vector<std::pair<std::string, loom::StoredValue>> expected{
        {"digits", std::string("12")}, {"empty", std::string()},          {"japanese", std::string("テープを切った。")},
        {"negative", -7},              {"newRoom", std::string("r00.jpg")}, {"touchCnt", 42},
    };
    // clang-format on
    EXPECT_EQ(contentsOf(store), expected);
    // An erased key reads like one that was never written.
    EXPECT_EQ(store.getInt("gone"), 0);
}

TEST_F(SqliteStoreTest, WrittenByAnotherProcessIsReadHere) {
    // The body returns instead of calling _exit, so the store is closed before the child ends, and
    // waitpid inside inChildProcess makes sure of that before this process opens the file.
    const int status = inChildProcess([&] {
        SqliteSettingsStore store(path);
        store.setInt("LastRroomID", 5);
        store.setString("selectedParts", "p_knife.png");
        return 0;
    });
    ASSERT_EQ(status, 0);
    SqliteSettingsStore store(path);
    EXPECT_EQ(store.getInt("LastRroomID"), 5);
    EXPECT_EQ(store.getString("selectedParts"), "p_knife.png");
}

// The child saves a value, then the counter, then reports the counter through a pipe; the parent
// kills it at a random moment. Whatever was reported must be in the file afterwards. All rounds
// use the same file, so later ones start from what an earlier kill left behind.
TEST_F(SqliteStoreTest, KilledWhileWritingKeepsEveryAcknowledgedWrite) {
    const unsigned seed = std::random_device{}();
    // The delay before the kill is random, so the seed is printed with any failure to let the same
    // delays be tried again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::optional<int> lastAcknowledged;
    for (int round = 0; round < 3; ++round) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            try {
                SqliteSettingsStore store(path);
                // Goes on from the last counter in the file: 1 in the first round, where the
                // absent key reads as 0, and one past the saved counter after a kill.
                for (int i = store.getInt("counter") + 1;; ++i) {
                    // The value goes in before the counter, and the report comes last. A reported
                    // i thus means that both "k<i>" and the counter were already accepted by the
                    // store.
                    store.setString("k" + std::to_string(i), "value " + std::to_string(i));
                    store.setInt("counter", i);
                    // A write this small to a pipe is atomic, so the parent reads whole numbers
                    // and never a part of one.
                    if (write(channel[1], &i, sizeof i) != sizeof i) _exit(3);
                }
            } catch (...) {
                _exit(2);
            }
        }
        // The parent has to give up its own writing end. While it held one, read would never
        // return 0 after the child's death and the loop below would not end.
        close(channel[1]);
        // Between 1 and 40 milliseconds, counted from the first report of the round and not from
        // the fork.
        const auto patience = std::chrono::microseconds(std::uniform_int_distribution<int>(1000, 40000)(random));
        std::optional<std::chrono::steady_clock::time_point> killAt;
        bool killed = false;
        for (;;) {
            pollfd ready{channel[0], POLLIN, 0};
            // Before the kill the wait is at most 1 ms, so that the deadline is noticed even if no
            // report arrives. After it there is no deadline left, and poll blocks until the
            // remaining reports or the end of the pipe.
            poll(&ready, 1, killed ? -1 : 1);
            if (ready.revents & (POLLIN | POLLHUP)) {
                int acknowledged = 0;
                // Reading goes on after the kill: reports still lying in the pipe were sent by a
                // living child, and their writes count as acknowledged too.
                const ssize_t got = read(channel[0], &acknowledged, sizeof acknowledged);
                if (got == 0) break;  // the child is gone
                if (got == sizeof acknowledged) {
                    lastAcknowledged = acknowledged;
                    // Starting the clock at the first report guarantees at least one acknowledged
                    // write in every round, however long opening the store takes.
                    if (!killAt) killAt = std::chrono::steady_clock::now() + patience;
                }
            }
            if (!killed && killAt && std::chrono::steady_clock::now() >= *killAt) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that left by itself, with 2 after an exception or 3 after a failed report, fails
        // here, since it would not have tested a kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
        ASSERT_TRUE(lastAcknowledged.has_value());

        // The raw connection is a temporary and is closed again before the store opens the file on
        // the next line.
        EXPECT_EQ(RawDb(path).scalar("PRAGMA integrity_check"), "ok");
        SqliteSettingsStore store(path);
        const int counter = store.getInt("counter");
        EXPECT_GE(counter, *lastAcknowledged);
        // The counter may be one ahead, when the kill fell between saving it and reporting it.
        // With 41 reported last, the file may say 41 or 42, but not 40 or 43.
        EXPECT_LE(counter, *lastAcknowledged + 1);
        for (int i = 1; i <= *lastAcknowledged; ++i)
            ASSERT_EQ(store.getString("k" + std::to_string(i)), "value " + std::to_string(i)) << "write " << i;
    }
    // An interrupted writer is an ordinary case: the store must recover the file in place and not
    // treat it as damaged.
    EXPECT_TRUE(movedAsideFiles(folder.path(), "settings.sqlite3").empty());
}

TEST_F(SqliteStoreTest, UnchangedValuesDoNotTouchTheFile) {
    SqliteSettingsStore store(path);
    store.setInt("totalSecond", 10);
    store.setString("newRoom", "r00.jpg");
    // SQLite's write-ahead log. Commits are appended to it, so its size shows whether anything was
    // written without asking the store.
    const fs::path log = path.native() + "-wal";
    const auto before = fs::file_size(log);
    store.setInt("totalSecond", 10);
    store.setString("newRoom", "r00.jpg");
    // Erasing an absent key and flushing with nothing pending count as no change either.
    store.erase("neverWritten");
    store.flush();
    EXPECT_EQ(fs::file_size(log), before);
    // The same number as text is a change of type, and is written.
    store.setString("totalSecond", "10");
    EXPECT_GT(fs::file_size(log), before);
}

TEST_F(SqliteStoreTest, MismatchedTypesReadAsZeroOrEmpty) {
    {
        SqliteSettingsStore store(path);
        store.setString("digits", "12");
        store.setString("words", "abc");
        store.setInt("number", 5);
    }
    {
        RawDb raw(path);
        // Goes in through the raw connection to get column types other than text and small
        // integers. 9000000000 is an integer for SQLite but lies above 2147483647, the largest
        // 32-bit int.
        raw.exec("INSERT INTO settings VALUES('real', 1.5), ('blob', x'0102'), ('null', NULL), "
                 "('huge', 9000000000)");
    }
    // What each key must give through both getters. Text that is a number converts to int, so "12"
    // reads as 12, but the reverse does not hold: the integer 5 reads as an empty string. Rows of
    // the other types, and the absent key, read as 0 and "".
    struct Case {
        const char* key;
        int asInt;
        const char* asString;
    };
    // clang-format off: a table laid out by hand
    constexpr Case cases[]{
        {"digits", 12, "12"}, {"words", 0, "abc"}, {"number", 5, ""}, {"real", 0, ""},
        {"blob", 0, ""},      {"null", 0, ""},     {"huge", 0, ""},   {"absent", 0, ""},
    };
    // clang-format on
    {
        SqliteSettingsStore store(path);
        for (const auto& c : cases) {
            EXPECT_EQ(store.getInt(c.key), c.asInt) << c.key;
            EXPECT_EQ(store.getString(c.key), c.asString) << c.key;
        }
        // Rows of another type are listed nowhere but can still be overwritten and erased.
        EXPECT_EQ(contentsOf(store).size(), 3u);
        store.setInt("real", 3);
        store.erase("blob");
        // This key already read as 0, yet the write must happen: the unchanged-value shortcut may
        // not compare with what an unusable row reads as. The raw query below finds 0 in place of
        // 9000000000.
        store.setInt("huge", 0);
    }
    RawDb raw(path);
    // Joins type and value in one string, so "integer3" rules out a 3 stored as text or as a real.
    EXPECT_EQ(raw.scalar("SELECT typeof(value) || value FROM settings WHERE key = 'real'"), "integer3");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings WHERE key = 'blob'"), "0");
    EXPECT_EQ(raw.scalar("SELECT value FROM settings WHERE key = 'huge'"), "0");
}

// The order is by byte value: digits, then capitals, then the underscore, then small letters,
// which puts "B" before "_knife" and "_knife" before "a". The callback erases the very key it is
// given, so the walk must neither skip a key nor fail when its current entry disappears.
TEST_F(SqliteStoreTest, ForEachVisitsKeysInOrderAndMayWrite) {
    SqliteSettingsStore store(path);
    for (const char* key : {"b", "a", "c", "B", "_knife", "00tapeCut"}) store.setInt(key, 1);
    std::vector<std::string> visited;
    store.forEach([&](const std::string& key, const loom::StoredValue&) {
        visited.push_back(key);
        store.erase(key);
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"00tapeCut", "B", "_knife", "a", "b", "c"}));
    EXPECT_TRUE(contentsOf(store).empty());
}

// A file-size limit under which no write fits, not even into a log folded back to nothing.
constexpr rlim_t noRoom = 16;

TEST_F(SqliteStoreTest, FailedWriteIsKeptAndRetriedByFlush) {
    // In a child, whose file size limit can make the disk full without touching this process.
    const int status = inChildProcess([&] {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with an error instead, and the store sees it as it would
        // see a full disk.
        signal(SIGXFSZ, SIG_IGN);
        SqliteSettingsStore store(path);
        store.setInt("touchCnt", 1);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. The hard limit stays, because an unprivileged process
        // could not raise that again when the test lifts the restriction.
        const rlimit full{noRoom, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        store.setInt("touchCnt", 2);
        // The failed write is counted as pending while reads already give the new value. Each
        // check in the child returns its own number, so the exit status tells the parent which one
        // failed.
        if (store.pendingWrites() != 1) return 10;
        if (store.getInt("touchCnt") != 2) return 11;
        store.flush();
        // The limit is still in force, so flush cannot succeed; it must keep the write rather than
        // drop it.
        if (store.pendingWrites() != 1) return 12;
        setrlimit(RLIMIT_FSIZE, &limit);
        // The same value again still reaches the file, because it never did.
        store.setInt("touchCnt", 2);
        if (store.pendingWrites() != 0) return 13;
        store.setString("newRoom", "r10.jpg");
        return 0;
    });
    ASSERT_EQ(status, 0);
    // Opened in the parent, whose limit was never changed, so this reads what really reached the
    // file.
    SqliteSettingsStore store(path);
    EXPECT_EQ(store.getInt("touchCnt"), 2);
    EXPECT_EQ(store.getString("newRoom"), "r10.jpg");
}

TEST_F(SqliteStoreTest, ALogThatFillsTheDiskIsFoldedBackAndTheStepSavedAtOnce) {
    const int status = inChildProcess([&] {
        signal(SIGXFSZ, SIG_IGN);
        SqliteSettingsStore store(path);
        // Each call outside a step commits by itself, so forty of them make the log grow and leave
        // it large compared with the small amount of data it holds.
        for (int second = 1; second <= 40; ++second) store.setInt("totalSecond", second);
        // No file may grow past the log as it is: only the log's own room is left.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // With the limit set to the log's present size, appending one more commit fails, but the
        // space the log already takes can be used again once its content has been folded into the
        // database.
        const rlimit full{static_cast<rlim_t>(fs::file_size(path.native() + "-wal")), limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        {
            loom::StoreStep use(store);
            store.setInt("_battery", 1);
            store.setString("parts0", "p_drone5.png");
        }
        // Nothing may be left pending once the step has ended: the store had to make room and
        // commit within that end, without waiting for a flush or another write.
        if (store.pendingWrites() != 0) return 10;
        if (!store.savesProgressNow()) return 11;
        _exit(0);  // killed: nothing more than the step's own commit is in the file
    });
    ASSERT_EQ(status, 0);
    SqliteSettingsStore store(path);
    EXPECT_EQ(store.getInt("_battery"), 1);
    EXPECT_EQ(store.getString("parts0"), "p_drone5.png");
    EXPECT_EQ(store.getInt("totalSecond"), 40);
}

TEST_F(SqliteStoreTest, AStepStoppedHalfWayLeavesNothingOfItAndAnEndedStepIsWhole) {
    // Stopped with _exit: no destructor runs, as when the game is killed.
    const int status = inChildProcess([&] {
        SqliteSettingsStore store(path);
        store.setInt("alone", 1);
        {
            // The step is saved when pickUp leaves its scope, so these three writes are in the
            // file as one commit before the next step begins.
            loom::StoreStep pickUp(store);
            store.setInt("_knife", 1);
            store.setString("parts0", "p_knife.png");
            store.setInt("arrPartsSize", 1);
        }
        store.beginStep();
        // Two begins are followed by a single endStep, so the outer step is still open when the
        // child leaves and its changes must not be in the file.
        store.beginStep();  // steps nest: only the outermost end saves
        store.erase("parts0");
        store.setInt("arrPartsSize", 0);
        store.setInt("00tapeCut", 1);
        store.endStep();
        // Reads inside the step see its own writes.
        if (store.getInt("arrPartsSize") != 0 || store.getString("parts0") != "") return 10;
        _exit(0);
    });
    ASSERT_EQ(status, 0);
    SqliteSettingsStore store(path);
    // The state after the first step: parts0 is still there, arrPartsSize is 1 and 00tapeCut is
    // absent. A partly saved second step would show in at least one of these.
    const std::vector<std::pair<std::string, loom::StoredValue>> expected{
        {"_knife", 1}, {"alone", 1}, {"arrPartsSize", 1}, {"parts0", std::string("p_knife.png")}};
    EXPECT_EQ(contentsOf(store), expected);
}

TEST_F(SqliteStoreTest, AStepCommitsOnceAndAStepThatChangesNothingTouchesNothing) {
    SqliteSettingsStore store(path);
    store.setInt("totalSecond", 10);
    const fs::path log = path.native() + "-wal";
    // The commit count and the log size are compared together: the first shows how many commits
    // the store made, the second that none went to disk uncounted.
    const auto steps = store.committedSteps();
    const auto bytes = fs::file_size(log);
    {
        // A step whose writes all leave the data as it was must not commit, even with a flush in
        // the middle.
        loom::StoreStep idle(store);
        store.setInt("totalSecond", 10);
        store.erase("neverWritten");
        store.flush();
    }
    EXPECT_EQ(store.committedSteps(), steps);
    EXPECT_EQ(fs::file_size(log), bytes);
    {
        loom::StoreStep eight(store);
        for (int i = 0; i < 8; ++i) store.setInt(("parts" + std::to_string(i)).c_str(), i);
        // A flush inside a step saves nothing early: the step's end does.
        store.flush();
        EXPECT_EQ(store.committedSteps(), steps);
    }
    // Eight writes and a flush add exactly one commit.
    EXPECT_EQ(store.committedSteps(), steps + 1);
    store.endStep();  // an end with no step open does nothing
    EXPECT_EQ(store.committedSteps(), steps + 1);
}

// Three steps are nested by scope. The inner two end without a commit, and the outermost end saves
// everything together, including the write made after the inner ones had closed.
TEST_F(SqliteStoreTest, NestedStepsCommitOnceAtTheOutermostEnd) {
    {
        SqliteSettingsStore store(path);
        const auto steps = store.committedSteps();
        {
            const loom::StoreStep outer(store);
            store.setInt("_knife", 1);
            {
                const loom::StoreStep inner(store);
                store.setString("parts0", "p_knife.png");
                {
                    const loom::StoreStep innermost(store);
                    store.setInt("arrPartsSize", 1);
                }
                // The key was set by the outer step and is erased by an inner one. Since the steps
                // share one commit, only the final state is saved and the key is missing from the
                // reopened store.
                store.erase("_knife");
            }
            EXPECT_EQ(store.committedSteps(), steps);
            store.setInt("00tapeCut", 1);
        }
        EXPECT_EQ(store.committedSteps(), steps + 1);
        EXPECT_EQ(store.pendingWrites(), 0U);
    }
    SqliteSettingsStore store(path);
    const std::vector<std::pair<std::string, loom::StoredValue>> expected{
        {"00tapeCut", 1}, {"arrPartsSize", 1}, {"parts0", std::string("p_knife.png")}};
    EXPECT_EQ(contentsOf(store), expected);
}

// Unwinding destroys the StoreStep, which ends the step and commits the writes made up to the
// throw. The nesting count must be back at zero afterwards, or the next write would wait for an
// end that never comes.
TEST_F(SqliteStoreTest, AStepLeftByAnExceptionIsSavedAsFarAsItWentAndTheNextStepIsItsOwn) {
    {
        SqliteSettingsStore store(path);
        const auto steps = store.committedSteps();
        EXPECT_THROW(
            {
                const loom::StoreStep pickUp(store);
                store.setInt("_knife", 1);
                store.setString("parts0", "p_knife.png");
                throw std::runtime_error("a call-back failed");
            },
            std::runtime_error);
        EXPECT_EQ(store.committedSteps(), steps + 1);
        store.setInt("arrPartsSize", 1);  // outside any step: a step of its own, saved at once
        EXPECT_EQ(store.committedSteps(), steps + 2);
    }
    SqliteSettingsStore store(path);
    const std::vector<std::pair<std::string, loom::StoredValue>> expected{
        {"_knife", 1}, {"arrPartsSize", 1}, {"parts0", std::string("p_knife.png")}};
    EXPECT_EQ(contentsOf(store), expected);
}

// In a child, whose file size limit can make the disk full without touching this process:
// a step of three writes fails to commit, then (when retry) the limit is lifted and the
// next step, which writes one other key, saves all four.
int failAStep(const fs::path& path, bool retry) {
    // Without this the first write over the limit would kill the child with a signal, and the
    // store would have no error to handle.
    signal(SIGXFSZ, SIG_IGN);
    SqliteSettingsStore store(path);
    store.setInt("before", 1);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{noRoom, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    {
        loom::StoreStep use(store);
        store.setInt("_battery", 1);
        store.setString("parts0", "p_drone5.png");
        store.setInt("arrPartsSize", 1);
    }
    // All three writes of the failed step are pending together. Fewer would mean that a part of it
    // had been saved.
    if (store.pendingWrites() != 3) return 10;
    // While writes are held back the store must not claim that progress is being saved.
    if (store.savesProgressNow()) return 13;
    if (store.getString("parts0") != "p_drone5.png") return 11;
    // Leaves without closing the store, so that no destructor gets another chance to save the
    // pending step.
    if (!retry) _exit(0);
    setrlimit(RLIMIT_FSIZE, &limit);
    {
        // Writes one key only, but its commit must also carry the three left over: four keys are
        // saved and nothing stays pending.
        loom::StoreStep next(store);
        store.setInt("touchCnt", 7);
    }
    if (store.pendingWrites() != 0) return 12;
    _exit(0);
}

TEST_F(SqliteStoreTest, AStepThatCannotBeSavedIsNotHalfSavedAndGoesWithTheNextOne) {
    ASSERT_EQ(inChildProcess([&] { return failAStep(path, false); }), 0);
    {
        SqliteSettingsStore store(path);
        // Only the value committed before the limit was set. Finding even one key of the failed
        // step here would mean it was half saved.
        const std::vector<std::pair<std::string, loom::StoredValue>> expected{{"before", 1}};
        EXPECT_EQ(contentsOf(store), expected);
    }
    // The second run has to start without the first one's data. Removing a file that does not
    // exist is no error for fs::remove, so the log need not be there.
    fs::remove(path);
    fs::remove(path.native() + "-wal");
    ASSERT_EQ(inChildProcess([&] { return failAStep(path, true); }), 0);
    SqliteSettingsStore store(path);
    const std::vector<std::pair<std::string, loom::StoredValue>> expected{{"_battery", 1},
                                                                          {"arrPartsSize", 1},
                                                                          {"before", 1},
                                                                          {"parts0", std::string("p_drone5.png")},
                                                                          {"touchCnt", 7}};
    EXPECT_EQ(contentsOf(store), expected);
}

// While the first store is open the file counts as taken. The second gets a memory store and a
// warning naming the path, its 99 goes nowhere near the file, and the first can still write.
TEST_F(SqliteStoreTest, SecondGameOnTheSameFileRunsInMemory) {
    SqliteSettingsStore first(path);
    first.setInt("touchCnt", 5);
    std::ostringstream warnings;
    auto second = openSettingsStore(path, warnings);
    EXPECT_NE(dynamic_cast<loom::MemorySettingsStore*>(second.get()), nullptr);
    EXPECT_NE(warnings.str().find(path.string()), std::string::npos) << warnings.str();
    second->setInt("touchCnt", 99);
    first.setInt("touchCnt", 6);
    // A file in use must not be mistaken for a damaged one and moved away from under its owner.
    EXPECT_TRUE(movedAsideFiles(folder.path(), "settings.sqlite3").empty());
}

// A second browser tab: the first holds the store; the second plays on from what is saved.
TEST_F(SqliteStoreTest, AGameThatMayNotWriteTheStoreReadsItIntoMemoryAndLeavesTheFileAlone) {
    SqliteSettingsStore first(path);
    first.setInt("touchCnt", 5);
    first.setString("newRoom", "03_00.jpg");
    // Database and log as one string, with a missing log counting as empty. Both are needed,
    // because recent commits may still be only in the log.
    const auto bytes = [&] { return readBytes(path) + "|" + (fs::exists(path.native() + "-wal") ? readBytes(path.native() + "-wal") : ""); };
    const std::string before = bytes();
    std::ostringstream warnings;
    auto second = readSettingsStoreIntoMemory(path, warnings);
    EXPECT_FALSE(second->keepsProgress());
    EXPECT_FALSE(second->savesProgressNow());
    EXPECT_EQ(second->getInt("touchCnt"), 5);
    EXPECT_EQ(second->getString("newRoom"), "03_00.jpg");
    EXPECT_NE(warnings.str().find(path.string()), std::string::npos) << warnings.str();
    EXPECT_NE(warnings.str().find("memory only"), std::string::npos) << warnings.str();
    second->setInt("touchCnt", 99);
    // Neither the read into memory nor the later write of 99 may change one byte, not even by
    // folding the log into the database.
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(first.getInt("touchCnt"), 5);
    EXPECT_TRUE(movedAsideFiles(folder.path(), "settings.sqlite3").empty());
}

TEST_F(SqliteStoreTest, AGameThatMayNotWriteAMissingStoreStartsEmptyInMemoryAndMakesNoFile) {
    std::ostringstream warnings;
    auto store = readSettingsStoreIntoMemory(path, warnings);
    EXPECT_FALSE(store->keepsProgress());
    EXPECT_EQ(store->getInt("touchCnt"), 0);
    store->setInt("touchCnt", 1);
    // Opening a database normally creates it, so the missing file must be noticed before that
    // happens.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_NE(warnings.str().find("memory only"), std::string::npos) << warnings.str();
}

TEST_F(SqliteStoreTest, OpenCreatesTheFolder) {
    const fs::path nested = folder / "a" / "b" / "settings.sqlite3";
    std::ostringstream warnings;
    auto store = openSettingsStore(nested, warnings);
    ASSERT_NE(dynamic_cast<SqliteSettingsStore*>(store.get()), nullptr) << warnings.str();
    store->setInt("touchCnt", 1);
    // Closes the store first, so the check below sees what is left on disk after the game.
    store.reset();
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_EQ(warnings.str(), "");
}

// SQLite takes a file of no bytes for a new database, and so does the store, without a warning.
// The "emptied" case further down differs by the log lying beside the file, which shows that there
// was data once.
TEST_F(SqliteStoreTest, EmptyFileIsANewStore) {
    writeBytes(path, "");
    std::ostringstream warnings;
    auto store = openSettingsStore(path, warnings);
    EXPECT_NE(dynamic_cast<SqliteSettingsStore*>(store.get()), nullptr);
    EXPECT_EQ(warnings.str(), "");
    EXPECT_TRUE(movedAsideFiles(folder.path(), "settings.sqlite3").empty());
}

// How a store file gets damaged: each writes over a sound store of many pages.
struct Damage {
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing, which lets them convert
    // to it and keeps the table constexpr.
    void (*apply)(const fs::path& path);
};

// GoogleTest finds this by its name and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void fillStore(const fs::path& path) {
    SqliteSettingsStore store(path);
    // Four hundred values of 200 characters make 80000 bytes of text, enough for many pages. The
    // store closes when the function returns, which brings the content out of the log into the
    // main file, where the damage is then done.
    for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
}

constexpr Damage damages[]{
    {"garbage", [](const fs::path& path) { writeBytes(path, std::string(5000, '\x5a') + "not a database"); }},
    {"truncated",
     [](const fs::path& path) {
         fillStore(path);
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    // Cut inside its first page, which SQLite alone takes for an empty database.
    {"cutToOneByte",
     [](const fs::path& path) {
         fillStore(path);
         fs::resize_file(path, 1);
     }},
    {"cutInsideFirstPage",
     [](const fs::path& path) {
         fillStore(path);
         fs::resize_file(path, 600);
     }},
    // Emptied, with a log beside it (every case here gets one).
    {"emptied",
     [](const fs::path& path) {
         fillStore(path);
         fs::resize_file(path, 0);
     }},
    {"damagedPage",
     [](const fs::path& path) {
         fillStore(path);
         std::string bytes = readBytes(path);
         const std::size_t page = std::stoul(RawDb(path).scalar("PRAGMA page_size"));
         // A failed ASSERT only returns from this lambda, not from the test that called it, so the
         // test checks HasFatalFailure after applying the damage.
         ASSERT_GT(bytes.size(), 4 * page);
         // Overwrites the third page in full. With a page size of 4096, for instance, these are
         // bytes 8192 to 12287; the header page and the file's length stay as they were.
         std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(2 * page), page, '\xff');
         writeBytes(path, bytes);
     }},
    {"foreignTable",
     [](const fs::path& path) { RawDb(path).exec("CREATE TABLE settings(name, data); INSERT INTO settings VALUES(1, 2)"); }},
    // Found by fuzzing: the header's largest root page (bytes 52..55) made up. SQLite reads the
    // file, and its integrity report is two lines.
    {"largestRootPageMadeUp",
     [](const fs::path& path) {
         fillStore(path);
         std::string bytes = readBytes(path);
         // The length 4 is given because the literal contains zero bytes, at which a string built
         // from the pointer alone would stop. Replacing four bytes by four keeps all later offsets
         // in place.
         bytes.replace(52, 4, std::string("\x30\x00\x00\xdc", 4));
         writeBytes(path, bytes);
     }},
    // Found by fuzzing: a schema format (bytes 44..47) SQLite does not know; it opens the
    // file, but no read of it works.
    {"unknownSchemaFormat",
     [](const fs::path& path) {
         fillStore(path);
         std::string bytes = readBytes(path);
         bytes.replace(44, 4, std::string("\x00\x00\x00\x05", 4));
         writeBytes(path, bytes);
     }},
    // Found by fuzzing: a write version (byte 18) past SQLite's 2. SQLite reads the file but
    // refuses every write to it, which it finds out only at the first read.
    {"writeVersionFromTheFuture",
     [](const fs::path& path) {
         fillStore(path);
         std::string bytes = readBytes(path);
         bytes[18] = 3;
         writeBytes(path, bytes);
     }},
    // Found by fuzzing: the schema row's length (its cell on the first page) made 4 GB, and
    // its record header after it longer than the page. SQLite cannot reserve that much to
    // read it, and says it is out of memory.
    {"schemaRowClaimingGigabytes",
     [](const fs::path& path) {
         fillStore(path);
         std::string bytes = readBytes(path);
         // The first page has a 100-byte file header and an 8-byte page header, so the offset of
         // its first cell is at bytes 108 and 109, high byte first. Bytes 0x0f and 0xc4 would give
         // 4036. The casts keep bytes of 0x80 and above from turning negative.
         const std::size_t cell = static_cast<unsigned char>(bytes[108]) << 8 | static_cast<unsigned char>(bytes[109]);
         // Five bytes of length and seven of text replace twelve, so the file keeps its size. The
         // length is a variable-length integer of seven bits per byte; these five give 2^35 - 18,
         // whose low 32 bits are 4294967278, the 4 GB.
         bytes.replace(cell, 12, std::string("\xff\xff\xff\xff\x6e") + "gssetti");
         writeBytes(path, bytes);
     }},
    // Found by fuzzing: a schema whose text SQLite cannot read, under a name that holds a line
    // end; SQLite's report quotes the name.
    {"schemaNameAcrossLines",
     [](const fs::path& path) {
         fillStore(path);
         // SQLite lets sqlite_schema be edited only with writable_schema on. The stored text lacks
         // its closing parenthesis, which matters to the next connection that parses the schema;
         // this one closes at the end of the statement.
         RawDb(path).exec("CREATE TABLE \"a\nb\"(x); PRAGMA writable_schema=ON; "
                          "UPDATE sqlite_schema SET sql = 'CREATE TABLE \"a\nb\"(x' WHERE name = 'a\nb'");
     }},
};

// Takes the folder and path from the plain fixture and adds the damage as a parameter, so the test
// below runs once for every entry of the table.
class DamagedStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().apply(path);
    ASSERT_FALSE(HasFatalFailure());
    // Read before the store is opened, to prove later that the file was moved with its content
    // untouched.
    const std::string original = readBytes(path);
    const std::string staleLog = "a log that belongs to the damaged file";
    // Replaces any log with plain text. It must travel with the damaged file: left in place, it
    // would lie beside the fresh database and be taken for its log.
    writeBytes(path.native() + "-wal", staleLog);

    std::ostringstream warnings;
    auto store = openSettingsStore(path, warnings);
    ASSERT_NE(dynamic_cast<SqliteSettingsStore*>(store.get()), nullptr) << warnings.str();
    EXPECT_TRUE(contentsOf(*store).empty());

    const auto moved = movedAsideFiles(folder.path(), "settings.sqlite3");
    // Exactly one database is set aside, and its log is found under the same new name plus "-wal",
    // so that the pair can still be examined together.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(readBytes(moved[0]), original);
    EXPECT_EQ(readBytes(moved[0].native() + "-wal"), staleLog);
    EXPECT_NE(warnings.str().find(path.string()), std::string::npos) << warnings.str();
    EXPECT_NE(warnings.str().find(moved[0].string()), std::string::npos) << warnings.str();
    // One line, naming the game, whatever SQLite's report of the damage holds.
    std::istringstream lines(warnings.str());
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(line.starts_with("tessel-grove: ")) << warnings.str();

    store->setInt("touchCnt", 9);
    // The file has to be released before the next line opens it again, and the value must then
    // come from disk.
    store.reset();
    EXPECT_EQ(SqliteSettingsStore(path).getInt("touchCnt"), 9);
}

// Names each case after its damage, as in IsMovedAsideAndAFreshStoreStarts/garbage. GoogleTest
// requires these names to be unique and allows only letters, digits and underscores, which also
// holds for new entries in the table.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, SecondDamageInTheSameSecondGetsItsOwnName) {
    for (const char* garbage : {"first garbage file....................", "second garbage file..................."}) {
        writeBytes(path, std::string(garbage) + std::string(4096, '#'));
        std::ostringstream warnings;
        openSettingsStore(path, warnings).reset();
        // Clears away the fresh store that replaced the damaged file, so that the second round
        // again begins with garbage alone.
        fs::remove(path);
        fs::remove(path.native() + "-wal");
        fs::remove(path.native() + "-shm");
    }
    const auto moved = movedAsideFiles(folder.path(), "settings.sqlite3");
    ASSERT_EQ(moved.size(), 2u);
    // Two files with different contents: the second must not have overwritten the first, although
    // both may have been set aside within one second.
    EXPECT_NE(readBytes(moved[0]), readBytes(moved[1]));
}

TEST_F(SqliteStoreTest, UnreachableStoreFallsBackToMemoryAndTouchesNothing) {
    struct Case {
        const char* name;
        fs::path target;
        void (*prepare)(const fs::path& target);
    };
    const Case cases[]{
        // A folder that cannot be made: its parent is a plain file.
        {"folderIsAFile", folder / "plain" / "settings.sqlite3",
         [](const fs::path& target) { writeBytes(target.parent_path(), "just a file"); }},
        // A folder where the file should be: nothing to open, and nothing to move aside.
        {"pathIsAFolder", folder / "dir.sqlite3", [](const fs::path& target) { fs::create_directory(target); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(c.target);
        std::ostringstream warnings;
        auto store = openSettingsStore(c.target, warnings);
        ASSERT_NE(dynamic_cast<loom::MemorySettingsStore*>(store.get()), nullptr);
        // The warning names the folder, since that is where the trouble lies in the first case and
        // where the player has to look in the second.
        EXPECT_NE(warnings.str().find(c.target.parent_path().string()), std::string::npos) << warnings.str();
        EXPECT_NE(warnings.str().find("memory"), std::string::npos) << warnings.str();
        store->setInt("touchCnt", 2);
        EXPECT_EQ(store->getInt("touchCnt"), 2);
    }
    // Neither obstacle may be removed or renamed to make way for a store.
    EXPECT_EQ(readBytes(folder / "plain"), "just a file");
    EXPECT_TRUE(fs::is_directory(folder / "dir.sqlite3"));
    EXPECT_TRUE(movedAsideFiles(folder.path(), "dir.sqlite3").empty());
}

// A store of keys k0..k<count-1>, each saved by a step of its own. kept: the game was
// stopped (killed), so its last commits are still in its log; else it was closed.
void storeOfSteps(const fs::path& path, int count, bool logKept) {
    const int status = inChildProcess([&] {
        SqliteSettingsStore store(path);
        // No step is open, so each value is a commit of its own, in the order of its number. The
        // damaged-log test depends on this when it looks for where the saves stop.
        for (int i = 0; i < count; ++i) store.setString("k" + std::to_string(i), "value " + std::to_string(i));
        if (logKept) _exit(0);
        return 0;
    });
    ASSERT_EQ(status, 0);
    // Confirms the state the callers depend on: closing the store removes the log, leaving with
    // _exit keeps it.
    ASSERT_EQ(fs::exists(path.native() + "-wal"), logKept);
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> filesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = readBytes(entry.path());
    return files;
}

// Runs body in a child that may write only what its permissions allow: as root (which may
// write anything) the child becomes "nobody".
template <typename Body>
int inUnprivilegedChild(Body body) {
    return inChildProcess([&] {
        constexpr uid_t nobody = 65534;
        // The group is changed first, because after setuid the process is no longer root and may
        // not change it. 99 is none of the numbers the bodies return, so a failure to drop the
        // rights can be told from a failed check.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) return 99;
        return body();
    });
}

TEST_F(SqliteStoreTest, ASaveThatCannotBeWrittenIsReadPlayedInMemoryAndLeftAsItWas) {
    struct Case {
        const char* name;
        bool logKept;
        fs::perms files, folder;
    };
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto everything = fs::perms::all;
    // Read and search rights without write: files in such a folder can be opened, but none can be
    // created or removed.
    const auto noWrite = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // In the middle case the files themselves are writable, but SQLite cannot create its log in
    // the folder, so the save is just as impossible to write.
    const Case cases[]{
        {"readOnlyFileWithItsLog", true, readOnly, everything},
        {"readOnlyFolder", false, everything, noWrite},
        {"readOnlyFileAndFolderWithTheLog", true, readOnly, noWrite},
    };
    fs::permissions(folder.path(), noWrite);  // reachable by the unprivileged child
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path saves = folder / c.name, save = saves / "settings.sqlite3";
        fs::create_directory(saves);
        storeOfSteps(save, 5, c.logKept);
        ASSERT_FALSE(HasFatalFailure());
        for (const auto& entry : fs::directory_iterator(saves)) fs::permissions(entry.path(), c.files);
        fs::permissions(saves, c.folder);
        const auto before = filesOf(saves);

        const int status = inUnprivilegedChild([&] {
            std::ostringstream warnings;
            auto store = openSettingsStore(save, warnings);
            if (store->keepsProgress()) return 10;
            // The last save, from the log when it is there.
            if (store->getString("k0") != "value 0" || store->getString("k4") != "value 4") return 11;
            // The first and the last of the five values. With the log kept, the last can be lost
            // if only the main file is read.
            const std::string said = warnings.str();
            if (said.find(save.string()) == std::string::npos || said.find("cannot be written") == std::string::npos ||
                said.find("lost when the game ends") == std::string::npos)
                return 12;
            store->setInt("touchCnt", 3);
            if (store->getInt("touchCnt") != 3) return 13;
            return 0;
        });
        // Gives the write rights back whatever the child's result was, so that the folder can be
        // emptied and removed.
        fs::permissions(saves, everything);
        EXPECT_EQ(status, 0);
        // Compares names as well as bytes, so a stray log or shared-memory file left by reading
        // would fail too.
        EXPECT_EQ(filesOf(saves), before);
    }
    fs::permissions(folder.path(), everything);
}

TEST_F(SqliteStoreTest, ALogWithASaveSQLiteWouldNotReadIsCopiedAsideAndTheGameGoesOnFromWhatCanBeRead) {
    // A log starts with a 32-byte header, and each frame has a 24-byte header before its data. The
    // first case thus flips a bit at byte 32 + 10 * 536 + 124 = 5516, well before the end of the
    // log.
    constexpr std::size_t logHeader = 32, frame = 24 + 512;
    struct Case {
        const char* name;
        void (*damage)(std::string& log);
        // Whether saves after the damage are lost. SQLite stops at the first frame whose checksum
        // fails and ignores everything behind it, so damage early in the log hides later, intact
        // saves, and damage to the header hides them all. Only then is a copy made and a warning
        // given.
        bool damaged;
    };
    constexpr Case cases[]{
        {"flippedInTheMiddle", [](std::string& log) { log[logHeader + 10 * frame + 24 + 100] ^= 0x20; }, true},
        {"flippedInTheHeader", [](std::string& log) { log[17] ^= 0x01; }, true},
        // A save torn while it was written (a power cut, a kill): no later save is lost.
        {"flippedInTheLastFrame", [](std::string& log) { log[log.size() - 100] ^= 0x20; }, false},
        {"cutInTheLastFrame", [](std::string& log) { log.resize(log.size() - 100); }, false},
    };
    constexpr int steps = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path saves = folder / c.name, save = saves / "settings.sqlite3", log = save.native() + "-wal";
        fs::create_directory(saves);
        storeOfSteps(save, steps, true);
        ASSERT_FALSE(HasFatalFailure());
        const std::string main = readBytes(save);
        // Taken while no store is open. Opening one may fold the log into the database and start
        // it anew, after which the evidence would be gone.
        std::string damagedLog = readBytes(log);
        ASSERT_GT(damagedLog.size(), logHeader + 20 * frame);
        c.damage(damagedLog);
        writeBytes(log, damagedLog);

        std::ostringstream warnings;
        auto store = openSettingsStore(save, warnings);
        ASSERT_NE(dynamic_cast<SqliteSettingsStore*>(store.get()), nullptr) << warnings.str();
        const auto copies = movedAsideFiles(saves, "settings.sqlite3");
        if (c.damaged) {
            ASSERT_EQ(copies.size(), 1u) << warnings.str();
            EXPECT_EQ(readBytes(copies[0]), main);
            // The copy must hold the log exactly as it was found, damage included, since the saves
            // that SQLite skipped exist nowhere else.
            EXPECT_EQ(readBytes(copies[0].native() + "-wal"), damagedLog);
            EXPECT_NE(warnings.str().find("damaged"), std::string::npos) << warnings.str();
            EXPECT_NE(warnings.str().find(copies[0].string()), std::string::npos) << warnings.str();
            EXPECT_EQ(store->getString("k" + std::to_string(steps - 1)), "");
        } else {
            EXPECT_TRUE(copies.empty());
            EXPECT_EQ(warnings.str(), "");
            // With only the last frame hit, at most the last save can be missing: of k0 to k29,
            // k28 must still be there.
            EXPECT_EQ(store->getString("k" + std::to_string(steps - 2)), "value " + std::to_string(steps - 2));
        }
        // Whatever was read is whole: every save up to some step, none after it.
        int read = 0;
        while (read < steps && store->getString("k" + std::to_string(read)) == "value " + std::to_string(read)) ++read;
        for (int i = read; i < steps; ++i) EXPECT_EQ(store->getString("k" + std::to_string(i)), "") << i;
        store->setInt("touchCnt", 1);
        store.reset();
        // The store that went on after the damage must still be able to save for good.
        EXPECT_EQ(SqliteSettingsStore(save).getInt("touchCnt"), 1);
    }
}

TEST_F(SqliteStoreTest, ValuesTooLongToBeSoundReadAsAbsentAreNamedOnceAndStayInTheFile) {
    SqliteSettingsStore(path).setInt("touchCnt", 4);
    // SQLite's printf('%.*c', n, 'x') repeats the character n times. The rows are a long text, a
    // long blob and a long key, and one text of exactly 65536 characters, the longest that is
    // still accepted.
    RawDb(path).exec("INSERT INTO settings VALUES ('longText', printf('%.*c', 100000, 'x')), "
                     "('longBlob', zeroblob(70000)), (printf('%.*c', 70000, 'k'), 1), "
                     "('justFits', printf('%.*c', 65536, 'y'))");
    {
        std::ostringstream warnings;
        auto store = openSettingsStore(path, warnings);
        const std::vector<std::pair<std::string, loom::StoredValue>> expected{
            {"justFits", std::string(65536, 'y')}, {"touchCnt", 4}};
        EXPECT_EQ(contentsOf(*store), expected);
        EXPECT_EQ(store->getString("longText"), "");
        const std::string said = warnings.str();
        // All the oversized rows share one line of warning, and the size limit below it shows that
        // the key of 70000 characters is not quoted in full.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("\"longText\""), std::string::npos) << said;
        EXPECT_NE(said.find("64 KiB"), std::string::npos) << said;
        EXPECT_LT(said.size(), 500u);
        store->setInt("touchCnt", 5);
        // A row that reads as absent can still be erased by its key, while the ones nobody touches
        // stay in the file, as the raw queries below confirm.
        store->erase("longBlob");
    }
    RawDb raw(path);
    EXPECT_EQ(raw.scalar("SELECT length(value) FROM settings WHERE key = 'longText'"), "100000");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings WHERE length(key) = 70000"), "1");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings WHERE key = 'longBlob'"), "0");
    EXPECT_EQ(raw.scalar("SELECT value FROM settings WHERE key = 'touchCnt'"), "5");
}

// The peak resident size, in kilobytes, of a child that opens the store and lists it.
long peakOpening(const fs::path& path) {
    // Carries the number out of the child, whose exit status has room for only eight bits. The few
    // bytes fit in the pipe's buffer, so the child can finish before anyone reads them.
    int channel[2];
    if (pipe(channel) != 0) return -1;
    const int status = inChildProcess([&] {
        close(channel[0]);
        std::ostringstream warnings;
        auto store = openSettingsStore(path, warnings);
        std::size_t keys = 0;
        store->forEach([&keys](const std::string&, const loom::StoredValue&) { ++keys; });
        rusage usage{};
        // The peak of a process never goes down, so it is measured in a child of its own, where
        // earlier tests and the other measurement cannot raise it.
        getrusage(RUSAGE_SELF, &usage);
        const long peak = usage.ru_maxrss;
        // Exactly one key must be listed, the small one; the huge value has to be left out for the
        // measurement to mean anything.
        return write(channel[1], &peak, sizeof peak) == sizeof peak && keys == 1 ? 0 : 1;
    });
    close(channel[1]);
    long peak = -1;
    if (status != 0 || read(channel[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    close(channel[0]);
    return peak;
}

// SQLite reads the value twice (checking the file, then listing it), one read after the other.
// The address sanitizer keeps freed blocks aside for a while, so there both count.
#if defined(__SANITIZE_ADDRESS__)
constexpr long timesItsSize = 3;
#else
constexpr long timesItsSize = 2;
#endif

TEST_F(SqliteStoreTest, AFortyMegabyteValueCostsAtMostTwoReadsOfItToOpen) {
    const fs::path small = folder / "small.sqlite3";
    // Both files get the same small value, so the only difference between them is the huge row
    // added next.
    for (const fs::path& store : {path, small}) SqliteSettingsStore(store).setInt("touchCnt", 4);
    // Made in a child, so that this process never holds the value.
    ASSERT_EQ(inChildProcess([&] {
                  RawDb(path).exec("INSERT INTO settings VALUES ('huge', printf('%.*c', 40000000, 'x'))");
                  return 0;
              }),
              0);
    const long withHuge = peakOpening(path), without = peakOpening(small);
    ASSERT_GT(withHuge, 0);
    ASSERT_GT(without, 0);
    // Subtracting the small store's peak removes what the process needs anyway. The bound is in
    // kilobytes, as ru_maxrss is on Linux: 2 * 40000000 / 1024 = 78125, or 117187 with the address
    // sanitizer.
    EXPECT_LT(withHuge - without, timesItsSize * 40000000 / 1024) << withHuge << " kB against " << without << " kB";
}

TEST(DefaultStorePath, FollowsTheDataHomeOrTheHomeFolder) {
    // Copies the value, because the pointer from getenv may become invalid at the next setenv. An
    // unset variable gives nullopt and stays distinct from one set to an empty string.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto dataHome = saved("XDG_DATA_HOME"), home = saved("HOME");
    struct Case {
        const char* dataHome;  // nullptr: unset
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
    // .local/share under HOME, as the XDG base directory rules ask.
    constexpr Case cases[]{
        {"/data", "/data/tessel-grove/settings.sqlite3"},
        {nullptr, "/home/player/.local/share/tessel-grove/settings.sqlite3"},
        {"", "/home/player/.local/share/tessel-grove/settings.sqlite3"},
        {"relative/data", "/home/player/.local/share/tessel-grove/settings.sqlite3"},
    };
    setenv("HOME", "/home/player", 1);
    for (const auto& c : cases) {
        if (c.dataHome)
            setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(defaultStorePath(), fs::path(c.expected)) << (c.dataHome ? c.dataHome : "(unset)");
    }
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    // The environment belongs to the whole process, so it is put back for the tests that run after
    // this one, including removing a variable that was not set before.
    restore("XDG_DATA_HOME", dataHome);
    restore("HOME", home);
}

}  // namespace
