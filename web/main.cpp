// The game in a browser page. The page's loop is the browser's (a call at each display frame,
// none while the scene is still), so main returns once the game has started and the game
// lives on with the page. The saved game lies in the browser's IndexedDB (the page's shell
// loads it into /save before main and writes it back, see index.html); pictures, sounds and
// fonts come in packages the page loads into /assets and /fonts.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "WebHost.h"
#include "app/AppDelegate.h"
#include "app/Placeholders.h"
#include "loom/Director.h"
#include "loom_sdl/Fonts.h"
#include "loom_sdl/Window.h"
#include "platform/BXNative.h"
#include "state/SqliteStore.h"

namespace {

constexpr const char* storePath = "/save/settings.sqlite3";
constexpr const char* assetsFolder = "/assets";

// ?lang=ja or ?lang=en on the page's address, else the browser's language.
loom::Language pageLanguage() {
    const int japanese = EM_ASM_INT({
        const asked = new URLSearchParams(location.search).get("lang");
        const language = (asked || navigator.language || "").toLowerCase();
        return language.startsWith("ja") ? 1 : 0;
    });
    return japanese ? loom::Language::japanese : loom::Language::english;
}

std::unique_ptr<AppDelegate> application;

}  // namespace

// What the page calls: before it writes the save back to IndexedDB (so that every change is in
// the files), and to see how often the browser ran the game's loop and drew.
extern "C" {
EMSCRIPTEN_KEEPALIVE void tg_save() {
    loom::director().settings().flush();
    loom::director().settings().sync();
}
// Steps the store has saved since the page started: the page writes the save back when it grew.
EMSCRIPTEN_KEEPALIVE double tg_saves() {
    const auto* store = dynamic_cast<const SqliteSettingsStore*>(&loom::director().settings());
    return store ? static_cast<double>(store->committedSteps()) : 0;
}
// What the page's test reads back from the saved game.
EMSCRIPTEN_KEEPALIVE int tg_stored_int(const char* key) { return loom::director().settings().getInt(key); }
EMSCRIPTEN_KEEPALIVE const char* tg_stored_string(const char* key) {
    static std::string value;
    value = loom::director().settings().getString(key);
    return value.c_str();
}
EMSCRIPTEN_KEEPALIVE double tg_frames_asked() { return static_cast<double>(loom::sdl::windowFramesAsked()); }
EMSCRIPTEN_KEEPALIVE double tg_frames_drawn() { return static_cast<double>(loom::sdl::windowFramesDrawn()); }
// Page hidden (another tab, the window minimised) and shown again: the frame loop stops and
// starts as on a phone.
EMSCRIPTEN_KEEPALIVE void tg_page_hidden() {
    if (application) application->didEnterBackground();
    tg_save();
}
EMSCRIPTEN_KEEPALIVE void tg_page_shown() {
    if (application) application->willEnterForeground();
}
}

int main() {
    loom::Director& director = loom::director();
    director.reset();
    director.files().clear();
    director.device().language = pageLanguage();
    director.setSettings(openSettingsStore(storePath, std::cerr));
    director.files().addRoot(assetsFolder);
    BXNative::setHost(std::make_shared<WebHost>());

    if (!loom::sdl::installBackends(true)) return 1;
    std::vector<loom::sdl::FontFileStandIn> standIns;
    for (const FontFileStandIn& standIn : fontFileStandIns)
        standIns.push_back({.file = std::string(standIn.file), .family = std::string(standIn.family), .weight = standIn.weight});
    loom::sdl::setFontFileStandIns(std::move(standIns));

    application = std::make_unique<AppDelegate>(LaunchOptions{.frameSize = gameFrameSize});
    application->didFinishLaunching();

    loom::sdl::WindowOptions window;
    window.title = "Escape Game Tessel Grove";
    window.width = static_cast<int>(gameFrameSize.width);
    window.height = static_cast<int>(gameFrameSize.height);
    return loom::sdl::startWindowInBrowser(window, [] {}, [] {}) ? 0 : 1;
}
