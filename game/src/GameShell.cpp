// The game scene's furniture: set-up from the store, play time, the touch gate, the message
// bar and the bottom buttons.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "EventTimelines.h"
#include "Items.h"
#include "LockRows.h"
#include "MainViews.h"
#include "game/BXGame.h"
#include "game/Furniture.h"
#include "game/SceneLinks.h"
#include "loom/Director.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"
#include "state/Text.h"

SceneLinks& sceneLinks() {
    // Filled by the application at launch; freshStart() empties it. One per thread, as the
    // director.
    static thread_local SceneLinks links;
    return links;
}

namespace {

constexpr text::Pair welcomeMessage{.jp = "色んなところを調べてみよう。", .en = "Let's examine various places."};
constexpr text::Pair unsavedNotice{.jp = "進行を保存できません。終了すると失われます。",
                                   .en = "Progress cannot be saved: it is lost when the game ends."};
constexpr float unsavedNoticeSize = 18;
constexpr loom::Color3 unsavedNoticeColour{255, 96, 96};

// MakeTextCommon rotates through these by the tap count.
constexpr std::array<text::Pair, 3> idleMessages{{
    {.jp = "上のボタンからヒントが見られるみたいだ", .en = "It seems to can see a tip from the button above"},
    {.jp = "隅々まで探してみよう。", .en = "Let's search carefully"},
    {.jp = "", .en = ""},
}};

struct NavButtonLayout {
    BottomButtonTag tag;
    const char* picture;
    loom::Vec2 anchor;
    loom::Key key = loom::Key::none;  // the keyboard's key that taps it
};

constexpr NavButtonLayout leftButtonLayout{.tag = leftTag, .picture = "_btnLeft.png", .anchor = {0, 0}, .key = loom::Key::turnLeft};
constexpr NavButtonLayout rightButtonLayout{.tag = rightTag, .picture = "_btnRight.png", .anchor = {1, 0}, .key = loom::Key::turnRight};
constexpr NavButtonLayout backButtonLayout{.tag = backTag, .picture = "_btnDown.png", .anchor = {0.5f, 0.5f}, .key = loom::Key::back};
constexpr NavButtonLayout gearButtonLayout{.tag = gearTag, .picture = "_btnGear.png", .anchor = {0.5f, 0.5f}};

constexpr int lastRoom = 6;
constexpr int lastDirection = 3;
constexpr loom::Vec2 messageBarPosition{10, 830};
constexpr float inventoryBarY = 860;

}  // namespace

void addUnsavedNotice(loom::Node& screen, const BXData& saved) {
    if (saved.store().savesProgressNow()) return;
    const loom::Size visible = loom::director().visibleSize();
    auto notice = loom::Label::createWithSystemFont(text::choose(unsavedNotice), "Arial-BoldMT",
                                                    unsavedNoticeSize);
    notice->setAnchor({0.5f, 1});
    notice->setPosition(visible.width / 2, visible.height - 4);
    notice->setColor(unsavedNoticeColour);
    notice->enableShadow();
    screen.addChild(notice, z_order::unsavedNotice, unsavedNoticeName);
}

void refreshUnsavedNotice(loom::Node& screen, const BXData& saved) {
    const bool unsaved = !saved.store().savesProgressNow();
    if (const loom::Ref<loom::Node> notice = screen.childByName(unsavedNoticeName)) return notice->setVisible(unsaved);
    if (unsaved) addUnsavedNotice(screen, saved);
}

BXGame::BXGame(BXData data, LaunchRef launch) : DetailToolkit(data), launch_(std::move(launch)) {}

loom::Ref<loom::Scene> BXGame::createScene(BXData data, LaunchRef launch) {
    return makeScene<BXGame>(scene_names::game, gameLayerName, data, std::move(launch));
}

loom::Ref<loom::Scene> BXGame::createScene() {
    loom::Director& director = loom::director();
    return createScene(BXData(director.settings()), LaunchInfo::measured(director.visibleSize()));
}

loom::Ref<BXGame> BXGame::create(BXData data, LaunchRef launch) {
    return loom::makeInitialised<BXGame>(data, std::move(launch));
}

bool BXGame::init() {
    // The engine layer needs no initialisation of its own that could fail.
    scheduleUpdate();
    setupScreen();
    return true;
}

// An item shown in the close-up for a moment when the app stopped becomes what it was
// becoming (items::passingPictures).
static void finishPassingPictures(const BXData& data) {
    const std::string showing = data.strKey(keys::showingParts);
    for (const items::PassingPicture& passing : items::passingPictures()) {
        if (showing != passing.showing) continue;
        const std::vector<std::string> carried = data.getPartsArray();
        const auto found = std::find(carried.begin(), carried.end(), passing.showing);
        if (found != carried.end()) data.replacePartsAtIndex(static_cast<int>(found - carried.begin()), passing.becomes);
    }
}

// The parts panel's event records that the panel is complete 0.6 s after the last part went
// in; a game stopped in between finds the four parts in place, and no slot tap left that
// would raise the event again without first taking a part out.
static void finishPartsPanel(const BXData& data) {
    if (data.itKey(keys::k32PartsCorrect) != 0) return;
    const std::span<const int> answer = locks::answerOf(locks::partsPanel);
    for (std::size_t slot = 0; slot < keys::d32Slots.size(); ++slot)
        if (slot >= answer.size() || data.itKey(keys::d32Slots[slot]) != answer[slot]) return;
    data.setIt(keys::k32PartsCorrect, 1);
}

