#include "loom_sdl/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/eventloop.h>
#endif

#include "Audio.h"
#include "Draw.h"
#include "ParticleFile.h"
#include "Text.h"
#include "loom/Director.h"
#include "loom/Log.h"
#include "loom_sdl/Render.h"

namespace loom::sdl {

namespace {

// The one window of the process shows hotspots as forced here; resetShowHotspots() forgets it.
std::optional<bool> forcedHotspots;

// Longest step of the game clock: after a stall the game does not jump ahead.
constexpr double maxFrameStep = 0.1;
// Longest sleep of a still window: the director's clock never lags far behind, at no cost
// worth measuring.
constexpr double longestSleep = 1.0;
// Frames the one window of the process drew, read by the tests that watch it; never reset,
// as they compare counts taken before and after.
std::uint64_t framesDrawn = 0;

// The one table of keys that tap: the window's and the page's, both SDL.
struct KeyBinding {
    SDL_Keycode keycode;
    Key key;
};
constexpr KeyBinding keyBindings[] = {
    {.keycode = SDLK_LEFT, .key = Key::turnLeft},
    {.keycode = SDLK_RIGHT, .key = Key::turnRight},
    {.keycode = SDLK_ESCAPE, .key = Key::back},
    {.keycode = SDLK_BACKSPACE, .key = Key::back},
};
#if defined(__EMSCRIPTEN__)
// Calls of the page's loop by the browser: none while a still scene sleeps. The page has one
// loop for its life, so this is never reset.
std::uint64_t browserFrames = 0;
#endif
constexpr float windowShareOfScreen = 0.9f;

void report(const std::string& message) { log(LogPriority::error, "window", message); }

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home ? home : ".";
}

// XDG_PICTURES_DIR from the environment, else from the user-dirs file, else ~/Pictures.
std::filesystem::path picturesFolder() {
    if (const char* folder = std::getenv("XDG_PICTURES_DIR"); folder && *folder) return folder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path dirsFile = std::filesystem::path(config && *config ? config : homeFolder() + "/.config") / "user-dirs.dirs";
    std::ifstream dirs(dirsFile);
    constexpr std::string_view prefix = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        if (!line.starts_with(prefix) || line.size() <= prefix.size() || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.starts_with("$HOME")) value = homeFolder() + value.substr(5);
        if (!value.empty()) return value;
    }
    return std::filesystem::path(homeFolder()) / "Pictures";
}

std::filesystem::path newScreenshotPath(const std::string& name) {
    const std::filesystem::path folder = picturesFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = name + "-" + stamp;
    std::filesystem::path path = folder / (stem + ".png");
    for (int copy = 2; std::filesystem::exists(path); ++copy) path = folder / (stem + "-" + std::to_string(copy) + ".png");
    return path;
}

// The window starts at the asked size, shrunk (aspect kept) to fit the screen.
SDL_Point initialWindowSize(const WindowOptions& options) {
    SDL_Point size{std::max(1, options.width), std::max(1, options.height)};
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return size;
    const float fit = std::min({1.0f, windowShareOfScreen * static_cast<float>(usable.w) / static_cast<float>(size.x),
                                windowShareOfScreen * static_cast<float>(usable.h) / static_cast<float>(size.y)});
    return {std::max(1, static_cast<int>(static_cast<float>(size.x) * fit)), std::max(1, static_cast<int>(static_cast<float>(size.y) * fit))};
}

class WindowLoop {
public:
    WindowLoop(SDL_Window* window, SDL_Renderer* renderer) : window_(window) {
        target_.renderer = renderer;
        target_.keepsSurfaces = false;
    }

    ~WindowLoop() {
        director().setRenderer(nullptr);
        target_.alive.reset();
        SDL_DestroyRenderer(target_.renderer);
        SDL_DestroyWindow(window_);
    }

    // Everything before the first frame.
    void start(const WindowOptions& options, const std::function<void()>& onBackground, const std::function<void()>& onForeground) {
        scripted_ = static_cast<bool>(options.scriptedFrame);
        scriptedFrame_ = options.scriptedFrame;
        scriptedFrameSeconds_ = options.scriptedFrameSeconds;
        screenshotName_ = options.screenshotName;
        onBackground_ = onBackground;
        onForeground_ = onForeground;
        // Without a design resolution, design units are frame pixels, and every resize (or a
        // window shrunk to fit the screen) would move the layout under the running scene. The
        // launch frame becomes the design area instead, shown whole at any window size.
        if (!director().view().designSize) director().setDesignResolution(director().view().frameSize, ResolutionPolicy::showAll);
        updateFrameSize();
        director().setRenderer([this](Director&) { present(); });
        lastFrame_ = nextFrame_ = Clock::now();
    }

