// The locks: btnPassTouched for every lock input, the panels, and the lock states of the
// scene. What each lock is made of is data (LockRows.h); this is how they behave.
#include <algorithm>
#include <span>
#include <string>

#include "DetailCatalogue.h"
#include "LockRows.h"
#include "game/BXGame.h"
#include "loom/Action.h"
#include "loom/Geometry.h"
#include "state/BXData.h"
#include "state/Keys.h"
#include "state/Text.h"

namespace {

using namespace locks;

// Turns taps on lock hotspots into lock state and opens a lock when that state equals its opening
// value. btnPassTouched resolves the tag through inputOf and hands it to enter for the enter
// button or to step for an element. Dials and switches live in the scene's LockState as one number
// per element, sequences there as digits plus a press count, and part slots as saved integers;
// valueOf hides the difference from the comparison and the drawing. makeLockPanel draws a panel
// from the same state, so a rebuilt panel shows what the player left. The opening itself goes
// through open, which writes the flag before raising the event or view.
constexpr const char* wrongJp = "違うようだ";
constexpr const char* wrongEn = "It seems wrong";
constexpr const char* partPlacedSound = "BatteryInset";
// Gap between zeroing the switches and rebuilding their panel; the player can leave the panel
// within it, which the callback in wrongEntry checks for.
constexpr double redrawSeconds = 0.1;

// statesOf takes the first row.elements entries of this array, and setDoorRDialsStart assigns an
// OpeningValue array to it whole, so both sizes have to agree.
static_assert(std::tuple_size_v<decltype(LockState::elements)> == maxElements, "a lock state holds every element");

bool isSequence(const LockRow& row) { return row.kind == Kind::sequence || row.kind == Kind::frame; }

// The element states of a lock held by the scene (none for sequences and the saved slots).
std::span<int> statesOf(BXGame& game, const LockRow& row) {
    // Callers must expect the empty span: valueOf turns it into 0, and step handles these kinds
    // before it indexes.
    if (isSequence(row) || row.kind == Kind::partSlot) return {};
    // The span points into the scene's own LockState, so writing through it changes the lock. It
    // needs row.elements to be at most maxElements.
    return std::span(game.lockState(row.id).elements).first(static_cast<std::size_t>(row.elements));
}

// For element 2 with value 1 the format receives (1, 2) when valueFirst is set and (2, 1)
// otherwise.
std::string overlayPicture(const PanelLayout& layout, int element, int value) {
    return layout.valueFirst ? text::format(layout.overlay, value, element) : text::format(layout.overlay, element, value);
}

std::string overlayNode(const PanelLayout& layout, int element) { return text::format(layout.overlayNode, element); }

// A condition without a key holds, so a row can leave its unused Condition fields at their
// defaults.
bool holds(BXGame& game, const Condition& condition) {
    return !condition.key || game.itKey(condition.key) == condition.value;
}

bool prerequisitesHold(BXGame& game, const LockRow& row) {
    return std::all_of(std::begin(row.needs), std::end(row.needs), [&](const Condition& need) { return holds(game, need); });
}

// What element i shows now.
int valueOf(BXGame& game, const LockRow& row, int element) {
    if (row.kind == Kind::partSlot) return game.itKey(keys::d32Slots[static_cast<std::size_t>(element)]);
    const std::span<int> states = statesOf(game, row);
    // Sequence buttons have no state of their own and read as 0, which lets makeLockPanel ask for
    // a value for each element whatever the kind.
    return element < static_cast<int>(states.size()) ? states[static_cast<std::size_t>(element)] : 0;
}

std::string labelText(const LockRow& row, int value) {
    if (row.kind == Kind::digitDial) return std::to_string(value);
    const std::string_view set = row.letters == LetterSet::a ? letterSetA : letterSetB;
    // Position 4 reads "N" in letterSetA and "L" in letterSetB; a position outside the set gives
    // an empty label instead of reading past its end.
    return value >= 0 && value < static_cast<int>(set.size()) ? std::string(1, set[static_cast<std::size_t>(value)]) : "";
}

bool matchesOpening(BXGame& game, const LockRow& row) {
    const std::span<const int> answer = answerOf(row.id);
    if (isSequence(row)) {
        const LockState& entry = game.lockState(row.id);
        int number = 0;
        // Folds the opening digits the way press builds the entry: 3, 1, 2 become 3, 31, 312.
        for (int digit : answer) number = number * 10 + digit;
        // The press count has to match as well, because an entry that is too long keeps its first
        // digits and could still equal the number.
        return entry.presses == row.presses && entry.digits == number;
    }
    // The answer is indexed unchecked, so a lock with elements needs an openingValues row, or the
    // span is empty and the read runs out of range.
    for (int i = 0; i < row.elements; ++i)
        if (valueOf(game, row, i) != answer[static_cast<std::size_t>(i)]) return false;
    return true;
}

// The rectangle of element i in design units of the picture.
loom::Rect elementRect(const Grid& grid, int element) {
    // With columns 3 and firstRow 2, elements 0 and 1 fill row 0, elements 2 to 4 fill row 1, and
    // element 5 starts row 2 at column 0.
    const int firstRow = grid.firstRow > 0 ? grid.firstRow : grid.columns;
    const int row = element < firstRow ? 0 : 1 + (element - firstRow) / grid.columns;
    const int column = element < firstRow ? element : (element - firstRow) % grid.columns;
    return {{grid.x + static_cast<float>(column) * grid.colStepX + static_cast<float>(row) * grid.rowStepX,
             grid.y + static_cast<float>(row) * grid.rowStepY + static_cast<float>(column) * grid.colStepY},
            {grid.w, grid.h}};
}

void open(BXGame& game, const LockRow& row) {
    // The flag goes first so that whatever the event or view reads already finds the lock open.
    if (row.opensFlag) game.setIt(row.opensFlag, 1);
    if (row.event) game.playEvent(row.event);
    else game.PlayEventRoutine(row.view);
}

// A sequence never holds more digits than its length; longer entries can no longer open,
// and the press count alone says so.
void press(BXGame& game, const LockRow& row, int element) {
    // For a length of 3, tapping elements 2, 0, 1 gives digits 312 and presses 3. A fourth tap
    // leaves 312 but raises presses to 4, where the count stays, so the entry fails until it is
    // cleared.
    LockState& entry = game.lockState(row.id);
    if (entry.presses < row.presses) entry.digits = entry.digits * 10 + element + 1;
    if (entry.presses <= row.presses) ++entry.presses;
}

void wrongEntry(BXGame& game, const LockRow& row) {
    game.makeText(wrongJp, wrongEn);
    switch (row.onWrong) {
        case WrongReset::nothing: break;
        // Without this an overlong entry would stay wrong however the player went on.
        case WrongReset::entry: game.clearLockEntry(row.id); break;
        case WrongReset::switchesRedraw: {
            const std::span<int> states = statesOf(game, row);
            // The state is zeroed at once and only the pictures lag behind, so an enter tap during
            // the delay already compares zeros.
            std::fill(states.begin(), states.end(), 0);
            // Only the panel the entry was made on is redrawn: once the player has moved on
            // there is nothing to show the reset on. The redraw clears the message bar, so
            // the message is shown again.
            const loom::Ref<loom::Node> panel = game.currentPicture();
            // A weak reference lets the pending callback notice that the panel is gone without
            // keeping it alive.
            const loom::WeakRef<loom::Node> weakPanel = panel ? panel->weak() : loom::WeakRef<loom::Node>{};
            const int lock = row.id;
            game.runAction(loom::sequence(loom::delay(redrawSeconds), loom::callback([&game, weakPanel, lock] {
                                              const loom::Ref<loom::Node> shown = weakPanel.lock();
                                              // The panel may still exist while another picture is
                                              // current, so being alive is not enough and the two
                                              // are compared.
                                              if (!shown || shown != game.currentPicture()) return;
                                              game.showLockPanel(lock);
                                              game.makeText(wrongJp, wrongEn);
                                          })));
            break;
        }
    }
}

void enter(BXGame& game, const LockRow& row) {
    // Returning here keeps an open lock from being compared again and raising its event a second
    // time.
    if (row.enterWhenOpenShowsView && game.Yes(row.opensFlag)) return game.makeDetailView(row.view);
    game.PlayPushBtn(row.enterPicture);
    // An unmet prerequisite gets the same message and reset as a wrong combination, even when the
    // entry itself is right.
    if (matchesOpening(game, row) && prerequisitesHold(game, row)) open(game, row);
    else wrongEntry(game, row);
}

// The number of the part whose picture name is selected ("p_parts3.png" gives 3); 0 when
// the selection is no part.
int selectedPart(BXGame& game, const LockRow& row) {
    const std::string selected = game.selectedEntry();
    // The size check guarantees that index 7, the digit after "p_parts", exists before it is read.
    if (selected.size() <= 7 || selected.compare(2, 5, "parts") != 0) return 0;
    const int part = selected[7] - '0';
    // row.values counts the empty slot too, so a row with 5 values accepts parts 1 to 4.
    return part >= 1 && part < row.values ? part : 0;
}

// A selected part goes into an empty slot; a filled slot gives its part back, whatever is
// selected. Tapping an empty slot with no part selected changes nothing.
void slotTapped(BXGame& game, const LockRow& row, const PanelLayout& layout, int slot) {
    const char* slotKey = keys::d32Slots[static_cast<std::size_t>(slot)];
    const int placed = game.itKey(slotKey);
    const int part = selectedPart(game, row);
    if (part > 0 && placed == 0) {
        // The slot is written before the part leaves the inventory, so that no moment
        // exists in which the part is in neither.
        game.setIt(slotKey, part);
        game.deleteSelectPartsRoutine();
        game.makeParts(overlayPicture(layout, slot, part), overlayNode(layout, slot));
        game.PlaySE(partPlacedSound);
    } else if (placed > 0) {
        // Whether the part was taken is read from the inventory count growing across the call.
        const int held = game.data().getPartsArrayCount();
        game.getPartsRoutine(text::format(keys::itemPartsFormat, placed));
        // A full inventory refuses the part: it stays where it is.
        if (game.data().getPartsArrayCount() > held) {
            game.setIt(slotKey, 0);
            // Rebuilds the panel from the saved slots, so the overlay of the removed part does not
            // stay on it.
            game.showLockPanel(row.id);
        }
    }
    if (matchesOpening(game, row)) open(game, row);
}

void step(BXGame& game, const LockRow& row, int element) {
    const PanelLayout* layout = layoutOf(row.id);
    if (!layout) return;
    if (row.kind == Kind::partSlot) return slotTapped(game, row, *layout, element);
    if (row.kind == Kind::frame) {
        if (game.Yes(row.opensFlag)) return game.makeDetailView(row.view);
        game.PlaySE(row.stepSound);
        game.PlayPushBtnJpg(layout->press, layout->pressFrom + element);
        press(game, row, element);
        // Frames have no enter button, so the comparison runs at exactly the full length. A wrong
        // entry gives no message and stays until clearLockEntry empties it.
        if (game.lockState(row.id).presses == row.presses && matchesOpening(game, row)) open(game, row);
        return;
    }
    game.PlaySE(row.stepSound);
    if (row.kind == Kind::sequence) {
        game.PlayPushBtn(layout->press, layout->pressFrom + element);
        // Buttons of a plain sequence just collect digits; the comparison waits for enter.
        return press(game, row, element);
    }
    // Has to be a reference, so that the new value lands in the LockState. Sequences and slots,
    // whose span is empty, have returned above.
    int& value = statesOf(game, row)[static_cast<std::size_t>(element)];
    // With 3 values an element runs 0, 1, 2 and back to 0.
    value = (value + 1) % row.values;
    if (row.kind == Kind::letterDial || row.kind == Kind::digitDial)
        game.updateLabel(labelText(row, value), layout->label.firstTag + element);
    else
        game.updatePartsView(overlayPicture(*layout, element, value), overlayNode(*layout, element));
    // A lock without an enter button compares at every step.
    if (row.enterTag == 0 && matchesOpening(game, row) && prerequisitesHold(game, row)) open(game, row);
}

}  // namespace

