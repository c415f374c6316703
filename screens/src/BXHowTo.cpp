#include "screens/BXHowTo.h"

#include <string>

#include "game/DriverView.h"
#include "loom/Director.h"
#include "loom/Touch.h"

loom::Ref<BXHowTo> BXHowTo::create() {
    loom::Ref<BXHowTo> layer = loom::makeNode<BXHowTo>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool BXHowTo::init() {
    setName(std::string(layer_names::howTo));
    const loom::Size screen = loom::director().visibleSize();
    setContentSize(screen);

    // Nothing below the layer sees a touch while it is shown.
    auto blocker = loom::TouchListener::create();
    blocker->swallow = true;
    blocker->onBegan = [](const loom::Touch&) { return true; };
    blocker->onEnded = [this](const loom::Touch&) { touchEvent(*this, loom::TouchPhase::ended); };
    addTouchListener(std::move(blocker));

    addChild(loom::ColorLayer::create({0, 0, 0, 230}, screen), 1);
    return true;
}

void BXHowTo::touchEvent(loom::Node& /*sender*/, loom::TouchPhase /*type*/) {
    loom::director().sound().play("fClick_01.mp3", false, 1.0f, 0.0f, 1.0f);
    removeFromParent();
}