    // The blocking loop, until the window is closed or the script ends.
    int run() {
        while (!quit_) {
            SDL_Event event;
            // While minimised nothing is drawn: wait for the window to come back.
            if (minimised_ && SDL_WaitEvent(&event)) take(event);
            while (SDL_PollEvent(&event)) take(event);
            if (quit_) break;
            const std::optional<Clock::duration> wait = turn();
            if (!wait) break;
            if (*wait > Clock::duration::zero()) {
                const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(*wait).count();
                if (sleeping_ <= 0) SDL_Delay(static_cast<Uint32>(milliseconds));
                // Nothing moves: asleep until the next input or the next step that is due.
                else if (SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds))) take(event);
            }
        }
        return 0;
    }

#if defined(__EMSCRIPTEN__)
    // The page's loop: the browser calls at every display frame, and never waits here. A
    // still scene asks for no frames at all: the loop pauses until the next input or until
    // its next timed step is due.
    void runInBrowser() {
        SDL_AddEventWatch(wakeOnEvent, this);
        emscripten_set_main_loop_arg(browserFrame, this, 0, false);
    }
#endif

private:
    using Clock = std::chrono::steady_clock;

    // One turn of the loop once the input is taken: a frame of the game when one is due.
    // How long until the next one is due (zero: go on at once); nothing when the script ended.
    std::optional<Clock::duration> turn() {
        const auto now = Clock::now();
        if (minimised_) {
            lastFrame_ = nextFrame_ = now;
            sleeping_ = 0;
            return Clock::duration::zero();
        }
        // Frames on a fixed beat of the frame interval, even with vsync asked for: some
        // displays (a virtual X server, a compositor that ignores it) return at once, and
        // a faster monitor would run the game faster than its 60 frames a second.
        const auto early = nextFrame_ - now;
        if (early > std::chrono::milliseconds(1)) return early;
        const auto interval = frameInterval();
        // A frame that ran late moves the beat rather than bunching the next ones up.
        nextFrame_ = std::max(nextFrame_ + interval, now);
        const double elapsed = std::chrono::duration<double>(now - lastFrame_).count();
        lastFrame_ = now;
        if (scripted_ && !scriptedFrame_()) return std::nullopt;
        step(scripted_ ? scriptedFrameSeconds_ : elapsed);
        if (!scripted_) fallAsleepIfStill(now);
        return Clock::duration::zero();
    }

#if defined(__EMSCRIPTEN__)
    static void browserFrame(void* self) {
        auto& loop = *static_cast<WindowLoop*>(self);
        ++browserFrames;
        SDL_Event event;
        while (SDL_PollEvent(&event)) loop.take(event);
        const std::optional<Clock::duration> wait = loop.quit_ ? std::nullopt : loop.turn();
        if (!wait) {
            emscripten_cancel_main_loop();
            return;
        }
        // Asleep: no call until the next input or the next step that is due.
        const auto asleep = loop.nextFrame_ - Clock::now();
        if (loop.sleeping_ > 0 && asleep > loop.frameInterval()) {
            emscripten_pause_main_loop();
            letPageAudioSleep();
            loop.paused_ = true;
            loop.wakeTimer_ = emscripten_set_timeout(wake, std::chrono::duration<double, std::milli>(asleep).count(), self);
        }
    }

    static void wake(void* self) {
        auto& loop = *static_cast<WindowLoop*>(self);
        if (!loop.paused_) return;
        loop.paused_ = false;
        emscripten_clear_timeout(loop.wakeTimer_);
        emscripten_resume_main_loop();
    }

    // Called as the page's input arrives, while the loop may be paused.
    static int wakeOnEvent(void* self, SDL_Event*) {
        wake(self);
        return 0;
    }
