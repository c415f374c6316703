#pragma once
// The rooms as data: which buttons each main view shows, its picture name, its hotspots,
// where the back button leads from a main view and from each detail view, and what entering
// a main view does besides laying its hotspots. Views are named by view_code (registry/Ids.h).
#include <array>
#include <span>

#include "registry/Ids.h"
#include "state/Keys.h"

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

// A saved integer that must hold a value.
struct SavedValue {
    const char* key = nullptr;  // nullptr: holds always
    int value = 1;
};

// An item lying in a main view: its overlay (named with the key) and its pick-up hotspot.
struct LyingItem {
    const char* key = nullptr;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int tag = 0;  // the item's pick-up tag
};

// What entering a main view does besides laying its hotspots: a lock entry emptied before
// they are laid, then, while every condition holds, an event raised and an item laid above
// them.
struct MainViewEntry {
    int code = 0;
    int clearsLockEntry = 0;  // a lock id; 0: none
    std::array<SavedValue, 2> when{};
    int event = 0;  // 0: none
    LyingItem item{};
};
// Every entry action, at most one row per view.
std::span<const MainViewEntry> mainViewEntries();
