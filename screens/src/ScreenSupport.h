#pragma once
// What the menu layers share: the language choice, the click, and the modal cover.
#include "loom/Director.h"
#include "loom/Node.h"
#include "loom/Touch.h"

namespace screens {

struct LanguagePair {
    const char* jp;
    const char* en;
};

inline bool japanese() { return loom::director().device().language == loom::Language::japanese; }
inline const char* inLanguage(const LanguagePair& pair) { return japanese() ? pair.jp : pair.en; }

inline void playClick() { loom::director().sound().play("fClick_01.mp3", false, 1.0f, 0.0f, 1.0f); }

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
