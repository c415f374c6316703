/*
 * Shows the ending: a timed reveal of the player's results, then a question about a review, then a
 * small menu. init() formats the texts into the shared launch_ record and schedules the reveal as
 * delayed actions. touchEvent() moves the screen on by tag: Next swaps the results for the
 * question, and either answer goes through DeleteAskReviewAndShowSet(), which puts up the menu
 * grid. The stages clear each other away by tag, so the tag ranges and the reveal timing have to
 * agree.
 */
#include "screens/BXEnd.h"

#include "ScreenSupport.h"
#include "game/Furniture.h"
#include "game/SceneLinks.h"
#include "game/SceneNames.h"
#include "loom/Action.h"
#include "platform/BXNative.h"
#include "screens/BXConfirmReset.h"
#include "screens/CaptionedGrid.h"
#include "screens/StoreIcons.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"
#include "tg_config.h"

namespace {

struct EndTexts {
    text::Pair thankYou, detail0, detail1, detail2, detail3, tweet, askReview, yesReview, noReview, watchAd;
};
// Each format takes the same arguments in the same order in both languages, because init() passes
// one argument list whichever text is chosen.
constexpr EndTexts endTexts{
    .thankYou = {.jp = "最後まで遊んでいただき\nありがとうございました！", .en = "Thank you for playing!"},
    // After "Tap": an ideographic space and an ordinary one, so the colons line up.
    .detail0 = {.jp = "タップ回数：%d回", .en = "Tap\u3000 ：%d times"},
    .detail1 = {.jp = "ヒント閲覧：%d回", .en = "Hint   ：%d times"},
    .detail2 = {.jp = "プレイ時間：%s", .en = "play time：%s"},
    .detail3 = {.jp = "でクリアしました！", .en = "cleared !"},
    // Arguments: twTitle, "touchCnt", "helpWatch", "playtime", the download link, the hashtag text.
    .tweet = {.jp = "%sをタップ：%d回\nヒント閲覧：%d回\nプレイ時間：%s\nでクリアしました！\nDL→%s %s",
              .en = "%s %dtap, \nHint %dview, \nTime：%s\ncleared!\nDL→%s %s"},
    .askReview = {.jp = "このゲームは楽しめましたか？\nぜひレビューをお願いします！\n今後の開発に役立たせて下さい。\nありがとうございます！",
                  .en = "Did you enjoy this game?\n If you do not mind, please review!\nIt will be useful for future development.\nPlease cooperate by all means!"},
    .yesReview = {.jp = "レビューする", .en = "Review"},
    .noReview = {.jp = "あとで", .en = "NO"},
    .watchAd = {.jp = "動画広告を観る", .en = "Watch Ad movie"},
};

constexpr screens::CaptionedCells setButtonLayouts{{
    {.tag = end_tags::home, .picture = "s_home.png", .caption = {.jp = "ホーム", .en = "Home"}},
    {.tag = end_tags::playOther, .picture = "s_play_sq.png", .caption = {.jp = "他をプレイ", .en = "Play other"}},
    {.tag = end_tags::review, .picture = "review02.png", .caption = {.jp = "レビュー", .en = "Review"}},
    {.tag = end_tags::reset, .picture = "reset02.png", .caption = {.jp = "リセット", .en = "Reset"}},
}};

// The text lines of the reveal, one beat apart; the line between the thank-you and the
// first result line stays empty.
struct RevealLine {
    int beats;
    std::string LaunchInfo::* text;  // written as the ending is built
    int fontSize;
    float y;
    int tag;
};
constexpr RevealLine revealLines[] = {
    {.beats = 4, .text = &LaunchInfo::thankYouText, .fontSize = 40, .y = 750, .tag = end_tags::thankYou},
    {.beats = 5, .text = &LaunchInfo::chDetail0, .fontSize = 35, .y = 630, .tag = end_tags::firstResultLine + 0},
    {.beats = 6, .text = &LaunchInfo::chDetail1, .fontSize = 35, .y = 570, .tag = end_tags::firstResultLine + 1},
    {.beats = 7, .text = &LaunchInfo::chDetail2, .fontSize = 35, .y = 510, .tag = end_tags::firstResultLine + 2},
    {.beats = 8, .text = &LaunchInfo::chDetail3, .fontSize = 35, .y = 450, .tag = end_tags::firstResultLine + 3},
};
// The title starts at beat 1 and grows for 3 beats, so it reaches full size at beat 4, just as the
// thank-you line appears. Changing one of these values means changing the beats in revealLines
// too.
constexpr int titleBeats = 1;
constexpr int titleGrowBeats = 3;
// One beat after the last text line. Next deletes the lines by tag, so it must not appear before
// they have all been created; a line arriving later would be left standing over the review
// question.
constexpr int resultButtonsBeats = 9;

constexpr int widgetZOrder = 2;
constexpr int iconMenuZOrder = 1;
constexpr int confirmationZOrder = 100;
constexpr double fadeInSeconds = 1.0;
constexpr double homeFadeSeconds = 1.0;
constexpr screens::CaptionedGridLook setGridLook{.frame = "UI_slice01.png", .topRowY = 700, .rowStep = 170, .shadowedCaptions = true};
// The bottom row shared by Next, the review answers and the watch-ad button.
constexpr float bottomButtonY = 145;

constexpr loom::Color4 shadowColor{0, 0, 0, 150};
constexpr loom::Vec2 shadowOffset{1, -1};

// The opacity is cleared before the action starts, so the node does not show at full strength
// before the fade takes hold.
void fadeInFromClear(loom::Node& node) {
    node.setOpacity(0);
    node.runAction(loom::fadeIn(fadeInSeconds));
}

}  // namespace