void BXGame::btnPassTouched(loom::Node& sender) {
    if (!purgeCacheAndAllowTap()) return;
    const int tag = sender.tag();
    // The old message is cleared before the tap is handled, so that a message this tap produces is
    // not wiped.
    makeText("", "");
    countTap();
    const Input input = inputOf(tag);
    // A tag without a lock has by now still cleared the message and been counted as a tap.
    if (!input.lock) return;
    if (input.element < 0) enter(*this, *input.lock);
    else step(*this, *input.lock, input.element);
}

void BXGame::makeLockPanel(int lock) {
    const LockRow* row = rowOf(lock);
    const PanelLayout* layout = layoutOf(lock);
    // An unmet shownWhile leaves even the base picture undrawn, whereas inputsWhile below keeps
    // the picture and drops what can be tapped.
    if (!row || !layout || !holds(*this, layout->shownWhile)) return;
    detail_views::showPicture(*this, layout->picture, layout->pictureFlag);
    if (!holds(*this, layout->inputsWhile)) return;
    for (int i = 0; i < row->elements; ++i) {
        const loom::Rect rect = elementRect(layout->grid, i);
        const int value = valueOf(*this, *row, i);
        if (layout->overlay) makeParts(overlayPicture(*layout, i, value), overlayNode(*layout, i));
        if (layout->label.firstTag)
            makeLabel(labelText(*row, value), rect.origin.x + layout->label.dx, rect.origin.y + layout->label.dy,
                      layout->label.firstTag + i, layout->label.size, loom::colors::white);
        // setBtn2 is given a corner with width and height, while setBtn below gets two corners.
        // The tag firstInput + i is what inputOf later maps back to this element.
        setBtn2(hotspot_kind::lock, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, row->firstInput + i);
    }
    if (row->enterTag)
        setBtn(hotspot_kind::lock, layout->enter.x1, layout->enter.y1, layout->enter.x2, layout->enter.y2, row->enterTag);
}

void BXGame::showLockPanel(int lock) {
    makeDetailView(lock);
    // Lays the panel here just for ids that hasContent denies; for the others the result of
    // makeDetailView stands.
    if (!detail_views::hasContent(lock)) makeLockPanel(lock);
}

void BXGame::clearLockEntry(int lock) {
    const LockRow* row = rowOf(lock);
    // Dials, switches and slots are left alone, so a caller cannot wipe them by passing their id.
    if (!row || !isSequence(*row)) return;
    LockState& entry = lockState(lock);
    entry.digits = 0;
    entry.presses = 0;
}

void BXGame::setDoorRDialsStart() {
    // Replaces the whole element array, so positions the player has already turned are lost as
    // well.
    if (const OpeningValue* opening = openingOf(doorRDials)) lockState(doorRDials).elements = opening->start;
}
