#pragma once
// The nineteen locks of the house as data: what each lock is made of and what opens it
// (lockRows), how its panel is drawn (panelLayouts), and the puzzle content itself, the
// opening values (openingValues). game/content/LockRows.cpp fills the tables; Locks.cpp
// holds the behaviour they cannot say.
//
// A lock is named by the id of its panel view (locks::Id, registry/Ids.h). Its inputs are
// lock hotspots (hotspot_kind::lock) with consecutive tags from firstInput; element i has tag
// firstInput + i.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "registry/Ids.h"

namespace locks {

enum class Kind {
    dial,        // value + 1, back to 0 after the highest; an overlay per dial
    letterDial,  // position + 1 in a nine-letter set; a label per dial
    digitDial,   // 0..9; a label per dial
    toggle,      // a two-state switch; an overlay per switch
    sequence,    // buttons that append their digit; a pressed picture flashes
    frame,       // the picture frames of lock 2058: a sequence without an enter button
    partSlot,    // slots of lock 2183 that take the parts; saved, not held in the scene
};

enum class LetterSet {
    none,
    a,
    b
};  // letterSetA, letterSetB below

// What a wrong entry empties besides showing the wrong message.
enum class WrongReset {
    nothing,         // dials, letters, digits and switches keep their state
    entry,           // the sequence and its press count
    switchesRedraw,  // every switch to 0, and the panel rebuilt a moment later
};

// A saved integer that must hold a value.
struct Condition {
    const char* key = nullptr;
    int value = 1;
};

inline constexpr int maxElements = 12;

struct LockRow {
    int id = 0;
    Kind kind = Kind::dial;
    int elements = 0;    // input elements
    int firstInput = 0;  // tag of element 0
    int values = 0;      // states of one element (a slot: empty or one of the parts); a sequence: its buttons
    int presses = 0;     // length of the opening sequence
    LetterSet letters = LetterSet::none;
    int enterTag = 0;                    // 0: no enter button (the lock compares by itself)
    const char* enterPicture = nullptr;  // the press shown by the enter button
    const char* stepSound = "ElectronicBeep";
    std::array<Condition, 2> needs{};  // prerequisites, all must hold
    const char* opensFlag = nullptr;   // written first when the lock opens
    int event = 0;                     // then playEvent(event), or
    int view = 0;                      // PlayEventRoutine(view)
    WrongReset onWrong = WrongReset::nothing;
    bool enterWhenOpenShowsView = false;  // an enter tap on an open lock just shows `view`
};

// The hotspot rectangle of element i: element i sits in row r, column c, where the first
// row holds firstRow elements (0: columns) and every later row `columns`;
//   x = x + c·colStepX + r·rowStepX,   y = y + r·rowStepY + c·colStepY.
struct Grid {
    float x = 0, y = 0, w = 0, h = 0;
    int columns = 1;
    float colStepX = 0, rowStepY = 0;
    float colStepY = 0, rowStepX = 0;
    int firstRow = 0;
};

struct Rect {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The label of a letter or digit dial, placed relative to the lower-left corner of its
// element's rectangle.
struct DialLabel {
    float dx = 0, dy = 0;
    float size = 0;
    int firstTag = 0;  // tag of the label of element 0
};

struct PanelLayout {
    int id = 0;
    const char* picture = nullptr;  // base picture; "%d" filled with pictureFlag's value
    const char* pictureFlag = nullptr;
    const char* overlay = nullptr;      // printf format of an element's overlay picture
    bool valueFirst = false;            // the format takes (value, index), else (index, value)
    const char* overlayNode = nullptr;  // printf format of its node name, with the index
    Grid grid{};
    Rect enter{};  // used when the lock has an enter button
    DialLabel label{};
    const char* press = nullptr;  // PlayPushBtn(press, i) flashed by a sequence button
    int pressFrom = 0;            // i of the first button
    bool pressJpg = false;        // PlayPushBtnJpg instead
    Condition inputsWhile{};      // elements and enter are laid only while this holds
    Condition shownWhile{};       // nothing at all is laid unless this holds
};

// The content a puzzle designer sets: the opening value of every lock, one number per
// element (a dial's value, a letter's position in its set, a switch's state, a slot's part)
// or one digit per press of a sequence; and where dials start when the scene is set up.
struct OpeningValue {
    int id = 0;
    std::array<int, maxElements> value{};
    std::array<int, maxElements> start{};  // start positions (lock 2246 only; others start at 0)
};

std::span<const LockRow> lockRows();
std::span<const PanelLayout> panelLayouts();
std::span<const OpeningValue> openingValues();

// Lookups by lock id; nullptr when the id is no lock.
const LockRow* rowOf(int id);
const PanelLayout* layoutOf(int id);
const OpeningValue* openingOf(int id);

// The opening value of a lock as many numbers as it has elements (or presses); empty when
// the id is no lock. The event script reads the side panel's sequence from here.
std::span<const int> answerOf(int id);

// The opening value as a player enters it, for the clue table and the walkthrough pages:
// letters as the word, parts as slot by slot, everything else as the numbers the panel
// counts in (dials from 0, buttons from 1), space-separated; empty when the id is no lock.
std::string answerText(int id);

// The lock and element a kind-2001 tag belongs to.
struct Input {
    const LockRow* lock = nullptr;  // nullptr: the tag has no lock meaning
    int element = -1;               // -1: the enter button
};
Input inputOf(int tag);

inline constexpr std::string_view letterSetA = "ACKLNOQRS";
inline constexpr std::string_view letterSetB = "HIJKLMXYZ";

// The positions of a word's letters in a letter set (for writing letter answers as words).
constexpr std::array<int, maxElements> lettersOf(std::string_view set, std::string_view word) {
    std::array<int, maxElements> positions{};
    for (std::size_t i = 0; i < word.size() && i < positions.size(); ++i)
        positions[i] = static_cast<int>(set.find(word[i]));
    return positions;
}

}  // namespace locks
