// The timelines of the house's events. Times are seconds after the event was raised.
#include "EventTimelines.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "state/Keys.h"

namespace events {
namespace {

// Collects generated steps at compile time; a wrong count fails the build.
template <std::size_t N> struct StepList {
    std::array<TimedStep, N> steps{};
    std::size_t count = 0;
    constexpr void add(double at, Step step) { steps.at(count++) = {.at = at, .step = step}; }
    constexpr std::array<TimedStep, N> done() const {
        if (count != N) throw std::logic_error("step count");
        return steps;
    }
};

constexpr TimedStep tapeCutSteps[] = {
    {.at = 0.0, .step = sound("button25")},
    {.at = 0.0, .step = scripted(Scripted::knifeSlide)},
    {.at = 0.6, .step = sound("tapeCut2")},
    {.at = 1.0, .step = detailView(detail_id::tapedBox)},
    {.at = 1.0, .step = message("テープを切った。", "cut the tape.")},
    {.at = 1.0, .step = unlock()},
};

constexpr TimedStep lightsOnSteps[] = {
    {.at = 0.1, .step = sound("button25")},
    {.at = 0.5, .step = basePicture("00_00")},
    {.at = 1.0, .step = mainView()},
    {.at = 1.0, .step = sound("LightSwitch5")},
    {.at = 1.0, .step = unlock()},
};

constexpr TimedStep entranceDoorsSteps[] = {
    {.at = 0.1, .step = sound("button25")},
    {.at = 0.5, .step = basePicture("d01doors")},
    {.at = 0.5, .step = sound("mekaGeMoter2s")},
    {.at = 1.0, .step = fadeInPicture("d01doors2", 0.5f)},
    {.at = 1.5, .step = fadeInPicture("d01doors3", 0.5f)},
    {.at = 1.5, .step = musicVolume(0.1f)},
    {.at = 2.0, .step = fadeInPicture("d01doors4", 0.5f)},
    {.at = 2.0, .step = sound("bootsMoveRoom1")},
    {.at = 2.5, .step = enterRoom(1, 0)},
    {.at = 2.5, .step = sound("bootsMoveRoom2")},
    {.at = 2.5, .step = unlock()},
};

// The line of flames of stoveSwitchOn: flame i burns at x = 500 - 21 i from 0.7 + 0.1 i on.
constexpr int flameCount = 21;
struct FlameCue {
    int flame = 0;
    Step step;
};
constexpr FlameCue flameCues[] = {
    {.flame = 1, .step = sound("fireLight")},
    {.flame = 4, .step = sound("fireLight")},
    {.flame = 7, .step = sound("fireLight")},
    {.flame = 10, .step = soundLoop("fire1")},
};

constexpr auto stoveSwitchOnSteps = [] {
    StepList<3 + flameCount + std::size(flameCues) + 4> list;
    list.add(0.0, sound("ElectronicBeep"));
    list.add(0.0, overlay("d11stoveSwitchOn"));
    list.add(0.6, basePicture("d11living0"));
    for (int i = 0; i < flameCount; ++i) {
        const double at = 0.7 + 0.1 * i;
        list.add(at, flame(500.0f - 21.0f * static_cast<float>(i), 200.0f, 0.15f));
        for (const FlameCue& cue : flameCues)
            if (cue.flame == i) list.add(at, cue.step);
    }
    list.add(4.2, basePicture("d11galileo0"));
    list.add(4.7, fadeInPicture("d11galileo1", 1.0f));
    // The back button now treats the screen as the thermometer view.
    list.add(4.7, flag(keys::lastTag, detail_id::thermometer));
    list.add(4.7, unlock());
    return list.done();
}();

constexpr TimedStep memoRevealedSteps[] = {
    {.at = 0.0, .step = sound("button25")},
    {.at = 0.0, .step = scripted(Scripted::memoToFire)},
    {.at = 1.0, .step = handOver(keys::itemMemo3)},
    {.at = 1.0, .step = flag(keys::lastTag, detail_id::livingRoom)},
    {.at = 1.0, .step = unlock()},
};

constexpr TimedStep valveOpenedSteps[] = {
    {.at = 0.1, .step = basePicture("d13BulbDoorOpenWrench0")},
    {.at = 0.1, .step = sound("goPiece1")},
    {.at = 1.0, .step = basePicture("d13BulbDoorOpenWrench1")},
    {.at = 1.0, .step = sound("doorknob1")},
    {.at = 2.0, .step = detailView(detail_id::valveCupboardAgain)},
    {.at = 2.0, .step = unlock()},
};

constexpr TimedStep potFilledSteps[] = {
    {.at = 0.0, .step = basePicture("d13sinkWaterPot")},
    {.at = 1.0, .step = detailView(detail_id::sink)},
    {.at = 1.0, .step = handOver(keys::itemPot2)},
    {.at = 1.0, .step = message("ポットに水を入れた。", "put water in the pot.")},
    {.at = 1.0, .step = unlock()},
};

constexpr TimedStep waterBoiledSteps[] = {
    {.at = 0.1, .step = overlay("d13rangeOnPot")},
    {.at = 0.6, .step = sound("boilWater")},
    {.at = 1.0, .step = smoke("smoke.plist", 320.0f, 400.0f, 1.0f, -1.0f)},
    {.at = 2.6, .step = detailView(locks::cookerDials)},
    {.at = 2.6, .step = handOver(keys::itemPot3)},
    {.at = 2.6, .step = message("ポットのお湯を沸かした。", "boiled the pot water.")},
    {.at = 2.6, .step = unlock()},
};

constexpr TimedStep dishwasherSteps[] = {
    {.at = 0.0, .step = sound("ElectronicBeep")},
    {.at = 0.0, .step = basePicture("d13washerOn")},
    {.at = 0.1, .step = sound("dishWaher")},
    {.at = 3.0, .step = scripted(Scripted::washDishes)},
    {.at = 3.0, .step = detailView(detail_id::washer)},
    {.at = 3.0, .step = unlock()},
};

constexpr TimedStep chainUnlockedSteps[] = {
    {.at = 0.1, .step = basePicture("d31chain2")},
    {.at = 0.1, .step = sound("insert02")},
    {.at = 1.1, .step = basePicture("d31chain3")},
    {.at = 1.1, .step = sound("keyUnlock03")},
    {.at = 2.1, .step = basePicture("d31chain1")},
    {.at = 2.1, .step = sound("DropChain")},
    {.at = 3.1, .step = mainView()},
    {.at = 3.1, .step = unlock()},
};

constexpr TimedStep pitcherFilledSteps[] = {
    {.at = 0.0, .step = basePicture("d13sinkWaterFlowerPot")},
    {.at = 1.0, .step = detailView(detail_id::sink)},
    {.at = 1.0, .step = handOver(keys::itemWater2)},
    {.at = 1.0, .step = message("水差しに水を入れた。", "put water in a jug.")},
    {.at = 1.0, .step = unlock()},
};

// Stays on the bloomed flower, without hotspots, until the player goes back.
constexpr TimedStep flowerBloomsSteps[] = {
    {.at = 0.1, .step = sound("button25")},
    {.at = 0.6, .step = basePicture("d31flower2")},
    {.at = 0.6, .step = sound("WaterFill1s")},
    {.at = 1.6, .step = basePicture("d31flower0")},
    {.at = 2.1, .step = fadeInPicture("d31flower1", 1.0f)},
    {.at = 2.1, .step = sound("Magic19s")},
    {.at = 3.1, .step = unlock()},
};

// The keypad is shown first unpowered, then powered once the flag is written.
constexpr TimedStep partsPanelCompleteSteps[] = {
    {.at = 0.1, .step = sound("button25")},
    {.at = 0.6, .step = detailView(detail_id::exitDoor)},
    {.at = 0.6, .step = flag(keys::k32PartsCorrect, 1)},
    {.at = 1.6, .step = detailView(detail_id::exitDoor)},
    {.at = 1.6, .step = sound("ElectronicBeep")},
    {.at = 1.6, .step = unlock()},
};

constexpr TimedStep doorToRoom6Steps[] = {
    {.at = 0.1, .step = sound("keyIn1")},
    {.at = 0.6, .step = basePicture("d50open")},
    {.at = 1.6, .step = basePicture("d50open2")},
    {.at = 1.6, .step = sound("doorOpen06")},
    {.at = 2.6, .step = basePicture("d50open3")},
    {.at = 2.6, .step = sound("bootsMoveRoom1")},
    {.at = 3.1, .step = enterRoom(6, 0)},
    {.at = 3.1, .step = sound("bootsMoveRoom2")},
    {.at = 3.1, .step = unlock()},
};

// The drone's flight: each sweep shows one row of frames "d51drone%d%d" (row, phase) in
// the phases 2, 3, 1, a quarter second apart. A sweep's last frame falls on the instant of
// the next sweep's first, which is listed later and so is the one that stays.
struct DroneSweep {
    int row = 0;
    double at = 0;
};
// clang-format off: a table laid out by hand
constexpr DroneSweep droneSweeps[] = {
    {.row = 1, .at = 0.7}, {.row = 2, .at = 1.2}, {.row = 3, .at = 1.7}, {.row = 4, .at = 2.2},
    {.row = 5, .at = 2.7}, {.row = 6, .at = 3.2}, {.row = 7, .at = 3.7},
    // and back
    {.row = 2, .at = 4.2}, {.row = 1, .at = 4.7},
};
// clang-format on
constexpr int dronePhases[] = {2, 3, 1};
constexpr double dronePhaseSeconds = 0.25;
// droneFrames[row - 1][phase - 1]
// clang-format off: a table laid out by hand
constexpr const char* droneFrames[7][3] = {
    {"d51drone11", "d51drone12", "d51drone13"}, {"d51drone21", "d51drone22", "d51drone23"},
    {"d51drone31", "d51drone32", "d51drone33"}, {"d51drone41", "d51drone42", "d51drone43"},
    {"d51drone51", "d51drone52", "d51drone53"}, {"d51drone61", "d51drone62", "d51drone63"},
    {"d51drone71", "d51drone72", "d51drone73"},
};
// clang-format on
// Listed after the frames, so that each runs after the frame of its instant.
// clang-format off: a table laid out by hand
constexpr TimedStep droneCues[] = {
    {.at = 2.95, .step = deleteBlink()},  // with row 5, phase 3
    {.at = 3.45, .step = message("何かが落ちた", "Something fell..")},  // with row 6, phase 3
    {.at = 3.45, .step = sound("DropCoin")},
    {.at = 5.2, .step = unlock()},  // after the last frame
};
// clang-format on

constexpr auto droneFlightSteps = [] {
    StepList<1 + std::size(droneSweeps) * std::size(dronePhases) + std::size(droneCues)> list;
    list.add(0.1, sound("Drone52s"));
    for (const DroneSweep& sweep : droneSweeps)
        for (std::size_t k = 0; k < std::size(dronePhases); ++k)
            list.add(sweep.at + dronePhaseSeconds * static_cast<double>(k),
                     basePicture(droneFrames[sweep.row - 1][dronePhases[k] - 1]));
    for (const TimedStep& cue : droneCues) list.add(cue.at, cue.step);
    return list.done();
}();

constexpr TimedStep drawerBatterySteps[] = {
    {.at = 0.1, .step = basePicture("d51drawerBtnBattery03")},
    {.at = 0.1, .step = sound("BatteryInset")},
    {.at = 1.0, .step = basePicture("d51drawerBtnBattery")},
    {.at = 1.0, .step = sound("ElectronicBeep")},
    {.at = 2.0, .step = detailView(locks::drawerButtons)},
    {.at = 2.0, .step = unlock()},
};

// The opened box (openTheBox) raises boxLamps at once, which locks input again until its own end.
constexpr TimedStep boxKeySteps[] = {
    {.at = 0.1, .step = basePicture("d61doorL_boxIn1")},
    {.at = 0.1, .step = sound("insert02")},
    {.at = 1.0, .step = basePicture("d61doorL_boxIn0")},
    {.at = 1.0, .step = sound("keyUnlock03")},
    {.at = 2.0, .step = unlock()},
    {.at = 2.0, .step = detailView(detail_id::openTheBox)},
};

// One lamp per press of the side panel's answer, half a second apart.
constexpr TimedStep boxLampsSteps[] = {
    {.at = 0.0, .step = basePicture(boxLampPictures[0])},
    {.at = 0.0, .step = sound("BoxOpen01")},
    {.at = 0.5, .step = boxLamp(0)},
    {.at = 0.5, .step = sound("LightSwitch5")},
    {.at = 1.0, .step = boxLamp(1)},
    {.at = 1.0, .step = sound("LightSwitch5")},
    {.at = 1.5, .step = boxLamp(2)},
    {.at = 1.5, .step = sound("LightSwitch5")},
    {.at = 2.0, .step = boxLamp(3)},
    {.at = 2.0, .step = sound("LightSwitch5")},
    {.at = 2.5, .step = boxLamp(4)},
    {.at = 2.5, .step = sound("LightSwitch5")},
    {.at = 3.0, .step = boxLamp(5)},
    {.at = 3.0, .step = sound("LightSwitch5")},
    {.at = 3.5, .step = basePicture(boxLampPictures[0])},
    {.at = 3.5, .step = unlock()},
};

constexpr TimedStep stairsUpSteps[] = {
    {.at = 0.0, .step = basePicture("d31step1")},
    {.at = 0.0, .step = sound("bootsWalk_01")},
    {.at = 0.3, .step = basePicture("d31step2")},
    {.at = 0.3, .step = sound("bootsWalk_01")},
    {.at = 0.6, .step = basePicture("d31step3")},
    {.at = 0.6, .step = sound("bootsWalk_01")},
    {.at = 0.9, .step = enterRoom(4, 0)},
    {.at = 0.9, .step = sound("bootsWalk_01")},
    {.at = 0.9, .step = unlock()},
};

// The last step picture and the room change share an instant; the main view wins.
constexpr TimedStep stairsDownSteps[] = {
    {.at = 0.0, .step = basePicture("d31step3")},
    {.at = 0.0, .step = sound("bootsWalk_01")},
    {.at = 0.3, .step = basePicture("d31step2")},
    {.at = 0.3, .step = sound("bootsWalk_01")},
    {.at = 0.6, .step = basePicture("d31step1")},
    {.at = 0.6, .step = sound("bootsWalk_01")},
    {.at = 0.6, .step = enterRoom(3, 1)},
    {.at = 0.6, .step = sound("bootsWalk_01")},
    {.at = 0.6, .step = unlock()},
};

// Writes no progress of its own: the door lock has already set "32Clear".
constexpr TimedStep escapeSteps[] = {
    {.at = 0.5, .step = sound("digUnlock")},
    {.at = 0.5, .step = message("開いた！", "Unlocked !")},
    {.at = 1.0, .step = fadeInPicture("d32doorUpOpen", 1.0f)},
    {.at = 1.0, .step = message("開いたぞ！", "The door opens!")},
    {.at = 1.5, .step = fadeInPicture("d32doorUpOpen2", 1.0f)},
    {.at = 1.5, .step = sound("doorOpen1")},
    {.at = 2.0, .step = fadeInPicture("d32doorUpOpen3", 1.0f)},
    {.at = 2.0, .step = sound("door-open1_01")},
    {.at = 2.0, .step = message("脱出だ！", "Escape!")},
    {.at = 2.5, .step = scripted(Scripted::leaveForEnding)},
    {.at = 2.5, .step = unlock()},
};

constexpr Timeline timelineTable[] = {
    {.event = tapeCut, .steps = tapeCutSteps, .outcomeFlag = keys::k00tapeCut},
    {.event = lightsOn, .steps = lightsOnSteps},
    {.event = entranceDoors, .steps = entranceDoorsSteps},
    {.event = stoveSwitchOn, .steps = stoveSwitchOnSteps},
    {.event = memoRevealed, .steps = memoRevealedSteps, .handsOver = keys::itemMemo3},
    {.event = valveOpened, .steps = valveOpenedSteps},
    {.event = potFilled, .steps = potFilledSteps, .handsOver = keys::itemPot2},
    {.event = waterBoiled, .steps = waterBoiledSteps, .handsOver = keys::itemPot3},
    {.event = dishwasher, .steps = dishwasherSteps},
    {.event = chainUnlocked, .steps = chainUnlockedSteps},
    {.event = pitcherFilled, .steps = pitcherFilledSteps, .handsOver = keys::itemWater2},
    {.event = flowerBlooms, .steps = flowerBloomsSteps},
    {.event = partsPanelComplete, .steps = partsPanelCompleteSteps},
    {.event = doorToRoom6, .steps = doorToRoom6Steps},
    {.event = droneFlight, .steps = droneFlightSteps},
    {.event = drawerBattery, .steps = drawerBatterySteps},
    {.event = boxKey, .steps = boxKeySteps},
    {.event = boxLamps, .steps = boxLampsSteps},
    {.event = stairsUp, .steps = stairsUpSteps},
    {.event = stairsDown, .steps = stairsDownSteps},
    {.event = escape, .steps = escapeSteps},
};

// clang-format off: a table laid out by hand
constexpr FireLoop fireLoopTable[] = {
    {.event = stoveFireClose,
     .frames = {"d11fire_sq01.png", "d11fire_sq02.png", "d11fire_sq03.png", "d11fire_sq04.png"},
     .x = 320, .y = 320, .secondsPerFrame = 0.1},
    {.event = stoveFireMain,
     .frames = {"11d_01.png", "11d_02.png", "11d_03.png", "11d_04.png"},
     .x = 320, .y = 320, .secondsPerFrame = 0.1},
};
// clang-format on

constexpr BlinkMarker blinkMarkerTable[] = {
    {.event = batteryMarker, .x = 550, .y = 100, .startScale = 0.0f, .endsWithView = true},
    {.event = droneMarker, .x = 250, .y = 580, .startScale = 0.1f},
};

constexpr CloudDrift cloudDriftEntry{
    .sprite = "cloud2.png", .frame = "d40window", .fromX = 1300, .toX = -1000, .y = 500, .seconds = 15};

// Every event of the registry has one home: a timeline, a fire loop, a blink marker, or (the
// window's clouds) the cloud drift; and no table names an event the registry does not list.
template <class Row, std::size_t n>
constexpr int rowsFor(const Row (&rows)[n], int event) {
    int found = 0;
    for (const Row& row : rows) found += row.event == event ? 1 : 0;
    return found;
}
constexpr bool everyEventHasOneHome() {
    int rows = 0;
    for (const Id event : every()) {
        const int homes = rowsFor(timelineTable, event) + rowsFor(fireLoopTable, event) + rowsFor(blinkMarkerTable, event) + (event == windowClouds ? 1 : 0);
        if (homes != 1) return false;
        rows += homes;
    }
    return rows == static_cast<int>(std::size(timelineTable) + std::size(fireLoopTable) + std::size(blinkMarkerTable)) + 1;
}
static_assert(everyEventHasOneHome(), "an event has no timeline, loop, marker or drift, or more than one");

}  // namespace

std::span<const Timeline> timelines() { return timelineTable; }

const Timeline* timelineOf(int event) {
    const auto found = std::find_if(std::begin(timelineTable), std::end(timelineTable), [&](const Timeline& t) { return t.event == event; });
    return found == std::end(timelineTable) ? nullptr : &*found;
}

std::span<const FireLoop> fireLoops() { return fireLoopTable; }
std::span<const BlinkMarker> blinkMarkers() { return blinkMarkerTable; }
const CloudDrift& cloudDrift() { return cloudDriftEntry; }

}  // namespace events
