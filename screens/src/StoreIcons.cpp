#include "screens/StoreIcons.h"

#include <string>

#include "state/Globals.h"

namespace screens {

loom::Ref<loom::Menu> makeStoreIcons(int firstTag, std::function<void(loom::Node& icon)> onTap) {
    auto icons = loom::Menu::create();
    for (int i = 0; i < storeIconCount; ++i) {
        const std::string picture = "icon" + std::to_string(i) + ".png";
        auto icon = loom::MenuItemImage::create(picture, picture, onTap);
        icon->setAnchor({0, 0});
        icon->setPosition(storeIconSpacing * static_cast<float>(i), 0);
        icon->setTag(firstTag + i);
        icons->addChild(icon);
    }
    return icons;
}

}  // namespace screens
