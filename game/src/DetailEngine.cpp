// makeDetailView and btnEachTouched: the common steps of every detail view, the registry of
// content providers, and the helpers content is written with.
#include <algorithm>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

#include "DetailCatalogue.h"
#include "Items.h"
#include "game/BXGame.h"
#include "loom/Director.h"
#include "state/Keys.h"

namespace detail_views {
namespace {

using Entry = std::variant<const View*, const ItemAction*, const Scripted*>;

// Entries point into the providers' own tables and copy nothing, so the arrays behind each
// Content's spans must live as long as the process. Problems are collected here as text; a faulty
// entry does not stop the assembly.
struct Registry {
    std::map<int, Entry> entries;
    std::vector<std::string> problems;
};

int idOf(const Entry& entry) {
    return std::visit([](const auto* content) { return content->id; }, entry);
}

// A tap on a lying item carries only its tag, and btnEachTouched finds the item again through
// pickUpOf(tag). With a mismatched tag the player would receive another item, or land in
// makeDetailView(tag), so the key and the tag must name the same item.
void checkItem(const View& view, std::vector<std::string>& problems) {
    if (!view.item.key) return;
    const items::PickUp* pickUp = items::pickUpOf(view.item.tag);
    if (!pickUp || std::string_view(pickUp->key) != view.item.key)
        problems.push_back("view " + std::to_string(view.id) + ": item " + view.item.key + " lies under tag " +
                           std::to_string(view.item.tag) + ", which is not its pick-up tag");
}

Registry assemble() {
    Registry registry;
    auto add = [&](Entry entry) {
        const int id = idOf(entry);
        // emplace leaves an existing entry alone: when two providers hold the same id, the one
        // listed earlier in `providers` stays in use and the later is only reported. Within one
        // provider, views come before actions and actions before scripted entries.
        if (!registry.entries.emplace(id, entry).second)
            registry.problems.push_back("id " + std::to_string(id) + " has content twice");
    };
    for (Provider provider : providers) {
        const Content content = provider();
        for (const View& view : content.views) {
            add(&view);
            checkItem(view, registry.problems);
        }
        for (const ItemAction& action : content.actions) add(&action);
        for (const Scripted& scripted : content.scripted) add(&scripted);
    }
    return registry;
}

// Content is compiled in, so the catalogue is put together once.
const Registry& registry() {
    static const Registry assembled = assemble();
    return assembled;
}

void show(DetailToolkit& game, const Message& message) {
    if (message.jp || message.en) game.makeText(message);
}

// The refusal's view re-enters makeDetailView with the selection unchanged, so it must not lead
// back to this same action. After the rebuild, lastTag holds the view's id, no longer the
// action's.
void run(DetailToolkit& game, const ItemAction& action) {
    if (useItem(game, {.item = action.item, .flag = action.flag, .value = action.value, .event = action.event})) return;
    if (action.refusal.sound) game.PlaySE(action.refusal.sound);
    show(game, action.refusal.text);
    if (action.refusal.view) game.makeDetailView(action.refusal.view);
}

}  // namespace

void showPicture(DetailToolkit& game, std::string_view stem, const char* flag) {
    std::string name(stem);
    if (flag) {
        // Only the first "%d" is filled: "d00box%d" with a saved 1 becomes "d00box1". Without a
        // flag the name passes through unchanged.
        if (const auto at = name.find("%d"); at != std::string::npos)
            name.replace(at, 2, std::to_string(game.itKey(flag)));
    }
    game.updateBaseView(name);
}

void spot(DetailToolkit& game, float x1, float y1, float x2, float y2, int to) {
    game.setBtn(hotspot_kind::detail, x1, y1, x2, y2, to);
}

// The flag is read once, while the hotspot is laid; a later change takes effect when the view is
// built again.
void spot(DetailToolkit& game, float x1, float y1, float x2, float y2, int whileClear, int onceSet, const char* flag) {
    spot(game, x1, y1, x2, y2, game.Yes(flag) ? onceSet : whileClear);
}

// The key serves three times: as the saved flag, the overlay's picture and the overlay's name.
void layItem(DetailToolkit& game, const Item& item) {
    if (!item.key || !game.No(item.key)) return;
    game.makeParts(item.key, item.key);
    spot(game, item.x1, item.y1, item.x2, item.y2, item.tag);
}

bool useItem(DetailToolkit& game, const ItemUse& use) {
    if (!use.item || game.selectedEntry() != pictureOfItemKey(use.item)) return false;
    // The item goes before the event is raised, because playEvent saves a handed-over item at once
    // and needs a free slot for it: in a full inventory, the used item makes that room.
    game.deleteSelectPartsRoutine();
    if (use.flag) game.setIt(use.flag, use.value);
    if (use.event) game.playEvent(use.event);
    return true;
}

void later(DetailToolkit& game, float seconds, std::function<void()> then) {
    game.after(seconds, std::move(then));
}

void layView(DetailToolkit& game, const View& view) {
    if (view.picture) showPicture(game, view.picture, view.pictureFlag);
    // Stopping comes before the view's own sound and loop, which it would otherwise silence.
    if (view.stopsSounds) loom::director().sound().stopAll();
    if (view.sound) game.PlaySE(view.sound);
    if (view.loop) game.PlaySELoop(view.loop);
    show(game, view.message);
    for (const Spot& each : view.spots) {
        // The first unused entry ends the list, so a spot placed after a gap is never laid.
        if (each.to == 0) break;
        if (each.byFlag)
            spot(game, each.x1, each.y1, each.x2, each.y2, each.to, each.toWhenSet, each.byFlag);
        else
            spot(game, each.x1, each.y1, each.x2, each.y2, each.to);
    }
    layItem(game, view.item);
}

void lockPanel(DetailToolkit& game, int id) { game.makeLockPanel(id); }

std::vector<std::string> catalogueProblems() { return registry().problems; }

bool hasContent(int id) { return registry().entries.contains(id); }

std::vector<int> contentIds() {
    std::vector<int> ids;
    for (const auto& [id, entry] : registry().entries) ids.push_back(id);
    return ids;
}

}  // namespace detail_views

// The common steps run first so that content can override them: clearing the message bar
// afterwards would wipe the view's own message.
void BXGame::makeDetailView(int id) {
    setBottomBtn(false, true, false);
    setIt(keys::lastTag, id);
    makeText("", "");
    viewKind_ = ViewKind::detail;

    const auto& entries = detail_views::registry().entries;
    const auto found = entries.find(id);
    if (found == entries.end()) return;
    std::visit(
        [&](const auto* content) {
            using Kind = std::remove_cvref_t<decltype(*content)>;
            if constexpr (std::is_same_v<Kind, detail_views::View>)
                detail_views::layView(*this, *content);
            else if constexpr (std::is_same_v<Kind, detail_views::ItemAction>)
                detail_views::run(*this, *content);
            else
                content->build(*this, id);
        },
        found->second);
}

void BXGame::btnEachTouched(loom::Node& sender) {
    if (!passTouchGate()) return;
    const int tag = sender.tag();
    // Pick-up tags and view ids share one number range, and pick-ups are tried first, so a view
    // under a pick-up's tag cannot be opened by a tap.
    if (const items::PickUp* pickUp = items::pickUpOf(tag)) {
        getPartsRoutine(pickUp->key, tag, pickupOpensCloseUp);
        if (pickUp->removesBlink) deleteBlink();
        return;
    }
    makeDetailView(tag);
}
