/*
 * Checks that the house can be left from wherever a player may get to, by playing the real game
 * headless and walking its states breadth first. Explorer restores a state's saved keys into a
 * WatchingStore, lists the moves of each view, plays them on fresh scenes and adds what comes out
 * as a new state unless its progressId is known. Runs are remembered by the keys they read, so a
 * state that agrees on those keys needs no second run. Single states are checked as they are
 * found, the whole graph once the queue is empty, and the chart is drawn last.
 */
#include "Prover.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <unordered_map>

#include "Clues.h"
#include "DetailCatalogue.h"
#include "EventTimelines.h"
#include "HeadlessEngine.h"
#include "LockRows.h"
#include "MainViews.h"
#include "ScriptDriver.h"
#include "game/BXGame.h"
#include "game/ItemLedger.h"
#include "game/SceneLinks.h"
#include "loom/Director.h"
#include "loom/Log.h"
#include "loom/Settings.h"
#include "screens/HintStages.h"
#include "state/Globals.h"
#include "state/Keys.h"

namespace prove {
namespace {

// The longest event (the box key and its lamps) is over well within this.
constexpr int maxSettleFrames = 12 * 60;
// Before anything else a new game shows the how-to; its close button is top right.
constexpr loom::Vec2 howToClose{576, 922};
constexpr loom::Vec2 closeUpPicturePoint{320, 460};
constexpr loom::Vec2 closeUpClosePoint{536, 186};
// Far more than the house has; a runaway (a counter saved as progress) stops here.
constexpr std::size_t stateLimit = 400000;

// Saved keys that say where the player is and what the scene shows, not what was done.
constexpr const auto& bookkeeping = keys::bookkeepingKeys;

// True for "parts" followed by digits alone, such as "parts0" or "parts12"; the bare word "parts"
// and a name with a letter after it are not entries.
bool isEntryKey(std::string_view key) {
    if (!key.starts_with("parts") || key.size() == 5) return false;
    const std::string_view digits = key.substr(5);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Inventory entries are counted here because progressId compares them as a sorted list; taken key
// by key, the order of picking up would make different states.
bool isBookkeeping(std::string_view key) {
    return isEntryKey(key) || std::find(bookkeeping.begin(), bookkeeping.end(), key) != bookkeeping.end();
}

// A key that is missing reads as 0, the same answer WatchingStore gives the game.
int intOf(const StoreSnapshot& keys, std::string_view key) {
    const auto found = keys.find(key);
    return found == keys.end() ? 0 : loom::storedAsInt(found->second);
}

std::vector<std::string> inventoryOf(const StoreSnapshot& keys) {
    std::vector<std::string> entries;
    const int count = intOf(keys, keys::arrPartsSize);
    for (int i = 0; i < count; ++i) {
        // A missing entry becomes an empty string instead of being skipped, so the list is as long
        // as the stored count and each place keeps its number.
        const auto found = keys.find(keys::partsKey(i));
        entries.push_back(found == keys.end() ? std::string() : loom::storedAsString(found->second));
    }
    return entries;
}

std::string textOf(const loom::StoredValue& value) {
    if (const int* integer = std::get_if<int>(&value)) return std::to_string(*integer);
    return std::get<std::string>(value);
}

// The identity of a state: progress keys that read other than 0 or "", and the inventory
// as a sorted multiset (its order and selection change nothing that can follow).
std::string progressId(const StoreSnapshot& keys) {
    // With progress keys a=1 and b=0 and the entries y and x, the id is "a=1;|x,y,": the zero is
    // left out, so a flag reset to 0 equals one that was never written.
    std::string id;
    for (const auto& [key, value] : keys) {
        if (isBookkeeping(key)) continue;
        const std::string text = textOf(value);
        if (text.empty() || text == "0") continue;
        id += key;
        id += '=';
        id += text;
        id += ';';
    }
    std::vector<std::string> entries = inventoryOf(keys);
    std::sort(entries.begin(), entries.end());
    id += "|";
    for (const std::string& entry : entries) id += entry + ",";
    return id;
}

// What one run of the game looked at: every key read before it was written, with the value
// it had. The game is deterministic and reads its state only from the store (the scene's
// own lock entries start afresh at every resume), so a run that reads the same values
// does the same again: its outcome is kept and reused.
using ReadSet = std::vector<std::pair<std::string, std::optional<loom::StoredValue>>>;

// Keys whose reads only choose a text or count play time.
constexpr const auto& unreadKeys = keys::counterKeys;

// A settings store in memory that notes what the game does with it. It works on its own copy of
// the keys, so a run cannot change the state it started from, while the notes go to a Watch owned
// by the caller and can be read when the run is over.
class WatchingStore final : public loom::SettingsStore {
public:
    struct Watch {
        std::set<int> shown;         // every detail id built (each build writes it to "lastTag")
        bool selectionRead = false;  // a tap that never reads the selection does the same whatever is selected
        std::map<std::string, std::optional<loom::StoredValue>, std::less<>> reads;
        std::set<std::string, std::less<>> written;
    };
    WatchingStore(const StoreSnapshot& keys, Watch& watch) : values_(keys), watch_(watch) {}

    int getInt(std::string_view key) override {
        const loom::StoredValue* value = read(key);
        return value ? loom::storedAsInt(*value) : 0;
    }
    std::string getString(std::string_view key) override {
        // Set at each string read of the selection, even after the run has written it; the general
        // list of reads would leave such a read out.
        if (key == keys::selectedParts) watch_.selectionRead = true;
        const loom::StoredValue* value = read(key);
        return value ? loom::storedAsString(*value) : std::string();
    }
    void setInt(std::string_view key, int value) override {
        if (key == keys::lastTag) watch_.shown.insert(value);
        noteWrite(key);
        values_.insert_or_assign(std::string(key), value);
    }
    void setString(std::string_view key, std::string_view value) override {
        noteWrite(key);
        values_.insert_or_assign(std::string(key), std::string(value));
    }
    // Erasing counts as a write even when the key is not there, so the effect of the move records
    // the key as absent for other states that may still have it.
    void erase(std::string_view key) override {
        noteWrite(key);
        if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
    }
    void flush() override {}
    // Visiting notes no reads. readAll takes its snapshots this way, and these must not pass for
    // something the game looked at.
    void forEach(const std::function<void(const std::string&, const loom::StoredValue&)>& visit) override {
        for (const auto& [key, value] : values_) visit(key, value);
    }
    const StoreSnapshot& values() const { return values_; }

private:
    const loom::StoredValue* read(std::string_view key) {
        const auto found = values_.find(key);
        const loom::StoredValue* value = found == values_.end() ? nullptr : &found->second;
        // Only the value found before the run's first write is an input. If a run reads a as 0,
        // sets it to 1 and reads it again, the notes keep a=0. A missing key is noted as well,
        // with no value, because its absence shaped the run too.
        if (!watch_.written.contains(key) && !watch_.reads.contains(key) &&
            std::find(unreadKeys.begin(), unreadKeys.end(), key) == unreadKeys.end())
            watch_.reads.emplace(std::string(key), value ? std::optional(*value) : std::nullopt);
        return value;
    }
    void noteWrite(std::string_view key) {
        if (!watch_.written.contains(key)) watch_.written.emplace(key);
    }
    StoreSnapshot values_;
    Watch& watch_;
};

StoreSnapshot readAll(loom::SettingsStore& store) {
    StoreSnapshot keys;
    store.forEach([&keys](const std::string& key, const loom::StoredValue& value) { keys[key] = value; });
    return keys;
}

// Writes a coordinate or a time with at most three decimals: 320 goes from "320.000" to "320",
// since the point stops the stripping before the zero of 320 itself, and -0.0001 goes from
// "-0.000" to "0".
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    std::string result(text);
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
    return result == "-0" ? "0" : result;
}

// The game layer of the current scene, or null when another scene is showing, such as the ending.
// Callers ask again after a tap that may have changed the scene.
BXGame* runningGame() {
    const loom::Ref<loom::Scene> scene = loom::director().currentScene();
    if (!scene || scene->name() != scene_names::game) return nullptr;
    return dynamic_cast<BXGame*>(scene->childByName("base").get());
}

bool escaped() {
    const loom::Ref<loom::Scene> scene = loom::director().currentScene();
    return scene && scene->name() == scene_names::end;
}

bool closeUpOpen(BXGame& game) { return game.childByName(layer_names::closeUp) != nullptr; }

// Plays driver lines against the engine and writes down what it played.
class Player {
public:
    Player() : driver_(ignored_, ignored_) {}

