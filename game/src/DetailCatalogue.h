#pragma once
// The detail views of the house: what makeDetailView(id) builds after its common first steps
// (turn buttons hidden, back shown, "lastTag" written, message bar cleared, the view kind a detail).
//
// How to add content
// ------------------
// Each content file (DetailRooms01.cpp, DetailRooms26.cpp, the lock panels, ...) defines one
// provider function returning a Content, declares it in the list at the bottom of this file
// and adds it to `providers`. That one line is the only change outside the content file.
// Ids must be unique over all providers (the catalogue check reports duplicates).
//
// An id takes one of three forms; pick the first that can say everything it does:
//
//   1. View: a picture with hotspots, at most one lying item, a sound or message on entry.
//        {.id = 2042, .picture = "d00table",
//         .spots = {{0, 0, 300, 250, 2041}, {250, 200, 470, 400, 2043}, {450, 370, 640, 550, 2025}}},
//        {.id = 2064, .picture = "d10drawerL", .spots = {{0, 0, 640, 640, 2065, 2071, k10LOpen}}},
//        {.id = 2063, .picture = "d01pictureMove", .sound = "moveFrame01",
//         .item = {itemKnife, 400, 150, 600, 300, 2009}},
//      "%d" in the picture is filled with the saved value of pictureFlag. A spot with a flag
//      leads to `to` while the flag is 0 and to `toWhenSet` once it is 1. Spots are laid in
//      order (a later one lies above), then the item, only while its flag is 0.
//
//   2. ItemAction: an action id that only checks the selected item.
//        {.id = 2114, .item = itemWrench, .flag = d13BulbOpen, .event = 3009,
//         .refusal = {.text = {"バルブが閉まっている。", "Valve is closed."}}},
//      On a match: the item leaves the inventory, the flag is written, the event raised. On no
//      match the refusal's sound, message and view (rebuilt with makeDetailView) are done,
//      those that are given. The shown picture stays unless a view is rebuilt.
//
//   3. Scripted: a short function for everything else (state-dependent hotspots, two items,
//      continuations, events raised on entry, moves). It receives the game and the id, so
//      ids sharing one entry (2025/2026) tell themselves apart. Write it with the game's
//      toolkit and the helpers below, e.g.
//        void box(DetailToolkit& game, int id) {
//            showPicture(game, "d00box%d", k00tapeCut);
//            if (game.Yes(k00tapeCut)) return spot(game, 0, 0, 640, 640, 2027);
//            if (useItem(game, {.item = itemKnife, .event = 3002})) return;
//            spot(game, 0, 0, 640, 640, 2026);
//            if (id == 2026) game.PlaySE("dontOpen03");
//        }
//      A lock panel is a scripted entry whose function is lockPanel (the lock draws its own
//      panel: picture, element overlays, labels and kind-2001 hotspots):
//        {.id = 2029, .build = lockPanel},
//      or a function of its own that calls game.makeLockPanel(id) among other steps.
//
// An id that no provider knows does only the common first steps.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "state/Text.h"

class DetailToolkit;

namespace detail_views {

using Message = text::Pair;

// A kind-2000 hotspot over (x1, y1)-(x2, y2), design units of the picture (origin lower left).
struct Spot {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int to = 0;                    // target; 0 marks an unused entry
    int toWhenSet = 0;             // target once byFlag reads 1
    const char* byFlag = nullptr;  // chooses between to and toWhenSet
};

// An item lying in a view: its overlay (named with the key) and pick-up hotspot.
struct Item {
    const char* key = nullptr;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int tag = 0;  // the item's pick-up tag
};

inline constexpr int maxSpots = 6;

struct View {
    int id = 0;
    const char* picture = nullptr;
    const char* pictureFlag = nullptr;  // fills the "%d" of picture
    bool stopsSounds = false;           // stops all sound effects once the picture is up
    const char* sound = nullptr;        // played once the picture is up
    const char* loop = nullptr;         // looped once the picture is up
    Message message = {};
    Spot spots[maxSpots] = {};
    Item item = {};
};

struct Refusal {
    const char* sound = nullptr;
    Message text = {};
    int view = 0;  // rebuilt with makeDetailView
};

// The use of one item: on a match the item is consumed, then flag := value, then the event.
struct ItemUse {
    const char* item = nullptr;  // the item key; the selection must be its picture name
    const char* flag = nullptr;
    int value = 1;
    int event = 0;
};

struct ItemAction {
    int id = 0;
    const char* item = nullptr;
    const char* flag = nullptr;
    int value = 1;
    int event = 0;
    Refusal refusal = {};
};

using Script = void (*)(DetailToolkit& game, int id);

struct Scripted {
    int id = 0;
    Script build = nullptr;
};

struct Content {
    std::span<const View> views;
    std::span<const ItemAction> actions;
    std::span<const Scripted> scripted;
};

// ---- helpers for scripted entries -----------------------------------------------------

// updateBaseView(stem with its "%d" filled with the saved value of flag); flag may be null.
void showPicture(DetailToolkit& game, std::string_view stem, const char* flag = nullptr);
// A kind-2000 hotspot to id.
void spot(DetailToolkit& game, float x1, float y1, float x2, float y2, int to);
// A kind-2000 hotspot to `whileClear` while flag reads 0, else to `onceSet`.
void spot(DetailToolkit& game, float x1, float y1, float x2, float y2, int whileClear, int onceSet, const char* flag);
// Lays the item while its flag reads 0.
void layItem(DetailToolkit& game, const Item& item);
// The item-use check: true (and the use done) when the selection is the item's picture.
bool useItem(DetailToolkit& game, const ItemUse& use);
// Runs then on the game layer after seconds, even if the player has moved on.
void later(DetailToolkit& game, float seconds, std::function<void()> then);
// Lays a data view (form 1); scripted entries may start from one.
void layView(DetailToolkit& game, const View& view);
// The lock panel of id, drawn by the lock.
void lockPanel(DetailToolkit& game, int id);

// ---- the catalogue --------------------------------------------------------------------

// Problems of the assembled catalogue: ids given twice, items whose tag is not their
// pick-up tag. Empty when sound.
std::vector<std::string> catalogueProblems();
// True when some provider holds content for id.
bool hasContent(int id);
// Every id some provider holds content for, ascending: what a walk over all views visits.
std::vector<int> contentIds();

using Provider = Content (*)();

// Providers: one line per content file.
Content rooms01Details();  // DetailRooms01.cpp
Content rooms26Details();  // DetailRooms26.cpp

inline constexpr Provider providers[] = {
    rooms01Details,
    rooms26Details,
};

}  // namespace detail_views
