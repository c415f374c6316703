#include "game/Furniture.h"

#include "state/Text.h"

loom::Ref<loom::ImageButton> makeAdPicture(loom::Size screen) {
    auto picture = loom::ImageButton::create(text::choose({.jp = "ad01jp.jpg", .en = "ad01en.jpg"}));
    picture->setPosition(screen.width * 0.5f, screen.height - adPictureBelowTop);
    return picture;
}