    void tap(loom::Vec2 point) {
        flushWait();
        const std::string line = "tap " + number(point.x) + " " + number(point.y);
        play(line);
    }
    void frames(int count) {
        // Frames are drawn directly, not through the driver, and only counted; flushWait turns the
        // count into one driver line later.
        for (int i = 0; i < count; ++i) loom::director().drawFrame(ScriptDriver::frameSeconds);
        waiting_ += count;
    }
    // Frames until input is released and the game layer's timers are done. With closing,
    // an item close-up left open is closed first (a pick-up opens one). False when input
    // stays locked.
    bool settle(bool closing) {
        // Goes through at most maxSettleFrames turns, each drawing a frame or closing a close-up.
        // Leaving the game scene counts as settled. When the turns run out only the lock matters:
        // a game whose timers still run but which takes taps is reported as released.
        bool locked = false;
        for (int waited = 0; waited < maxSettleFrames; ++waited) {
            if (escaped()) return true;
            BXGame* game = runningGame();
            if (!game) return true;
            // These reads pass through the watching store like the game's own, so the keys that
            // decide how long to wait also become part of what a remembered run depends on.
            loom::SettingsStore& store = loom::director().settings();
            locked = store.getInt(keys::noTouch) == 1;
            const bool busy = game->runningActionCount() > 0;
            if (!locked && !busy) {
                if (closeUpOpen(*game)) {
                    if (!closing) return true;
                    tap(closeUpClosePoint);
                    continue;
                }
                // The close-up layer may be gone while this flag is still set; then waiting goes
                // on until it clears.
                if (store.getInt(keys::isModalPartsShow) != 1) return true;
            }
            frames(1);
        }
        return !locked;
    }
    void play(const std::string& line) {
        flushWait();
        const ScriptLine parsed = parseScriptLine(line);
        // A line that holds no command plays nothing but is still written down.
        if (parsed.command) driver_.execute(*parsed.command);
        lines_.push_back(line);
    }
    void replay(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) play(line);
    }
    // Hands over the lines played so far, with any pending wait at the end, and leaves the player
    // empty for the next stretch.
    std::vector<std::string> take() {
        flushWait();
        return std::exchange(lines_, {});
    }

private:
    void flushWait() {
        if (waiting_ == 0) return;
        // Ninety frames become "wait 1.5". Waits are written only when something follows or the
        // lines are taken, so frames drawn one at a time make a single line.
        lines_.push_back("wait " + number(static_cast<float>(waiting_) / 60.0f));
        waiting_ = 0;
    }
    // Declared before driver_, which is built on it: members are set up in the order they are
    // declared.
    std::ostringstream ignored_;
    ScriptDriver driver_;
    std::vector<std::string> lines_;
    int waiting_ = 0;
};

loom::Vec2 centre(const loom::Rect& rect) { return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2}; }

// A point of hotspot k that no hotspot laid after it covers, on the screen; none when covered.
std::optional<loom::Vec2> tapPoint(const std::vector<DriverHotspot>& hotspots, std::size_t k) {
    // Tries a grid of 7 by 7 points from 5 to 95 percent of each side and keeps the uncovered one
    // nearest the middle. The fourth step falls on 0.05 + 0.9 * 3 / 6 = 0.5, so a hotspot with a
    // free middle is tapped there.
    const loom::Rect& rect = hotspots[k].rect;
    constexpr int steps = 6;
    std::optional<loom::Vec2> found;
    float bestDistance = 0;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const loom::Vec2 point{rect.origin.x + rect.size.width * (0.05f + 0.9f * static_cast<float>(i) / steps),
                                   rect.origin.y + rect.size.height * (0.05f + 0.9f * static_cast<float>(j) / steps)};
            bool covered = false;
            for (std::size_t later = k + 1; later < hotspots.size() && !covered; ++later)
                covered = hotspots[later].rect.contains(point);
            if (covered) continue;
            const loom::Vec2 middle = centre(rect);
            const float distance = std::hypot(point.x - middle.x, point.y - middle.y);
            if (!found || distance < bestDistance) {
                found = point;
                bestDistance = distance;
            }
        }
    }
    if (!found) return std::nullopt;
    // Hotspots are measured within the picture, so the picture's height on the screen is added.
    // Rounding to three decimals matches what number writes, so a replayed line taps the very same
    // point.
    const float x = std::round(found->x * 1000) / 1000, y = std::round((found->y + pictureOrigin.y) * 1000) / 1000;
    return loom::Vec2{x, y};
}

loom::Vec2 onScreen(const loom::Ref<loom::Node>& node) {
    const loom::Vec2 point = centre(node->worldBounds());
    return {std::round(point.x), std::round(point.y)};
}

loom::Vec2 slotPoint(BXGame& game, int slot) { return onScreen(game.partsSlots[static_cast<std::size_t>(slot)]); }

// One thing a player can do in a view, as it is played again on a freshly restored game.
struct Move {
    // The kind decides which fields count: tap uses point, useItem uses slot and point, closeUp
    // uses slot and otherSlot (-1 for none), and the two lock kinds use lock alone.
    enum class Kind {
        tap,
        useItem,
        closeUp,
        lockOpen,
        lockWrong
    } kind = Kind::tap;
    loom::Vec2 point{};
    int slot = -1, otherSlot = -1;
    int lock = 0;
};

