/*
 * Lays out the title screen and answers its touches. init() gives the ad picture, START and share
 * one common handler, which leads to touchEvent(), where the sender's tag decides what happens.
 * The subtitle, store links and share texts come from the launch record and the saved keys, so
 * BXLoad::init() has to run before this layer is built.
 */
#include "app/BXTitle.h"

#include <string>

#include "app/BXLoad.h"
#include "game/BXGame.h"
#include "game/Furniture.h"
#include "game/SceneNames.h"
#include "loom/Director.h"
#include "loom/Label.h"
#include "loom/Sprite.h"
#include "platform/BXNative.h"
#include "screens/StoreIcons.h"
#include "state/Effects.h"
#include "state/Globals.h"
#include "state/Keys.h"

namespace {

constexpr double startFadeSeconds = 1.0;

// The position is where the label's {0, 0} anchor goes, not its centre.
struct TitleLabel {
    const char* font;
    float size;
    loom::Vec2 position;
};
constexpr TitleLabel gameName{.font = "Arial-BoldItalicMT", .size = 85, .position = {20, 320}};
constexpr TitleLabel subtitle{.font = "Arial-ItalicMT", .size = 35, .position = {30, 410}};
constexpr TitleLabel moreApps{.font = "Arial", .size = 25, .position = {30, 300}};

}  // namespace

loom::Ref<loom::Scene> BXTitle::createScene(BXData data, LaunchRef launch) {
    return makeScene<BXTitle>(scene_names::title, {}, data, std::move(launch));
}

loom::Ref<BXTitle> BXTitle::create(BXData data, LaunchRef launch) {
    return loom::makeInitialised<BXTitle>(data, std::move(launch));
}

bool BXTitle::init() {
    const loom::Size screen = loom::director().visibleSize();
    setColor(loom::colors::white);
    setOpacity(255);
    setContentSize(screen);

    // Each of the three widgets gets a copy holding a bare this. That suits children of the layer;
    // a widget that could outlive the layer must not be given it.
    auto handler = [this](loom::Node& sender, loom::TouchPhase phase) { touchEvent(sender, phase); };

    if (isTallScreen(screen)) {
        auto adPicture = makeAdPicture(screen);
        adPicture->setHandler(handler);
        addChild(adPicture, 2, title_tags::adPicture);
    }
    // Stored in the shared launch record, so other holders of the same record see the value too.
    // It is set on every screen, tall or not.
    launch_->headerAdheight = bannerBandFor(screen);

    auto titlePicture = loom::Sprite::create("titleFull.jpg");
    titlePicture->setAnchor({0, 0});
    titlePicture->setPosition(0, 0);
    titlePicture->setScale(scaleRate);
    addChild(titlePicture, 0);

    auto addLabel = [this](const std::string& text, const TitleLabel& look, loom::Color3 colour) {
        auto label = loom::Label::createWithSystemFont(text, look.font, look.size);
        label->setAnchor({0, 0});
        label->setPosition(look.position);
        label->setColor(colour);
        addChild(label);
    };
    addLabel("Tessel Grove", gameName, loom::colors::white);
    // addLabel takes a std::string, which cannot be made from a null pointer, so an unset subtitle
    // becomes an empty label.
    addLabel(launch_->subTitle ? launch_->subTitle : "", subtitle, loom::colors::white);

    auto share = loom::ImageButton::create("sns1.png");
    share->setAnchor({0, 0});
    share->setPosition(540, 340);
    share->setHandler(handler);
    addChild(share, 2, title_tags::share);

    auto start = loom::ImageButton::create("UI_slice01.png");
    start->setNineSlice(true);
    start->setContentSize({640, 80});
    start->setTitle("START");
    start->setTitleColor(loom::colors::white);
    start->setTitleFontSize(50);
    start->setAnchor({0.5f, 0});
    // Half anchor on half the width centres the button: on a screen 640 wide, x is 320 and the 640
    // wide button runs from 0 to 640.
    start->setPosition(screen.width * 0.5f, 100);
    start->setHandler(handler);
    addChild(start, 2, title_tags::start);

    addLabel("More Apps", moreApps, loom::colors::white);

    // The seven icons take tags 3 to 9, right below share's 10, so an eighth would repeat share's
    // tag. They are not given the layer's handler, and touchEvent() has no case for them.
    auto icons = screens::makeStoreIcons(title_tags::firstStoreIcon, launch_);
    icons->setPosition(16, 210);
    addChild(icons, 1);
    addUnsavedNotice(*this, data());
    return true;
}

void BXTitle::PlaySE(const std::string& name) { playEffect(name); }

void BXTitle::touchEvent(loom::Node& sender, loom::TouchPhase type) {
    // A single tap passes through several phases; acting on more than one could open the address
    // or send the tweet twice.
    if (type != loom::TouchPhase::began) return;
    PlaySE("fClick_01");
    switch (sender.tag()) {
        case title_tags::start:
            // If the game scene cannot be made, the title stays and START can be pressed again.
            if (auto game = BXGame::createScene(data(), launch_)) loom::director().replaceSceneWithFade(game, startFadeSeconds);
            break;
        case title_tags::share:
            // BXLoad::init() saved the text and the title picture's name in the language chosen at
            // that launch; "twitterImg_s.jpg" is the same for both languages.
            BXNative::sendTweet(strKey(keys::tweetTextNomal).c_str(), "twitterImg_s.jpg", strKey(keys::tweetTitleImg).c_str());
            break;
        case title_tags::adPicture: BXNative::openUrl(launch_->iconUrl(0)); break;
        default: break;
    }
}
