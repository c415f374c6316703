// The game scene's furniture: set-up from the store, play time, the touch gate, the message
// bar and the bottom buttons.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "MainViews.h"
#include "game/BXGame.h"
#include "game/SceneLinks.h"
#include "loom/Director.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"

SceneLinks& sceneLinks() {
    static SceneLinks links;
    return links;
}

namespace {

struct MessagePair {
    const char* jp;
    const char* en;
};

constexpr MessagePair welcomeMessage{.jp = "色んなところを調べてみよう。", .en = "Let's examine various places."};

// MakeTextCommon rotates through these by the tap count.
constexpr std::array<MessagePair, 3> idleMessages{{
    {.jp = "上のボタンからヒントが見られるみたいだ", .en = "It seems to can see a tip from the button above"},
    {.jp = "隅々まで探してみよう。", .en = "Let's search carefully"},
    {.jp = "", .en = ""},
}};

struct NavButtonLayout {
    BottomButtonTag tag;
    const char* picture;
    loom::Vec2 anchor;
};

constexpr NavButtonLayout leftButtonLayout{.tag = leftTag, .picture = "_btnLeft.png", .anchor = {0, 0}};
constexpr NavButtonLayout rightButtonLayout{.tag = rightTag, .picture = "_btnRight.png", .anchor = {1, 0}};
constexpr NavButtonLayout backButtonLayout{.tag = backTag, .picture = "_btnDown.png", .anchor = {0.5f, 0.5f}};
constexpr NavButtonLayout gearButtonLayout{.tag = gearTag, .picture = "_btnGear.png", .anchor = {0.5f, 0.5f}};

constexpr float tallScreenHeight = 960;
constexpr int lastRoom = 6;
constexpr int lastDirection = 3;
constexpr loom::Vec2 messageBarPosition{10, 830};
constexpr float inventoryBarY = 860;

bool japanese() { return loom::director().device().language == loom::Language::japanese; }

}  // namespace

BXGame::BXGame() = default;

loom::Ref<loom::Scene> BXGame::createScene() {
    loom::Ref<loom::Scene> scene = loom::Scene::create();
    scene->setName(std::string(scene_names::game));
    if (loom::Ref<BXGame> layer = create()) scene->addChild(layer, 0, "base");
    return scene;
}

loom::Ref<BXGame> BXGame::create() { return loom::makeInitialised<BXGame>(); }

bool BXGame::init() {
    // The engine layer needs no initialisation of its own that could fail.
    scheduleUpdate();
    setupScreen();
    return true;
}

// The close-up shows the drone as "p_drone4.png" for the second after the battery goes in,
// and nothing accepts that picture: a game stopped within that second (the close-up still
// showing it) resumes with the powered drone.
static void finishDronePowerUp() {
    if (BXData::shared().strKey(keys::showingParts) != "p_drone4.png") return;
    const std::vector<std::string> carried = BXData::shared().getPartsArray();
    const auto poweringUp = std::ranges::find(carried, "p_drone4.png");
    if (poweringUp != carried.end())
        BXData::shared().replacePartsAtIndex(static_cast<int>(poweringUp - carried.begin()), "p_drone5.png");
}