#endif

    Clock::duration frameInterval() const {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(director().frameInterval()));
    }

    // One frame of the game, `elapsed` seconds after the last.
    void step(double elapsed) {
        // After a stall the game does not jump ahead; after a sleep it chose, it steps the whole
        // time slept, so the play time and the timed steps lose nothing.
        const double longest = scripted_ ? elapsed : sleeping_ + maxFrameStep;
        sleeping_ = 0;
        if (director().animating()) director().drawFrame(std::min(elapsed, longest));
        else present();
    }

    // With nothing to draw and nothing due before the next beat, the loop sleeps until the
    // next step is due instead of waking for every frame.
    void fallAsleepIfStill(Clock::time_point now) {
        const double quiet = director().pictureChanged() ? 0 : director().secondsToNextStep();
        if (quiet <= director().frameInterval()) return;
        sleeping_ = std::min(quiet, longestSleep);
        nextFrame_ = now + std::chrono::ceil<Clock::duration>(std::chrono::duration<double>(sleeping_));
    }

    // An event; one that ends a sleep first lets the game catch up with the time slept, so that
    // what the input starts (a delay after a tap) counts from the input.
    void take(const SDL_Event& event) {
        if (sleeping_ > 0) {
            const auto now = Clock::now();
            if (now - lastFrame_ >= frameInterval()) {
                const double elapsed = std::chrono::duration<double>(now - lastFrame_).count();
                lastFrame_ = now;
                step(elapsed);
            }
            sleeping_ = 0;
            nextFrame_ = lastFrame_ + frameInterval();
        }
        handle(event);
    }

    void updateFrameSize() {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(target_.renderer, &width, &height);
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        frameWidth_ = std::max(1, width);
        frameHeight_ = std::max(1, height);
        // Mouse positions come in window points, which high-density screens double.
        pointToPixelX_ = windowWidth > 0 ? static_cast<float>(frameWidth_) / static_cast<float>(windowWidth) : 1;
        pointToPixelY_ = windowHeight > 0 ? static_cast<float>(frameHeight_) / static_cast<float>(windowHeight) : 1;
        director().view().frameSize = {static_cast<float>(frameWidth_), static_cast<float>(frameHeight_)};
    }

    // Draws only a picture that differs from the one on the screen; a played script has every
    // frame drawn, as it shows the window's full cost.
    void present() {
        const bool outlines = hotspotsShown();
        if (!scripted_ && !director().pictureChanged() && outlines == outlinesDrawn_) return;
        outlinesDrawn_ = outlines;
        // Pictures nobody shows any more would otherwise stay in the renderer until the game's
        // next purge, so that a view would briefly cost its own pictures and the last one's.
        director().textures().releaseUnusedPixels();
        frameDrawer().draw(target_, frameWidth_, frameHeight_);
        SDL_RenderPresent(target_.renderer);
        director().pictureDrawn();
        ++framesDrawn;
    }

    Vec2 designPoint(int x, int y) const {
        return director().frameToDesign({static_cast<float>(x) * pointToPixelX_, static_cast<float>(y) * pointToPixelY_});
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        updateFrameSize();
                        director().noteChange();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A press whose release the window will never see.
                        if (pressed_) {
                            pressed_ = false;
                            int x = 0, y = 0;
                            SDL_GetMouseState(&x, &y);
                            director().touchCancelled(designPoint(x, y));
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        if (!minimised_) {
                            minimised_ = true;
                            if (onBackground_) onBackground_();
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_EXPOSED:
                        // What the window showed may be gone.
                        director().noteChange();
                        if (minimised_ && !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) {
                            minimised_ = false;
                            if (onForeground_) onForeground_();
                        }
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (scripted_) break;
                if (event.button.button == SDL_BUTTON_LEFT && !pressed_) {
                    pressed_ = true;
                    director().touchBegan(designPoint(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (pressed_) director().touchMoved(designPoint(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
                    pressed_ = false;
                    director().touchEnded(designPoint(event.button.x, event.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (!event.key.repeat) key(event.key.keysym);
                break;
            default:
                break;
        }
    }

    void key(const SDL_Keysym& keysym) {
        if (keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return;
        // Only the script plays a scripted window, as with the mouse.
        if (const Key tap = keyForKeycode(keysym.sym); tap != Key::none) {
            if (!scripted_) director().pressKey(tap);
            return;
        }
        switch (keysym.sym) {
            case SDLK_F11: {
                const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                break;
            }
            case SDLK_F12: {
                const std::filesystem::path path = newScreenshotPath(screenshotName_);
                if (saveScreenshot(path.string())) log(LogPriority::info, "window", "screenshot saved to " + path.string());
                break;
            }
            case SDLK_h:
                setShowHotspots(!showHotspots());
                break;
            default:
                break;
        }
    }

    SDL_Window* window_;
    RenderTarget target_;
    std::function<void()> onBackground_, onForeground_;
    std::string screenshotName_;
    int frameWidth_ = 1, frameHeight_ = 1;
    float pointToPixelX_ = 1, pointToPixelY_ = 1;
    bool quit_ = false, minimised_ = false, pressed_ = false, scripted_ = false, outlinesDrawn_ = false;
    std::function<bool()> scriptedFrame_;
    double scriptedFrameSeconds_ = 1.0 / 60;
#if defined(__EMSCRIPTEN__)
    bool paused_ = false;
    long wakeTimer_ = 0;
#endif
    Clock::time_point lastFrame_, nextFrame_;
    // The seconds the loop chose to sleep before the next frame; 0 while it keeps the beat.
    double sleeping_ = 0;
};

}  // namespace

bool hotspotsShown() { return showHotspots(); }

Key keyForKeycode(std::int32_t keycode) {
    for (const KeyBinding& binding : keyBindings)
        if (binding.keycode == keycode) return binding.key;
    return Key::none;
}

std::uint64_t windowFramesDrawn() { return framesDrawn; }

#if defined(__EMSCRIPTEN__)
std::uint64_t windowFramesAsked() { return browserFrames; }
#endif

void setShowHotspots(bool show) { forcedHotspots = show; }

void resetShowHotspots() { forcedHotspots.reset(); }

bool showHotspots() {
    // Until chosen, the outlines help while pictures are missing and stay out of real art.
    if (forcedHotspots) return *forcedHotspots;
    return !director().textures().missingNames().empty();
}

namespace {

// A decoded picture (and the renderer's copy of it) is megabytes. glibc's allocator raises its
// mapping threshold to the size of the first such block that is freed, and from then on keeps
// pictures in its heap, where a freed one stays resident behind the others: a walk through
// the rooms would hold the pictures of rooms long left. With the threshold fixed, each
// picture is a mapping of its own, given back to the system as soon as the purge drops it.
void givePicturesBackWhenFreed() {
#if defined(__GLIBC__)
    constexpr int ownMappingFromBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, ownMappingFromBytes);
#endif
}

}  // namespace

bool installBackends(bool withAudio) {
    givePicturesBackWhenFreed();
    if (!ensureTtf()) return false;
    const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & wanted) != wanted) logWarning(std::string("some pictures cannot be decoded: ") + IMG_GetError());
    setParticleFileReader(readParticleFile);
    if (withAudio) {
        if (std::unique_ptr<AudioBackend> audio = openMixerAudio()) director().sound().setBackend(std::move(audio));
    }
    return true;
}

namespace {

// The window and its renderer, or nothing (said why) when SDL cannot make them.
std::unique_ptr<WindowLoop> openWindow(const WindowOptions& options) {
    if (options.showHotspots) setShowHotspots(true);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        report(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const SDL_Point size = initialWindowSize(options);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        report(std::string("cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        report(std::string("cannot draw in the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<WindowLoop>(window, renderer);
}

}  // namespace

int runWindow(const WindowOptions& options, const std::function<void()>& onBackground, const std::function<void()>& onForeground) {
    std::unique_ptr<WindowLoop> loop = openWindow(options);
    if (!loop) return 1;
    loop->start(options, onBackground, onForeground);
    const int status = loop->run();
    loop.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

#if defined(__EMSCRIPTEN__)
bool startWindowInBrowser(const WindowOptions& options, const std::function<void()>& onBackground,
                          const std::function<void()>& onForeground) {
    // The page's window lives as long as the page.
    static std::unique_ptr<WindowLoop> loop;
    loop = openWindow(options);
    if (!loop) return false;
    loop->start(options, onBackground, onForeground);
    loop->runInBrowser();
    return true;
}
#endif

bool saveScreenshot(const std::string& pngPath) {
    // Kept for the process so that repeated screenshots reuse one GL target; never reset.
    static OffscreenFrame frame;
    if (!frame.render()) {
        report("screenshot: " + frame.error());
        return false;
    }
    // Written beside and renamed, so that nobody reads half a file.
    const std::string partial = pngPath + ".part";
    if (!frame.savePng(partial)) {
        report("screenshot: " + frame.error());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, pngPath, error);
    if (error) {
        std::filesystem::remove(partial, error);
        report("screenshot: cannot write " + pngPath);
        return false;
    }
    return true;
}

}  // namespace loom::sdl
