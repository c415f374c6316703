#include "prover/Coverage.h"

#include "EventTimelines.h"
#include "MainViews.h"

namespace prove {

std::set<int> mainViewsToReach() {
    std::set<int> codes;
    for (const MainViewHotspot& hotspot : mainViewHotspots()) codes.insert(hotspot.code);
    for (int code = 0; code < viewCodesEnd; ++code) {
        if (viewPictureAt(code)) codes.insert(code);
        if (const MainViewExit* exit = mainViewExitAt(code)) {
            codes.insert(code);
            if (exit->event == 0) codes.insert(exit->room * 10 + exit->dir);
        }
    }
    return codes;
}

std::set<int> eventsToRaise() {
    std::set<int> raised;
    for (const events::Timeline& timeline : events::timelines()) raised.insert(timeline.event);
    for (const events::FireLoop& loop : events::fireLoops()) raised.insert(loop.event);
    for (const events::BlinkMarker& marker : events::blinkMarkers()) raised.insert(marker.event);
    // The clouds drift by a table of their own, which names no event.
    raised.insert(events::windowClouds);
    return raised;
}

}  // namespace prove
