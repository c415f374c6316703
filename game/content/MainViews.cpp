// The main views of the seven rooms and the way back from every detail view.
#include "MainViews.h"

#include <algorithm>

namespace {

using enum HotspotCondition;

struct BottomButtonRow {
    int code;
    BottomButtons buttons;
};

constexpr BottomButtonRow bottomButtonRows[] = {
    {.code = 0, .buttons = {.left = true, .back = false, .right = false}},
    {.code = 3, .buttons = {.left = false, .back = false, .right = true}},
    {.code = 53, .buttons = {.left = false, .back = false, .right = true}},
    {.code = 63, .buttons = {.left = false, .back = false, .right = true}},
    {.code = 10, .buttons = {.left = true, .back = true, .right = true}},
    {.code = 22, .buttons = {.left = false, .back = true, .right = false}},
    {.code = 40, .buttons = {.left = false, .back = true, .right = false}},
    {.code = 31, .buttons = {.left = false, .back = true, .right = true}},
    {.code = 32, .buttons = {.left = true, .back = true, .right = false}},
    {.code = 50, .buttons = {.left = true, .back = true, .right = false}},
    {.code = 60, .buttons = {.left = true, .back = true, .right = false}},
};
constexpr BottomButtons turningOnly{.left = true, .back = false, .right = true};

constexpr ViewPicture viewPictures[] = {
    {.code = 0, .stem = "00_", .flags = {keys::k01lightOn, keys::k01Open}},
    {.code = 3, .stem = "03_", .flags = {keys::k01lightOn, keys::k01Open}},
    {.code = 22, .stem = "22_", .flags = {keys::k31ChainUnlock, nullptr}},
    {.code = 31, .stem = "31_", .flags = {keys::k31ChainUnlock, keys::k31Flowered}},
    {.code = 53, .stem = "53_", .flags = {keys::k51btnSet, nullptr}},
};

constexpr MainViewHotspot hotspots[] = {
    {.code = 0, .when = always, .flag = nullptr, .x1 = 0, .y1 = 0, .x2 = 400, .y2 = 250, .tag = 2042},
    {.code = 0, .when = flagIsZero, .flag = keys::k01Open, .x1 = 0, .y1 = 350, .x2 = 200, .y2 = 640, .tag = 2028},
    {.code = 0, .when = flagIsZero, .flag = keys::k01Open, .x1 = 200, .y1 = 250, .x2 = 450, .y2 = 450, .tag = 2029},
    {.code = 0, .when = flagIsNotZero, .flag = keys::k01Open, .x1 = 0, .y1 = 250, .x2 = 640, .y2 = 500, .tag = 2054},
    {.code = 3, .when = always, .flag = nullptr, .x1 = 0, .y1 = 200, .x2 = 350, .y2 = 600, .tag = 2058},
    {.code = 3, .when = always, .flag = nullptr, .x1 = 350, .y1 = 250, .x2 = 640, .y2 = 450, .tag = 2054},
    {.code = 3, .when = always, .flag = nullptr, .x1 = 300, .y1 = 0, .x2 = 640, .y2 = 250, .tag = 2042},
    {.code = 3, .when = flagIsZero, .flag = keys::k01Open, .x1 = 550, .y1 = 350, .x2 = 640, .y2 = 640, .tag = 2028},
    {.code = 10, .when = always, .flag = nullptr, .x1 = 150, .y1 = 250, .x2 = 310, .y2 = 400, .tag = 2078},
    {.code = 10, .when = always, .flag = nullptr, .x1 = 200, .y1 = 100, .x2 = 310, .y2 = 250, .tag = 2064},
    {.code = 10, .when = always, .flag = nullptr, .x1 = 310, .y1 = 50, .x2 = 450, .y2 = 250, .tag = 2072},
    {.code = 11, .when = always, .flag = nullptr, .x1 = 0, .y1 = 150, .x2 = 150, .y2 = 350, .tag = 2080},
    {.code = 11, .when = always, .flag = nullptr, .x1 = 150, .y1 = 100, .x2 = 640, .y2 = 450, .tag = 2079},
    {.code = 12, .when = always, .flag = nullptr, .x1 = 0, .y1 = 150, .x2 = 500, .y2 = 500, .tag = 2087},
    {.code = 13, .when = always, .flag = nullptr, .x1 = 0, .y1 = 200, .x2 = 210, .y2 = 550, .tag = 2088},
    {.code = 13, .when = always, .flag = nullptr, .x1 = 210, .y1 = 200, .x2 = 540, .y2 = 550, .tag = 2097},
    {.code = 13, .when = always, .flag = nullptr, .x1 = 540, .y1 = 200, .x2 = 640, .y2 = 550, .tag = 2123},
    {.code = 22, .when = always, .flag = nullptr, .x1 = 0, .y1 = 0, .x2 = 320, .y2 = 640, .tag = 2142},
    {.code = 22, .when = always, .flag = nullptr, .x1 = 320, .y1 = 0, .x2 = 640, .y2 = 640, .tag = 2143},
    {.code = 31, .when = flagIsZero, .flag = keys::k31ChainUnlock, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .tag = 2144},
    {.code = 31, .when = flagIsNotZero, .flag = keys::k31ChainUnlock, .x1 = 200, .y1 = 0, .x2 = 640, .y2 = 500, .tag = 2148},
    {.code = 31, .when = flagIsNotZero, .flag = keys::k31ChainUnlock, .x1 = 0, .y1 = 0, .x2 = 200, .y2 = 250, .tag = 2168},
    {.code = 31, .when = flagIsNotZero, .flag = keys::k31ChainUnlock, .x1 = 0, .y1 = 250, .x2 = 300, .y2 = 640, .tag = 2168},
    {.code = 31, .when = flagIsNotZero, .flag = keys::k31ChainUnlock, .x1 = 300, .y1 = 300, .x2 = 400, .y2 = 640, .tag = 2168},
    {.code = 31, .when = flagIsNotZero, .flag = keys::k31ChainUnlock, .x1 = 400, .y1 = 430, .x2 = 460, .y2 = 640, .tag = 2168},
    {.code = 32, .when = always, .flag = nullptr, .x1 = 200, .y1 = 500, .x2 = 600, .y2 = 640, .tag = 2169},
    {.code = 32, .when = always, .flag = nullptr, .x1 = 300, .y1 = 0, .x2 = 640, .y2 = 500, .tag = 2171},
    {.code = 40, .when = always, .flag = nullptr, .x1 = 0, .y1 = 500, .x2 = 320, .y2 = 640, .tag = 2188},
    {.code = 40, .when = always, .flag = nullptr, .x1 = 320, .y1 = 0, .x2 = 640, .y2 = 640, .tag = 2189},
    {.code = 50, .when = always, .flag = nullptr, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 640, .tag = 2190},
    {.code = 53, .when = always, .flag = nullptr, .x1 = 0, .y1 = 0, .x2 = 200, .y2 = 500, .tag = 2191},
    {.code = 53, .when = always, .flag = nullptr, .x1 = 320, .y1 = 0, .x2 = 640, .y2 = 300, .tag = 2193},
    {.code = 63, .when = always, .flag = nullptr, .x1 = 0, .y1 = 0, .x2 = 150, .y2 = 500, .tag = 2205},
    {.code = 63, .when = always, .flag = nullptr, .x1 = 150, .y1 = 0, .x2 = 480, .y2 = 500, .tag = 2215},
    {.code = 63, .when = always, .flag = nullptr, .x1 = 480, .y1 = 0, .x2 = 640, .y2 = 400, .tag = 2273},
};

constexpr MainViewExit mainViewExits[] = {
    {.code = 10, .room = 0, .dir = 0, .event = 0, .clearFallenBatteryMarker = false},
    {.code = 22, .room = 1, .dir = 2, .event = 0, .clearFallenBatteryMarker = true},
    {.code = 31, .room = 2, .dir = 2, .event = 0, .clearFallenBatteryMarker = false},
    {.code = 32, .room = 2, .dir = 2, .event = 0, .clearFallenBatteryMarker = false},
    {.code = 40, .room = 0, .dir = 0, .event = event_id::downTheStairs, .clearFallenBatteryMarker = false},
    {.code = 50, .room = 4, .dir = 0, .event = 0, .clearFallenBatteryMarker = false},
    {.code = 60, .room = 5, .dir = 0, .event = 0, .clearFallenBatteryMarker = false},
};

using enum BackStep;

constexpr BackRule backRules[] = {
    {.id = 2025, .step = parentView, .parent = 2042},
    {.id = 2026, .step = parentView, .parent = 2042},
    {.id = 2027, .step = parentView, .parent = 2042},
    {.id = 2041, .step = parentView, .parent = 2042},
    {.id = 2081, .step = parentView, .parent = 2079},
    {.id = 2082, .step = parentView, .parent = 2079},
    {.id = 2085, .step = parentView, .parent = 2079},
    {.id = 2089, .step = parentView, .parent = 2088},
    {.id = 2090, .step = parentView, .parent = 2088},
    {.id = 2096, .step = parentView, .parent = 2088},
    {.id = 2098, .step = parentView, .parent = 2097},
    {.id = 2104, .step = parentView, .parent = 2097},
    {.id = 2106, .step = parentView, .parent = 2097},
    {.id = 2107, .step = parentView, .parent = 2097},
    {.id = 2108, .step = parentView, .parent = 2097},
    {.id = 2111, .step = parentView, .parent = 2097},
    {.id = 2112, .step = parentView, .parent = 2097},
    {.id = 2113, .step = parentView, .parent = 2097},
    {.id = 2115, .step = parentView, .parent = 2097},
    {.id = 2117, .step = parentView, .parent = 2097},
    {.id = 2119, .step = parentView, .parent = 2097},
    {.id = 2141, .step = parentView, .parent = 2140},
    {.id = 2149, .step = parentView, .parent = 2148},
    {.id = 2150, .step = parentView, .parent = 2148},
    {.id = 2165, .step = parentView, .parent = 2148},
    {.id = 2151, .step = parentView, .parent = 2150},
    {.id = 2159, .step = parentView, .parent = 2150},
    {.id = 2172, .step = parentView, .parent = 2171},
    {.id = 2183, .step = parentView, .parent = 2171},
    {.id = 2194, .step = parentView, .parent = 2193},
    {.id = 2200, .step = parentView, .parent = 2193},
    {.id = 2201, .step = parentView, .parent = 2193},
    {.id = 2208, .step = parentView, .parent = 2207},
    {.id = 2214, .step = parentView, .parent = 2207},
    {.id = 2216, .step = parentView, .parent = 2215},
    {.id = 2243, .step = parentView, .parent = 2215},
    {.id = 2244, .step = parentView, .parent = 2215},
    {.id = 2245, .step = parentView, .parent = 2215},
    {.id = 2272, .step = parentView, .parent = 2215},
    {.id = 2217, .step = parentView, .parent = 2216},
    {.id = 2227, .step = parentView, .parent = 2216},
    {.id = 2228, .step = parentView, .parent = 2216},
    {.id = 2229, .step = parentView, .parent = 2216},
    {.id = 2232, .step = parentView, .parent = 2216},
    {.id = 2242, .step = parentView, .parent = 2216},
    {.id = 2231, .step = parentView, .parent = 2229},
    {.id = 2246, .step = parentView, .parent = 2245},
    {.id = 2260, .step = parentView, .parent = 2245},
    {.id = 2261, .step = parentView, .parent = 2245},
    {.id = 2262, .step = parentView, .parent = 2245},
    {.id = 2271, .step = parentView, .parent = 2245},
    {.id = 2079, .step = mainViewSilenced, .parent = 0},
    {.id = 2080, .step = mainViewSilenced, .parent = 0},
    {.id = 2191, .step = mainViewClearingMarker, .parent = 0},
    {.id = 2192, .step = mainViewClearingMarker, .parent = 0},
};

template <class Row, std::size_t n, class Key, class Field>
const Row* findRow(const Row (&rows)[n], Key key, Field field) {
    const auto found = std::find_if(std::begin(rows), std::end(rows), [&](const Row& row) { return row.*field == key; });
    return found == std::end(rows) ? nullptr : &*found;
}

}  // namespace

BottomButtons bottomButtonsAt(int code) {
    const BottomButtonRow* row = findRow(bottomButtonRows, code, &BottomButtonRow::code);
    return row ? row->buttons : turningOnly;
}

const ViewPicture* viewPictureAt(int code) { return findRow(viewPictures, code, &ViewPicture::code); }

std::span<const MainViewHotspot> mainViewHotspots() { return hotspots; }

const MainViewExit* mainViewExitAt(int code) { return findRow(mainViewExits, code, &MainViewExit::code); }

BackRule backRuleFor(int id) {
    const BackRule* rule = findRow(backRules, id, &BackRule::id);
    return rule ? *rule : BackRule{.id = id, .step = mainView, .parent = 0};
}
