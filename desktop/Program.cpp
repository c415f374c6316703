/*
 * Carries one run of the program from its arguments to its exit status. A proof is handed over at
 * once; otherwise the script is opened, the director gets its settings store and asset folders,
 * and the host and back ends are put in place, all before AppDelegate launches the game. Then
 * either ScriptDriver plays the script headless or the window loop runs, by hand or fed by
 * WindowScript. At the end the settings are written out and the engine is cleared.
 */
#include "Program.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "ProveCommand.h"
#include "ScriptDriver.h"
#include "WindowScript.h"
#include "app/AppDelegate.h"
#include "app/FreshStart.h"
#include "app/Placeholders.h"
#include "loom/Director.h"
#include "platform/BXNative.h"
#include "state/SqliteStore.h"

#ifdef TG_HAVE_SDL
#include <SDL.h>

#include "loom_sdl/Fonts.h"
#include "loom_sdl/Window.h"
#endif

namespace fs = std::filesystem;

namespace {

#ifdef TG_HAVE_SDL
// True when either display variable is set to something; a variable that is set but empty does not
// count.
bool hasDisplay(const EnvironmentLookup& environment) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = environment ? environment(name) : nullptr;
        if (value && *value) return true;
    }
    return false;
}
#endif

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The folders asked for first, then an assets folder beside the program, then the
// repository's own.
std::vector<fs::path> assetRoots(const DesktopOptions& options) {
    std::vector<fs::path> roots = options.assets;
    std::error_code error;
    // This link names the running program on Linux. Where it cannot be read, error is set and the
    // folder beside the program is left out, without stopping the launch.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error && isFolder(program.parent_path() / "assets")) roots.push_back(program.parent_path() / "assets");
#ifdef TG_DEFAULT_ASSETS_DIR
    if (isFolder(TG_DEFAULT_ASSETS_DIR)) roots.emplace_back(TG_DEFAULT_ASSETS_DIR);
#endif
    return roots;
}

// Everything the launch needs from the desktop before the application object runs.
void prepareEngine(const DesktopOptions& options, const fs::path& storePath, std::ostream& err) {
    loom::Director& director = loom::director();
    freshStart();
    // The director outlives a run in the same process, so folders left by an earlier run are
    // dropped before this run's are added.
    director.files().clear();
    director.device().platform = options.platform;
    director.device().language = options.language;
    director.setSettings(openSettingsStore(storePath, err));
    for (const fs::path& root : assetRoots(options)) director.files().addRoot(root.string());
    // Takes the sound history and drops it, so that the run starts with none.
    director.sound().takeHistory();
}

void shutDownEngine() {
    loom::Director& director = loom::director();
    // The settings are written out before freshStart clears the engine.
    director.settings().flush();
    director.settings().sync();
    freshStart();
}

}  // namespace

int runProgram(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
               const EnvironmentLookup& environment) {
    const CommandLine commandLine = parseCommandLine(argc, argv, out, err, environment);
    if (!commandLine.options) return commandLine.exitStatus;
    const DesktopOptions& options = *commandLine.options;
    // Returns before the display check and before the store is opened for play, so a proof needs
    // no screen.
    if (options.prove) return runProveCommand(options, out, err);

    if (!options.headless) {
        if (options.script && !options.window) {
            err << "error: --script needs --headless (or --window to play it in a window; a window is otherwise played by hand)\n";
            return 2;
        }
#ifndef TG_HAVE_SDL
        err << "tessel-grove: this build has no window back end (SDL2).\n"
               "To play without a window: tessel-grove --headless --script scripts/demo.txt\n";
        return 1;
#else
        if (!hasDisplay(environment)) {
            err << "tessel-grove: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open.\n"
                   "To play without a window: tessel-grove --headless --script scripts/demo.txt\n";
            return 1;
        }
#endif
    }

    // The script is opened before the store, so a wrong name leaves the store untouched.
    std::ifstream scriptFile;
    // Both "-" and a headless run without --script keep the caller's stream.
    std::istream* script = &in;
    if (options.script && *options.script != "-") {
        // On Linux a folder can be opened as a file and fails only when it is read, so it is ruled
        // out first and gets the same message as a missing file.
        if (!isFolder(*options.script)) scriptFile.open(*options.script);
        if (!scriptFile.is_open()) {
            err << "error: --script: cannot read \"" << *options.script << "\"\n";
            return 2;
        }
        script = &scriptFile;
    }

    if (options.platform == loom::Platform::other && options.frameSize.width != 640)
        err << "tessel-grove: note: without --platform the design area is the frame itself, and the game is laid out "
               "640 units wide; a frame "
            << options.frameSize.width << " pixels wide will not fit it.\n";

    const fs::path storePath = options.store ? *options.store : defaultStorePath();
    prepareEngine(options, storePath, err);

    auto host = std::make_shared<DesktopHost>(options.adsReady);
    // A played script never opens the player's browser.
    host->setOpensBrowser(!options.headless && !options.script);
    BXNative::setHost(host);

#ifdef TG_HAVE_SDL
    // Forced on only when asked: otherwise the back end picks (outlines while pictures are missing).
    if (options.showHotspots) loom::sdl::setShowHotspots(true);
    if (!options.headless) {
        // The back ends, fonts and clipboard are set up before didFinishLaunching, so that the
        // first scene already finds them.
        loom::sdl::installBackends(true);
        std::vector<loom::sdl::FontFileStandIn> standIns;
        standIns.reserve(fontFileStandIns.size());
        for (const FontFileStandIn& standIn : fontFileStandIns)
            standIns.push_back({.file = std::string(standIn.file), .family = std::string(standIn.family), .weight = standIn.weight});
        loom::sdl::setFontFileStandIns(std::move(standIns));
        // SDL returns 0 on success, which is turned into the true that Clipboard promises.
        host->setClipboard([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    }
#endif

    AppDelegate application({.frameSize = options.frameSize, .firstScene = options.firstScene});
    application.didFinishLaunching();

    int status = 0;
    if (options.headless) {
        ScriptDriver driver(out, err, host.get());
        status = driver.run(*script);
    }
#ifdef TG_HAVE_SDL
    else {
        loom::sdl::WindowOptions window;
        window.title = windowTitle;
        window.screenshotName = screenshotName;
        window.width = static_cast<int>(options.frameSize.width);
        window.height = static_cast<int>(options.frameSize.height);
        window.showHotspots = options.showHotspots;
        ScriptDriver driver(out, err, host.get());
        std::optional<WindowScript> played;
        // played stands outside this block because the callback holds a reference to it and its
        // status is asked for after the window has closed.
        if (options.script) {
            played.emplace(driver, *script, err);
            window.scriptedFrame = [&played] { return played->nextFrame(); };
            window.scriptedFrameSeconds = ScriptDriver::frameSeconds;
        }
        status = loom::sdl::runWindow(
            window, [&application] { application.didEnterBackground(); },
            [&application] { application.willEnterForeground(); });
        // A failure of the window itself wins; the script's status counts only when the window
        // ended with 0.
        if (status == 0 && played) status = played->status();
    }
#endif
    shutDownEngine();
    return status;
}
