/*
 * Builds a row of picture buttons, each of which plays the click and then opens its own store
 * link.
 */
#include "screens/StoreIcons.h"

#include <string>

#include "platform/BXNative.h"
#include "state/Effects.h"
#include "state/Globals.h"

namespace screens {

loom::Ref<loom::Menu> makeStoreIcons(int firstTag, const LaunchRef& launch) {
    auto icons = loom::Menu::create();
    for (int i = 0; i < storeIconCount; ++i) {
        const std::string picture = "icon" + std::to_string(i) + ".png";
        // The copied LaunchRef keeps the launch alive while the callback exists; the link is
        // looked up at the tap.
        auto icon = loom::MenuItemImage::create(picture, picture, [i, launch](loom::Node&) {
            playEffect("fClick_01");
            BXNative::openUrl(launch->iconUrl(i));
        });
        icon->setAnchor({0, 0});
        icon->setPosition(storeIconSpacing * static_cast<float>(i), 0);
        // With storeIconCount at 7, tags run from firstTag to firstTag + 6.
        icon->setTag(firstTag + i);
        icons->addChild(icon);
    }
    return icons;
}

}  // namespace screens
