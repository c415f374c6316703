// The whole game played by the player's script, from a new game to the escape, in both
// languages: every stage of the hint chain is finished in its order, with the picture and
// inventory a player sees at that moment, and the escape leads to the ending.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HouseWalk.h"
#include "LockRows.h"
#include "screens/HintStages.h"
#include "state/Keys.h"

namespace {

using Json = nlohmann::json;
using namespace keys;

// A saved integer that must hold a value at a milestone.
struct KeyValue {
    // Null means that the milestone has no second value to check.
    const char* key = nullptr;
    int value = 0;
};

// What the dump that ends each stage shows. inventory: picture names in slot order.
struct Milestone {
    // Counts from 1. Stage n is looked up at index n - 1, both in the dumps and in hintStages.
    int stage;
    // This key must be 0 in the dumps before its stage and nonzero from its stage on.
    const char* flag;
    const char* picture;
    // Names parted by spaces, which words() splits for the comparison. The order counts, and an
    // empty text means that nothing is carried.
    const char* inventory;
    // For a value the flag does not show, or one where the exact number matters: stage 10 wants
    // k13cocoaSet to be 2, while its flag need only be nonzero.
    KeyValue also = {};
};

// The rows must run from stage 1 upward without gaps. The dumps are indexed by stage, the script's
// stage comments are compared with this list in order, and the last row is taken for the last
// stage before the escape. A new stage needs a row here as well as a stage comment and a dump in
// the script.
constexpr Milestone milestones[] = {
    {.stage = 1, .flag = k01pictureUnlock, .picture = "d01pictureMove.jpg", .inventory = "p_knife.png"},
    {.stage = 2, .flag = k01lightOn, .picture = "00_10.jpg", .inventory = "", .also = {k00tapeCut, 1}},
    {.stage = 3, .flag = k01Open, .picture = "10.jpg", .inventory = ""},
    {.stage = 4, .flag = k13doorLOpen, .picture = "d13doorLR_open.jpg", .inventory = "p_cocoaCan.png"},
    {.stage = 5, .flag = k10ROpen, .picture = "d10drawerROpen.jpg", .inventory = "p_cocoaCan.png p_wrench.png"},
    {.stage = 6, .flag = d13BulbOpen, .picture = "d13BulbDoorOpen1.jpg", .inventory = "p_cocoaCan.png"},
    {.stage = 7, .flag = k13doorRROpen, .picture = "d13doorR_R_open.jpg", .inventory = "p_cocoaCan.png p_dish1.png", .also = {k11StoveOn, 1}},
    {.stage = 8, .flag = k13rangeOn, .picture = "d13rangeOn.jpg", .inventory = "p_cocoaCan.png p_dish1.png"},
    {.stage = 9, .flag = k13doorRLOpen, .picture = "d13doorR_L_open.jpg", .inventory = "p_cocoaCan.png p_dish1.png p_pot.png"},
    {.stage = 10, .flag = k10LOpen, .picture = "d10drawerLOpen.jpg", .inventory = "p_dish1.png p_keyStairs.png", .also = {k13cocoaSet, 2}},
    {.stage = 11, .flag = k31LUnlock, .picture = "d31DoorL_open.jpg", .inventory = "p_dish1.png p_water.png", .also = {k31ChainUnlock, 1}},
    {.stage = 12, .flag = k31Flowered, .picture = "d31flower0.jpg", .inventory = "", .also = {k13dish1Wash, 1}},
    {.stage = 13, .flag = k31RUnlock, .picture = "d31DoorR_open.jpg", .inventory = "p_battery.png"},
    {.stage = 14, .flag = itemLithiumBattery, .picture = "22_1.jpg", .inventory = "p_lithiumBattery.png", .also = {k51droneFly, 1}},
    {.stage = 15, .flag = k51btnSet, .picture = "d51drawerBtn1.jpg", .inventory = ""},
    {.stage = 16, .flag = k50doorUnlock, .picture = "60.jpg", .inventory = "", .also = {k51drwrUnlock, 1}},
    {.stage = 17, .flag = itemParts2, .picture = "d61chairMove.jpg", .inventory = "p_parts2.png"},
    {.stage = 18, .flag = k61RDUnlock, .picture = "d61doorRD_open.jpg", .inventory = "p_parts2.png p_dish2.png"},
    {.stage = 19, .flag = k61RUnlock, .picture = "d61doorR_open.jpg", .inventory = "p_parts2.png p_dish2.png p_parts1.png"},
    {.stage = 20, .flag = k61LUnlock, .picture = "d61doorL_open.jpg", .inventory = "p_parts2.png p_dish2.png p_parts1.png p_memo2.png p_parts3.png"},
    {.stage = 21, .flag = k61LDUnlock, .picture = "d61doorLD_open.jpg", .inventory = "p_parts2.png p_parts1.png p_parts3.png p_memo3.png p_keyBox.png", .also = {memo2Burn, 1}},
    {.stage = 22, .flag = k61SideUnlock, .picture = "d61sideBtnOpen.jpg", .inventory = "p_parts2.png p_parts1.png p_parts3.png p_memo3.png p_parts4.png", .also = {k61LBoxUnlock, 1}},
    {.stage = 23, .flag = k32PartsCorrect, .picture = "d32doorUp1.jpg", .inventory = "p_memo3.png"},
    {.stage = 24, .flag = k32Clear, .picture = "d32doorBtn1.jpg", .inventory = "p_memo3.png"},
};

// Splits on runs of whitespace, so an empty text gives an empty list, equal to the empty inventory
// of a dump.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

// A key that is absent or not an integer reads as 0, the same as a flag not yet set. The contains
// test has to come first, because operator[] on a const object requires the key to exist.
int savedInt(const Json& dump, const char* key) {
    const Json& keys = dump.at("keys");
    return keys.contains(key) && keys[key].is_number_integer() ? keys[key].get<int>() : 0;
}

// Each line that is not empty must be a complete JSON value. Other text on the program's output
// makes parse throw and fails the test.
std::vector<Json> dumpsOf(const std::string& out) {
    std::vector<Json> dumps;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) dumps.push_back(Json::parse(line));
    return dumps;
}

