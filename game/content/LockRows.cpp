// The locks of the house: their rules, their panels and, at the bottom, the opening values
// a puzzle designer sets.
#include <algorithm>

#include "EventTimelines.h"  // event ids
#include "LockRows.h"
#include "state/Keys.h"

namespace locks {
namespace {

using namespace keys;
using enum Kind;

// Element tags run without gaps from firstInput, so a lock claims elements tags in a row:
// lightPanel owns 2030 to 2034 and its enter button 2040. A row without enterTag has no enter
// button, as with pictureFrames, cookerDials and partsPanel. Each row names either an event or a
// view, not both. For sequences and frames, elements is the number of things to press and presses
// the length of the answer; for the other kinds the answer has one value per element.
constexpr LockRow rows[] = {
    {.id = lightPanel, .kind = letterDial, .elements = 5, .firstInput = 2030, .values = 9, .letters = LetterSet::a, .enterTag = 2040, .enterPicture = "d00lightBtnPush", .needs = {{{k00tapeCut}}}, .opensFlag = k01lightOn, .event = events::lightsOn},
    {.id = doorSwitches, .kind = toggle, .elements = 8, .firstInput = 2045, .values = 2, .enterTag = 2053, .enterPicture = "d01doorBtnPush", .needs = {{{k01lightOn}}}, .opensFlag = k01Open, .event = events::entranceDoors, .onWrong = WrongReset::switchesRedraw},
    {.id = pictureFrames, .kind = frame, .elements = 4, .firstInput = 2059, .values = 4, .presses = 5, .stepSound = "moveFrame01", .opensFlag = k01pictureUnlock, .view = detail_id::movedPicture},
    {.id = drawerLDials, .kind = dial, .elements = 4, .firstInput = 2066, .values = 6, .enterTag = 2070, .enterPicture = "d10drwrLEnt", .needs = {{{k13cocoaSet, 2}}}, .opensFlag = k10LOpen, .view = detail_id::leftDrawerOpen},
    {.id = drawerRButtons, .kind = sequence, .elements = 2, .firstInput = 2074, .values = 2, .presses = 6, .enterTag = 2076, .enterPicture = "d10drawerR_BtnEnt", .needs = {{{k13doorLOpen}}}, .opensFlag = k10ROpen, .view = detail_id::rightDrawerOpen, .onWrong = WrongReset::entry, .enterWhenOpenShowsView = true},
    {.id = doorLButtons, .kind = sequence, .elements = 3, .firstInput = 2091, .values = 3, .presses = 5, .enterTag = 2094, .enterPicture = "d13doorL_Enter", .opensFlag = k13doorLOpen, .view = detail_id::leftCupboardRightOpen, .onWrong = WrongReset::entry, .enterWhenOpenShowsView = true},
    {.id = cookerDials, .kind = dial, .elements = 4, .firstInput = 2099, .values = 8, .stepSound = "DialTurn", .needs = {{{k13doorRROpen}}}, .opensFlag = k13rangeOn, .view = detail_id::cookerOn},
    {.id = doorRLSwitches, .kind = toggle, .elements = 5, .firstInput = 2125, .values = 2, .enterTag = 2130, .enterPicture = "d13doorR_L_btnEnt", .opensFlag = k13doorRLOpen, .view = detail_id::rightCupboardLeftOpen},
    {.id = doorRRDials, .kind = dial, .elements = 5, .firstInput = 2133, .values = 5, .enterTag = 2138, .enterPicture = "d13doorRREnt", .needs = {{{k11StoveOn}}}, .opensFlag = k13doorRROpen, .view = detail_id::plateShelf},
    {.id = counterLDials, .kind = dial, .elements = 5, .firstInput = 2152, .values = 3, .enterTag = 2157, .enterPicture = "d31btnL_enter", .opensFlag = k31LUnlock, .view = detail_id::counterLeftOpen},
    {.id = counterRButtons, .kind = sequence, .elements = 3, .firstInput = 2160, .values = 3, .presses = 6, .enterTag = 2163, .enterPicture = "d31btnR_enter", .opensFlag = k31RUnlock, .view = detail_id::counterRightOpen, .onWrong = WrongReset::entry},
    {.id = doorKeypad, .kind = sequence, .elements = 9, .firstInput = 2173, .values = 9, .presses = 5, .enterTag = 2182, .enterPicture = "d32doorBtnPushEnt", .needs = {{{memo2Burn}}}, .opensFlag = k32Clear, .event = events::escape, .onWrong = WrongReset::entry},
    {.id = partsPanel, .kind = partSlot, .elements = 4, .firstInput = 2184, .values = 5, .event = events::partsPanelComplete},
    {.id = drawerButtons, .kind = sequence, .elements = 2, .firstInput = 2195, .values = 2, .presses = 5, .enterTag = 2197, .enterPicture = "d51drawerBtnEnt", .needs = {{{k31Flowered}}}, .opensFlag = k51drwrUnlock, .view = detail_id::topDrawerOpen, .onWrong = WrongReset::entry},
    {.id = sideButtons, .kind = sequence, .elements = 4, .firstInput = 2209, .values = 4, .presses = 6, .enterTag = 2213, .enterPicture = "d61sideBtnPush", .needs = {{{k61LBoxUnlock}}}, .opensFlag = k61SideUnlock, .view = detail_id::sideBoxOpen, .onWrong = WrongReset::entry},
    {.id = doorLDigits, .kind = digitDial, .elements = 4, .firstInput = 2218, .values = 10, .enterTag = 2226, .enterPicture = "d61doorL_BtnEnt", .opensFlag = k61LUnlock, .view = detail_id::leftDoorOpen},
    {.id = doorLDLetters, .kind = letterDial, .elements = 4, .firstInput = 2233, .values = 9, .letters = LetterSet::b, .enterTag = 2241, .enterPicture = "d61doorLD_btnEnt", .needs = {{{k13dish1Wash}, {k13dish2Wash}}}, .opensFlag = k61LDUnlock, .view = detail_id::leftLowerDoorOpen},
    {.id = doorRDials, .kind = dial, .elements = 12, .firstInput = 2247, .values = 5, .enterTag = 2259, .enterPicture = "d61doorR_btnEnt", .opensFlag = k61RUnlock, .view = detail_id::rightDoorOpen},
    {.id = doorRDDials, .kind = dial, .elements = 7, .firstInput = 2263, .values = 4, .enterTag = 2270, .enterPicture = "d61doorRD_btnEnt", .opensFlag = k61RDUnlock, .view = detail_id::rightLowerDoorOpen},
};

// Each layout is tied to its lock by id, not by position in the table. Label tags begin right
// after the element tags and must end before the enter tag: doorLDigits has inputs 2218 to 2221,
// labels from 2222 and enter at 2226, which leaves room for four labels. Adding an element to such
// a lock therefore means moving tags in both tables. The keypad's picture is the one name with a
// placeholder, and the one with a pictureFlag.
constexpr PanelLayout layouts[] = {
    {.id = lightPanel, .picture = "d00lightBtn", .grid = {.x = 90, .y = 310, .w = 94, .h = 200, .columns = 5, .colStepX = 94}, .enter = {100, 150, 550, 300}, .label = {.dx = 40, .dy = 100, .size = 80, .firstTag = 2035}},
    {.id = doorSwitches, .picture = "d01doorBtn", .overlay = "d01door%d%d", .overlayNode = "d01door%d", .grid = {.x = 140, .y = 430, .w = 110, .h = 110, .columns = 2, .colStepX = 110, .rowStepY = -110}, .enter = {400, 100, 550, 550}},
    {.id = pictureFrames, .picture = "d01picture", .grid = {.x = 0, .y = 320, .w = 320, .h = 320, .columns = 2, .colStepX = 320, .rowStepY = -320}, .press = "d01picture", .pressJpg = true},
    {.id = drawerLDials, .picture = "d10drawerL_Btn", .overlay = "d10drwrL%d%d", .valueFirst = true, .overlayNode = "d10drwrL%d", .grid = {.x = 100, .y = 360, .w = 220, .h = 180, .columns = 2, .colStepX = 220, .rowStepY = -180}, .enter = {100, 70, 550, 180}},
    {.id = drawerRButtons, .picture = "d10drawerR_Btn", .grid = {.x = 100, .y = 300, .w = 220, .h = 200, .columns = 2, .colStepX = 220}, .enter = {100, 150, 550, 300}, .press = "d10drawerR_BtnEnt"},
    {.id = doorLButtons, .picture = "d13doorL_btn", .grid = {.x = 110, .y = 260, .w = 140, .h = 300, .columns = 3, .colStepX = 140}, .enter = {100, 100, 550, 250}, .press = "d13doorL_Enter"},
    {.id = cookerDials, .picture = "d13range", .overlay = "d13range%d%d", .overlayNode = "d13range%d", .grid = {.x = 0, .y = 0, .w = 160, .h = 200, .columns = 4, .colStepX = 160}, .inputsWhile = {k13rangeOn, 0}},
    {.id = doorRLSwitches, .picture = "d13doorR_L_btn", .overlay = "d13doorRL%d%d", .valueFirst = true, .overlayNode = "d13doorRL%d", .grid = {.x = 100, .y = 300, .w = 90, .h = 150, .columns = 5, .colStepX = 90}, .enter = {100, 150, 540, 300}},
    {.id = doorRRDials, .picture = "d13doorR_R_btn", .overlay = "d13doorRR%d%d", .valueFirst = true, .overlayNode = "d13doorRR%d", .grid = {.x = 145, .y = 440, .w = 110, .h = 80, .columns = 2, .colStepX = 110, .rowStepY = -160, .colStepY = -80}, .enter = {400, 100, 550, 550}},
    {.id = counterLDials, .picture = "d31btnL", .overlay = "d31btnL%d%d", .overlayNode = "d31btnL%d", .grid = {.x = 150, .y = 250, .w = 68, .h = 250, .columns = 5, .colStepX = 68}, .enter = {100, 130, 540, 250}},
    {.id = counterRButtons, .picture = "d31btnR", .grid = {.x = 150, .y = 380, .w = 200, .h = 130, .columns = 1, .rowStepY = -130}, .enter = {350, 100, 500, 550}, .press = "d31btnR"},
    {.id = doorKeypad, .picture = "d32doorBtn%d", .pictureFlag = k32PartsCorrect, .grid = {.x = 170, .y = 430, .w = 100, .h = 100, .columns = 3, .colStepX = 100, .rowStepY = -100}, .enter = {100, 100, 550, 200}, .press = "d32doorBtnPush", .pressFrom = 1, .inputsWhile = {k32PartsCorrect, 1}},
    {.id = partsPanel, .picture = "d32doorParts0", .overlay = "d32P%d%d", .overlayNode = "d32P%d", .grid = {.x = 0, .y = 240, .w = 320, .h = 240, .columns = 2, .colStepX = 320, .rowStepY = -240}},
    {.id = drawerButtons, .picture = "d51drawerBtn1", .grid = {.x = 100, .y = 260, .w = 220, .h = 300, .columns = 2, .colStepX = 220}, .enter = {100, 50, 550, 260}, .press = "d51drawerBtnEnt", .shownWhile = {k51btnSet, 1}},
    {.id = sideButtons, .picture = "d61sideBtn", .grid = {.x = 170, .y = 370, .w = 150, .h = 150, .columns = 2, .colStepX = 150, .rowStepY = -150}, .enter = {100, 100, 550, 220}, .press = "d61sideBtnPush"},
    {.id = doorLDigits, .picture = "d61doorL_Btn", .grid = {.x = 200, .y = 430, .w = 140, .h = 107, .columns = 1, .rowStepY = -107}, .enter = {370, 50, 550, 550}, .label = {.dx = 59, .dy = 49, .size = 60, .firstTag = 2222}},
    {.id = doorLDLetters, .picture = "d61doorLD_btn", .grid = {.x = 130, .y = 310, .w = 92, .h = 200, .columns = 4, .colStepX = 92}, .enter = {100, 100, 550, 300}, .label = {.dx = 50, .dy = 97, .size = 60, .firstTag = 2237}},
    {.id = doorRDials, .picture = "d61doorR_btn", .overlay = "d61doorR%d_%d", .overlayNode = "d61doorR%d", .grid = {.x = 205, .y = 430, .w = 77, .h = 77, .columns = 3, .colStepX = 77, .rowStepY = -77}, .enter = {100, 100, 540, 200}},
    {.id = doorRDDials, .picture = "d61doorRD_btn", .overlay = "d61doorRD%d%d", .overlayNode = "d61doorRD%d", .grid = {.x = 180, .y = 380, .w = 90, .h = 90, .columns = 4, .colStepX = 90, .rowStepY = -90, .rowStepX = -45, .firstRow = 3}, .enter = {100, 150, 540, 260}},
};

// ---- the puzzles ------------------------------------------------------------------------
// Dials count from 0, letters are written as the word they spell, sequences digit by digit
// as they are pressed, parts by their number (slot 0 first).
constexpr OpeningValue openings[] = {
    {.id = lightPanel, .value = lettersOf(letterSetA, "CLOAK")},
    {.id = doorSwitches, .value = {1, 0, 1, 1, 0, 0, 1, 0}},
    {.id = pictureFrames, .value = {3, 1, 4, 2, 2}},
    {.id = drawerLDials, .value = {4, 2, 5, 1}},
    {.id = drawerRButtons, .value = {1, 2, 2, 1, 2, 1}},
    {.id = doorLButtons, .value = {2, 3, 1, 3, 2}},
    {.id = cookerDials, .value = {6, 1, 3, 7}},
    {.id = doorRLSwitches, .value = {0, 1, 1, 0, 1}},
    {.id = doorRRDials, .value = {3, 0, 4, 1, 2}},
    {.id = counterLDials, .value = {2, 0, 1, 2, 1}},
    {.id = counterRButtons, .value = {2, 3, 1, 3, 1, 2}},
    {.id = doorKeypad, .value = {8, 6, 4, 2, 9}},  // the number on the revealed memo
    {.id = partsPanel, .value = {3, 1, 4, 2}},
    {.id = drawerButtons, .value = {2, 1, 1, 2, 1}},
    {.id = sideButtons, .value = {3, 1, 4, 2, 4, 1}},  // the order in which the box lamps light
    {.id = doorLDigits, .value = {3, 5, 2, 4}},
    {.id = doorLDLetters, .value = lettersOf(letterSetB, "MILK")},
    {.id = doorRDials, .value = {2, 4, 1, 0, 3, 3, 1, 2, 4, 0, 1, 2}, .start = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}},
    {.id = doorRDDials, .value = {1, 3, 0, 2, 2, 1, 3}},
};

// ---- checks of the tables, at compile time -----------------------------------------------

constexpr const OpeningValue* openingIn(int id) {
    // Written as a plain constexpr search so that the compile-time checks and openingOf can share
    // it. It returns null for an id without an opening value, which everyLockIsComplete turns into
    // a failed build.
    for (const OpeningValue& opening : openings)
        if (opening.id == id) return &opening;
    return nullptr;
}

// Tells how many leading entries of an opening value count. The keypad has 9 buttons but 5
// presses, so its answer has 5 values; drawerRButtons has just 2 buttons and an answer of 6. A
// dial lock such as cookerDials gives its 4 elements.
constexpr int answerLength(const LockRow& row) {
    return row.kind == sequence || row.kind == frame ? row.presses : row.elements;
}

// Every value a lock can take: sequences press digits 1..buttons, slots hold the items _parts1 to _parts4,
// everything else counts from 0.
constexpr bool reachable(const LockRow& row, int value) {
    // The upper bound differs by kind. A sequence with 3 values accepts 1, 2 and 3, while a dial
    // with 3 values accepts 0, 1 and 2.
    switch (row.kind) {
        case sequence:
        case frame: return value >= 1 && value <= row.values;
        // Here values counts 0 as well, so partsPanel with 5 values accepts 1 to 4. A 0 is refused
        // as an answer, although the check of start values below lets a slot begin at 0.
        case partSlot: return value >= 1 && value < row.values;
        // Letter dials come here too, since their values are positions in a letter set and not
        // characters.
        default: return value >= 0 && value < row.values;
    }
}

// Runs at compile time over the tables above, so a bad edit stops the build instead of leaving a
// lock that cannot be opened. The later functions lean on it: they index into values and trim
// answers without testing sizes again.
constexpr bool everyLockIsComplete() {
    for (const LockRow& row : rows) {
        // The count includes the row itself, so 1 means that its id is unique.
        if (std::count_if(std::begin(rows), std::end(rows), [&](const LockRow& other) { return other.id == row.id; }) != 1) return false;
        if (std::count_if(std::begin(layouts), std::end(layouts), [&](const PanelLayout& layout) { return layout.id == row.id; }) != 1) return false;
        const OpeningValue* opening = openingIn(row.id);
        // Must come before the loops below, which read through opening and index its arrays up to
        // these lengths. Both lengths are tested because either can be the larger: drawerRButtons
        // has 2 elements and 6 presses, the keypad 9 elements and 5 presses.
        if (!opening || row.elements > maxElements || answerLength(row) > maxElements) return false;
        // Entries past the answer length are not looked at, as they are no part of the answer.
        for (int i = 0; i < answerLength(row); ++i)
            if (!reachable(row, opening->value[static_cast<std::size_t>(i)])) return false;
        // Start values go by element, not by press, and count from 0 for every kind. The lower
        // limit of 1 on the maximum means that a row with no values could still start at 0.
        // doorRDials, with 5 values, sets its starts between 0 and 4.
        for (int i = 0; i < row.elements; ++i)
            if (opening->start[static_cast<std::size_t>(i)] < 0 || opening->start[static_cast<std::size_t>(i)] >= std::max(row.values, 1)) return false;
        // An enter button needs both its tag and its picture; a row with just one of them fails.
        if ((row.enterTag != 0) != (row.enterPicture != nullptr)) return false;
        // Equal truth values mean that the row has both an event and a view, or neither. Opening
        // must lead to exactly one of them: lightPanel names an event, drawerLDials a view.
        if ((row.event != 0) == (row.view != 0)) return false;
    }
    // The loop has shown that each lock has its layout and an opening value. Equal sizes then rule
    // out surplus entries, such as a second opening value for one lock or a layout whose lock was
    // removed.
    return std::size(openings) == std::size(rows) && std::size(layouts) == std::size(rows);
}
// The same message appears for an enter tag without a picture, a start value out of range, or a
// row with both an event and a view, so look at those as well when it comes up.
static_assert(everyLockIsComplete(), "every lock needs one row, one layout and a reachable opening value");

// A tag must name one input of one lock.
constexpr bool inputTagsAreDistinct() {
    // The range is half open: a lock with firstInput 2045 and 8 elements owns 2045 to 2052. The
    // test for 0 keeps locks without an enter button from all claiming tag 0.
    auto owns = [](const LockRow& row, int tag) {
        return (tag >= row.firstInput && tag < row.firstInput + row.elements) || (row.enterTag != 0 && tag == row.enterTag);
    };
    for (const LockRow& row : rows) {
        // Each tag is counted over all rows, its own included, so the count is 1 when no other
        // lock claims it. Raising elements in one row can run into the next lock's tags, and this
        // is where that shows.
        for (int tag = row.firstInput; tag < row.firstInput + row.elements; ++tag)
            if (std::count_if(std::begin(rows), std::end(rows), [&](const LockRow& other) { return owns(other, tag); }) != 1) return false;
        if (row.enterTag != 0 && std::count_if(std::begin(rows), std::end(rows), [&](const LockRow& other) { return owns(other, row.enterTag); }) != 1)
            return false;
    }
    return true;
}
static_assert(inputTagsAreDistinct(), "two locks share an input tag");

// A lock that opens writes a flag of what is done, and a new game must shut it again.
// (It looks the flag up itself: GCC's sanitizers make a pointer's test for null, as
// keys::declaredAs's answer needs, no constant expression.)
constexpr bool flagsAreResetProgress() {
    for (const LockRow& row : rows) {
        // partsPanel sets no flag and is passed over; its completion goes through its event.
        if (!row.opensFlag) continue;
        // Starts as false so that a flag missing from the declared keys fails too, not just one
        // declared with another role.
        bool resetProgress = false;
        // Names are compared as text, because the row and the declaration may hold different
        // pointers to equal strings.
        for (const keys::SavedKey& key : keys::declared)
            if (std::string_view(row.opensFlag) == key.name)
                resetProgress = key.role == keys::Role::progress && keys::resetByNewGame(key);
        if (!resetProgress) return false;
    }
    return true;
}
static_assert(flagsAreResetProgress(), "a lock's flag is not a progress key that a new game resets");

// Each kind of element needs its way of showing itself.
constexpr bool panelsShowEveryElement() {
    // Walks the layouts and looks up their rows, since the kind that decides what a panel needs is
    // stored in the row.
    for (const PanelLayout& layout : layouts) {
        const auto row = std::find_if(std::begin(rows), std::end(rows), [&](const LockRow& r) { return r.id == layout.id; });
        if (row == std::end(rows)) return false;
        // The two names are needed together, so a layout with just one of them counts as having no
        // overlay.
        const bool overlays = layout.overlay && layout.overlayNode;
        switch (row->kind) {
            case dial:
            case toggle:
            case partSlot:
                if (!overlays) return false;
                break;
            // A letter dial needs a letter set as well as labels. answerText relies on this: it
            // treats any set other than a as b, so a row with none would be spelled with the wrong
            // letters.
            case letterDial:
                if (row->letters == LetterSet::none || layout.label.firstTag == 0) return false;
                break;
            case digitDial:
                if (layout.label.firstTag == 0) return false;
                break;
            // Presses leave no value standing on an element, so these kinds need a pressed picture
            // in place of an overlay.
            case sequence:
            case frame:
                if (!layout.press) return false;
                break;
        }
    }
    return true;
}
static_assert(panelsShowEveryElement(), "a panel lacks the overlay, label or pressed picture of its elements");

}  // namespace

