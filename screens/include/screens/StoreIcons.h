#pragma once
// The row of seven store-link icons that the title, the settings menu and the ending share.
#include "loom/Button.h"
#include "state/Globals.h"

namespace screens {

inline constexpr float storeIconSpacing = 88;

// Icons "icon0.png" … "icon6.png", 88 units apart from the menu's origin, tagged
// firstTag + index. A tap on icon i clicks and opens the launch's store link i, as it is then.
loom::Ref<loom::Menu> makeStoreIcons(int firstTag, const LaunchRef& launch);

}  // namespace screens