void BXGame::setupScreen() {
    const loom::Size screen = loom::director().visibleSize();

    launch_->playSecond.restart(itKey(keys::totalSecond));

    // Whatever was running or open when the app stopped is over now.
    finishPassingPictures(data());
    finishPartsPanel(data());
    setStr(keys::showingParts, "");
    clearSelection();
    setStr(keys::pastRoom, "");
    setStr(keys::newRoom, "");
    setIt(keys::isModalPartsShow, 0);
    setIt(keys::noTouch, 0);

    setDoorRDialsStart();

    dirIndex_ = itKey(keys::lastDirID);
    roomIndex_ = itKey(keys::lastRroomID);
    // A position no room has (a damaged store) would leave the player nowhere to go.
    if (roomIndex_ < 0 || roomIndex_ > lastRoom || dirIndex_ < 0 || dirIndex_ > lastDirection) {
        roomIndex_ = 0;
        dirIndex_ = 0;
    }

    if (itKey(keys::continuePlay) == 0) {
        if (const auto& makeHowTo = sceneLinks().howTo)
            if (loom::Ref<loom::Node> howTo = makeHowTo()) addChild(howTo, z_order::modalLayer);
        setIt(keys::continuePlay, 1);
    }

    if (isTallScreen(screen)) {
        auto banner = makeAdPicture(screen);
        banner->setHandler([this](loom::Node& sender, loom::TouchPhase phase) { btnTouched(sender, phase); });
        addChild(banner, z_order::banner, bannerTag);
    }

    messageLabel_ = loom::Label::createWithSystemFont("", "Arial-BoldItalicMT", 20);
    messageLabel_->setAnchor({0, 0});
    messageLabel_->setPosition(messageBarPosition);
    addChild(messageLabel_, z_order::messageBar);
    makeText(welcomeMessage);

    auto makeNavButton = [this](const NavButtonLayout& layout, loom::Vec2 position) {
        auto button = loom::ImageButton::create(layout.picture);
        button->setAnchor(layout.anchor);
        button->setPosition(position);
        button->setKey(layout.key);
        button->setHandler([this](loom::Node& sender, loom::TouchPhase phase) { btnTouched(sender, phase); });
        addChild(button, z_order::navButton, layout.tag);
        return button;
    };
    leftButton_ = makeNavButton(leftButtonLayout, {0, 100});
    rightButton_ = makeNavButton(rightButtonLayout, {screen.width, 100});
    backButton_ = makeNavButton(backButtonLayout, {screen.width / 2, 150});
    makeNavButton(gearButtonLayout, {45, 905});

    partsMenu_ = loom::Menu::create();
    partsMenu_->setPosition(0, inventoryBarY);
    for (int slot = 0; slot < inventorySlotCount; ++slot) {
        auto item = loom::MenuItemImage::create("_frame0.png", "_frame0.png",
                                                [this](loom::Node& sender) { partsIconTouched(sender); });
        item->setAnchor({0, 0});
        item->setPosition(static_cast<float>(slot + 1) * screen.width / 7, 0);
        item->setTag(slot);
        partsMenu_->addChild(item);
        partsSlots_[static_cast<std::size_t>(slot)] = item;
    }
    addChild(partsMenu_, z_order::inventoryBar);
    updatePartsFrameWhite();
    updatePartsIcons();

    makeText(welcomeMessage);
    makeMainView(3);
    addUnsavedNotice(*this, data());

    // The door's code was entered but the game stopped before the ending came: the door opens
    // again and the player leaves, as they were leaving (no hint is left to give in the house).
    if (Yes(keys::k32Clear)) playEvent(events::escape);
}

void BXGame::update(float dt) {
    // The last frame's save decides: the notice comes while saving fails and goes once it works.
    refreshUnsavedNotice(*this, data());
    launch_->playSecond.advance(dt);
    setIt(keys::totalSecond, launch_->playSecond.wholeSeconds());
}

double BXGame::secondsToNextUpdate() const {
    const double played = launch_->playSecond.seconds();
    return std::floor(played) + 1 - played;
}

void BXGame::makeText(const char* jpText, const char* enText) { makeText({.jp = jpText, .en = enText}); }

void BXGame::makeText(const text::Pair& message) {
    if (messageLabel_) messageLabel_->setText(text::choose(message));
}

void BXGame::MakeTextCommon() {
    const int count = itKey(keys::touchCnt);
    // A count that went negative in a damaged store still picks one of the three.
    const int turn = ((count % 3) + 3) % 3;
    const text::Pair& message = idleMessages[static_cast<std::size_t>(turn)];
    makeText(message);
}

void BXGame::setBottomBtn(bool left, bool back, bool right) {
    if (leftButton_) leftButton_->setVisible(left);
    if (backButton_) backButton_->setVisible(back);
    if (rightButton_) rightButton_->setVisible(right);
}

void BXGame::makeBottomBtn() {
    const BottomButtons buttons = bottomButtonsAt(viewCode());
    setBottomBtn(buttons.left, buttons.back, buttons.right);
}

bool BXGame::purgeCacheAndAllowTap() {
    loom::director().purgeCachedData();
    if (Yes(keys::isModalPartsShow)) return false;
    if (Yes(keys::noTouch)) return false;
    return true;
}

void BXGame::countTap() { data().countUp(keys::touchCnt); }

bool BXGame::passTouchGate() {
    if (!purgeCacheAndAllowTap()) return false;
    countTap();
    return true;
}
