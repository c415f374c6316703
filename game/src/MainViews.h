#pragma once
// The rooms as data: which buttons each main view shows, its picture name, its hotspots,
// where the back button leads from a main view and from each detail view.
#include <array>
#include <span>

#include "state/Keys.h"

// View codes (room × 10 + direction) that need behaviour of their own.
namespace view_code {
inline constexpr int entranceFramesWall = 3;  // clears the picture-frame lock's entry
inline constexpr int livingDrawers = 10;      // clears the right-drawer lock's entry
inline constexpr int livingStove = 11;        // the fire burns while the stove is on
inline constexpr int batteryLanding = 22;     // the fallen battery lies here
}  // namespace view_code

// Events the main views raise.
namespace event_id {
inline constexpr int stoveFireMainView = 3007;
inline constexpr int fallenBatteryMarker = 3013;
inline constexpr int downTheStairs = 3026;
}  // namespace event_id

inline constexpr int lithiumBatteryPickupTag = 2011;

struct BottomButtons {
    bool left, back, right;
};
BottomButtons bottomButtonsAt(int code);

// A main view's picture name is the stem followed by the value of each flag ("%d"); views
// without a row are named by their code with two digits.
struct ViewPicture {
    int code;
    const char* stem;
    std::array<const char*, 2> flags;  // nullptr: unused
};
const ViewPicture* viewPictureAt(int code);

enum class HotspotCondition {
    always,
    flagIsZero,
    flagIsNotZero
};

struct MainViewHotspot {
    int code;
    HotspotCondition when;
    const char* flag;
    float x1, y1, x2, y2;
    int tag;
};
// Every main-view hotspot in laying order (later ones lie above).
std::span<const MainViewHotspot> mainViewHotspots();

// Where the back button leads from a main view: another room, or an event.
struct MainViewExit {
    int code;
    int room, dir;
    int event;                      // 0: none, the exit moves to room/dir
    bool clearFallenBatteryMarker;  // while the fallen battery still lies there
};
const MainViewExit* mainViewExitAt(int code);

enum class BackStep {
    parentView,              // the parent detail view
    mainView,                // the main view of the current room and direction
    mainViewSilenced,        // stop every sound effect, then the main view
    mainViewClearingMarker,  // remove the marker while the drone has not flown, then the main view
};

struct BackRule {
    int id;
    BackStep step;
    int parent;  // for parentView
};
// The rule for a detail view id; ids without a row lead to the main view.
BackRule backRuleFor(int id);
