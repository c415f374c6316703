#pragma once
// The timed scripts of the house as data: what each event shows, plays and records, and
// when. Events.cpp schedules them on the game layer; game/content/EventTimelines.cpp fills
// the tables.
#include <array>
#include <span>

#include "registry/Ids.h"
#include "state/Text.h"

namespace events {

// What one step does; each is one toolkit operation of the game scene.
enum class Op {
    basePicture,    // updateBaseView(picture)
    fadeInPicture,  // makeFadeinBaseView(picture, seconds)
    overlay,        // makeParts(picture, "")
    sound,          // PlaySE(sound)
    soundLoop,      // PlaySELoop(sound)
    message,        // makeText(text)
    flag,           // setIt(flag, flagValue)
    detailView,     // makeDetailView(detailId)
    mainView,       // makeMainView()
    enterRoom,      // placeAt(room, direction), makeMainView()
    flame,          // makeFire(x, y, scale)
    smoke,          // makeSmoke(particleFile, x, y, scale, seconds), seconds -1 = endless
    deleteBlink,    // deleteBlink()
    musicVolume,    // background music volume := volume
    handOver,       // the visible hand-over of item (its close-up opens)
    boxLamp,        // the box lamp of press `press` of the side panel's answer lit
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

// Each field means one thing; a step uses the fields its Op names.
struct Step {
    Op op = Op::unlock;
    const char* picture = "";       // a picture's bare name
    const char* sound = "";         // a sound's bare name
    const char* particleFile = "";  // a particle file
    const char* flag = "";          // a saved key
    const char* item = "";          // an item key
    text::Pair text{};              // a message
    float seconds = 0;              // fade-in duration, or how long smoke is emitted
    float volume = 0;               // music volume
    int flagValue = 0;              // the value written to flag
    int detailId = 0;               // a detail view
    int room = 0, direction = 0;    // a room change
    int press = 0;                  // a press of the side panel's answer (0 first)
    float x = 0, y = 0, scale = 0;  // effect position (design units of the picture) and scale
    Scripted scripted = Scripted::knifeSlide;
};

constexpr Step basePicture(const char* picture) { return {.op = Op::basePicture, .picture = picture}; }
constexpr Step fadeInPicture(const char* picture, float seconds) { return {.op = Op::fadeInPicture, .picture = picture, .seconds = seconds}; }
constexpr Step overlay(const char* picture) { return {.op = Op::overlay, .picture = picture}; }
constexpr Step sound(const char* sound) { return {.op = Op::sound, .sound = sound}; }
constexpr Step soundLoop(const char* sound) { return {.op = Op::soundLoop, .sound = sound}; }
constexpr Step message(const char* japanese, const char* english) { return {.op = Op::message, .text = {.jp = japanese, .en = english}}; }
constexpr Step flag(const char* key, int value) { return {.op = Op::flag, .flag = key, .flagValue = value}; }
constexpr Step detailView(int id) { return {.op = Op::detailView, .detailId = id}; }
constexpr Step mainView() { return {.op = Op::mainView}; }
constexpr Step enterRoom(int room, int direction) { return {.op = Op::enterRoom, .room = room, .direction = direction}; }
constexpr Step flame(float x, float y, float scale) { return {.op = Op::flame, .x = x, .y = y, .scale = scale}; }
constexpr Step smoke(const char* particleFile, float x, float y, float scale, float seconds) {
    return {.op = Op::smoke, .particleFile = particleFile, .seconds = seconds, .x = x, .y = y, .scale = scale};
}
constexpr Step deleteBlink() { return {.op = Op::deleteBlink}; }
constexpr Step musicVolume(float volume) { return {.op = Op::musicVolume, .volume = volume}; }
constexpr Step handOver(const char* itemKey) { return {.op = Op::handOver, .item = itemKey}; }
constexpr Step boxLamp(int press) { return {.op = Op::boxLamp, .press = press}; }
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
