#pragma once
// The walkthrough played on the test VFS with every file change logged, and the game
// relaunched from what a kill at any change leaves behind.
//
//   TestVfs& vfs = TestVfs::installAsDefault();
//   const RecordedWalk walk = recordWalkthrough(vfs);       // every change of the store's files
//   SnapshotCursor cursor(vfs);
//   for (std::size_t k = 0; k <= vfs.log().size(); ++k) {
//       const Relaunch relaunch = relaunchFrom(vfs, cursor.at(k));   // a new store, a new game scene
//       EXPECT_TRUE(relaunch.problems.empty());
//       const auto line = walk.resumeLine(relaunch.saved);             // where the script picks up
//       EXPECT_TRUE(line && finishFrom(walk, *line));                  // ...and the game ends
//   }
//
// How the rest of the walkthrough is played after a relaunch. A relaunched game shows the main
// view it saved last ("LastRroomID", "LastDirID"), with nothing selected, no close-up and no
// event running; what lives in the scene only (dial positions of locks, a selection, timed
// steps) is gone, as after any real relaunch. The recording notes, before every script line,
// whether the player stood in exactly such a place: a main view of the game scene, nothing
// selected or shown, no event and no item close-up; or a detail view reached from that main
// view, in the same calm; or either with an item close-up open (the harness opens it again
// with two taps on its slot, and a third on the item selected under it). There the script can pick up after a relaunch; a detail view is
// first built with the game's own makeDetailView, standing in for the taps that lead there
// from the main view (they are the navigation tests' business, and depend only on the saved
// flags, which are the same). Turning with the bottom buttons does not save the direction,
// so a relaunch may face another way than the player did: the harness turns with taps. A
// line where the player stood in the very place the snapshot relaunches to is preferred; a
// snapshot saved during an event that walks into another room (the doors of room 0, the
// stairs) only matches lines in that room, and there the harness builds the main view.
// The saved progress is everything in the store but the clock, the counters, what the scene
// set-up rewrites and the touch lock (see progressOf). A snapshot resumes at the first such
// line whose saved progress equals its own: from there on, the script does everything that
// was still to do, in the same place, with the same items and flags. A snapshot that matches
// no such line is a state the walkthrough never stood in between two steps (half a step was
// saved), and counts as a failure. A snapshot saved during the escape (the door's flag set,
// the ending not yet reached) resumes where the door's code is entered, and enters it again.
// The saved keys compared are those after the relaunched scene's set-up, which finishes what
// an interrupted moment left (the drone's power-up, the parts panel's record).
//
// Finishing is deterministic given the saved progress and the line, so snapshots with the same
// progress (many differ only in the play time written each frame) share one finishing run;
// each snapshot is still relaunched and checked on its own.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ScriptDriver.h"
#include "TestVfs.h"

namespace loom {
class SettingsStore;
}

// The saved keys of a store, key → value written as text (integers as decimals).
using SavedKeys = std::map<std::string, std::string>;
SavedKeys savedKeys(loom::SettingsStore& store);

// Silences the engine's log (the scene's warnings about missing pictures) while it lives.
class QuietLog {
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// The saved progress: the keys without the clock, the counters, the keys the scene set-up
// rewrites and the touch lock.
SavedKeys progressOf(const SavedKeys& keys);
std::string describeDifference(const SavedKeys& expected, const SavedKeys& found);

struct ScriptStep {
    ScriptCommand command;
    int lineNumber = 0;  // in the script file
    int stage = 0;       // the hint stage the line belongs to (0 before the first)
    std::string text;    // the line as written
};

// The walkthrough's commands (dumps and comments left out), in order.
std::vector<ScriptStep> walkthroughSteps();

struct RecordedWalk {
    std::vector<ScriptStep> steps;
    struct Point {
        std::size_t firstChange = 0;            // the log index at which the step began
        bool resumable = false;                 // the player stood where a relaunch puts them
        bool howTo = false;                     // with the how-to shown over the game
        int room = 0, direction = 0;            // where the player is
        int savedRoom = 0, savedDirection = 0;  // where a relaunch puts them
        int detailView = 0;                     // the close-up shown over that main view, 0 for none
        int closeUpSlot = 8;                    // the slot whose item close-up is open (8: none)...
        int selectedSlot = 8;                   // ...and the slot selected under it
        SavedKeys progress;
    };
    std::vector<Point> before;  // one per step, and one after the last
    std::size_t changes = 0;    // log entries in all

    // The step a relaunched game resumes at (its keys after the set-up, whether it shows the
    // how-to), or nothing.
    std::optional<std::size_t> resumeLine(const SavedKeys& resumed, bool howTo) const;
    std::optional<std::size_t> matchingLine(const SavedKeys& resumed, bool howTo) const;
    // The step being played when change k was made.
    std::size_t stepOfChange(std::size_t k) const;
};

// The store file the harness uses (inside the test VFS).
std::filesystem::path storePath();

// Plays the whole walkthrough from a new game, in English, on the test VFS; the log holds
// every change to the store's files, from before the store existed.
RecordedWalk recordWalkthrough(TestVfs& vfs);

// Snapshots in increasing order, each built from the one before.
class SnapshotCursor {
public:
    explicit SnapshotCursor(const TestVfs& vfs);
    const TestVfs::Files& at(std::size_t k);

private:
    const TestVfs& vfs_;
    TestVfs::Files files_;
    std::size_t next_ = 0;
};

// The saved keys of the files, read by the game's own store (the files are left untouched).
SavedKeys savedKeysOf(TestVfs& vfs, const TestVfs::Files& files);

struct Relaunch {
    SavedKeys saved;                    // before the game touched them
    SavedKeys resumed;                  // after the scene's set-up
    bool howTo = false;                 // the how-to is shown
    bool leftForTheEnding = false;      // the door had opened: the game went on to the ending
    std::vector<std::string> problems;  // what is wrong after the relaunch
};
// Puts the files in place, opens a new store on them, starts the game scene the way the
// desktop program does and checks the ledger (of the snapshot, and after the set-up), the
// store's health and the touch lock; a game stopped after the door opened must reach the
// ending by itself.
Relaunch relaunchFrom(TestVfs& vfs, const TestVfs::Files& files);

// After relaunchFrom: plays the walkthrough from step `line` to its end; "" when the ending
// was reached, else what went wrong.
std::string finishFrom(const RecordedWalk& walk, std::size_t line);

// The game as the desktop program starts it with --scene game: a new engine, the store at
// path, the game scene. Warnings of the store go to `warnings`.
void launchGame(const std::filesystem::path& path, std::ostream& warnings);
// Drops the engine and with it the store.
void shutDownGame();
