#pragma once
// One-by-one touch listeners. A touch is offered to listeners in scene-graph priority:
// the node drawn on top first. A listener whose node (or an ancestor) is hidden gets
// nothing. The first listener that claims the touch (began returns true) receives its
// moved/ended/cancelled phases; when it swallows, no listener below sees the touch.
#include <functional>
#include <memory>

#include "loom/Geometry.h"

namespace loom {

struct Touch {
    int id = 0;
    Vec2 location;  // design units of the screen, origin lower left
    Vec2 startLocation;
};

class TouchListener {
public:
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallow = false;
    bool enabled = true;
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }
};

}  // namespace loom
