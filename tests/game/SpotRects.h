#pragma once
// Hotspots as their tag and two corners, design units of the picture (origin lower left), in
// laying order: how the room tables write them, so a rectangle is compared as written there.
#include <ostream>
#include <vector>

#include "game/BXGame.h"

struct SpotRect {
    int tag = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const SpotRect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SpotRect& spot) {
    return out << spot.tag << " (" << spot.x1 << ", " << spot.y1 << ")-(" << spot.x2 << ", " << spot.y2 << ")";
}

inline std::vector<SpotRect> spotRects(const DriverView& view) {
    std::vector<SpotRect> spots;
    for (const DriverHotspot& hotspot : view.hotspots) {
        const loom::Rect& rect = hotspot.rect;
        spots.push_back({.tag = hotspot.tag,
                         .x1 = rect.origin.x,
                         .y1 = rect.origin.y,
                         .x2 = rect.origin.x + rect.size.width,
                         .y2 = rect.origin.y + rect.size.height});
    }
    return spots;
}