loom::Ref<loom::Scene> BXEnd::createScene(BXData data, LaunchRef launch) {
    return makeScene<BXEnd>(scene_names::end, {}, data, std::move(launch));
}

loom::Ref<BXEnd> BXEnd::create(BXData data, LaunchRef launch) {
    return loom::makeInitialised<BXEnd>(data, std::move(launch));
}

bool BXEnd::init() {
    const loom::Size screen = loom::director().visibleSize();
    setContentSize(screen);
    // Counts the time played up to the escape.
    launch_->playtime = data().CalculatePlayTime();

    const int touches = itKey(keys::touchCnt);
    const int hintsViewed = itKey(keys::helpWatch);
    const std::string time = strKey(keys::playtime);
    // The reveal steps read these strings from launch_ when they run, not now, so they have to
    // stay unchanged until the last line has appeared.
    launch_->thankYouText = text::choose(endTexts.thankYou);
    launch_->chDetail0 = text::format(text::choose(endTexts.detail0), touches);
    launch_->chDetail1 = text::format(text::choose(endTexts.detail1), hintsViewed);
    launch_->chDetail2 = text::format(text::choose(endTexts.detail2), time.c_str());
    launch_->chDetail3 = text::choose(endTexts.detail3);
    // Uses the same counts and time as the result lines, so the shared text matches what the
    // player sees. The c_str() pointers are needed just for the length of this call.
    launch_->tweetTextCleared = text::format(text::choose(endTexts.tweet), launch_->twTitle.c_str(), touches, hintsViewed, time.c_str(),
                                             config::thisAppRedirectURL, launch_->hashTag_.c_str());
    launch_->askReview = text::choose(endTexts.askReview);
    launch_->yesReview = text::choose(endTexts.yesReview);
    launch_->noReview = text::choose(endTexts.noReview);
    launch_->watchAd = text::choose(endTexts.watchAd);
    captions = screens::captionsOf(setButtonLayouts);

    // On other screens the picture is not created, and the adPicture case in touchEvent() is then
    // never reached through it.
    if (isTallScreen(screen)) {
        auto adPicture = makeAdPicture(screen);
        adPicture->setHandler([this](loom::Node& sender, loom::TouchPhase phase) { touchEvent(sender, phase); });
        addChild(adPicture, widgetZOrder, end_tags::adPicture);
    }

    background = loom::Sprite::create("roomEnd.jpg");
    background->setAnchor({0, 0});
    background->setPosition(0, 0);
    background->setScale(scaleRate);
    // Kept for the Next case, which places the review question at half this height: a picture 1000
    // high gives y = 500.
    backgroundSize = background->contentSize();
    addChild(background, 0);

    auto moreApps = loom::Label::createWithSystemFont("More Apps", "Arial", 25);
    moreApps->setPosition(90, 300);
    addChild(moreApps);

    // The icons get no handler from here, and touchEvent() has no case for their tags.
    auto icons = screens::makeStoreIcons(end_tags::firstStoreIcon, launch_);
    icons->setPosition(16, 200);
    addChild(icons, iconMenuZOrder);

    // The reveal: each step is its own delay on this layer, so a step never waits for another.
    auto at = [this](int beats, std::function<void()> step) {
        // A step due at beat 5 with a beat of 0.5 seconds runs 2.5 seconds after init(), whatever
        // the other steps do.
        runAction(loom::sequence(loom::delay(endRevealBeatSeconds * beats), loom::callback(std::move(step))));
    };
    at(titleBeats, [this] {
        auto title = loom::Label::createWithSystemFont("Congratulations！", "Arial-BoldItalicMT", 70);
        // The anchor is the middle of the top edge, so the text grows downwards and sideways from
        // y = 940 rather than around its own centre.
        title->setAnchor({0.5f, 1.0f});
        title->setPosition(320, 940);
        title->setColor(loom::colors::white);
        title->enableShadow(shadowColor, shadowOffset);
        title->setScale(0);
        title->setOpacity(0);
        // Added without a tag, unlike the result lines, which the Next case removes by tag. The
        // title stays up through the later stages.
        addChild(title, widgetZOrder);
        const double grow = endRevealBeatSeconds * titleGrowBeats;
        title->runAction(loom::spawn(loom::fadeIn(grow), loom::scaleTo(grow, 1.0f)));
    });
    // The callback keeps a reference to the table row. That holds after init() returns because
    // revealLines has static storage; a row copied into a local variable would be gone by then.
    for (const RevealLine& line : revealLines)
        at(line.beats, [this, &line] { createLabel((*launch_).*line.text, line.fontSize, line.y, line.tag); });
    at(resultButtonsBeats, [this] {
        auto share = loom::ImageButton::create("sns1.png");
        share->setPosition(320, 360);
        share->setHandler([this](loom::Node& sender, loom::TouchPhase phase) { touchEvent(sender, phase); });
        addChild(share, widgetZOrder, end_tags::share);
        createButton("Next", 50, 640, 90, 320, bottomButtonY, end_tags::next);
    });
    return true;
}

