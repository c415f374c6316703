// Detail views of rooms 0 and 1 written ahead of their catalogue, one of each form.
// For the rooms-0-1 developer: move these entries into DetailRooms01.cpp (its provider then
// returns them), drop sampleDetails from the provider list and delete this file.
#include "DetailCatalogue.h"
#include "EventTimelines.h"
#include "Items.h"
#include "game/BXGame.h"
#include "state/Keys.h"

namespace detail {
namespace {

using namespace keys;

constexpr View views[] = {
    {.id = 2027, .picture = "d00boxOpen", .sound = "BoxOpen03"},
    {.id = 2041, .picture = "d00plate"},
    {.id = 2042, .picture = "d00table",
     .spots = {{0, 0, 300, 250, 2041}, {250, 200, 470, 400, 2043}, {450, 370, 640, 550, 2025}}},
    {.id = 2043, .picture = "d00fruit"},
    {.id = 2063, .picture = "d01pictureMove", .sound = "moveFrame01", .item = {itemKnife, 400, 150, 600, 300, 2009}},
};

constexpr ItemAction actions[] = {
    {.id = 2084, .item = items::memo2, .flag = memo2Burn, .event = events::memoRevealed, .refusal = {.view = 2079}},
};

constexpr View cupView{.id = 2115, .picture = "d13cup%d", .pictureFlag = k13cocoaSet, .spots = {{0, 0, 640, 640, 2116}}};

// The taped box: the knife cuts the tape as soon as the box is opened with it selected.
void box(BXGame& game, int id) {
    showPicture(game, "d00box%d", k00tapeCut);
    if (game.Yes(k00tapeCut)) return spot(game, 0, 0, 640, 640, 2027);
    if (useItem(game, {.item = itemKnife, .event = events::tapeCut})) return;
    spot(game, 0, 0, 640, 640, 2026);
    if (id == 2026) game.PlaySE("dontOpen03");
}

// The cup: its message says what is in it (the view itself is data).
void cup(BXGame& game, int) {
    layView(game, cupView);
    if (game.itKey(k13cocoaSet) == 1) game.makeText("ココアの粉の入ったカップだ", "a cup with cocoa powder.");
    if (game.itKey(k13cocoaSet) == 2) game.makeText("ココアだ", "a cup of coca.");
}

// Back to the cup after the pour, with the message shown after the rebuild has cleared the bar.
void backToCup(BXGame& game, const char* jp, const char* en) {
    later(game, 0.6f, [&game, jp, en] {
        game.makeDetailView(2115);
        game.makeText(jp, en);
    });
}

// Cocoa powder first, then hot water; anything else does nothing.
void cupAction(BXGame& game, int) {
    if (useItem(game, {.item = itemCocoaCan, .flag = k13cocoaSet, .value = 1})) {
        game.PlaySE("cocoaPowder");
        return backToCup(game, "ココアを入れた", "put cocoa powder.");
    }
    if (game.itKey(k13cocoaSet) == 1 && useItem(game, {.item = itemPot3, .flag = k13cocoaSet, .value = 2})) {
        game.PlaySE("hotwaterFromPod1s");
        backToCup(game, "お湯を注いだ", "poured hot water..");
    }
}

constexpr Scripted scripted[] = {
    {.id = 2025, .build = box},
    {.id = 2026, .build = box},
    {.id = 2115, .build = cup},
    {.id = 2116, .build = cupAction},
};

}  // namespace

Content sampleDetails() {
    return {.views = views, .actions = actions, .scripted = scripted};
}

}  // namespace detail
