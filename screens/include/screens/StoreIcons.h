#pragma once
// The row of seven store-link icons that the title, the settings menu and the ending share.
#include <functional>

#include "loom/Button.h"

namespace screens {

inline constexpr float storeIconSpacing = 88;

// Icons "icon0.png" … "icon6.png", 88 units apart from the menu's origin, tagged
// firstTag + index; a tap on any of them calls onTap with the icon.
loom::Ref<loom::Menu> makeStoreIcons(int firstTag, std::function<void(loom::Node& icon)> onTap);

}  // namespace screens