void BXGame::setupScreen() {
    const loom::Size screen = loom::director().visibleSize();

    playSecond = static_cast<float>(itKey(keys::totalSecond));

    // Whatever was running or open when the app stopped is over now.
    finishDronePowerUp();
    setStr(keys::showingParts, "");
    setStr(keys::selectedParts, "");
    setStr(keys::pastRoom, "");
    setStr(keys::newRoom, "");
    setIt(keys::isModalPartsShow, 0);
    setIt(keys::noTouch, 0);

    setDoorRDialsStart();

    dirIndex = itKey(keys::lastDirID);
    roomIndex = itKey(keys::lastRroomID);
    // A position no room has (a damaged store) would leave the player nowhere to go.
    if (roomIndex < 0 || roomIndex > lastRoom || dirIndex < 0 || dirIndex > lastDirection) {
        roomIndex = 0;
        dirIndex = 0;
    }

    if (itKey(keys::continuePlay) == 0) {
        if (const auto& makeHowTo = sceneLinks().howTo)
            if (loom::Ref<loom::Node> howTo = makeHowTo()) addChild(howTo, z_order::modalLayer);
        setIt(keys::continuePlay, 1);
    }

    if (screen.height > tallScreenHeight) {
        auto banner = loom::ImageButton::create(japanese() ? "ad01jp.jpg" : "ad01en.jpg");
        banner->setPosition(screen.width / 2, screen.height - 140);
        banner->setHandler([this](loom::Node& sender, loom::TouchPhase phase) { btnTouched(sender, phase); });
        addChild(banner, z_order::banner, bannerTag);
    }

    messageLabel = loom::Label::createWithSystemFont("", "Arial-BoldItalicMT", 20);
    messageLabel->setAnchor({0, 0});
    messageLabel->setPosition(messageBarPosition);
    addChild(messageLabel, z_order::messageBar);
    makeText(welcomeMessage.jp, welcomeMessage.en);

    auto makeNavButton = [this](const NavButtonLayout& layout, loom::Vec2 position) {
        auto button = loom::ImageButton::create(layout.picture);
        button->setAnchor(layout.anchor);
        button->setPosition(position);
        button->setHandler([this](loom::Node& sender, loom::TouchPhase phase) { btnTouched(sender, phase); });
        addChild(button, z_order::navButton, layout.tag);
        return button;
    };
    leftButton = makeNavButton(leftButtonLayout, {0, 100});
    rightButton = makeNavButton(rightButtonLayout, {screen.width, 100});
    backButton = makeNavButton(backButtonLayout, {screen.width / 2, 150});
    makeNavButton(gearButtonLayout, {45, 905});

    partsMenu = loom::Menu::create();
    partsMenu->setPosition(0, inventoryBarY);
    for (int slot = 0; slot < inventorySlotCount; ++slot) {
        auto item = loom::MenuItemImage::create("_frame0.png", "_frame0.png",
                                                [this](loom::Node& sender) { partsIconTouched(sender); });
        item->setAnchor({0, 0});
        item->setPosition(static_cast<float>(slot + 1) * screen.width / 7, 0);
        item->setTag(slot);
        partsMenu->addChild(item);
        partsSlots[static_cast<std::size_t>(slot)] = item;
    }
    addChild(partsMenu, z_order::inventoryBar);
    updatePartsFrameWhite();
    updatePartsIcons();

    makeText(welcomeMessage.jp, welcomeMessage.en);
    makeMainView(3);
}

void BXGame::update(float dt) {
    playSecond += dt;
    setIt(keys::totalSecond, static_cast<int>(playSecond));
}

double BXGame::secondsToNextUpdate() const {
    const double played = playSecond;
    return std::floor(played) + 1 - played;
}

void BXGame::makeText(const char* jpText, const char* enText) {
    if (!messageLabel) return;
    const char* text = japanese() ? jpText : enText;
    messageLabel->setText(text ? text : "");
}

void BXGame::MakeTextCommon() {
    const int count = itKey(keys::touchCnt);
    // A count that went negative in a damaged store still picks one of the three.
    const int turn = ((count % 3) + 3) % 3;
    const MessagePair& message = idleMessages[static_cast<std::size_t>(turn)];
    makeText(message.jp, message.en);
}

void BXGame::setBottomBtn(bool left, bool back, bool right) {
    if (leftButton) leftButton->setVisible(left);
    if (backButton) backButton->setVisible(back);
    if (rightButton) rightButton->setVisible(right);
}

void BXGame::makeBottomBtn() {
    const BottomButtons buttons = bottomButtonsAt(viewCode());
    setBottomBtn(buttons.left, buttons.back, buttons.right);
}

bool BXGame::tapAllowed() {
    loom::director().purgeCachedData();
    if (Yes(keys::isModalPartsShow)) return false;
    if (Yes(keys::noTouch)) return false;
    return true;
}

void BXGame::countTap() { setIt(keys::touchCnt, itKey(keys::touchCnt) + 1); }

bool BXGame::passTouchGate() {
    if (!tapAllowed()) return false;
    countTap();
    return true;
}
