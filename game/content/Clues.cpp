// The clues of the nineteen locks: what a player sees that gives each opening value.
#include <algorithm>
#include <iterator>

#include "Clues.h"
#include "registry/Ids.h"
#include "state/Keys.h"

namespace clues {
namespace {

using namespace keys;
using namespace locks;

// clang-format off: a table laid out by hand
constexpr Clue table[] = {
    {.lock = pictureFrames, .view = detail_id::plate, .picture = "d00plate", .what = {.jp = "皿の色と同じ額を、チョコの数の順に押す", .en = "Press the frame of each dish's colour and symbol, in the order of its number of chocolates (1 to 5)"}},
    {.lock = lightPanel, .view = detail_id::table, .picture = "d00table", .what = {.jp = "マグカップの文字 CLOAK", .en = "The letters on the mug: CLOAK"}},
    {.lock = doorSwitches, .view = detail_id::entranceLights, .picture = "d00light_1", .showsWhile = {{{k01lightOn}}}, .what = {.jp = "点灯したライトの位置のスイッチを上げる", .en = "Raise the switches where the eight lamps are lit"}},
    {.lock = doorLButtons, .view = detail_id::book, .picture = "d11book", .what = {.jp = "本の色と印の順にボタンを押す", .en = "Press the buttons in the order of the books' colours and symbols"}},
    {.lock = drawerRButtons, .view = detail_id::cupboardDish, .picture = "d13doorLR_dish", .what = {.jp = "皿の赤い印が左なら左、右なら右のボタン", .en = "For each dish, the button on the side of its red mark"}},
    {.lock = doorRRDials, .view = detail_id::thermometer, .picture = "d11galileo1", .showsWhile = {{{k11StoveOn}}}, .what = {.jp = "暖まったガリレオ温度計の玉の高さ", .en = "The heights of the Galilean thermometer's balls once the room is warm"}},
    {.lock = cookerDials, .view = detail_id::dialCard, .picture = "d13doorR_R_mark", .what = {.jp = "カードに描かれたダイヤルの印", .en = "The dial marks drawn on the card"}},
    {.lock = doorRLSwitches, .view = detail_id::kitchenCounter, .picture = "d13kitchenC", .what = {.jp = "吊戸棚の取手が上なら上、下なら下", .en = "Each switch as high or low as the handle of its wall cupboard"}},
    {.lock = drawerLDials, .view = detail_id::cocoaCup, .picture = "d13cup2", .showsWhile = {{{k13cocoaSet, 2}}}, .what = {.jp = "ココアを入れたカップに浮かぶサイコロの目", .en = "The dice faces that appear on the cup of hot cocoa"}},
    {.lock = counterLDials, .view = detail_id::stairwellLights, .picture = "d32light", .what = {.jp = "吹き抜けのライトの高さ", .en = "The heights of the stairwell's lamps"}},
    {.lock = counterRButtons, .view = detail_id::painting, .picture = "d31picture", .what = {.jp = "絵の雲の大きさの順", .en = "The sizes of the clouds in the painting, in order"}},
    {.lock = doorKeypad, .view = 0, .picture = "p_memo3", .showsWhile = {{{memo2Burn}}}, .what = {.jp = "火にかざしたメモの数字 86429", .en = "The number that appears on the memo held over the fire: 86429"}},
    {.lock = partsPanel, .view = detail_id::markCards, .picture = "d61doorL_mark", .what = {.jp = "二枚の印のカードが示すパーツの場所", .en = "The two mark cards show where each part's mark goes"}},
    {.lock = drawerButtons, .view = detail_id::flowerPot, .picture = "d31flower1", .showsWhile = {{{k31Flowered}}}, .what = {.jp = "一輪挿しの花が傾く向き、上から順に", .en = "Which way each flower of the vase leans, from the top"}},
    {.lock = sideButtons, .view = detail_id::openTheBox, .picture = "d61doorL_boxOpen", .showsWhile = {{{k61LBoxUnlock}}}, .what = {.jp = "箱のランプが灯る順番 3 1 4 2 4 1", .en = "The order in which the box's lamps light: 3 1 4 2 4 1"}},
    {.lock = doorLDigits, .view = detail_id::fruitBowl, .picture = "d61fruits", .what = {.jp = "果物の種類ごとの数", .en = "How many fruits of each kind lie in the bowl"}},
    {.lock = doorLDLetters, .view = detail_id::washedDishes, .picture = "d13washerDishUp", .showsWhile = {{{k13dish1Wash}, {k13dish2Wash}}}, .what = {.jp = "洗った皿の文字 MILK", .en = "The letters on the washed dishes: MILK"}},
    {.lock = doorRDials, .view = detail_id::wine, .picture = "d61wine", .what = {.jp = "ワインの瓶の色と形の並び", .en = "The colours and labels of the twelve wine bottles"}},
    {.lock = doorRDDials, .view = detail_id::logs, .picture = "d61wood", .what = {.jp = "積まれた木材の断面の形", .en = "The shapes of the ends of the stacked logs"}},
};
// clang-format on

}  // namespace

// The span points straight at the constexpr table, which lives as long as the program, so callers
// may keep it or pointers into it. Entries come in the order they are laid out above.
std::span<const Clue> all() { return table; }

// Walks the table from the top and hands back a pointer into it, not a copy, so the result stays
// good for the whole run. The first match wins, so a second entry for the same lock would never be
// found here. A lock without a clue gives null, which callers must allow for. For doorKeypad the
// search stops at the twelfth entry, whose view is 0 and whose picture is p_memo3.
const Clue* of(int lock) {
    const auto found = std::find_if(std::begin(table), std::end(table), [&](const Clue& clue) { return clue.lock == lock; });
    // The end test has to come first, since the end iterator must not be dereferenced.
    return found == std::end(table) ? nullptr : &*found;
}

// Names the flag that marks the end of a lock's stage. Two locks are answered before the row
// lookup, so whatever flag their rows carry is never returned from here; other locks get their
// row's opensFlag, and a number with no row gives null.
const char* stageFlagOf(int lock) {
    // The parts panel's event writes its stage's flag; the drone-room drawer holds the key
    // whose door ends its stage.
    if (lock == partsPanel) return k32PartsCorrect;
    // Opening the drawer is not enough: k51drwrUnlock only leads its hotspot to the open drawer,
    // where itemKeyBed lies. The stage ends when that key is used in studyDoor, which works with
    // k50doorUnlock, so the drawer can stand open while this flag is still unset.
    if (lock == drawerButtons) return k50doorUnlock;
    const LockRow* row = rowOf(lock);
    // The row is tested before opensFlag is read, so an unknown lock yields null here just as it
    // does from of().
    return row ? row->opensFlag : nullptr;
}

}  // namespace clues