TEST(WalkthroughScript, MarksEveryStageOfTheHintChainInOrder) {
    std::ifstream script(walkthroughScriptPath());
    ASSERT_TRUE(script) << walkthroughScriptPath();
    // The whole line has to match: "# stage 7: open the drawer" gives 7, while a line with nothing
    // after the colon and space is passed over.
    const std::regex stageComment(R"(^# stage (\d+): .+)");
    std::vector<int> stages;
    int dumps = 0;
    for (std::string line; std::getline(script, line);) {
        std::smatch match;
        if (std::regex_match(line, match, stageComment)) stages.push_back(std::stoi(match[1]));
        // The comparison is exact, so a dump command with trailing spaces is not counted.
        if (line == "dump") ++dumps;
    }
    std::vector<int> expected;
    for (const Milestone& milestone : milestones) expected.push_back(milestone.stage);
    // Comparing the two lists whole catches a stage that is left out, repeated or out of order.
    EXPECT_EQ(stages, expected);
    // With 24 milestones the script needs 25 dumps.
    EXPECT_EQ(dumps, static_cast<int>(std::size(milestones)) + 1) << "one dump per stage and one after the escape";

    // The chain the walkthrough follows is the hint screen's.
    for (const Milestone& milestone : milestones)
        EXPECT_STREQ(milestone.flag, hintStages[static_cast<std::size_t>(milestone.stage - 1)].flag)
            << "stage " << milestone.stage;
}

class Walkthrough : public ::testing::TestWithParam<loom::Language> {};

TEST_P(Walkthrough, PlaysFromANewGameToTheEnding) {
    const ScriptRun run = playScript(walkthroughScriptPath(), GetParam());
    // A failed run stops here and shows its error text, since its dumps would tell nothing more.
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Json> dumps = dumpsOf(run.out);
    // The count is asserted because the dumps are indexed below without a further check.
    ASSERT_EQ(dumps.size(), std::size(milestones) + 1);

    for (const Milestone& milestone : milestones) {
        SCOPED_TRACE("stage " + std::to_string(milestone.stage));
        const Json& dump = dumps[static_cast<std::size_t>(milestone.stage - 1)];
        ASSERT_EQ(dump.at("scene"), "game");
        // Each dump is held against the flags of the whole chain, not just its own. At stage 5 the
        // flags of stages 1 to 5 must be set and those of 6 to 24 must still be 0, so a puzzle
        // solved too early fails as surely as one solved too late.
        for (const Milestone& other : milestones) {
            const bool done = other.stage <= milestone.stage;
            EXPECT_EQ(savedInt(dump, other.flag) != 0, done) << other.flag << (done ? " not yet set" : " set before its stage");
        }
        EXPECT_EQ(dump.at("picture").get<std::string>(), milestone.picture);
        EXPECT_EQ(dump.at("inventory").get<std::vector<std::string>>(), words(milestone.inventory));
        EXPECT_TRUE(dump.at("closeup").is_null()) << "an item close-up is left open";
        if (milestone.also.key) {
            EXPECT_EQ(savedInt(dump, milestone.also.key), milestone.also.value) << milestone.also.key;
        }
        // Where the player got stuck is the one stage worth reading about.
        if (HasFailure()) return;
    }

    // Every lock of the house was opened on the way.
    const Json& lastStage = dumps[std::size(milestones) - 1];
    // The locks are read from the dump of stage 24, the last one taken within the game scene. Rows
    // without an opensFlag are passed over, and the others need exactly 1, not just a nonzero
    // value.
    for (const locks::LockRow& lock : locks::lockRows())
        if (lock.opensFlag) {
            EXPECT_EQ(savedInt(lastStage, lock.opensFlag), 1) << "lock " << lock.id;
        }

    // This is the extra dump, taken after the escape, at index 24.
    EXPECT_EQ(dumps.back().at("scene"), "end");
}

// The lambda gives each run a readable name in place of a number, ending in /english or /japanese.
// gtest wants these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothLanguages, Walkthrough, ::testing::Values(loom::Language::english, loom::Language::japanese),
                         [](const auto& info) { return info.param == loom::Language::japanese ? "japanese" : "english"; });

}  // namespace
