// Seeded random play: taps, drags and waits over the whole screen (but the gear), the bottom
// buttons, the inventory slots and the item close-up, from a new game and from the store the walkthrough
// leaves at the start of every hint stage. After every input: the item ledger holds, the bar
// holds at most six entries and highlights at most one slot, and "NoTouch" does not stay set
// once the longest event is surely over. A failing seed writes the driver script that
// reproduces it (and says how to get its start state).
//
// Labelled "soak" (./dev test-soak); the sanitizer build plays a smaller share.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CutHarness.h"
#include "TestVfs.h"
#include "game/BXGame.h"
#include "game/ItemLedger.h"
#include "game/SceneNames.h"
#include "loom/Director.h"
#include "loom/Settings.h"
#include "loom/Sprite.h"
#include "state/Keys.h"

namespace fs = std::filesystem;

namespace {

#ifdef TG_SOAK_SANITIZED
constexpr int shards = 5;
constexpr int seeds = 25;
constexpr int tapsPerSeed = 4000;
#else
constexpr int shards = 15;
constexpr int seeds = 200;
constexpr int tapsPerSeed = 10000;
#endif
// Longer than any event keeps the touch lock (the box's key and lamps: 5.5 s).
constexpr double longestLockSeconds = 10;
constexpr double frameSeconds = ScriptDriver::frameSeconds;

// A start state: the store's files, and how a player gets the same store.
struct Start {
    TestVfs::Files files;
    int stage = 0;        // 0: a new game
    int prefixLines = 0;  // the walkthrough's first lines that lead there
};

std::vector<Start> startStates(TestVfs& vfs) {
    const RecordedWalk walk = recordWalkthrough(vfs);
    std::vector<Start> starts{{.files = vfs.filesAfter(0), .stage = 0, .prefixLines = 0}};
    int stage = 0;
    for (std::size_t i = 0; i < walk.steps.size(); ++i) {
        if (walk.steps[i].stage <= stage) continue;
        stage = walk.steps[i].stage;
        starts.push_back({.files = vfs.filesAfter(walk.before[i].firstChange),
                          .stage = stage,
                          .prefixLines = walk.steps[i].lineNumber - 1});
    }
    return starts;
}

BXGame* gameLayer() {
    const loom::Ref<loom::Scene> scene = loom::director().runningScene();
    if (!scene || scene->name() != scene_names::game) return nullptr;
    return dynamic_cast<BXGame*>(scene->childByName("base").get());
}

int highlightedSlots(const BXGame& game) {
    int count = 0;
    for (int slot = 0; slot < inventorySlotCount; ++slot) {
        const auto& item = game.inventorySlot(slot);
        if (!item) continue;
        const auto frame = std::dynamic_pointer_cast<loom::Sprite>(item->childByTag(100 + slot));
        if (frame && frame->pictureName() == "_frame2.png") ++count;
    }
    return count;
}

class Monkey {
public:
    explicit Monkey(unsigned seed) : rng_(seed) {}