// Plays one whole entry at a lock, right or wrong, instead of single presses. Sequence and frame
// locks are pressed in order; the others have each element turned to its answer and are then
// confirmed if they have an enter button.
void playLock(Player& player, BXGame& game, const locks::LockRow& row, bool opening) {
    // The points are taken once, before the first press. An input that is covered or not in the
    // view has no point, and its presses are left out.
    std::map<int, loom::Vec2> points;
    const std::vector<DriverHotspot> hotspots = game.driverView().hotspots;
    for (std::size_t k = 0; k < hotspots.size(); ++k)
        if (hotspots[k].kind == hotspot_kind::lock)
            if (const auto point = tapPoint(hotspots, k)) points.emplace(hotspots[k].tag, *point);
    auto tapTag = [&](int tag) {
        if (const auto found = points.find(tag); found != points.end()) {
            player.tap(found->second);
            player.settle(false);
        }
    };
    const std::span<const int> answer = locks::answerOf(row.id);
    const locks::OpeningValue* opening_ = locks::openingOf(row.id);
    const bool sequence = row.kind == locks::Kind::sequence || row.kind == locks::Kind::frame;
    if (sequence) {
        for (std::size_t press = 0; press < answer.size(); ++press) {
            // Answers count buttons from 1. For 3, 1, 2 the right entry presses the inputs at +2,
            // +0 and +1; the wrong one presses +0 three times. When the answer starts with 1 the
            // wrong entry uses +1, so its first press is wrong in either case.
            const int button = opening ? answer[press] - 1 : (answer[0] == 1 ? 1 : 0);
            tapTag(row.firstInput + button);
        }
    } else if (opening) {
        for (int element = 0; element < row.elements; ++element) {
            const int start = opening_ ? opening_->start[static_cast<std::size_t>(element)] : 0;
            // The number of steps forward, wrapping past the last value: from 7 to 2 on a dial of
            // ten values it is (2 - 7 + 10) % 10 = 5 taps. Adding the number of values keeps the
            // result from going negative.
            const int taps = (answer[static_cast<std::size_t>(element)] - start + row.values) % row.values;
            for (int i = 0; i < taps; ++i) tapTag(row.firstInput + element);
        }
    } else {
        // Moves only the first element by one step. Where the dials are put back after the enter,
        // the other values - 1 taps complete the turn: 1 + 9 for ten values.
        tapTag(row.firstInput);
    }
    // A tag of 0 means that the lock has no enter button.
    if (row.enterTag) tapTag(row.enterTag);
    // A wrong entry leaves the dials as it found them, so that what follows starts alike.
    if (!opening && !sequence && row.onWrong != locks::WrongReset::switchesRedraw && row.enterTag)
        for (int i = 1; i < row.values; ++i) tapTag(row.firstInput);
}

void playMove(Player& player, BXGame& game, const Move& move) {
    switch (move.kind) {
        case Move::Kind::tap: player.tap(move.point); break;
        case Move::Kind::useItem:
            // The slot is tapped first to select the item, and the second tap uses it on the
            // target.
            player.tap(slotPoint(game, move.slot));
            player.tap(move.point);
            break;
        case Move::Kind::closeUp:
            player.tap(slotPoint(game, move.slot));
            // The second tap on the same slot opens the close-up. It is left open by
            // settle(false), so that another item can be selected and tried on its picture.
            player.tap(slotPoint(game, move.slot));
            player.settle(false);
            if (move.otherSlot >= 0) player.tap(slotPoint(game, move.otherSlot));
            player.tap(closeUpPicturePoint);
            break;
        case Move::Kind::lockOpen:
        case Move::Kind::lockWrong:
            // A lock without a row plays nothing.
            if (const locks::LockRow* row = locks::rowOf(move.lock)) playLock(player, game, *row, move.kind == Move::Kind::lockOpen);
            break;
    }
}

// What identifies the view shown under one set of keys.
std::string viewId(BXGame& game) {
    // Made of the view's number, its picture and the tags of its hotspots. The same view with one
    // more thing to tap therefore counts as a new view and is walked again.
    const DriverView view = game.driverView();
    std::string id = game.viewKind == 0 ? "main " + std::to_string(game.viewCode())
                                        : "detail " + std::to_string(game.itKey(keys::lastTag));
    id += " " + view.picture + " [";
    for (const DriverHotspot& hotspot : view.hotspots) id += std::to_string(hotspot.tag) + " ";
    id += "]";
    return id;
}

// Everything a player can do in the view shown.
std::vector<Move> movesIn(BXGame& game, bool withCloseUps) {
    std::vector<Move> moves;
    const DriverView view = game.driverView();
    std::vector<loom::Vec2> targets;  // what a selected item can be used on
    std::set<int> lockPanels;
    for (std::size_t k = 0; k < view.hotspots.size(); ++k) {
        const DriverHotspot& hotspot = view.hotspots[k];
        const locks::Input input = locks::inputOf(hotspot.tag);
        // A lock of kind partSlot takes an item, so it is handled as an ordinary target and each
        // carried item is tried on it. The inputs of other locks are gathered by lock and give one
        // right and one wrong entry, never single presses.
        const bool slot = input.lock && input.lock->kind == locks::Kind::partSlot;
        if (hotspot.kind == hotspot_kind::lock && !slot) {
            if (input.lock) lockPanels.insert(input.lock->id);
            continue;
        }
        // A hotspot wholly covered by later ones cannot be tapped and gives no move.
        const auto point = tapPoint(view.hotspots, k);
        if (!point) continue;
        // Plain taps go into the list before the item moves. The search depends on this order: a
        // tap that ignores the selection lets it skip the item moves on the same point.
        moves.push_back({.kind = Move::Kind::tap, .point = *point});
        targets.push_back(*point);
    }
    if (view.leftVisible) moves.push_back({.kind = Move::Kind::tap, .point = onScreen(game.leftButton)});
    if (view.rightVisible) moves.push_back({.kind = Move::Kind::tap, .point = onScreen(game.rightButton)});
    if (view.backVisible) moves.push_back({.kind = Move::Kind::tap, .point = onScreen(game.backButton)});
    // Items beyond the last slot cannot be tapped. With three items and four targets there are 12
    // item moves, and with close-ups 3 * 3 = 9 more: each item alone, then with each of the other
    // two.
    const int carried = std::min(static_cast<int>(view.inventory.size()), inventorySlotCount);
    for (int slot = 0; slot < carried; ++slot)
        for (const loom::Vec2 target : targets) moves.push_back({.kind = Move::Kind::useItem, .point = target, .slot = slot});
    for (const int lock : lockPanels) {
        moves.push_back({.kind = Move::Kind::lockOpen, .lock = lock});
        moves.push_back({.kind = Move::Kind::lockWrong, .lock = lock});
    }
    // The close-up lies over every view alike, so it is worked in one view per state.
    if (withCloseUps)
        for (int slot = 0; slot < carried; ++slot)
            for (int other = -1; other < carried; ++other)
                if (other != slot) moves.push_back({.kind = Move::Kind::closeUp, .slot = slot, .otherSlot = other});
    return moves;
}

// Things done, as the chart names them.
std::string milestoneOfKey(const std::string& key, int value) {
    // A flag that opens a lock goes by the lock's number. Other keys keep their names, with a
    // leading "_" turned into "item ": "_a" at 1 is "item a", and at 2 it is "item a=2".
    for (const locks::LockRow& row : locks::lockRows())
        if (row.opensFlag && key == row.opensFlag) return "lock " + std::to_string(row.id);
    std::string name = key.starts_with("_") ? "item " + key.substr(1) : key;
    if (value > 1) name += "=" + std::to_string(value);
    return name;
}

std::set<std::string> milestonesOf(const StoreSnapshot& keys) {
    std::set<std::string> done;
    for (const auto& [key, value] : keys) {
        if (isBookkeeping(key)) continue;
        const int number = loom::storedAsInt(value);
        // A value of 2 yields the milestones for 1 and for 2, so a step from 1 to 2 adds only the
        // second. Higher values add no more.
        for (int v = 1; v <= number && v <= 2; ++v) done.insert(milestoneOfKey(key, v));
    }
    return done;
}

struct State {
    StoreSnapshot keys;
    // State 0 has itself as its parent, which is where pathTo stops.
    std::size_t parent = 0;          // the state it was first reached from
    std::vector<std::string> lines;  // from the parent's main view to this state's
    std::vector<std::size_t> next;
    bool escapes = false;  // one move from here is the escape
};

