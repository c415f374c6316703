#pragma once
// The timed scripts of the house as data: what each event shows, plays and records, and
// when. Events.cpp schedules them on the game layer; game/content/EventTimelines.cpp fills
// the tables.
#include <array>
#include <span>

namespace events {

// Event ids, named once.
enum Id : int {
    tapeCut = 3002,
    lightsOn = 3003,
    entranceDoors = 3004,
    stoveFireClose = 3005,
    stoveSwitchOn = 3006,
    stoveFireMain = 3007,
    memoRevealed = 3008,
    valveOpened = 3009,
    potFilled = 3010,
    waterBoiled = 3011,
    dishwasher = 3012,
    batteryMarker = 3013,
    chainUnlocked = 3014,
    pitcherFilled = 3015,
    flowerBlooms = 3016,
    partsPanelComplete = 3017,
    windowClouds = 3018,
    doorToRoom6 = 3019,
    droneMarker = 3020,
    droneFlight = 3021,
    drawerBattery = 3022,
    boxKey = 3023,
    boxLamps = 3024,
    stairsUp = 3025,
    stairsDown = 3026,
    escape = 3027,
};

// What one step does; each is one toolkit operation of the game scene.
enum class Op {
    basePicture,    // updateBaseView(name)
    fadeInPicture,  // makeFadeinBaseView(name, seconds)
    overlay,        // makeParts(name, "")
    sound,          // PlaySE(name)
    soundLoop,      // PlaySELoop(name)
    message,        // makeText(name, english)
    flag,           // setIt(name, value)
    detailView,     // makeDetailView(value)
    mainView,       // makeMainView()
    enterRoom,      // roomIndex := value, dirIndex := direction, makeMainView()
    flame,          // makeFire(x, y, scale)
    smoke,          // makeSmoke(name, x, y, scale, seconds), seconds -1 = endless
    deleteBlink,    // deleteBlink()
    musicVolume,    // background music volume := volume
    handOver,       // the visible hand-over of item name (its close-up opens)
    boxLamp,        // the box lamp of press `value` of the side panel's answer lit
    unlock,         // "NoTouch" := 0
    scripted,       // a step that a table cannot say (Scripted)
};

// Steps written as code in Events.cpp.
enum class Scripted {
    knifeSlide,      // 3002: the knife slides over the tape
    memoToFire,      // 3008: the memo is held to the fire
    washDishes,      // 3012: dishes that are in become washed
    leaveForEnding,  // 3027: fade through white into the ending scene
};

struct Step {
    Op op = Op::unlock;
    const char* name = "";     // picture, sound, particle file, flag key, item key or Japanese text
    const char* english = "";  // English text of a message
    float seconds = 0;         // fade-in duration, or how long smoke is emitted
    float volume = 0;          // music volume
    int value = 0;             // detail id, room index, flag value or press number
    int direction = 0;         // direction index of a room change
    float x = 0, y = 0, scale = 0;  // effect position (design units of the picture) and scale
    Scripted scripted = Scripted::knifeSlide;
};

constexpr Step basePicture(const char* name) { return {.op = Op::basePicture, .name = name}; }
constexpr Step fadeInPicture(const char* name, float seconds) { return {.op = Op::fadeInPicture, .name = name, .seconds = seconds}; }
constexpr Step overlay(const char* name) { return {.op = Op::overlay, .name = name}; }
constexpr Step sound(const char* name) { return {.op = Op::sound, .name = name}; }
constexpr Step soundLoop(const char* name) { return {.op = Op::soundLoop, .name = name}; }
constexpr Step message(const char* japanese, const char* english) { return {.op = Op::message, .name = japanese, .english = english}; }
constexpr Step flag(const char* key, int value) { return {.op = Op::flag, .name = key, .value = value}; }
constexpr Step detailView(int id) { return {.op = Op::detailView, .value = id}; }
constexpr Step mainView() { return {.op = Op::mainView}; }
constexpr Step enterRoom(int room, int direction) { return {.op = Op::enterRoom, .value = room, .direction = direction}; }
constexpr Step flame(float x, float y, float scale) { return {.op = Op::flame, .x = x, .y = y, .scale = scale}; }
constexpr Step smoke(const char* particleFile, float x, float y, float scale, float seconds) {
    return {.op = Op::smoke, .name = particleFile, .seconds = seconds, .x = x, .y = y, .scale = scale};
}
constexpr Step deleteBlink() { return {.op = Op::deleteBlink}; }
constexpr Step musicVolume(float volume) { return {.op = Op::musicVolume, .volume = volume}; }
constexpr Step handOver(const char* itemKey) { return {.op = Op::handOver, .name = itemKey}; }
constexpr Step boxLamp(int press) { return {.op = Op::boxLamp, .value = press}; }
constexpr Step unlock() { return {.op = Op::unlock}; }
constexpr Step scripted(Scripted which) { return {.op = Op::scripted, .scripted = which}; }

// A step and its start, in seconds after the event was raised.
struct TimedStep {
    double at = 0;
    Step step;
};

// A scheduled event. Steps at the same instant run in the order listed.
//
// Some events consume an item and only show their outcome later. So that closing the app
// mid-event cannot lose it, what the event records (outcomeFlag := 1) and the item it hands
// over (handsOver) are saved when the event is raised; the timeline only shows them.
struct Timeline {
    int event = 0;
    std::span<const TimedStep> steps;
    const char* outcomeFlag = nullptr;
    const char* handsOver = nullptr;
};

// The scheduled timelines, one per event other than the endless animations.
std::span<const Timeline> timelines();
// The timeline of an event, or nullptr for an endless animation or an unlisted id.
const Timeline* timelineOf(int event);

// Endless animations: a sprite cycling through fire frames, laid into the current picture.
struct FireLoop {
    int event = 0;
    std::array<const char*, 4> frames{};
    float x = 0, y = 0;  // design units of the picture
    double secondsPerFrame = 0;
};
std::span<const FireLoop> fireLoops();

// Endless animations: a blinking marker over the picture area, on the game layer.
struct BlinkMarker {
    int event = 0;
    float x = 0, y = 0;  // design units of the picture
    float startScale = 0;
    // Goes when the view it was raised in is left, whichever way the player leaves it.
    bool endsWithView = false;
};
std::span<const BlinkMarker> blinkMarkers();

// The clouds drifting behind the window frame of view 2188.
struct CloudDrift {
    const char* sprite = "";
    const char* frame = "";  // overlay laid on top of the clouds
    float fromX = 0, toX = 0, y = 0;
    double seconds = 0;
};
const CloudDrift& cloudDrift();

// The box lamps of 3024: the opened box, then with lamp n (1..4) lit. The lamps light in
// the order of the side panel's answer (lock 2208), whose clue they are.
inline constexpr std::array<const char*, 5> boxLampPictures{
    "d61doorL_boxOpen", "d61doorL_boxOpen2", "d61doorL_boxOpen3", "d61doorL_boxOpen4", "d61doorL_boxOpen5"};

}  // namespace events