    // The next input as a driver line; taps counts the taps in it.
    std::string next(int& taps) {
        const unsigned roll = pick(1000);
        // Mostly the room picture, where the house is played.
        if (roll < 450) return ++taps, tap(pick(641), 190 + pick(641));
        // The whole screen, but for the gear: its menu leads away from the house (the title,
        // the hint screen, a new game), which the screens' own tests cover.
        if (roll < 550) {
            const auto [x, y] = screenPoint();
            return ++taps, tap(x, y);
        }
        if (roll < 650) {
            static constexpr loom::Vec2 buttons[] = {{60, 145}, {320, 150}, {580, 145}};
            const loom::Vec2 b = buttons[pick(std::size(buttons))];
            return ++taps, tap(b.x, b.y);
        }
        if (roll < 800) return ++taps, tap((pick(6) + 1) * 640.0 / 7 + 45, 905);
        if (roll < 885) return ++taps, pick(2) ? tap(320, 460) : tap(536, 186);
        if (roll < 920) {
            std::ostringstream drag;
            auto point = [this] {
                const auto [x, y] = screenPoint();
                return std::to_string(x) + ' ' + std::to_string(y);
            };
            drag << "down " << point();
            for (unsigned i = 0, moves = 1 + pick(4); i < moves; ++i) drag << "\nmove " << point();
            drag << "\nup " << point();
            return drag.str();
        }
        char wait[32];
        std::snprintf(wait, sizeof wait, "wait %.2f", pick(2) ? pick(50) / 100.0 : pick(700) / 100.0);
        return wait;
    }

private:
    unsigned pick(std::size_t n) { return static_cast<unsigned>(rng_() % n); }
    std::pair<unsigned, unsigned> screenPoint() {
        unsigned x, y;
        do x = pick(641), y = pick(1137);
        while (x < 100 && y > 850 && y < 960);
        return {x, y};
    }
    static std::string tap(double x, double y) {
        char line[48];
        std::snprintf(line, sizeof line, "tap %.1f %.1f", x, y);
        return line;
    }
    std::mt19937 rng_;
};

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, RandomPlayNeverLosesAnItemOverfillsTheBarOrStaysLocked) {
    TestVfs& vfs = TestVfs::installAsDefault();
    const QuietLog quiet;
    const std::vector<Start> starts = startStates(vfs);
    ASSERT_EQ(starts.size(), 25u) << "a new game and the start of each of the 24 hint stages";

    long long allTaps = 0;
    for (int seed = GetParam(); seed < seeds; seed += shards) {
        const Start& start = starts[static_cast<std::size_t>(seed) % starts.size()];
        const Relaunch relaunch = relaunchFrom(vfs, start.files);
        ASSERT_TRUE(relaunch.problems.empty()) << relaunch.problems.front();

        Monkey monkey(static_cast<unsigned>(seed));
        std::ostringstream out;
        ScriptDriver driver(out, out);
        std::vector<std::string> played;
        double lockedFor = 0;
        std::string failure;
        for (int taps = 0; taps < tapsPerSeed && failure.empty();) {
            const std::string input = monkey.next(taps);
            played.push_back(input);
            std::istringstream lines(input);
            for (std::string line; std::getline(lines, line);) {
                const ScriptLine parsed = parseScriptLine(line);
                if (!parsed.command) {
                    failure = "the driver does not read the line \"" + line + "\"";
                    break;
                }
                const double before = loom::director().time();
                if (const std::string failed = driver.execute(*parsed.command); !failed.empty()) failure = failed;
                const double elapsed = loom::director().time() - before;

                loom::SettingsStore& store = loom::director().settings();
                for (const ledger::Finding& finding : ledger::check(store))
                    failure = "ledger: " + finding.item + " " + finding.problem;
                if (store.getInt(keys::arrPartsSize) > inventorySlotCount)
                    failure = std::to_string(store.getInt(keys::arrPartsSize)) + " inventory entries";
                const BXGame* game = gameLayer();
                if (game && highlightedSlots(*game) > 1)
                    failure = std::to_string(highlightedSlots(*game)) + " slots highlighted";
                lockedFor = game && store.getInt(keys::noTouch) != 0 ? lockedFor + std::max(elapsed, frameSeconds) : 0;
                if (lockedFor > longestLockSeconds)
                    failure = "\"NoTouch\" still set after " + std::to_string(lockedFor) + " s";
            }
        }
        allTaps += tapsPerSeed;
        if (failure.empty()) continue;

        const fs::path script = fs::temp_directory_path() / ("tg-soak-seed-" + std::to_string(seed) + ".txt");
        std::ofstream file(script);
        file << "# seed " << seed << ": " << failure << '\n';
        if (start.stage > 0)
            file << "# start: head -n " << start.prefixLines
                 << " scripts/walkthrough.txt > start.txt && tessel-grove --headless --script start.txt --store S.sqlite3"
                    " --lang en --scene game\n";
        file << "# then: tessel-grove --headless --script " << script.string()
             << " --store S.sqlite3 --lang en --scene game   (a new S.sqlite3 for a new game)\n";
        file << "# the frames the relaunch ran before the first input\nframes 61\n";
        for (const std::string& input : played) file << input << '\n';
        file.close();
        std::ostringstream tail;
        const std::size_t from = played.size() > 30 ? played.size() - 30 : 0;
        for (std::size_t i = from; i < played.size(); ++i) tail.put('\n') << played[i];
        ADD_FAILURE() << "seed " << seed << " from stage " << start.stage << ": " << failure << " after " << played.size()
                      << " inputs; the script that reproduces it is " << script << ", ending:" << tail.str();
    }
    shutDownGame();
    std::cout << allTaps << " taps in this shard\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Range(0, shards));

}  // namespace