// Adds one line of left-aligned text, 500 wide, and fades it in. The line height is one and a half
// times the font size: size 35 gives 52.5, which fits the 60 between two result lines. Longer text
// wraps at the fixed width.
void BXEnd::createLabel(const std::string& text, int fontSize, float y, int tag) {
    auto label = loom::Label::createWithFontFile(text, "mplus-2c-regular.ttf", static_cast<float>(fontSize));
    label->setAlignment(loom::TextAlign::left);
    label->setPosition(320, y);
    label->setColor(loom::colors::white);
    label->enableShadow(shadowColor, shadowOffset);
    label->setFixedWidth(500);
    label->setLineHeight(1.5f * static_cast<float>(fontSize));
    addChild(label, widgetZOrder, tag);
    fadeInFromClear(*label);
}

// Adds a stretched button that reports to touchEvent(). The tag must have a case there, and it is
// also the handle by which a later stage removes the button.
void BXEnd::createButton(const std::string& title, int fontSize, float width, float height, float x, float y, int tag) {
    auto button = loom::ImageButton::create("UI_slice01.png");
    button->setNineSlice(true);
    button->setContentSize({width, height});
    button->setTitle(title);
    button->setTitleColor(loom::colors::white);
    button->setTitleFontSize(static_cast<float>(fontSize));
    button->setPosition(x, y);
    button->setHandler([this](loom::Node& sender, loom::TouchPhase phase) { touchEvent(sender, phase); });
    addChild(button, widgetZOrder, tag);
    fadeInFromClear(*button);
}

