#pragma once
// The SDL2 back end: a window that shows the director's scenes, plays their sounds and
// turns mouse input into touches; and off-screen drawing for screenshots.
#include <cstdint>
#include <functional>
#include <string>

#include "loom/Keys.h"

namespace loom::sdl {

struct WindowOptions {
    std::string title;
    // F12 saves NAME-DATE-TIME.png in the user's pictures folder.
    std::string screenshotName = "screenshot";
    int width = 640, height = 480;  // initial window size in pixels
    bool showHotspots = false;      // outline mode forced on from the command line
    bool audio = true;
    // Scripted play: called once before every frame, it gives the game that frame's input and
    // returns false to close the window. Each frame then steps the game clock by exactly
    // scriptedFrameSeconds (not the time that passed), as the headless driver does, while the
    // window draws and paces every frame as usual; the mouse is ignored so that only the
    // script plays.
    std::function<bool()> scriptedFrame;
    double scriptedFrameSeconds = 1.0 / 60;
};

// Starts text drawing and picture decoding and installs the particle file reader and (with
// audio) the SDL_mixer sound back end; without a sound device the game stays silent. Layout
// keeps the engine's own text measurer, so that runs with and without a window agree.
// Call before the first scene is built. Returns false (with a message on stderr) when
// SDL cannot start; the engine keeps its headless defaults then.
bool installBackends(bool withAudio);

// Runs the frame loop in a window until it is closed. `application` gets the
// background/foreground hooks when the window is minimised/restored.
// Returns the process exit status.
int runWindow(const WindowOptions& options, const std::function<void()>& onBackground, const std::function<void()>& onForeground);

#if defined(__EMSCRIPTEN__)
// The page's window: opens it and hands its frames to the browser, which calls the loop at
// each display frame (as long as the page lives) once this returns. False (with a message)
// when no window can open.
bool startWindowInBrowser(const WindowOptions& options, const std::function<void()>& onBackground,
                          const std::function<void()>& onForeground);

// Calls of the page's loop by the browser since the page started: a still scene asks for
// none but the ones that keep its clock (at most one a second).
std::uint64_t windowFramesAsked();
#endif

// Frames the window has drawn since the process started. It draws only when the picture
// changed (or the window was resized or uncovered): a still screen draws none, and the loop
// sleeps until the next input or the next timed step.
std::uint64_t windowFramesDrawn();

// Draws the current frame of the running scene off-screen with the software renderer
// at the frame size and writes it as PNG. Needs no display. False with a message on failure.
bool saveScreenshot(const std::string& pngPath);

// The keys of the keyboard that play as taps (loom/Keys.h), in the window and on the page
// alike: the arrows turn, Escape and Backspace go back. Key::none for any other SDL keycode.
Key keyForKeycode(std::int32_t keycode);

// Hotspot outlines: every control button (the tap areas) drawn as a rectangle with its tag.
// Until set, they are shown while any picture is missing (placeholder art) and hidden when
// all the art is there; setShowHotspots forces them on or off (key H toggles).
void setShowHotspots(bool show);
bool showHotspots();
// Back to following the art.
void resetShowHotspots();

}  // namespace loom::sdl
