// The item close-up: one carried item shown large over the darkened scene, the picture
// rules that work it (the drone's cover, the memo, the one combination), and the item
// descriptions of the message bar.
#include <algorithm>
#include <string>

#include "Items.h"
#include "game/BXGame.h"
#include "game/Furniture.h"
#include "game/SceneNames.h"
#include "loom/Action.h"
#include "loom/Director.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"

namespace {

namespace pictures = items::pictures;

constexpr float panelSide = 480;
constexpr float panelBottom = 220;
constexpr double batteryOnDelay = 1.0;
// Long enough that the tap which closed the panel cannot reach a hotspot underneath.
constexpr double releaseDelay = 0.2;

}  // namespace

void BXGame::showModalPartsView() {
    setIt(keys::isModalPartsShow, 1);
    // Only one close-up at a time: a new one replaces any that is still open.
    removeChildByName(layer_names::closeUp);

    const loom::Size screen = launch_->winSize;
    loom::Ref<loom::ColorLayer> shade = loom::ColorLayer::create({0, 0, 0, modalShadeAlpha}, screen);
    shade->setPosition(0, 0);
    // Nothing below the panel sees a tap; the inventory bar lies above and stays live.
    claimEveryTouch(*shade);

    loom::Ref<loom::ImageButton> pictureButton = loom::ImageButton::create("UpBack.png");
    pictureButton->setNineSlice(true);
    pictureButton->setContentSize({panelSide, panelSide});
    pictureButton->setPressZoom(false);
    pictureButton->setAnchor({0.5f, 0});
    pictureButton->setPosition(screen.width * 0.5f, panelBottom);
    pictureButton->setHandler([this](loom::Node& sender, loom::TouchPhase phase) { modalPartsTouched(sender, phase); });

    loom::Ref<loom::ImageButton> closeButton = loom::ImageButton::create("_btnClose.png");
    closeButton->setPosition(0.95f * panelSide, -0.07f * panelSide);
    closeButton->setKey(loom::Key::back);
    closeButton->setHandler([this](loom::Node& sender, loom::TouchPhase phase) { modalCloseTouched(sender, phase); });

    modalPartsSprite_ = loom::Sprite::create(strKey(keys::showingParts));
    modalPartsSprite_->setPosition(panelSide / 2, panelSide / 2);

    pictureButton->addChild(closeButton, 1, close_up_tags::closeButton);
    pictureButton->addChild(modalPartsSprite_);
    shade->addChild(pictureButton, 1, close_up_tags::pictureButton);
    addChild(shade, z_order::closeUp, std::string(layer_names::closeUp));
}

void BXGame::deleteModalPartsView() {
    loom::director().purgeCachedData();
    const loom::Ref<loom::Node> shade = childByName(layer_names::closeUp);
    if (!shade) return;
    shade->removeFromParent();
    modalPartsSprite_.reset();
    showingPartsIndex_ = noSlot;
    setStr(keys::showingParts, "");
    clearSelection();
    updatePartsFrameWhite();

    // A close-up opened and closed again within the pause restarts it: only the release
    // of the latest closing counts, and none while a close-up is open.
    const int closing = ++closeUpsClosed_;
    runAction(loom::sequence(loom::delay(releaseDelay), loom::callback([this, closing] {
                                 if (closing == closeUpsClosed_ && !childByName(layer_names::closeUp))
                                     setIt(keys::isModalPartsShow, 0);
                             })));
}

void BXGame::modalPartsTouched(loom::Node& /*sender*/, loom::TouchPhase phase) {
    if (phase != loom::TouchPhase::began || Yes(keys::noTouch)) return;
    const std::string shown = strKey(keys::showingParts);
    const std::string selected = selectedEntry();

    if (shown == pictures::droneCoverOpen && selected == pictures::battery) {
        setIt(keys::noTouch, 1);
        combineRoutine(pictures::droneBatteryIn);
        PlaySE("BatteryInset");
        runAction(loom::sequence(loom::delay(batteryOnDelay), loom::callback([this] {
                                     updateModalView(pictures::droneReady);
                                     PlaySE("BatteryOn");
                                     setIt(keys::noTouch, 0);
                                 })));
    } else if (shown == pictures::drone) {
        updateModalView(pictures::droneCoverAjar);
    } else if (shown == pictures::droneCoverAjar) {
        updateModalView(pictures::droneCoverOpen);
        PlaySE("openSmallCover");
    } else if (shown == pictures::droneCoverOpen) {
        updateModalView(pictures::drone);
    } else if (shown == pictures::droneBatteryIn) {
        // Only a power-up cut short by leaving the game leaves this picture behind (during
        // the second itself taps are locked out); without this the drone could never fly.
        updateModalView(pictures::droneReady);
        PlaySE("BatteryOn");
    }

    if (shown == pictures::memoFolded) {
        updateModalView(pictures::memoOpen);
        PlaySE("PaperOpen02");
        makeText("メモだ、何も書いていないな。", "It's a note, nothing is written.");
    }
}

void BXGame::modalCloseTouched(loom::Node& /*sender*/, loom::TouchPhase phase) {
    if (phase != loom::TouchPhase::began || Yes(keys::noTouch)) return;
    PlaySE("fClick_01");
    deleteModalPartsView();
    MakeTextCommon();
}

void BXGame::updateModalView(const std::string& picture) {
    PlaySE("s_updateModal01");
    data().replacePartsAtIndex(showingPartsIndex_, picture);
    if (modalPartsSprite_) modalPartsSprite_->setTexture(picture);
    setStr(keys::showingParts, picture);
    clearSelection();
    updateFrameAndIcon(showingPartsIndex_);
}

void BXGame::combineRoutine(const std::string& picture) {
    // The higher index goes first, so that the lower one still names its item; one index
    // given twice is one item, removed once.
    const int higher = std::max(showingPartsIndex_, selectedSlot_);
    const int lower = std::min(showingPartsIndex_, selectedSlot_);
    data().removePartsAtIndex(higher);
    if (lower != higher) data().removePartsAtIndex(lower);
    data().addPartsToPartsArray(picture);
    if (modalPartsSprite_) modalPartsSprite_->setTexture(picture);
    setStr(keys::showingParts, picture);
    clearSelection();
    updateFrameAndIcon(data().getPartsArrayCount() - 1);
}

void BXGame::MakeItemText(const std::string& key) {
    if (const text::Pair* description = items::descriptionOf(key)) makeText(*description);
}

std::optional<std::string> BXGame::closeUpPicture() const {
    if (!modalPartsSprite_ || !childByName(layer_names::closeUp)) return std::nullopt;
    return modalPartsSprite_->pictureName();
}