// Holds the search: the states found, the moves between them and the remembered runs. states_ is
// both the list and the queue, since new states are added at its end while run walks through it,
// so a state's parent comes before it.
class Explorer {
public:
    explicit Explorer(const Options& options) : options_(options) {}

    // The start as the prover sees it, then the lines played one by one with the content
    // hooks after each; the keys at the end.
    StoreSnapshot replay(const std::vector<std::string>& lines) {
        prepareEngine();
        restore(options_.start);
        Player player;
        for (const std::string& line : lines) {
            player.play(line);
            if (BXGame* game = runningGame(); game && options_.hooks.afterView) options_.hooks.afterView(*game);
            if (options_.hooks.afterMove) options_.hooks.afterMove(loom::director().settings());
        }
        // The keys are read before the director is reset.
        StoreSnapshot keys = readAll(loom::director().settings());
        loom::director().reset();
        sceneLinks() = {};
        return keys;
    }

    Result run() {
        const auto started = std::chrono::steady_clock::now();
        Result result;
        std::vector<std::string> prefix;
        StoreSnapshot first = begin(prefix);
        if (fault_) return finish(result);
        add(std::move(first), 0, std::move(prefix));
        inspectState(0);
        states_[0].escapes = startEscapes_;
        // When the start is already the escape under way there is nothing to play in state 0, so
        // the walk begins past it and ends at once. The size is asked for again on each turn
        // because explore adds states.
        for (std::size_t next = startEscapes_ ? 1 : 0; next < states_.size() && !fault_; ++next) {
            // Checked before each state is explored, so the count can pass the limit by what one
            // state adds.
            if (states_.size() > stateLimit) {
                fault_ = Fault{.check = 'x', .what = "more than " + std::to_string(stateLimit) + " states: a counter is saved as progress?", .path = pathTo(next)};
                break;
            }
            explore(next);
            if (options_.progress && next % 200 == 199)
                *options_.progress << "prove: " << next + 1 << " of " << states_.size() << " states explored, "
                                   << moves_ << " moves, "
                                   << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                                   << " s\n";
        }
        // The graph checks need every state explored, so after a fault they are left out.
        if (!fault_) checkGraph();
        return finish(result);
    }

private:
    Result finish(Result& result) {
        result.states = states_.size();
        result.moves = moves_;
        result.views = views_;
        result.fault = fault_;
        // Drawn after a fault as well, from the moves found until then.
        chart(result);
        loom::director().reset();
        sceneLinks() = {};
        return result;
    }

    void prepareEngine() {
        prepareHeadlessEngine("prove", loom::Language::english);
        // The escape is told by the scene it fades into; the ending's own screen is not needed.
        sceneLinks().ending = [] {
            loom::Ref<loom::Scene> ending = loom::Scene::create();
            ending->setName(std::string(scene_names::end));
            return ending;
        };
    }

    // A fresh game scene resumed from keys, the way the game is entered again; from here
    // on the store watches what the game reads.
    BXGame* restore(const StoreSnapshot& keys) {
        // The watch is cleared and the store put in place before the scene is made, so that what
        // the scene reads while it is built is noted too.
        watch_ = {};
        auto store = std::make_unique<WatchingStore>(keys, watch_);
        loom::Director& director = loom::director();
        director.setSettings(std::move(store));
        scene_ = BXGame::createScene();
        if (director.runningScene()) director.replaceScene(scene_);
        else director.runWithScene(scene_);
        // The scene gets one frame before runningGame looks for it, and the sounds it made while
        // entering are dropped.
        director.drawFrame(ScriptDriver::frameSeconds);
        director.sound().takeHistory();
        return runningGame();
    }

    static StoreSnapshot resumed(StoreSnapshot keys) {
        // Without this the scene would be entered as a new game, as begin takes a 0 here to mean;
        // later states are entered as a continued one.
        keys.insert_or_assign(keys::continuePlay, 1);
        return keys;
    }

    ReadSet takeReads() {
        // The watch is only copied here; the next restore clears it. The detail views built are
        // added to the overall set at the same time, and a remembered run needs no repeat of that,
        // since it added its own when it was played.
        ReadSet reads(watch_.reads.begin(), watch_.reads.end());
        shownIds_.insert(watch_.shown.begin(), watch_.shown.end());
        return reads;
    }

    StoreSnapshot begin(std::vector<std::string>& prefix) {
        prepareEngine();
        // A start that is not a continued game gets half a second of frames and a tap on the
        // how-to's close button first. These lines become the lines of state 0, so every path
        // begins with them.
        const bool howTo = intOf(options_.start, keys::continuePlay) == 0;
        restore(options_.start);
        Player player;
        if (howTo) {
            player.frames(30);
            player.tap(howToClose);
        }
        player.settle(true);
        prefix = player.take();
        // A game stopped after the door opened goes on to the ending by itself.
        startEscapes_ = escaped();
        // The hook may change the store, so it runs before the snapshot.
        if (options_.hooks.afterMove) options_.hooks.afterMove(loom::director().settings());
        StoreSnapshot keys = readAll(loom::director().settings());
        takeReads();
        return keys;
    }

    std::size_t add(StoreSnapshot keys, std::size_t parent, std::vector<std::string> lines) {
        const std::string id = progressId(keys);
        // A state reached again keeps its first keys, parent and lines. Only its number is
        // returned, and the bookkeeping in which the new keys differ is dropped.
        if (const auto found = index_.find(id); found != index_.end()) return found->second;
        State state;
        state.keys = std::move(keys);
        state.parent = parent;
        state.lines = std::move(lines);
        states_.push_back(std::move(state));
        index_.emplace(id, states_.size() - 1);
        return states_.size() - 1;
    }

    std::vector<std::string> pathTo(std::size_t state) const {
        std::vector<std::size_t> chain;
        // Goes from parent to parent back to state 0, then joins the lines in the opposite order.
        // The lines of state 0 itself are part of the path.
        for (std::size_t at = state;; at = states_[at].parent) {
            chain.push_back(at);
            if (at == 0) break;
        }
        std::vector<std::string> path;
        for (auto at = chain.rbegin(); at != chain.rend(); ++at)
            path.insert(path.end(), states_[*at].lines.begin(), states_[*at].lines.end());
        return path;
    }

    std::vector<std::string> pathThrough(std::size_t state, const std::vector<std::string>& more) const {
        std::vector<std::string> path = pathTo(state);
        path.insert(path.end(), more.begin(), more.end());
        return path;
    }

    // A view entered: what it offers.
    struct Entered {
        ReadSet reads;
        // Stays false when the lines did not end in the game scene; such a view is skipped.
        bool ok = false;
        std::string view;
        int mainCode = -1;  // the main view's code; -1 for a detail view
        std::vector<Move> moves;
    };
    // A move played from a view: what it did.
    struct Played {
        // nothing means that the game could not be entered or ended in some other scene, view that
        // no progress was made, and stuck that input was still locked when settle gave up.
        enum class Outcome {
            nothing,
            view,
            progress,
            escape,
            stuck
        } outcome = Outcome::nothing;
        ReadSet reads;
        bool selectionRead = false;
        std::vector<std::string> lines;  // the move, then back to a main view
        // progress: every key it wrote, with what it left there (nothing: erased); the keys of
        // the next state are the state's with these.
        std::vector<std::pair<std::string, std::optional<loom::StoredValue>>> effect;
        std::string view;  // view: the view it showed
        int mainCode = -1;
        int detailId = 0;  // view: the detail view it showed, 0 for a main view
        std::vector<int> events;
    };

