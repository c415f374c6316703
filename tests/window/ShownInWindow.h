#pragma once
// One screen of the game shown in a real window (the SDL back end on a virtual X display) for
// a while, with what it cost: frames drawn and the process's own CPU time over a stretch after
// it has settled. Shared by the window frame test and the window benchmark.
//
//   tg_test::VirtualDisplay display;
//   if (!tg_window::useDisplay(display)) return;                 // no Xvfb: nothing to measure
//   const tg_window::Shown shown = tg_window::show(tg_window::Screen::room, {.settle = 1.0, .measured = 2.0});
//   if (shown.ended) use(shown.framesDrawn, shown.coreShare());
//
// The stretch is timed by the game's own actions (a delay, then a call-back), so the measuring
// adds no wake-up of its own: a window that sleeps while nothing changes stays asleep.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ProcessSupport.h"
#include "StoveScene.h"
#include "app/AppDelegate.h"
#include "app/FreshStart.h"
#include "loom/Director.h"
#include "loom_sdl/Window.h"
#include "state/Keys.h"

namespace tg_window {

enum class Screen {
    title,  // the title after the loading scene, nothing moving
    room,   // the first room of a game in progress (no how-to over it), nothing moving
    stove,  // the living room with the stove's 21 fires of 300 particles burning
};

struct Stretch {
    double settle = 1;    // seconds shown before measuring
    double measured = 2;  // seconds measured
};

struct Shown {
    bool ended = false;               // the stretch ran to its end (and the window closed)
    std::uint64_t framesDrawn = 0;    // frames the window drew during the stretch
    std::uint64_t framesStepped = 0;  // frames the game stepped during it, drawn or not
    std::uint64_t firstFrames = 0;    // frames drawn before it (start-up and settling)
    double seconds = 0;               // wall-clock length of the stretch
    double cpuSeconds = 0;            // the process's CPU time (all threads) during it
    int savedPlaySeconds = 0;         // the play time in the store when the window closed
    double coreShare() const { return seconds > 0 ? cpuSeconds / seconds : 0; }
    double framesPerSecond() const { return seconds > 0 ? static_cast<double>(framesDrawn) / seconds : 0; }
};

// Starts Xvfb and points SDL at it; false when there is no X server to be had.
inline bool useDisplay(tg_test::VirtualDisplay& display) {
    if (display.display().empty() && display.start("1024x1400x24").empty()) return false;
    ::setenv("DISPLAY", display.display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

namespace detail {

inline double cpuSecondsSoFar() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace detail

// Asks the window to close (from any thread).
inline void closeWindow() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// What a user does to the window, given to it from another thread `at` seconds after it opened.
struct Given {
    double at;
    SDL_Event event;
};

// A press or release of the left button at a point of the window.
inline SDL_Event leftButton(bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Opens a window on the director's running scene and runs it until the game closes it, or
// closes it after `patience` seconds; the events given arrive at their times.
inline void runWindowUntilClosed(double patience, std::vector<Given> given = {}) {
    std::mutex mutex;
    std::condition_variable closed;
    bool over = false;
    std::thread user([&] {
        const auto opened = std::chrono::steady_clock::now();
        const auto after = [opened](double seconds) {
            return opened + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        };
        std::unique_lock lock(mutex);
        for (Given& next : given) {
            if (closed.wait_until(lock, after(next.at), [&] { return over; })) return;
            SDL_PushEvent(&next.event);
        }
        if (!closed.wait_until(lock, after(patience), [&] { return over; })) closeWindow();
    });
    loom::sdl::WindowOptions options;
    options.width = 640;
    options.height = 1136;
    options.audio = false;
    loom::sdl::runWindow(options, {}, {});
    {
        std::lock_guard lock(mutex);
        over = true;
    }
    closed.notify_all();
    user.join();
}

// A key pressed in the window.
inline SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    return event;
}

// What the window system tells the window about itself (uncovered, resized...).
inline SDL_Event windowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(what);
    return event;
}

// Launches the game on that screen, shows it in a window for the stretch (with the events
// given at their times) and closes it.
inline Shown show(Screen screen, Stretch stretch, std::vector<Given> given = {}) {
    loom::Director& director = loom::director();
    freshStart();
    auto store = std::make_unique<loom::MemorySettingsStore>();
    // A game already begun: the room opens without how to play over it.
    if (screen == Screen::room) store->setInt(keys::continuePlay, 1);
    director.setSettings(std::move(store));
#ifdef TG_ASSETS_DIR
    director.files().addRoot(TG_ASSETS_DIR);
#endif
    Shown shown;
    if (!loom::sdl::installBackends(false)) return shown;
    AppDelegate application({.frameSize = {640, 1136}, .firstScene = screen == Screen::room ? FirstScene::game : FirstScene::standard});
    application.didFinishLaunching();
    // Past the loading scene, into the title.
    director.drawFrame(0.25);
    director.drawFrame(1.0 / 60);
    if (screen == Screen::stove) director.runWithScene(tg_test::stoveScene());

    using Clock = std::chrono::steady_clock;
    Clock::time_point began;
    double cpuAtStart = 0;
    std::uint64_t framesAtStart = 0, steppedAtStart = 0;
    const std::uint64_t framesBefore = loom::sdl::windowFramesDrawn();
    const auto framesSoFar = [framesBefore] { return loom::sdl::windowFramesDrawn() - framesBefore; };
    director.runningScene()->runAction(loom::sequence(
        loom::delay(stretch.settle), loom::callback([&] {
            began = Clock::now();
            cpuAtStart = detail::cpuSecondsSoFar();
            framesAtStart = framesSoFar();
            steppedAtStart = director.frameCount();
        }),
        loom::delay(stretch.measured), loom::callback([&] {
            shown.seconds = std::chrono::duration<double>(Clock::now() - began).count();
            shown.cpuSeconds = detail::cpuSecondsSoFar() - cpuAtStart;
            shown.framesDrawn = framesSoFar() - framesAtStart;
            shown.framesStepped = director.frameCount() - steppedAtStart;
            shown.firstFrames = framesAtStart;
            shown.ended = true;
            closeWindow();
        })));
    // Should the stretch never end (a window that does not wake for its timed steps), the
    // window is closed from outside after a generous wait.
    runWindowUntilClosed(stretch.settle + stretch.measured + 30, std::move(given));
    shown.savedPlaySeconds = director.settings().getInt(keys::totalSecond);
    freshStart();
    return shown;
}

}  // namespace tg_window
