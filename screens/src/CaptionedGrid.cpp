/*
 * Lays out captioned picture buttons in two columns for the screens that need such a menu.
 * captionsOf() first picks the texts for the current language, and layCaptionedGrid() then matches
 * them to the cells by index, so both must come from the same cells. The caller supplies the look
 * and one handler for the whole grid.
 */
#include "screens/CaptionedGrid.h"

#include "loom/Director.h"

namespace screens {
namespace {

constexpr loom::Size buttonSize{250, 160};
constexpr loom::Vec2 captionPosition{125, 45};
constexpr loom::Vec2 picturePosition{125, 100};
constexpr int buttonZOrder = 2;
constexpr loom::Color4 shadowColor{0, 0, 0, 150};
constexpr loom::Vec2 shadowOffset{1, -1};

}  // namespace

Captions captionsOf(const CaptionedCells& cells) {
    Captions captions;
    for (std::size_t i = 0; i < cells.size(); ++i) captions[i] = text::choose(cells[i].caption);
    return captions;
}

std::array<CaptionedButton, captionedGridCells> layCaptionedGrid(loom::Node& parent, const CaptionedCells& cells,
                                                                 const Captions& captions, const CaptionedGridLook& look,
                                                                 const loom::ImageButton::Handler& handler) {
    // A fifth of the screen width, cut to a whole number: 640 gives 128, and the two columns stand
    // at 1.5 × 128 = 192 and 192 + 256 = 448.
    const int column = static_cast<int>(loom::director().visibleSize().width / 5);
    std::array<CaptionedButton, captionedGridCells> laid;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cells fill row by row: index 2 gives column 0 of row 1, one rowStep below the top row.
        const int c = static_cast<int>(i) % 2, r = static_cast<int>(i) / 2;
        auto button = loom::ImageButton::create(look.frame);
        button->setNineSlice(true);
        button->setContentSize(buttonSize);
        button->setPosition(1.5f * static_cast<float>(column) + 2.0f * static_cast<float>(column * c),
                            look.topRowY - look.rowStep * static_cast<float>(r));
        auto caption = loom::Label::createWithSystemFont(captions[i], "Arial", 30);
        caption->setPosition(captionPosition);
        if (look.shadowedCaptions) {
            caption->setColor(loom::colors::white);
            caption->enableShadow(shadowColor, shadowOffset);
        }
        button->addChild(caption);
        auto picture = loom::Sprite::create(cells[i].picture);
        picture->setPosition(picturePosition);
        button->addChild(picture);
        button->setHandler(handler);
        // The tag goes on the button, the node that carries the handler, so the handler can tell
        // the cells apart by their sender.
        parent.addChild(button, buttonZOrder, cells[i].tag);
        laid[i] = {.button = button, .caption = caption, .picture = picture};
    }
    return laid;
}

}  // namespace screens