    // Saved keys numbered once, and a state's values coded by number, so that runs are found
    // again without looking keys up by name.
    struct Flat {
        std::vector<std::string> codes;   // by key number; "\x01" for a key the state lacks
        std::vector<std::size_t> hashes;  // of each code
        const std::string& code(int key) const {
            static const std::string absent("\x01");
            // Key numbers keep growing after a state was coded. A number past the end belongs to a
            // key first met later, and flatten numbers all the keys of its own state, so the state
            // cannot have that key.
            return key < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(key)] : absent;
        }
        std::size_t hash(int key) const {
            static const std::size_t absent = std::hash<std::string>{}("\x01");
            return key < static_cast<int>(hashes.size()) ? hashes[static_cast<std::size_t>(key)] : absent;
        }
    };
    // The size is taken before the insertion, so the first key gets 0, the next new one 1, and a
    // known key keeps its number.
    int keyNumber(const std::string& key) { return keyNumbers_.try_emplace(key, static_cast<int>(keyNumbers_.size())).first->second; }
    static std::string codeOf(const loom::StoredValue& value) {
        // The letter keeps the types apart: the number 1 is "i1" and the text "1" is "s1".
        if (const int* integer = std::get_if<int>(&value)) return 'i' + std::to_string(*integer);
        return 's' + std::get<std::string>(value);
    }
    Flat flatten(const StoreSnapshot& keys) {
        for (const auto& entry : keys) keyNumber(entry.first);
        Flat flat;
        flat.codes.assign(keyNumbers_.size(), std::string("\x01"));
        for (const auto& [key, value] : keys) flat.codes[static_cast<std::size_t>(keyNumbers_.at(key))] = codeOf(value);
        for (const std::string& code : flat.codes) flat.hashes.push_back(std::hash<std::string>{}(code));
        return flat;
    }

    // Outcomes of one run (a view entered, a move played), by what they read: runs that
    // read the same keys are grouped, and within a group found by the values read (by their
    // hash, then compared value by value).
    template <typename Entry>
    struct Memo {
        struct Kept {
            std::string values;  // the codes read, each ended by \x02
            // Held by pointer so that the entry stays where it is when groups or the table grow;
            // entered and played hand out references to it.
            std::unique_ptr<Entry> entry;
        };
        struct Group {
            std::vector<int> keys;
            std::unordered_multimap<std::size_t, Kept> byValues;
        };
        std::vector<Group> groups;

        // The result depends on the order of the keys. Storing and looking up both use the group's
        // own list, so they agree.
        static std::size_t hashOf(const std::vector<int>& keys, const Flat& state) {
            std::size_t hash = 0;
            for (const int key : keys) hash = hash * 1000003u ^ state.hash(key);
            return hash;
        }
        static bool same(const std::vector<int>& keys, const std::string& values, const Flat& state) {
            std::size_t at = 0;
            for (const int key : keys) {
                const std::string& code = state.code(key);
                // The end mark has to follow the code directly. Against a kept "i12" the code "i1"
                // matches the first two characters, but the next one is 2 and not the mark, so the
                // values differ.
                if (values.compare(at, code.size(), code) != 0 || at + code.size() >= values.size() ||
                    values[at + code.size()] != '\x02')
                    return false;
                at += code.size() + 1;
            }
            return at == values.size();
        }
        // Hashes the state once for each group, over that group's keys only. A match means that
        // the state agrees on everything the earlier run read, whatever its other keys hold.
        const Entry* find(const Flat& state) const {
            for (const Group& group : groups) {
                const auto [first, last] = group.byValues.equal_range(hashOf(group.keys, state));
                for (auto kept = first; kept != last; ++kept)
                    if (same(group.keys, kept->second.values, state)) return kept->second.entry.get();
            }
            return nullptr;
        }
        const Entry& add(Entry entry, const Flat& state, Explorer& explorer) {
            std::vector<int> keys;
            // The reads come from a sorted map, so two runs that read the same keys give equal
            // lists and share a group.
            for (const auto& read : entry.reads) keys.push_back(explorer.keyNumber(read.first));
            auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.keys == keys; });
            if (group == groups.end()) {
                groups.push_back({keys, {}});
                group = groups.end() - 1;
            }
            // The group holds the keys, the kept values what they read: the entry need not keep them.
            entry.reads = {};
            Kept kept{.values = {}, .entry = std::make_unique<Entry>(std::move(entry))};
            // The values are taken from the state the run was restored from. They equal what was
            // read, because only reads before the first write are noted.
            for (const int key : keys) kept.values += state.code(key) + '\x02';
            // Refers to the entry on the heap, so it stays good after kept is moved into the
            // table.
            const Entry& result = *kept.entry;
            group->byValues.emplace(hashOf(keys, state), std::move(kept));
            return result;
        }
    };

    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    static std::string moveKey(const Move& move) {
        return std::to_string(static_cast<int>(move.kind)) + " " + number(move.point.x) + " " + number(move.point.y) + " " +
               std::to_string(move.slot) + " " + std::to_string(move.otherSlot) + " " + std::to_string(move.lock);
    }

    const Entered& entered(const StoreSnapshot& keys, const Flat& flat, const std::vector<std::string>& lines,
                           const std::string& viewKey, bool closeUps) {
        // The list with close-up moves is longer than the one without, so the two are remembered
        // apart.
        Memo<Entered>& memo = enteredCache_[viewKey + (closeUps ? "+" : "")];
        if (const Entered* hit = memo.find(flat)) return *hit;
        Entered result;
        if (BXGame* game = enter(keys, lines)) {
            result.ok = true;
            result.view = viewId(*game);
            result.mainCode = game->viewKind == 0 ? game->viewCode() : -1;
            result.moves = movesIn(*game, closeUps);
        }
        // Taken after the view and its moves have been worked out, so that keys looked at on the
        // way there count as read as well.
        result.reads = takeReads();
        return memo.add(std::move(result), flat, *this);
    }

    // What a move does from a view, played on a freshly entered game unless a run that read the
    // same values is remembered.
    const Played& played(const StoreSnapshot& keys, const Flat& flat, const std::vector<std::string>& lines,
                         const std::string& viewKey, const Move& move, const std::string& id) {
        Memo<Played>& memo = playedCache_[viewKey + moveKey(move)];
        if (const Played* hit = memo.find(flat)) return *hit;
        Played result;
        BXGame* game = enter(keys, lines);
        if (game) {
            // Counted after the view is entered, so that only events raised by the move itself are
            // reported.
            const std::size_t eventsBefore = game->raisedEvents.size();
            Player player;
            playMove(player, *game, move);
            const bool released = player.settle(true);
            // The scene is held until the next restore, also once the ending has replaced it.
            result.events = eventsSince(game, eventsBefore);
            game = runningGame();
            result.lines = player.take();
            if (escaped()) {
                result.outcome = Played::Outcome::escape;
            } else if (!released) {
                result.outcome = Played::Outcome::stuck;
            } else if (game) {
                // Runs before the comparison below, so a change made by the hook counts as part of
                // the move.
                if (options_.hooks.afterMove) options_.hooks.afterMove(loom::director().settings());
                // Progress is judged by the id alone; a move that only changed bookkeeping is a
                // change of view.
                if (progressId(readAll(loom::director().settings())) != id) {
                    result.outcome = Played::Outcome::progress;
                    // Back to the main view, where the next state is entered again.
                    Player back;
                    // At most eight steps back, until a main view shows or there is no back
                    // button. The game is looked up again after each tap, because walking back can
                    // itself leave the scene.
                    for (int i = 0; i < 8 && game && game->viewKind != 0 && game->backButton->visible(); ++i) {
                        back.tap(onScreen(game->backButton));
                        back.settle(true);
                        game = runningGame();
                    }
                    const std::vector<std::string> walked = back.take();
                    result.lines.insert(result.lines.end(), walked.begin(), walked.end());
                    if (escaped()) {
                        result.outcome = Played::Outcome::escape;
                    } else {
                        const StoreSnapshot after = readAll(loom::director().settings());
                        // Every written key is kept, even one whose value did not change here. If
                        // the run sets a to 1 without reading it, a may have been 1 in this state
                        // but 0 in the next one that reuses the run, and that state has to get the
                        // 1.
                        for (const std::string& key : watch_.written) {
                            const auto found = after.find(key);
                            result.effect.emplace_back(key, found == after.end() ? std::nullopt : std::optional(found->second));
                        }
                    }
                    if (game) result.mainCode = game->viewCode();
                } else {
                    if (options_.hooks.afterView) options_.hooks.afterView(*game);
                    result.view = viewId(*game);
                    result.outcome = Played::Outcome::view;
                    result.mainCode = game->viewKind == 0 ? game->viewCode() : -1;
                    result.detailId = game->viewKind == 0 ? 0 : game->itKey(keys::lastTag);
                }
            }
        }
        result.selectionRead = watch_.selectionRead;
        result.reads = takeReads();
        return memo.add(std::move(result), flat, *this);
    }

    // Walks all views of one state, again breadth first, and plays the moves of each. A move that
    // changes progress leads to another state; one that only shows a new view adds that view to
    // the list.
    void explore(std::size_t index) {
        // A copy is needed: adding states can move the whole vector while these keys are still in
        // use.
        const StoreSnapshot keys = resumed(states_[index].keys);
        const std::string id = progressId(keys);
        const Flat flat = flatten(keys);
        // Begins with one empty list of lines, the main view the state is entered in.
        std::vector<std::vector<std::string>> views{{}};  // lines from the state's main view
        std::set<std::string> seen;
        for (std::size_t v = 0; v < views.size() && !fault_; ++v) {
            // Copied because views grows further down, which may move its elements.
            const std::vector<std::string> at = views[v];
            // The way to the view, numbered once: the memo keys stay short.
            const std::string viewKey =
                std::to_string(viewNumbers_.try_emplace(joined(at), static_cast<int>(viewNumbers_.size())).first->second) + ":";
            const Entered& view = entered(keys, flat, at, viewKey, v == 0);
            if (!view.ok) continue;
            if (v == 0) seen.insert(view.view);
            if (view.mainCode >= 0) mainViews_.insert(view.mainCode);
            // Targets whose plain tap never looked at the selection.
            std::vector<std::pair<float, float>> blind;
            const std::vector<Move> moves = view.moves;
            for (const Move& move : moves) {
                if (move.kind == Move::Kind::useItem && std::find(blind.begin(), blind.end(), std::pair{move.point.x, move.point.y}) != blind.end())
                    continue;
                const Played& result = played(keys, flat, at, viewKey, move, id);
                // If the plain tap never asked what was selected, using an item on the same point
                // would do the same again, so those moves are skipped from here on.
                if (move.kind == Move::Kind::tap && !result.selectionRead) blind.emplace_back(move.point.x, move.point.y);
                events_.insert(result.events.begin(), result.events.end());
                std::vector<std::string> lines = at;
                lines.insert(lines.end(), result.lines.begin(), result.lines.end());
                switch (result.outcome) {
                    case Played::Outcome::nothing: break;
                    case Played::Outcome::escape:
                        ++moves_;
                        states_[index].escapes = true;
                        break;
                    case Played::Outcome::stuck:
                        fault_ = Fault{.check = 'b', .what = "\"NoTouch\" stays set: every tap is ignored from here on", .path = pathThrough(index, lines)};
                        return;
                    case Played::Outcome::progress: {
                        ++moves_;
                        // Taken before the state is added: the number returned equals it only if
                        // the state is new, and only then is it inspected.
                        const std::size_t count = states_.size();
                        StoreSnapshot after = keys;
                        // The remembered run may have started from another state, so its writes
                        // are applied to this state's keys instead of taking over its final store.
                        for (const auto& [key, value] : result.effect) {
                            if (value) after.insert_or_assign(key, *value);
                            else if (const auto found = after.find(key); found != after.end()) after.erase(found);
                        }
                        const std::size_t to = add(std::move(after), index, lines);
                        states_[index].next.push_back(to);
                        // Moves into known states are recorded too, since the chart looks at each
                        // way in which a thing was done.
                        edges_.push_back({index, to, result.events});
                        if (to == count) {
                            if (result.mainCode >= 0) mainViews_.insert(result.mainCode);
                            inspectState(to);
                            if (fault_) return;
                        }
                        break;
                    }
                    case Played::Outcome::view:
                        if (result.mainCode >= 0) mainViews_.insert(result.mainCode);
                        if (result.detailId != 0 && !firstShown_.contains(result.detailId))
                            firstShown_.emplace(result.detailId, std::pair{index, lines});
                        // Done for each state, even when the run was remembered, because whether
                        // the clue counts depends on this state's flags.
                        if (result.detailId != 0) noteClue(result.detailId, keys);
                        // A view already seen in this state ends the case here; otherwise its
                        // lines join the list to be walked.
                        if (!seen.insert(result.view).second) break;
                        ++moves_;
                        ++views_;
                        views.push_back(std::move(lines));
                        break;
                }
            }
        }
    }

    // A clue counts as seen only where its picture shows it and its lock is still closed.
    static bool showsClueOf(const clues::Clue& clue, const StoreSnapshot& keys) {
        const locks::LockRow* row = locks::rowOf(clue.lock);
        if (row && row->opensFlag && intOf(keys, row->opensFlag) != 0) return false;
        // All conditions have to hold; one without a key holds by itself.
        return std::all_of(clue.showsWhile.begin(), clue.showsWhile.end(), [&](const locks::Condition& condition) {
            return !condition.key || intOf(keys, condition.key) == condition.value;
        });
    }

    void noteClue(int detailId, const StoreSnapshot& keys) {
        for (const clues::Clue& clue : clues::all())
            if (clue.view == detailId && showsClueOf(clue, keys)) cluesSeen_.insert(clue.lock);
    }

    // Checks (b) on a state just found, on a store holding its keys.
    void inspectState(std::size_t index) {
        const StoreSnapshot& keys = states_[index].keys;
        if (intOf(keys, keys::noTouch) == 1) {
            fault_ = Fault{.check = 'b', .what = "\"NoTouch\" stays set: every tap is ignored from here on", .path = pathTo(index)};
            return;
        }
        // The ledger asks for a store, so the keys are copied into a plain one that no run is
        // watching.
        loom::MemorySettingsStore store;
        for (const auto& [key, value] : keys) {
            if (const int* integer = std::get_if<int>(&value)) store.setInt(key, *integer);
            else store.setString(key, std::get<std::string>(value));
        }
        // The first finding becomes the fault and ends the search.
        for (const ledger::Finding& finding : ledger::check(store)) {
            fault_ = Fault{.check = 'b', .what = "item " + finding.item + " " + finding.problem, .path = pathTo(index)};
            return;
        }
    }

    std::vector<int> eventsSince(BXGame* game, std::size_t before) {
        if (!game) return {};
        // The lower of the two numbers is used, so a list that has become shorter yields no events
        // instead of reading past its end.
        return {game->raisedEvents.begin() + static_cast<std::ptrdiff_t>(std::min(before, game->raisedEvents.size())),
                game->raisedEvents.end()};
    }

    // Restores the keys and walks to a view by its lines. The view hook runs after the restore and
    // again at the end of the walk, so whatever it changes is in place before the view is listed
    // or a move is played.
    BXGame* enter(const StoreSnapshot& keys, const std::vector<std::string>& lines) {
        BXGame* game = restore(keys);
        if (game && options_.hooks.afterView) options_.hooks.afterView(*game);
        if (!game || lines.empty()) return game;
        Player player;
        player.replay(lines);
        game = runningGame();
        if (game && options_.hooks.afterView) options_.hooks.afterView(*game);
        return game;
    }

    // Checks (a), (c) and (d) once every state is known.
    void checkGraph() {
        const std::size_t count = states_.size();
        // The moves turned round: for each state, those that lead into it.
        std::vector<std::vector<std::size_t>> before(count);
        for (std::size_t s = 0; s < count; ++s)
            for (const std::size_t t : states_[s].next) before[t].push_back(s);
        // Spreads the marks backwards to all states from which a marked one can be reached. With
        // moves 0 to 1, 1 to 2 and 1 to 3, and only 2 marked, it adds 1 and 0; 3 stays unmarked
        // and is a dead end.
        auto closure = [&](std::vector<char> marked) {
            std::deque<std::size_t> queue;
            for (std::size_t s = 0; s < count; ++s)
                if (marked[s]) queue.push_back(s);
            while (!queue.empty()) {
                const std::size_t t = queue.front();
                queue.pop_front();
                for (const std::size_t s : before[t])
                    if (!marked[s]) {
                        marked[s] = 1;
                        queue.push_back(s);
                    }
            }
            return marked;
        };

        std::vector<char> escapes(count);
        for (std::size_t s = 0; s < count; ++s) escapes[s] = states_[s].escapes ? 1 : 0;
        const std::vector<char> canEscape = closure(escapes);
        // States are numbered in the order they were found, so the dead end reported is the first
        // one met.
        for (std::size_t s = 0; s < count; ++s) {
            if (canEscape[s]) continue;
            const int stage = stageOf(states_[s].keys);
            std::string what = "dead end: the escape can no longer be reached from here";
            if (stage > 0)
                what += "; the hint screen names stage " + std::to_string(stage) + " (" + hintStages[static_cast<std::size_t>(stage - 1)].text.en +
                        ", \"" + hintStages[static_cast<std::size_t>(stage - 1)].flag + "\"), which can no longer be done";
            what += "; carried: " + carriedText(states_[s].keys);
            fault_ = Fault{.check = 'a', .what = what, .path = pathTo(s)};
            return;
        }

        for (const int id : options_.mustShow)
            if (!shownIds_.contains(id)) return missingView(id);
        // A game started from a saved store may be past some views, events and locks, so these are
        // demanded only from a new game.
        if (options_.fromNewGame) {
            for (const int id : detail_views::contentIds())
                if (!shownIds_.contains(id)) return missingView(id);
            // Codes without a picture are no main views and are passed over.
            for (int code = 0; code < 70; ++code)
                if (viewPictureAt(code) && !mainViews_.contains(code)) {
                    fault_ = Fault{.check = 'c', .what = "main view " + std::to_string(code) + " is never shown", .path = {}};
                    return;
                }
            for (int id = events::tapeCut; id <= events::escape; ++id)
                if (!events_.contains(id)) {
                    fault_ = Fault{.check = 'c', .what = "event " + std::to_string(id) + " is never raised", .path = {}};
                    return;
                }
            for (const locks::LockRow& row : locks::lockRows()) {
                // The keypad's flag is written by the move that leaves the house.
                const bool opened = row.opensFlag ? std::any_of(states_.begin(), states_.end(), [&](const State& s) {
                    return intOf(s.keys, row.opensFlag) != 0 || (row.id == locks::doorKeypad && s.escapes);
                })
                                                  : events_.contains(row.event);
                // A lock with a flag needs a state where the flag is set; one without a flag needs
                // its event to have been raised.
                if (!opened) {
                    fault_ = Fault{.check = 'c', .what = "lock " + std::to_string(row.id) + " never opens", .path = {}};
                    return;
                }
            }
        }

        // Every lock still closed at the start shows its clue somewhere while it is closed.
        for (const locks::LockRow& row : locks::lockRows()) {
            const clues::Clue* clue = clues::of(row.id);
            if (row.opensFlag && intOf(states_[0].keys, row.opensFlag) != 0) continue;  // open already
            // A clue with a detail view must have been seen there while it counted. With view 0 it
            // is enough that some state meets its conditions while the lock is closed.
            const bool seen = clue && (clue->view != 0 ? cluesSeen_.contains(row.id)
                                                       : std::any_of(states_.begin(), states_.end(), [&](const State& s) { return showsClueOf(*clue, s.keys); }));
            if (seen) continue;
            const std::string about = "the clue of lock " + std::to_string(row.id) + (clue ? std::string(" (") + clue->picture + ")" : std::string(" (none)")) + " is never shown while the lock is closed";
            if (clue && clue->view != 0 && !shownIds_.contains(clue->view)) {
                missingView(clue->view);
                // missingView has just set the fault and its path; the clue's text is put in
                // front.
                if (fault_) fault_->what = about + ": " + fault_->what;
            } else {
                fault_ = Fault{.check = 'c', .what = about, .path = {}};
            }
            return;
        }

        // (d): the stage named must still be reachable.
        std::map<int, std::vector<char>> stageDone;
        for (std::size_t s = 0; s < count; ++s) {
            const int stage = stageOf(states_[s].keys);
            // When the escape was already under way at the start, there is no stage left to name
            // and nothing wrong.
            if (stage == 0 && s == 0 && startEscapes_) continue;
            if (stage == 0) {
                fault_ = Fault{.check = 'd', .what = "every hint stage is done but the house is not left: the hint screen names nothing", .path = pathTo(s)};
                return;
            }
            // The backward walk for a stage is done once and kept, since many states name the same
            // stage.
            if (!stageDone.contains(stage)) {
                std::vector<char> marked(count);
                const char* flag = hintStages[static_cast<std::size_t>(stage - 1)].flag;
                // The last stage also counts as done in a state that is one move from the escape,
                // because that move ends the game before a further state is recorded.
                for (std::size_t t = 0; t < count; ++t)
                    marked[t] = (intOf(states_[t].keys, flag) != 0 || (stage == hintStageCount && states_[t].escapes)) ? 1 : 0;
                stageDone.emplace(stage, closure(std::move(marked)));
            }
            // The flag of the named stage is set neither here nor in any state that can follow.
            if (!stageDone[stage][s]) {
                fault_ = Fault{.check = 'd',
                               .what = std::string("the hint screen names stage ") + std::to_string(stage) + " (" +
                                       hintStages[static_cast<std::size_t>(stage - 1)].text.en + ", \"" +
                                       hintStages[static_cast<std::size_t>(stage - 1)].flag + "\"), which can no longer be done",
                               .path = pathTo(s)};
                return;
            }
        }
    }

    // (c) for a detail view never shown: where the catalogue lays a way to it, if any view
    // that was shown does.
    void missingView(int id) {
        std::string what = "detail view " + std::to_string(id) + " is never shown";
        std::vector<std::string> path;
        // The first spot that leads to the missing view from one that was shown gives the path;
        // without such a spot the path stays empty.
        for (const detail_views::Provider provider : detail_views::providers)
            for (const detail_views::View& view : provider().views)
                for (const detail_views::Spot& spot : view.spots)
                    if (path.empty() && (spot.to == id || spot.toWhenSet == id))
                        if (const auto found = firstShown_.find(view.id); found != firstShown_.end()) {
                            what += "; the catalogue lays a hotspot to it in view " + std::to_string(view.id) +
                                    ", shown at the end of this path, but none is there to tap";
                            path = pathThrough(found->second.first, found->second.second);
                        }
        fault_ = Fault{.check = 'c', .what = what, .path = path};
    }

    static int stageOf(const StoreSnapshot& keys) {
        // Stages are taken in order and numbered from 1: with flags 1, 1, 0, 1 the answer is 3,
        // although the fourth is done. 0 means that no stage is open.
        for (int stage = 1; stage <= hintStageCount; ++stage)
            if (intOf(keys, hintStages[static_cast<std::size_t>(stage - 1)].flag) == 0) return stage;
        return 0;
    }

    static std::string carriedText(const StoreSnapshot& keys) {
        std::string text;
        for (const std::string& entry : inventoryOf(keys)) text += (text.empty() ? "" : " ") + entry;
        return text.empty() ? "nothing" : text;
    }

    // The chart: what every move that first does something needed before it.
    void chart(Result& result) {
        std::map<std::string, std::set<std::string>> needs;  // milestone -> what held every time it happened
        // Keeps what was held each time. If a thing was done once holding a and b and once holding
        // b and c, only b is left as a need, since the others were shown to be unnecessary.
        auto happened = [&](const std::string& milestone, const std::set<std::string>& held) {
            const auto found = needs.find(milestone);
            if (found == needs.end()) {
                needs.emplace(milestone, held);
                return;
            }
            std::set<std::string> both;
            std::set_intersection(found->second.begin(), found->second.end(), held.begin(), held.end(), std::inserter(both, both.begin()));
            found->second = std::move(both);
        };
        for (const EdgeRecord& edge : edges_) {
            const std::set<std::string> held = milestonesOf(states_[edge.from].keys);
            const std::set<std::string> reached = milestonesOf(states_[edge.to].keys);
            std::set<std::string> fresh;
            // What the move did for the first time on this way: the milestones after it less those
            // before.
            std::set_difference(reached.begin(), reached.end(), held.begin(), held.end(), std::inserter(fresh, fresh.begin()));
            for (const int event : edge.events) {
                if (event == events::stoveFireMain || event == events::stoveFireClose || event == events::batteryMarker ||
                    event == events::droneMarker)
                    continue;  // the fire and markers shown again on every visit
                if (fresh.empty()) continue;
                const std::string name = "event " + std::to_string(event);
                happened(name, held);
                for (const std::string& done : fresh) happened(done, [&] { auto with = held; with.insert(name); return with; }());
            }
            for (const std::string& done : fresh) happened(done, held);
        }
        // The escape leads to no further state, so it has no edge and is entered from the states
        // that are one move away from it.
        for (const State& state : states_)
            if (state.escapes) happened("escape", milestonesOf(state.keys));
        // Plain flags are the steps between: the chart keeps items, locks, events and the escape.
        auto kept = [](const std::string& name) {
            return name.starts_with("item ") || name.starts_with("lock ") || name.starts_with("event ") || name == "escape";
        };
        std::erase_if(needs, [&](const auto& entry) { return !kept(entry.first); });
        for (auto& [milestone, held] : needs) {
            held.erase(milestone);
            std::erase_if(held, [&](const std::string& need) { return !kept(need); });
        }
        for (const auto& [milestone, held] : needs) {
            result.milestones.insert(milestone);
            // If the escape needs x and y, and x itself needs y, only the arrow from x to the
            // escape is drawn; y is reached through x.
            for (const std::string& need : held) {
                // Only the nearest needs: one implied by another need is left out.
                const bool implied = std::any_of(held.begin(), held.end(), [&](const std::string& other) {
                    const auto found = needs.find(other);
                    return other != need && found != needs.end() && found->second.contains(need);
                });
                if (!implied) result.dependencies.insert({need, milestone});
            }
        }
    }

    struct EdgeRecord {
        std::size_t from = 0, to = 0;
        std::vector<int> events;
    };

    // Kept by reference, so the caller's options have to outlive the Explorer.
    const Options& options_;
    // Keeps the last restored scene alive after the director has replaced it, so the events of a
    // move that escaped can still be read.
    loom::Ref<loom::Scene> scene_;
    std::vector<State> states_;
    // From progressId to the state's place in states_.
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<EdgeRecord> edges_;
    std::set<int> shownIds_, events_, mainViews_;
    std::set<int> cluesSeen_;                                                     // locks whose clue was shown while they were closed
    std::map<int, std::pair<std::size_t, std::vector<std::string>>> firstShown_;  // detail id: state, lines
    std::size_t moves_ = 0, views_ = 0;
    bool startEscapes_ = false;  // the start was the escape already under way
    std::optional<Fault> fault_;
    // The store handed to the director refers to this one object, which is reused for each run.
    WatchingStore::Watch watch_;
    std::unordered_map<std::string, int> keyNumbers_, viewNumbers_;
    std::unordered_map<std::string, Memo<Entered>> enteredCache_;
    std::unordered_map<std::string, Memo<Played>> playedCache_;
};

}  // namespace

