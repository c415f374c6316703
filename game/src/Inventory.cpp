// The inventory bar: picking up, selecting, using up, and drawing the six slots. The list
// itself lives in the store (BXData) and is read afresh on every use.
#include <algorithm>
#include <string>
#include <vector>

#include "game/BXGame.h"
#include "loom/Sprite.h"
#include "state/BXData.h"
#include "state/Keys.h"

namespace {

constexpr int frameZOrder = 1009;
constexpr int iconZOrder = 1010;
constexpr loom::Vec2 slotCentre{45, 45};
constexpr float iconScale = 1.0f / 6;

constexpr const char* emptyFrame = "_frame0.png";
constexpr const char* filledFrame = "_frame1.png";
constexpr const char* highlightFrame = "_frame2.png";

constexpr const char* fullJp = "もうこれ以上アイテムを持てないようだ。";
constexpr const char* fullEn = "can not hold any more items .";

std::vector<std::string> inventory(const BXGame& game) { return game.data().getPartsArray(); }

// Shared by both pick-ups: true (and the refusal shown) when no slot is free.
bool refusedAsFull(BXGame& game) {
    if (game.data().getPartsArrayCount() < inventorySlotCount) return false;
    game.PlaySE("error01");
    game.makeText(fullJp, fullEn);
    return true;
}

}  // namespace

void BXGame::getPartsRoutine(const std::string& key, int tag, int pickupMode) {
    if (refusedAsFull(*this)) return;
    MakeItemText(key);
    if (const loom::Ref<loom::Node> picture = currentPicture()) {
        picture->removeChildByName(key);
        picture->removeChildByTag(tag);
    }
    setIt(key, 1);
    addToInventory(key, pickupMode == pickupOpensCloseUp);
}

void BXGame::getPartsRoutine(const std::string& key) {
    if (refusedAsFull(*this)) return;
    addToInventory(key, false);
}

void BXGame::addToInventory(const std::string& key, bool opensCloseUp) {
    const std::string entry = pictureOfItemKey(key);
    setStr(keys::showingParts, entry);
    clearSelection();
    data().addPartsToPartsArray(entry);
    if (opensCloseUp) return showNewItem(data().getPartsArrayCount() - 1);
    PlaySE("getUsualParts01");
    updatePartsFrame(showingPartsIndex_);
    updatePartsIcons();
}

void BXGame::showNewItem(int slot) {
    PlaySE("decision4");
    showingPartsIndex_ = slot;
    setIt(keys::isModalPartsShow, 1);
    showModalPartsView();
    updatePartsFrame(showingPartsIndex_);
    updatePartsIcons();
}

std::string BXGame::selectedEntry() const { return strKey(keys::selectedParts); }

void BXGame::select(int slot, const std::string& entry) {
    selectedSlot_ = slot;
    setStr(keys::selectedParts, entry);
}

void BXGame::clearSelection() {
    setStr(keys::selectedParts, "");
    selectedSlot_ = noSlot;
}

void BXGame::deleteSelectPartsRoutine() {
    // The index and the saved selection always name the same entry; should they ever part,
    // the entry the player selected by name is the one used up, never a neighbour.
    const std::vector<std::string> parts = inventory(*this);
    const std::string selected = selectedEntry();
    int index = selectedSlot_;
    if (index < 0 || index >= static_cast<int>(parts.size()) || parts[index] != selected) {
        const auto found = std::find(parts.begin(), parts.end(), selected);
        index = found == parts.end() ? noSlot : static_cast<int>(found - parts.begin());
    }
    if (index != noSlot) data().removePartsAtIndex(index);
    clearSelection();
    updatePartsFrameWhite();
    updatePartsIcons();
}

void BXGame::partsIconTouched(loom::Node& sender) {
    if (Yes(keys::noTouch)) return;
    const int slot = sender.tag();
    const std::vector<std::string> parts = inventory(*this);
    if (slot < 0 || slot >= static_cast<int>(parts.size())) return;
    const std::string& entry = parts[slot];

    PlaySE("s_partsIconTouch01");
    MakeItemText(itemKeyOfPicture(entry));
    if (slot == selectedSlot_) {
        deleteModalPartsView();
        setIt(keys::isModalPartsShow, 1);
        showingPartsIndex_ = slot;
        setStr(keys::showingParts, entry);
        clearSelection();
        showModalPartsView();
    } else {
        select(slot, entry);
        updatePartsFrame(slot);
    }
}

void BXGame::updatePartsFrameWhite() { updatePartsFrame(noSlot); }

void BXGame::updatePartsFrame(int h) {
    const int count = data().getPartsArrayCount();
    for (int slot = 0; slot < inventorySlotCount; ++slot) {
        const loom::Ref<loom::MenuItemImage>& item = partsSlots_[slot];
        if (!item) continue;
        item->removeChildByTag(slot_tags::firstFrame + slot);
        const char* picture = slot == h ? highlightFrame : (slot < count ? filledFrame : emptyFrame);
        loom::Ref<loom::Sprite> frame = loom::Sprite::create(picture);
        frame->setPosition(slotCentre);
        item->addChild(std::move(frame), frameZOrder, slot_tags::firstFrame + slot);
    }
}

void BXGame::updatePartsIcons() {
    for (int slot = 0; slot < inventorySlotCount; ++slot)
        if (partsSlots_[slot]) partsSlots_[slot]->removeChildByTag(slot_tags::firstIcon + slot);
    // A store holding more entries than slots (edited by hand, or from an older build) must
    // not reach past the bar; the extra entries are simply not drawn.
    const std::vector<std::string> parts = inventory(*this);
    const int drawn = std::min(static_cast<int>(parts.size()), inventorySlotCount);
    for (int slot = 0; slot < drawn; ++slot) {
        if (!partsSlots_[slot]) continue;
        loom::Ref<loom::Sprite> icon = loom::Sprite::create(parts[slot]);
        icon->setPosition(slotCentre);
        icon->setScale(iconScale);
        partsSlots_[slot]->addChild(std::move(icon), iconZOrder, slot_tags::firstIcon + slot);
    }
}

void BXGame::updateFrameAndIcon(int index) {
    updatePartsFrame(index);
    updatePartsIcons();
    showingPartsIndex_ = index;
}
