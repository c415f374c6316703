/*
 * Runs the whole program inside the test process and judges it by its exit status, its output and
 * the store it leaves behind. Command lines go in with a script as standard input and a made-up
 * environment, so the real display plays no part. Status 2 stands for a command line or script
 * that was refused, and 1 for a window that could not be opened. Stores live in a temporary
 * folder, and several tests check that a run which fails early has not created one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "app/AppDelegate.h"
#include "state/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// A store file with some progress in it, closed again so that it can be copied.
void writeStore(const fs::path& path) {
    const auto store = openSettingsStore(path);
    store->setInt("LastRroomID", 1);
    store->setInt("touchCnt", 40);
    store->setString("newRoom", "room10");
}

// Every file of the store (the database and its journals) copied under a new name.
void copyStore(const fs::path& from, const fs::path& to) {
    // SQLite's write-ahead log can hold changes that are not yet in the main file, so copying the
    // database alone could lose them. The two extra files are often gone after a clean close,
    // hence the check that each exists.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path source = from.string() + suffix;
        if (fs::exists(source)) fs::copy_file(source, to.string() + suffix);
    }
}

// Reads a store back once the run that wrote it is over. Integers become text so that one map
// holds both kinds, which means a stored 40 and a stored "40" compare as equal.
std::map<std::string, std::string> storedKeys(const fs::path& path) {
    std::map<std::string, std::string> keys;
    SqliteSettingsStore store(path);
    store.forEach([&](const std::string& key, const loom::StoredValue& value) {
        keys[key] = std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value)) : std::get<std::string>(value);
    });
    return keys;
}

TEST(ProgramTest, TheSameScriptOnCopiesOfOneStorePrintsTheSame) {
    TempFolder folder;
    writeStore(folder / "original.sqlite3");
    copyStore(folder / "original.sqlite3", folder / "a.sqlite3");
    copyStore(folder / "original.sqlite3", folder / "b.sqlite3");
    // Mixes waits in seconds, a count of frames and taps, so that anything depending on the real
    // clock or on chance would show as a difference between the runs.
    const std::string script = "dump\nwait 1\ntap 320 120\ndump\ntap 60 120\nwait 0.7\ntree\ndump\ntap 580 120\nframes 30\ndump\n";
    const auto play = [&](const char* store) {
        return runTesselGrove({"--headless", "--script", "-", "--scene", "game", "--store", (folder / store).string()}, script);
    };
    const ProgramRun a = play("a.sqlite3");
    const ProgramRun b = play("b.sqlite3");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // Each dump and each tree prints one line: four dumps and one tree make 5.
    EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 5);
    EXPECT_EQ(a.out, b.out);
    // Equal outputs would prove little if neither showed the stored progress, so one of its keys
    // is looked for.
    EXPECT_NE(a.out.find("\"newRoom\""), std::string::npos);
    // The runs must agree in what they saved as well as in what they printed.
    EXPECT_EQ(storedKeys(folder / "a.sqlite3"), storedKeys(folder / "b.sqlite3"));
}

TEST(ProgramTest, ABadScriptLineLeavesOnlyWhatTheGameWrote) {
    TempFolder folder;
    // Gives the keys to compare with: those left by a run that had just the half-second wait.
    const ProgramRun good = runTesselGrove({"--headless", "--store", (folder / "good.sqlite3").string()}, "wait 0.5\n");
    ASSERT_EQ(good.status, 0) << good.err;
    const ProgramRun bad =
        runTesselGrove({"--headless", "--store", (folder / "bad.sqlite3").string()}, "# start\nwait 0.5\ntap 1 2 3\nwait 5\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("error: line 3: tap needs two numbers, X and Y\n"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.out.empty());
    EXPECT_EQ(storedKeys(folder / "bad.sqlite3"), storedKeys(folder / "good.sqlite3"));
}

TEST(ProgramTest, AnUnreadableScriptTouchesNoStore) {
    TempFolder folder;
    // One path does not exist and the other is a folder, which exists but cannot be read as a
    // script, so checking for existence alone would not catch both.
    for (const fs::path& script : {folder / "nothing.txt", folder.path()}) {
        SCOPED_TRACE(script.string());
        const ProgramRun run =
            runTesselGrove({"--headless", "--script", script.string(), "--store", (folder / "s.sqlite3").string()});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("error: --script: cannot read"), std::string::npos) << run.err;
        // Opening a store creates its file, so the script has to be read first.
        EXPECT_FALSE(fs::exists(folder / "s.sqlite3"));
    }
}

TEST(ProgramTest, WithoutADisplaySuggestsTheHeadlessDemo) {
    TempFolder folder;
    // The default environment holds only LANG, so this fails the same way on a machine that has a
    // screen.
    const ProgramRun run = runTesselGrove({"--store", (folder / "s.sqlite3").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--headless --script scripts/demo.txt"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(fs::exists(folder / "s.sqlite3"));
}

TEST(ProgramTest, AScriptNeedsHeadless) {
    // A display is given so that the missing option is the only reason left to fail.
    const ProgramRun run = runTesselGrove({"--script", "-"}, "dump\n", {{"DISPLAY", ":0"}});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--script needs --headless"), std::string::npos) << run.err;
}

TEST(ProgramTest, AScriptInAWindowAsksForTheWindowAndAScript) {
    TempFolder folder;
    // There is no display here either, yet the status is 2: conflicting options are refused before
    // a display is looked for.
    const ProgramRun both = runTesselGrove({"--window", "--headless", "--script", "-"}, "dump\n");
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--window"), std::string::npos) << both.err;
    EXPECT_TRUE(both.out.empty());
    // With a display present, the missing script is what stops the run.
    const ProgramRun noScript = runTesselGrove({"--window", "--store", (folder / "s.sqlite3").string()}, "", {{"DISPLAY", ":0"}});
    EXPECT_EQ(noScript.status, 2);
    EXPECT_NE(noScript.err.find("--window plays a script: it needs --script"), std::string::npos) << noScript.err;
    EXPECT_FALSE(fs::exists(folder / "s.sqlite3"));
    // The error for a script alone names the way to play it in a window.
    const ProgramRun alone = runTesselGrove({"--script", "-"}, "dump\n", {{"DISPLAY", ":0"}});
    EXPECT_NE(alone.err.find("or --window"), std::string::npos) << alone.err;
}

TEST(ProgramTest, AScriptInAWindowNeedsADisplay) {
    TempFolder folder;
    const ProgramRun run = runTesselGrove({"--window", "--script", "-", "--store", (folder / "s.sqlite3").string()}, "dump\n");
#ifdef TG_HAVE_SDL
    // Only a build with SDL gets as far as looking for a display; other builds fail with the same
    // status, so just the message is conditional.
    EXPECT_NE(run.err.find("no display found"), std::string::npos) << run.err;
#endif
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(fs::exists(folder / "s.sqlite3"));
}

TEST(ProgramTest, TheDemoPlaysToTheEnd) {
    TempFolder folder;
    const ProgramRun run = runTesselGrove(
        {"--headless", "--script", TG_DEMO_SCRIPT, "--store", (folder / "demo.sqlite3").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<std::string> scenes;
    // Each output line must be a JSON object with a text "scene"; anything else throws here and
    // fails the test.
    for (std::string line; std::getline(lines, line);) scenes.push_back(nlohmann::json::parse(line)["scene"]);
    // Taking the first or last element of an empty list is undefined, so the test stops here if
    // nothing was printed.
    ASSERT_FALSE(scenes.empty());
    // From the first screen into the game, without --scene game.
    EXPECT_NE(scenes.front(), "game");
    EXPECT_EQ(scenes.back(), "game");
}

TEST(ProgramTest, PlatformAndFrameReachTheLaunch) {
    TempFolder folder;
    // This frame is wider in shape than the design: 1536 / 640 = 2.4 but 2048 / 1136 is about 1.8.
    // The smaller scale fits the whole design and leaves some 382 pixels of width over.
    const ProgramRun run = runTesselGrove({"--headless", "--platform", "android", "--frame", "1536x2048", "--store",
                                           (folder / "s.sqlite3").string()},
                                          "tree\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The scene covers the visible area: letterboxed to the whole 640 x 1136 design.
    EXPECT_NE(run.out.find("\"size\":[640.0,1136.0]"), std::string::npos) << run.out;
}

}  // namespace