// The three spans view constant tables, so they stay valid for the whole run and callers own
// nothing.
std::span<const LockRow> lockRows() { return rows; }
std::span<const PanelLayout> panelLayouts() { return layouts; }
std::span<const OpeningValue> openingValues() { return openings; }

// Null means that the id is no lock. Detail views have ids too, so callers holding an id of either
// sort must test the result.
const LockRow* rowOf(int id) {
    const auto found = std::find_if(std::begin(rows), std::end(rows), [&](const LockRow& row) { return row.id == id; });
    return found == std::end(rows) ? nullptr : &*found;
}

const PanelLayout* layoutOf(int id) {
    const auto found = std::find_if(std::begin(layouts), std::end(layouts), [&](const PanelLayout& layout) { return layout.id == id; });
    return found == std::end(layouts) ? nullptr : &*found;
}

const OpeningValue* openingOf(int id) { return openingIn(id); }

// The span looks straight into the opening table and is cut to the answer's length, so the unused
// tail is never compared or printed. For doorKeypad it holds 8, 6, 4, 2, 9. An unknown id gives an
// empty span, which a caller must not take for an answer that has been met.
std::span<const int> answerOf(int id) {
    const LockRow* row = rowOf(id);
    const OpeningValue* opening = openingOf(id);
    if (!row || !opening) return {};
    return std::span(opening->value).first(static_cast<std::size_t>(answerLength(*row)));
}

