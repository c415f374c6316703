/*
 * Turns a layer into a modal one: coverScreen() sizes it to the screen, claims its touches and
 * returns a dark cover, already added, for the caller to fill.
 */
#include "screens/ModalLayer.h"

#include <string>

#include "game/Furniture.h"
#include "loom/Director.h"

namespace screens {

namespace {
// Must stay below the z-order of the grid buttons, which are siblings of the cover.
constexpr int coverZOrder = 1;
}

loom::Ref<loom::ColorLayer> ModalLayer::coverScreen(std::string_view name) {
    setName(std::string(name));
    const loom::Size screen = loom::director().visibleSize();
    setContentSize(screen);
    claimEveryTouch(*this);
    auto cover = loom::ColorLayer::create({0, 0, 0, modalShadeAlpha}, screen);
    cover->setPosition(0, 0);
    addChild(cover, coverZOrder);
    return cover;
}

}  // namespace screens
