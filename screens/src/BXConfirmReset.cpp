/*
 * Asks on a modal panel whether the game should start over. init() builds the panel from the
 * button table and tags each answer, and touchEvent() reads that tag to tell them apart. No takes
 * the layer off its parent; Yes empties the saved data and fades to a new game scene.
 */
#include "screens/BXConfirmReset.h"

#include <string>

#include "ScreenSupport.h"
#include "game/BXGame.h"
#include "game/SceneNames.h"
#include "loom/Label.h"
#include "platform/BXNative.h"
#include "state/BXData.h"

namespace {

constexpr text::Pair titleText{.jp = "確認", .en = "Contifm"};
constexpr text::Pair questionText{.jp = "本当に最初からやり直しますか？", .en = "Do you really want to start over from the beginning?"};

struct AnswerButton {
    int tag;
    text::Pair title;
    loom::Vec2 position;  // inside the panel
};
// The x values 140 and 360 lie 110 either side of 250, the middle of the 500-wide panel. They are
// 220 apart, so the 200-wide buttons keep a gap of 20.
constexpr AnswerButton answerButtons[] = {
    {.tag = confirm_tags::no, .title = {.jp = "いいえ", .en = "No"}, .position = {140, 90}},
    {.tag = confirm_tags::yes, .title = {.jp = "はい", .en = "Yes"}, .position = {360, 90}},
};

constexpr loom::Size panelSize{500, 400};
constexpr loom::Size answerSize{200, 100};
constexpr double freshGameFadeSeconds = 1.0;

}  // namespace

loom::Ref<BXConfirmReset> BXConfirmReset::create(BXData data, LaunchRef launch) {
    return loom::makeInitialised<BXConfirmReset>(data, std::move(launch));
}

bool BXConfirmReset::init() {
    // Has to come first: coverScreen() gives this layer its content size, which the next line
    // reads to centre the panel.
    loom::Ref<loom::ColorLayer> cover = coverScreen(layer_names::confirm);
    const loom::Size screen = contentSize();

    // It only carries the rest.
    auto panel = loom::ImageButton::create("UI_slice03.png");
    panel->setNineSlice(true);
    panel->setContentSize(panelSize);
    panel->setPosition(screen.width / 2, screen.height / 2);
    cover->addChild(panel, 0);

    auto title = loom::Label::createWithSystemFont(text::choose(titleText), "Arial-BoldMT", 40);
    title->setPosition(250, 320);
    panel->addChild(title);

    auto question = loom::Label::createWithSystemFont(text::choose(questionText), "Arial", 35);
    question->setFixedWidth(440);
    question->setPosition(250, 220);
    panel->addChild(question);

    for (const AnswerButton& answer : answerButtons) {
        auto button = loom::ImageButton::create("UI_slice04.png");
        button->setNineSlice(true);
        button->setContentSize(answerSize);
        button->setPosition(answer.position);
        button->setTitle(text::choose(answer.title));
        button->setTitleFontSize(40);
        button->setHandler([this](loom::Node& sender, loom::TouchPhase phase) { touchEvent(sender, phase); });
        panel->addChild(button, 0, answer.tag);
    }
    return true;
}

void BXConfirmReset::touchEvent(loom::Node& sender, loom::TouchPhase type) {
    if (type != loom::TouchPhase::began) return;
    // No removes this layer from its parent, which may drop the last reference to it while this
    // method is still running. The local reference holds the object until the return.
    const loom::Ref<BXConfirmReset> keepAlive = self<BXConfirmReset>();
    screens::playClick();
    switch (sender.tag()) {
        case confirm_tags::no: removeFromParent(); break;
        case confirm_tags::yes:
            data_.resetData();
            // Built after the reset, so it sets itself up from the emptied store.
            if (auto game = BXGame::createScene(data_, launch_)) loom::director().replaceSceneWithFade(game, freshGameFadeSeconds);
            BXNative::showInterstitial();
            break;
        default: break;
    }
}
