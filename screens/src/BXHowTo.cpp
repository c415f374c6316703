/*
 * Shows the playing instructions as a modal layer. The content is one table of labels, pictures
 * and a close button; init() walks it, turns each row's screen fractions into a position and adds
 * the matching node to the cover. Changing the page mostly means editing the table, and
 * touchEvent() does nothing but close the layer.
 */
#include "screens/BXHowTo.h"

#include <array>
#include <string>

#include "ScreenSupport.h"
#include "game/SceneNames.h"
#include "loom/Label.h"
#include "loom/Sprite.h"
#include "state/Globals.h"

namespace {

// label comes first and so has the value 0. The table has a fixed length of 10, and a row missing
// from its braces would be filled in as a label without text, so keep the length equal to the
// number of rows.
enum class Element {
    label,
    closeButton,
    picture
};

// One element of the layer: a label (text, font), the close button or a picture (picture
// name in both texts). Placed at (w × x, h × y − the banner band).
struct HowToElement {
    Element kind;
    text::Pair text;
    float x, y;
    // The font fields matter for labels alone; the other kinds ignore them.
    const char* font = "Arial";
    float fontSize = 30;
    // Zero means no fixed width: the label then breaks lines just where its text does.
    float fixedWidth = 0;
};

// These are 0.3 and 0.7, equally far from the middle. A screen 640 wide puts the columns at x =
// 192 and x = 448.
constexpr float leftColumn = 1.5f / 5, rightColumn = 3.5f / 5;

// In drawing order: later ones lie on top.
constexpr std::array<HowToElement, 10> howToElements{{
    {.kind = Element::label, .text = {.jp = "遊び方", .en = "How To Play"}, .x = 0.5f, .y = 0.9f, .font = "Arial-BoldItalicMT", .fontSize = 50},
    {.kind = Element::closeButton, .text = {.jp = "_btnClose.png", .en = "_btnClose.png"}, .x = 0.9f, .y = 0.9f},
    {.kind = Element::label, .text = {.jp = "・気になるところをタップで調べます", .en = "・Tap to find out where you are concerned."}, .x = 0.5f, .y = 0.8f},
    // clang-format off: a table laid out by hand
    {.kind = Element::label, .text = {.jp = "Tap x 1", .en = "Tap x 1"}, .x = leftColumn, .y = 0.75f},
    {.kind = Element::label, .text = {.jp = "Tap x 2", .en = "Tap x 2"}, .x = rightColumn, .y = 0.75f},
    {.kind = Element::label, .text = {.jp = "調べる\nアイテム選択", .en = "Examine Room\nSelect Item"}, .x = leftColumn, .y = 0.6f},
    {.kind = Element::label, .text = {.jp = "アイテム拡大", .en = "Examine Item"}, .x = rightColumn, .y = 0.6f},
    {.kind = Element::label,
     .text = {.jp = "・アイテム選択中に部屋の場所を調べるとそのアイテムが使用されます\n\n"
                    "・アイテム拡大中に他のアイテムを選択して拡大中のアイテムをタップすると2つのアイテムを合体させることもできます\n\n"
                    "・左上のメニュボタンを押すと広告を見ることでヒントを表示することができます",
              .en = "・Select an item and tap specific parts of the room to use the item. \n\n"
                    "・While examing an item, some items can be combined by selecting an item and tap on the examining item."},
     .x = 0.5f, .y = 0.4f, .fixedWidth = 580},
    {.kind = Element::picture, .text = {.jp = "tapHand01x1.png", .en = "tapHand01x1.png"}, .x = leftColumn, .y = 0.68f},
    {.kind = Element::picture, .text = {.jp = "tapHand01x2.png", .en = "tapHand01x2.png"}, .x = rightColumn, .y = 0.68f},
}};
// clang-format on

}  // namespace

loom::Ref<BXHowTo> BXHowTo::create(LaunchRef launch) { return loom::makeInitialised<BXHowTo>(std::move(launch)); }

bool BXHowTo::init() {
    loom::Ref<loom::ColorLayer> cover = coverScreen(layer_names::howTo);
    const loom::Size screen = contentSize();

    // Subtracted from each row's y, so the page moves down as a whole by the banner's height and
    // keeps its spacing.
    const float header = static_cast<float>(launch_->headerAdheight);
    for (const HowToElement& element : howToElements) {
        const loom::Vec2 position{screen.width * element.x, screen.height * element.y - header};
        // Done for every kind. The rows that name a picture file carry the same name in both
        // languages, so the choice does not change which file is loaded.
        const char* text = text::choose(element.text);
        // There is no default case, so a new kind of element needs its own case here or its rows
        // draw nothing.
        switch (element.kind) {
            case Element::label: {
                auto label = loom::Label::createWithSystemFont(text, element.font, element.fontSize);
                label->setAlignment(loom::TextAlign::left);
                if (element.fixedWidth > 0) label->setFixedWidth(element.fixedWidth);
                label->setPosition(position);
                cover->addChild(label);
                break;
            }
            case Element::closeButton: {
                auto close = loom::ImageButton::create(text);
                close->setPosition(position);
                close->setKey(loom::Key::back);
                close->setHandler([this](loom::Node& sender, loom::TouchPhase phase) { touchEvent(sender, phase); });
                cover->addChild(close);
                break;
            }
            case Element::picture: {
                auto picture = loom::Sprite::create(text);
                picture->setPosition(position);
                cover->addChild(picture);
                break;
            }
        }
    }
    return true;
}

// Neither argument is needed: init() connects the close button alone, and whichever phase arrives
// first closes the layer.
void BXHowTo::touchEvent(loom::Node& /*sender*/, loom::TouchPhase /*type*/) {
    // Removal takes the layer's last owner; it must outlive this call. Once removed, the
    // button hears no later phase of the touch.
    const loom::Ref<BXHowTo> keepAlive = self<BXHowTo>();
    screens::playClick();
    removeFromParent();
}
