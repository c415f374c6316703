#include "loom/Geometry.h"

#include <algorithm>

namespace loom {

Rect Transform::applyRect(Rect r) const {
    const Vec2 a = apply(r.origin);
    const Vec2 b = apply({r.maxX(), r.maxY()});
    // A negative scale flips the corners; keep the rectangle's size positive.
    const float minX = std::min(a.x, b.x), minY = std::min(a.y, b.y);
    return {{minX, minY}, {std::max(a.x, b.x) - minX, std::max(a.y, b.y) - minY}};
}

}  // namespace loom