void BXEnd::touchEvent(loom::Node& sender, loom::TouchPhase type) {
    // A tap reports several phases. Acting on the first one alone keeps a single tap from opening
    // a link twice or running a stage change again.
    if (type != loom::TouchPhase::began) return;
    PlaySE("fClick_01");
    const loom::Size screen = loom::director().visibleSize();
    switch (sender.tag()) {
        case end_tags::adPicture: BXNative::openUrl(launch_->iconUrl(0)); break;
        case end_tags::share:
            // The temporary string from strKey() lives until the end of this statement, so its
            // pointer is good for the whole call.
            BXNative::sendTweet(launch_->tweetTextCleared.c_str(), "twitterImg_s.jpg", strKey(keys::tweetTitleImg).c_str());
            break;
        case end_tags::home:
            // Emptied before the title scene is built, so a title that reads the store finds no
            // trace of the finished run.
            data().resetData();
            // Both the link and the scene it makes may be missing. In either case the ending stays
            // on screen, with the data already reset.
            if (const auto& makeTitle = sceneLinks().title)
                if (auto title = makeTitle()) loom::director().replaceSceneWithFade(title, homeFadeSeconds);
            BXNative::showInterstitial();
            break;
        case end_tags::playOther: BXNative::openUrl(launch_->DeveloperUrl); break;
        case end_tags::review: BXNative::openUrl(launch_->ThisAppUrl); break;
        case end_tags::reset:
            // The confirmation lies over this screen at z-order 100, above the widgets at 2.
            // Nothing is reset until the player answers Yes there.
            if (auto confirm = BXConfirmReset::create(data(), launch_)) addChild(confirm, confirmationZOrder);
            break;
        case end_tags::watchAd:
            // With no video ready, the tap does no more than play its sound.
            if (UnityAdsIsReady(rewardedVideoPlacement)) UnityAdsShow(rewardedVideoPlacement);
            break;
        case end_tags::next:
            // Clears the whole tag range from the thank-you line to the Next button itself, which
            // takes in the four result lines and the share button if their tags lie between. A new
            // widget that should outlast this stage needs a tag outside the range.
            for (int tag = end_tags::thankYou; tag <= end_tags::next; ++tag) removeChildByTag(tag);
            createLabel(launch_->askReview, 32, backgroundSize.height * 0.5f, end_tags::reviewQuestion);
            // The two answers stand 300 apart, which is also their width, so they meet without
            // overlapping.
            createButton(launch_->yesReview, 32, 300, 90, screen.width * 0.5f + 150, bottomButtonY, end_tags::reviewYes);
            createButton(launch_->noReview, 32, 300, 90, screen.width * 0.5f - 150, bottomButtonY, end_tags::reviewNo);
            break;
        case end_tags::reviewYes:
            // The menu is put up before the link opens, so a player who returns from the store
            // finds it instead of the question.
            DeleteAskReviewAndShowSet();
            BXNative::openUrl(launch_->ThisAppUrl);
            break;
        case end_tags::reviewNo: DeleteAskReviewAndShowSet(); break;
        default: break;
    }
}

// Both review answers end here. It needs the question and its two buttons to be up, and replaces
// them with the four menu buttons and the watch-ad button.
void BXEnd::DeleteAskReviewAndShowSet() {
    for (int tag : {end_tags::reviewQuestion, end_tags::reviewYes, end_tags::reviewNo}) removeChildByTag(tag);

    const loom::Size screen = loom::director().visibleSize();
    setButtons = screens::layCaptionedGrid(*this, setButtonLayouts, captions, setGridLook,
                                           [this](loom::Node& sender, loom::TouchPhase phase) { touchEvent(sender, phase); });
    // The button, its caption and its picture are faded one by one, so the effect does not depend
    // on a button passing its opacity on to its children.
    for (const screens::CaptionedButton& laid : setButtons) {
        fadeInFromClear(*laid.button);
        fadeInFromClear(*laid.caption);
        fadeInFromClear(*laid.picture);
    }
    createButton(launch_->watchAd, 40, 640, 90, screen.width * 0.5f, bottomButtonY, end_tags::watchAd);
}

void BXEnd::PlaySE(const std::string& name) { playEffect(name); }
