/*
 * Shows the settings menu as a modal layer over the game. init() refreshes the play time, prepares
 * the share text and lays out a grid of four buttons, three more buttons and the store icons. The
 * buttons all report to touchEvent(), which acts on the tag: it opens a further layer on top,
 * changes the scene, calls out to the platform or closes the menu. The texts it shares are those
 * prepared when the menu was opened.
 */
#include "screens/BXSet.h"

#include <string>

#include "ScreenSupport.h"
#include "game/SceneLinks.h"
#include "game/SceneNames.h"
#include "platform/BXNative.h"
#include "screens/BXConfirmReset.h"
#include "screens/BXHowTo.h"
#include "screens/CaptionedGrid.h"
#include "screens/StoreIcons.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"
#include "tg_config.h"

namespace {

constexpr screens::CaptionedCells menuButtonLayouts{{
    {.tag = set_tags::hint, .picture = "lamp02.png", .caption = {.jp = "ヒント", .en = "Hint"}},
    {.tag = set_tags::howToPlay, .picture = "howTo02.png", .caption = {.jp = "遊び方", .en = "How to Play"}},
    {.tag = set_tags::review, .picture = "review02.png", .caption = {.jp = "レビュー", .en = "Review"}},
    {.tag = set_tags::reset, .picture = "reset02.png", .caption = {.jp = "リセット", .en = "Reset"}},
}};

constexpr text::Pair menuTitle{.jp = "設定", .en = "Set"};

// Arguments: twTitle, "touchCnt", "helpWatch", "playtime", the download link, the hashtag text.
constexpr text::Pair tweetTextPlayingFormat{
    .jp = "誰かここから出して！\n%s\nタップ%d回\nヒント閲覧：%d回\nプレイ時間：%s\nDL→%s %s",
    .en = "Let me Out!\n%s\n%dtap, \nHint %dview, \nTime：%s\nDL→%s %s",
};

// The two rows stand at y = 750 and y = 550.
constexpr screens::CaptionedGridLook menuGridLook{.frame = "UI_slice02.png", .topRowY = 750, .rowStep = 200};
// Over the menu itself.
constexpr int sublayerZOrder = 100;
constexpr double homeFadeSeconds = 1.0;

// The argument order has to match both language formats, since a printf-style format cannot check
// it. With 12 touches and 3 hints, the English text contains "12tap" and "Hint 3view".
std::string formatTweetTextPlaying(const LaunchInfo& launch, int touches, int hintsViewed, const std::string& time) {
    return text::format(text::choose(tweetTextPlayingFormat), launch.twTitle.c_str(), touches, hintsViewed, time.c_str(),
                        config::thisAppRedirectURL, launch.hashTag_.c_str());
}

}  // namespace

loom::Ref<BXSet> BXSet::create(BXData data, LaunchRef launch) {
    return loom::makeInitialised<BXSet>(data, std::move(launch));
}

bool BXSet::init() {
    // Sets the content size that the next line reads, so it comes before any layout.
    loom::Ref<loom::ColorLayer> cover = coverScreen(layer_names::settings);
    const loom::Size screen = contentSize();

    launch_->playtime = data().CalculatePlayTime();

    captions = screens::captionsOf(menuButtonLayouts);
    // Formatted once, here. Reopening the menu builds a new layer and so brings the numbers up to
    // date.
    launch_->tweetTextPlaying = formatTweetTextPlaying(*launch_, itKey(keys::touchCnt), itKey(keys::helpWatch), strKey(keys::playtime));

    const float topRow = screen.height * 0.9f - static_cast<float>(launch_->headerAdheight);

    auto title = loom::Label::createWithSystemFont(text::choose(menuTitle), "Arial-BoldItalicMT", 50);
    title->setPosition(screen.width * 0.5f, topRow);
    cover->addChild(title);

    auto handler = [this](loom::Node& sender, loom::TouchPhase phase) { touchEvent(sender, phase); };

    // The grid goes on this layer, not on the cover. Its buttons have z-order 2 and the cover has
    // 1, so they are drawn above the shade and everything the cover holds.
    menuButtons = screens::layCaptionedGrid(*this, menuButtonLayouts, captions, menuGridLook, handler);

    struct CornerButton {
        const char* picture;
        loom::Vec2 position;
        int zOrder, tag;
        // Buttons without a key keep none, which lets the loop below call setKey() for each row.
        loom::Key key = loom::Key::none;
    };
    // The z-orders here rank the buttons among the children of the cover, not against the grid.
    const CornerButton cornerButtons[] = {
        {.picture = "_btnClose.png", .position = {screen.width * 0.9f, topRow}, .zOrder = 0, .tag = set_tags::close, .key = loom::Key::back},
        {.picture = "_btnHouse.png", .position = {screen.width * 0.1f, topRow}, .zOrder = 0, .tag = set_tags::home},
        {.picture = "sns1.png", .position = {screen.width * 0.5f, 350}, .zOrder = 2, .tag = set_tags::share},
    };
    for (const CornerButton& corner : cornerButtons) {
        auto button = loom::ImageButton::create(corner.picture);
        button->setPosition(corner.position);
        button->setKey(corner.key);
        button->setHandler(handler);
        cover->addChild(button, corner.zOrder, corner.tag);
    }

    auto moreApps = loom::Label::createWithSystemFont("More Apps", "Arial", 25);
    moreApps->setAnchor({0, 0});
    moreApps->setPosition(30, 270);
    cover->addChild(moreApps);

    auto icons = screens::makeStoreIcons(set_tags::firstStoreIcon, launch_);
    icons->setPosition(16, 180);
    cover->addChild(icons, 1);
    return true;
}

void BXSet::touchEvent(loom::Node& sender, loom::TouchPhase type) {
    if (type != loom::TouchPhase::began) return;
    // The close button takes the layer's last owner; it must outlive this call.
    const loom::Ref<BXSet> keepAlive = self<BXSet>();
    screens::playClick();
    loom::Director& director = loom::director();
    switch (sender.tag()) {
        case set_tags::hint:
            // The hint screen opens at once, whether or not a video started.
            if (UnityAdsIsReady(rewardedVideoPlacement)) UnityAdsShow(rewardedVideoPlacement);
            // The link may be unset and the scene it makes may be null; the menu stays open in
            // both cases.
            if (const auto& makeHint = sceneLinks().hint)
                if (auto hint = makeHint()) director.replaceScene(hint);
            break;
        case set_tags::howToPlay:
            // The new layer becomes a child of the menu, so closing it brings the player back
            // here, and removing the menu removes it as well.
            if (auto howTo = BXHowTo::create(launch_)) addChild(howTo, sublayerZOrder);
            break;
        case set_tags::review: BXNative::openUrl(launch_->ThisAppUrl); break;
        case set_tags::reset:
            if (auto confirm = BXConfirmReset::create(data(), launch_)) addChild(confirm, sublayerZOrder);
            break;
        // Unlike the home button of the ending, this one leaves the saved data as it is.
        case set_tags::home:
            if (const auto& makeTitle = sceneLinks().title)
                if (auto title = makeTitle()) director.replaceSceneWithFade(title, homeFadeSeconds);
            BXNative::showInterstitial();
            break;
        case set_tags::close: removeFromParent(); break;
        case set_tags::share:
            // The pointer from the temporary strKey() result stays valid until the call has
            // returned.
            BXNative::sendTweet(launch_->tweetTextPlaying.c_str(), "twitterImg_s.jpg", strKey(keys::tweetTitleImg).c_str());
            break;
        default: break;
    }
}