StoreSnapshot newGame() {
    // A reset leaves the share texts and stale entries, which change nothing; a new game
    // store holds nothing else.
    return {{keys::arrPartsSize, 0}};
}

Result prove(const Options& options) {
    const QuietLog quiet;
    Explorer explorer(options);
    return explorer.run();
}

// Plays given lines from the options' start without exploring; the result is the keys they leave
// behind.
StoreSnapshot replay(const Options& options, const std::vector<std::string>& lines) {
    const QuietLog quiet;
    Explorer explorer(options);
    return explorer.replay(lines);
}

void printReport(const Result& result, std::ostream& out) {
    if (result.fault) {
        out << "not proved (" << result.fault->check << "): " << result.fault->what << '\n';
        // Faults about something never shown, raised or opened may have no state to point to, so
        // their path is empty.
        if (result.fault->path.empty()) {
            out << "no path: no state reached from the start shows it\n";
        } else {
            out << "the shortest way there, as driver lines from the start:\n";
            for (const std::string& line : result.fault->path) out << line << '\n';
        }
        out << "explored: " << result.states << " states, " << result.moves << " moves\n";
        // Leaves before the summary, so "proved" is printed only when there is no fault.
        return;
    }
    out << "views: " << result.views << " views walked under the states' flags\n";
    out << "chart: " << result.milestones.size() << " milestones, " << result.dependencies.size() << " arrows\n";
    out << "proved: " << result.states << " states, " << result.moves << " moves; the escape is reachable from every state\n";
}

}  // namespace prove
