#pragma once
// What the menu layers share: the click and the modal cover.
#include "loom/Director.h"
#include "loom/Node.h"
#include "loom/Touch.h"
#include "state/Effects.h"
#include "state/Text.h"

namespace screens {

inline void playClick() { playEffect("fClick_01"); }

inline constexpr int coverZOrder = 1;
inline constexpr std::uint8_t coverAlpha = 230;

// Claims every touch that starts on the layer, so nothing below it sees one; the layer's own
// buttons lie above it and get their touches first.
inline void blockTouchesBelow(loom::Node& layer) {
    auto blocker = loom::TouchListener::create();
    blocker->swallow = true;
    blocker->onBegan = [](const loom::Touch&) { return true; };
    layer.addTouchListener(std::move(blocker));
}

// The black cover over the visible area that carries the layer's elements.
inline loom::Ref<loom::ColorLayer> addCover(loom::Node& layer) {
    const loom::Size screen = loom::director().visibleSize();
    auto cover = loom::ColorLayer::create({0, 0, 0, coverAlpha}, screen);
    cover->setPosition(0, 0);
    layer.addChild(cover, coverZOrder);
    return cover;
}

}  // namespace screens
