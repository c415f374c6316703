/*
 * Shows the hint for the player's current stage and offers the full walkthrough as a web page.
 * init() picks the stage from the saved state and schedules the hint text to appear after a pause.
 * touchEvent() either rebuilds the game scene, or counts a view and opens the walkthrough for the
 * stage that holds at that moment.
 */
#include "screens/BXHelpView.h"

#include "ScreenSupport.h"
#include "game/BXGame.h"
#include "game/Furniture.h"
#include "game/SceneNames.h"
#include "loom/Action.h"
#include "loom/Label.h"
#include "platform/BXNative.h"
#include "screens/HintStages.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"

namespace {

constexpr text::Pair screenTitle{.jp = "ヒント", .en = "Hint"};
constexpr text::Pair walkthroughTitle{.jp = "答えを見る", .en = "Watch Walkthrough"};
constexpr text::Pair webViewTitle{.jp = "答え", .en = "Walkthrough"};

constexpr int backdropZOrder = 1;
constexpr float walkthroughButtonHeight = 100;
constexpr float walkthroughButtonY = 150;
constexpr float hintTextWidth = 500, hintTextHeight = 500;
constexpr float hintTextLineHeight = 150;
constexpr double gameFadeSeconds = 0.2;

// Stages count from 1 and table rows from 0, so stage 1 reads row 0 and stage hintStageCount reads
// the last row in use. A stage outside that range gives an empty text instead of reading past the
// table.
const char* hintTextOf(int stage) {
    if (stage < 1 || stage > hintStageCount) return "";
    const HintStage& row = hintStages[static_cast<std::size_t>(stage - 1)];
    return text::choose(row.text);
}

}  // namespace

loom::Ref<loom::Scene> BXHelpView::createScene(BXData data, LaunchRef launch) {
    return makeScene<BXHelpView>(scene_names::hint, {}, data, std::move(launch));
}

loom::Ref<BXHelpView> BXHelpView::create(BXData data, LaunchRef launch) {
    return loom::makeInitialised<BXHelpView>(data, std::move(launch));
}

bool BXHelpView::init() {
    const loom::Size screen = loom::director().visibleSize();
    setContentSize(screen);
    // Stored now because touchEvent() passes it on as the title of the web page.
    launch_->hintTitle = text::choose(webViewTitle);
    const char* hintText = hintTextOf(currentHintStage(*this));

    auto backdrop = loom::ColorLayer::create({0, 0, 0, 255}, screen);
    backdrop->setPosition(0, 0);
    addChild(backdrop, backdropZOrder);
    // Moves the title and the close button down by the height of the banner: a screen 1000 high
    // with a banner of 100 gives 900 - 100 = 800.
    const float topRow = screen.height * 0.9f - static_cast<float>(launch_->headerAdheight);

    auto title = loom::Label::createWithSystemFont(text::choose(screenTitle), "Arial-BoldMT", 50);
    title->setPosition(screen.width * 0.5f, topRow);
    backdrop->addChild(title);

    // Both buttons share this handler and are told apart by the tags they are added with.
    auto handler = [this](loom::Node& sender, loom::TouchPhase phase) { touchEvent(sender, phase); };

    auto walkthrough = loom::ImageButton::create("UI_slice03.png");
    walkthrough->setNineSlice(true);
    walkthrough->setPosition(screen.width * 0.5f, walkthroughButtonY);
    walkthrough->setContentSize({screen.width, walkthroughButtonHeight});
    walkthrough->setTitle(text::choose(walkthroughTitle));
    walkthrough->setTitleFontSize(40);
    walkthrough->setHandler(handler);
    backdrop->addChild(walkthrough, 0, help_tags::walkthrough);

    auto close = loom::ImageButton::create("_btnClose.png");
    close->setPosition(screen.width * 0.9f, topRow);
    close->setKey(loom::Key::back);
    close->setHandler(handler);
    backdrop->addChild(close, 0, help_tags::close);

    // The stage was chosen now; the text only shows after the pause.
    const loom::WeakRef<loom::Node> weakBackdrop = backdrop;
    // The callback owns its copy of the text and captures no pointer to this screen, so it needs
    // nothing from init() once that has returned.
    const std::string text = hintText;
    runAction(loom::sequence(loom::delay(hintTextDelaySeconds), loom::callback([weakBackdrop, text, screen] {
                                 const loom::Ref<loom::Node> target = weakBackdrop.lock();
                                 if (!target) return;
                                 auto hint = loom::Label::createWithFontFile(text, "mplus-2c-regular.ttf", 40);
                                 hint->setAlignment(loom::TextAlign::left);
                                 hint->setDimensions(hintTextWidth, hintTextHeight);
                                 hint->setLineHeight(hintTextLineHeight);
                                 hint->setPosition(screen.width * 0.5f, screen.height * 0.45f);
                                 target->addChild(hint);
                             })));
    return true;
}

void BXHelpView::touchEvent(loom::Node& sender, loom::TouchPhase type) {
    // Stands before the phase test, so it runs for each phase that reaches this handler, not once
    // per tap.
    loom::director().purgeCachedData();
    if (type != loom::TouchPhase::began) return;
    screens::playClick();
    switch (sender.tag()) {
        case help_tags::close:
            // Built from the saved state: the player is back where they left.
            if (auto game = BXGame::createScene(data(), launch_)) loom::director().replaceSceneWithFade(game, gameFadeSeconds);
            break;
        case help_tags::walkthrough: {
            // A view is counted when the walkthrough is opened, not when this screen is. The
            // ending and the settings menu read the same key for their texts.
            data().countUp(keys::helpWatch);
            // Read again: the flags may have changed since the screen was built.
            const std::string url = walkthroughUrl(currentHintStage(*this));
            BXNative::showWeb(url.c_str(), launch_->hintTitle.c_str());
            break;
        }
        default: break;
    }
}
