/*
 * Gives a layer a listener that accepts and swallows every touch it is offered, and builds the ad
 * picture, which the caller still adds and gives a handler.
 */
#include "game/Furniture.h"

#include "loom/Touch.h"
#include "state/Text.h"

void claimEveryTouch(loom::Node& layer) {
    auto claim = loom::TouchListener::create();
    claim->swallow = true;
    claim->onBegan = [](const loom::Touch&) { return true; };
    layer.addTouchListener(std::move(claim));
}

loom::Ref<loom::ImageButton> makeAdPicture(loom::Size screen) {
    auto picture = loom::ImageButton::create(text::choose({.jp = "ad01jp.jpg", .en = "ad01en.jpg"}));
    picture->setPosition(screen.width * 0.5f, screen.height - adPictureBelowTop);
    return picture;
}