// Letters are joined into a word and numbers are set apart by spaces: lightPanel gives CLOAK,
// doorKeypad gives 8 6 4 2 9. An unknown id gives an empty text.
std::string answerText(int id) {
    const LockRow* row = rowOf(id);
    if (!row) return {};
    std::string text;
    for (const int value : answerOf(id)) {
        if (row->kind == Kind::letterDial) {
            const std::string_view set = row->letters == LetterSet::a ? letterSetA : letterSetB;
            // The value is used as an index without a bounds test. The compile-time check keeps it
            // below the row's values, so each letter set must have at least that many letters.
            text += set[static_cast<std::size_t>(value)];
            continue;
        }
        if (!text.empty()) text += ' ';
        text += std::to_string(value);
    }
    return text;
}

// Turns a tag into its lock and the element's index from 0, with -1 for the enter button: 2047 is
// element 2 of doorSwitches, 2053 its enter button, and 2054 belongs to no lock and gives an empty
// Input. Sequence answers count from 1, so an index is one less than the digit it stands for. As
// no two locks share a tag, the order of the rows does not affect the result.
Input inputOf(int tag) {
    for (const LockRow& row : rows) {
        if (tag >= row.firstInput && tag < row.firstInput + row.elements) return {&row, tag - row.firstInput};
        if (row.enterTag != 0 && tag == row.enterTag) return {&row, -1};
    }
    return {};
}

}  // namespace locks
