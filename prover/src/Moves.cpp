/*
 * Turns what a view shows into the moves a player could make there, and plays one such move as
 * taps through a Player. movesIn reads hotspots, buttons and inventory into plain Move values,
 * which hold points, slots and lock ids but no reference to the game, so playMove can play them
 * later on another game showing the same view. A lock move carries just the lock's id: playLock
 * works out its taps from the hotspots shown when it is played.
 */
#include "Moves.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <span>

#include "LockRows.h"
#include "game/ScreenPoints.h"

namespace prove {
namespace {

loom::Vec2 centre(const loom::Rect& rect) { return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2}; }

// A point of hotspot k that no hotspot laid after it covers, on the screen; none when covered.
std::optional<loom::Vec2> tapPoint(const std::vector<DriverHotspot>& hotspots, std::size_t k) {
    // Tries a 7 by 7 grid reaching from 5% to 95% of the width and height, which keeps off the
    // edges, and takes the uncovered point nearest the centre. With i = j = 3 the factor is 0.05 +
    // 0.45 = 0.5, the centre itself, so a hotspot with a free middle is tapped there.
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
    // The covering test runs in the hotspots' own coordinates; only the result is shifted down by
    // the picture's origin. Three decimals are what number() writes, so rounding here keeps the
    // point equal to its driver line.
    const float x = std::round(found->x * 1000) / 1000, y = std::round((found->y + pictureOrigin.y) * 1000) / 1000;
    return loom::Vec2{x, y};
}

loom::Vec2 slotPoint(int slot) { return wholeUnits(screen_points::slot(slot)); }

void playLock(Player& player, const GameView& game, const locks::LockRow& row, bool opening) {
    // Tap points by tag, worked out once before the first tap. When several hotspots share a tag,
    // emplace keeps the first uncovered one; a tag without a point is passed over by tapTag.
    std::map<int, loom::Vec2> points;
    const std::vector<DriverHotspot> hotspots = game.shown().hotspots;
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
            // Answers count buttons from 1, tags from firstInput. A wrong entry is as long as the
            // right one but repeats one button that differs from the first answer: for 1, 3, 2 it
            // presses the second button three times, for 3, 1, 2 the first.
            const int button = opening ? answer[press] - 1 : (answer[0] == 1 ? 1 : 0);
            tapTag(row.firstInput + button);
        }
    } else if (opening) {
        for (int element = 0; element < row.elements; ++element) {
            const int start = opening_ ? opening_->start[static_cast<std::size_t>(element)] : 0;
            // A tap moves an element one value on and wraps round, so the way from start to answer
            // is taken modulo values: from 7 to 2 with ten values is (2 - 7 + 10) % 10 = 5 taps.
            // Adding values keeps the remainder from going negative.
            const int taps = (answer[static_cast<std::size_t>(element)] - start + row.values) % row.values;
            for (int i = 0; i < taps; ++i) tapTag(row.firstInput + element);
        }
    } else {
        // One step on the first input makes the wrong entry. Where the dials are put back below,
        // values - 1 more taps complete the turn: 1 + 9 = 10 for ten values.
        tapTag(row.firstInput);
    }
    // An enterTag of 0 means the lock has no enter button to press.
    if (row.enterTag) tapTag(row.enterTag);
    // A wrong entry leaves the dials as it found them, so that what follows starts alike.
    if (!opening && !sequence && row.onWrong != locks::WrongReset::switchesRedraw && row.enterTag)
        for (int i = 1; i < row.values; ++i) tapTag(row.firstInput);
}

}  // namespace

loom::Vec2 wholeUnits(loom::Vec2 point) { return {std::round(point.x), std::round(point.y)}; }

// Taps and item uses are not settled here, so the caller has to wait out what they start; lock
// moves settle after each tap.
void playMove(Player& player, const GameView& game, const Move& move) {
    switch (move.kind) {
        case Move::Kind::tap: player.tap(move.point); break;
        case Move::Kind::useItem:
            player.tap(slotPoint(move.slot));
            player.tap(move.point);
            break;
        case Move::Kind::closeUp:
            player.tap(slotPoint(move.slot));
            player.tap(slotPoint(move.slot));
            // Settling with false leaves the close-up open, which the next taps need; true would
            // close it again.
            player.settle(false);
            // A negative otherSlot means the close-up is worked without a second item.
            if (move.otherSlot >= 0) player.tap(slotPoint(move.otherSlot));
            player.tap(screen_points::closeUpPicture);
            break;
        case Move::Kind::lockOpen:
        case Move::Kind::lockWrong:
            if (const locks::LockRow* row = locks::rowOf(move.lock)) playLock(player, game, *row, move.kind == Move::Kind::lockOpen);
            break;
    }
}

// What identifies the view shown under one set of keys.
std::string viewId(const GameView& game) {
    const DriverView view = game.shown();
    // The tags are listed in hotspot order, so the same view with a hotspot more, fewer or
    // elsewhere in the order gets another id, such as "main 2 room [11 12 ]" against "main 2 room
    // [11 ]".
    std::string id = game.viewKind() == ViewKind::main ? "main " + std::to_string(game.mainViewCode())
                                                       : "detail " + std::to_string(game.detailId());
    id += " " + view.picture + " [";
    for (const DriverHotspot& hotspot : view.hotspots) id += std::to_string(hotspot.tag) + " ";
    id += "]";
    return id;
}

// Everything a player can do in the view shown.
std::vector<Move> movesIn(const GameView& game, bool withCloseUps) {
    std::vector<Move> moves;
    const DriverView view = game.shown();
    std::vector<loom::Vec2> targets;  // what a selected item can be used on
    std::set<int> lockPanels;
    for (std::size_t k = 0; k < view.hotspots.size(); ++k) {
        const DriverHotspot& hotspot = view.hotspots[k];
        const locks::Input input = locks::inputOf(hotspot.tag);
        const bool slot = input.lock && input.lock->kind == locks::Kind::partSlot;
        // A lock's inputs are not offered as single taps: the set gathers them into one entry per
        // lock, which later gives two whole moves. Part slots stay ordinary hotspots, so that they
        // can be tapped and have items used on them.
        if (hotspot.kind == hotspot_kind::lock && !slot) {
            if (input.lock) lockPanels.insert(input.lock->id);
            continue;
        }
        const auto point = tapPoint(view.hotspots, k);
        if (!point) continue;
        moves.push_back({.kind = Move::Kind::tap, .point = *point});
        targets.push_back(*point);
    }
    // The buttons are tapped but never join targets, so no item is used on them.
    if (view.leftVisible) moves.push_back({.kind = Move::Kind::tap, .point = wholeUnits(screen_points::turnLeft)});
    if (view.rightVisible) moves.push_back({.kind = Move::Kind::tap, .point = wholeUnits(screen_points::turnRight)});
    if (view.backVisible) moves.push_back({.kind = Move::Kind::tap, .point = wholeUnits(screen_points::back)});
    // Capped at the slots there are, since each index becomes a slot to tap. Three items and four
    // targets give 12 item uses; with close-ups, each item alone (-1) or with one of the other two
    // gives 9 more.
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

}  // namespace prove
