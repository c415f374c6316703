// The game in a browser page. The page's loop is the browser's (a call at each display frame,
// none while the scene is still), so main returns once the game has started and the game
// lives on with the page. The saved game lies in the browser's IndexedDB: the page's shell
// loads it into /save before main (see index.html), and the store asks for it to be written
// back after each saved step (WriteBackStore); pictures, sounds and fonts come in packages the
// page loads into /assets and /fonts.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "WebHost.h"
#include "app/AppDelegate.h"
#include "app/FreshStart.h"
#include "app/Placeholders.h"
#include "game/BXGame.h"
#include "loom/Director.h"
#include "loom_sdl/Fonts.h"
#include "loom_sdl/Window.h"
#include "platform/BXNative.h"
#include "state/SqliteStore.h"
#include "state/Text.h"
#include "state/WriteBackStore.h"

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

// Another tab of the page holds the save (the page could not take its lock): this one plays
// in memory, and the page says why.
bool saveHeldElsewhere() {
    return EM_ASM_INT({ return Module.saveLock == "taken" ? 1 : 0; }) != 0;
}

constexpr text::Pair saveHeldElsewhereNote{
    .jp = "このゲームは別のタブで開かれています。このタブの進行は保存されません。",
    .en = "This game is open in another tab: progress in this tab is not saved."};

EM_JS(void, showPageNote, (const char* line), {
    const note = document.createElement("div");
    note.id = "save-note";
    note.textContent = UTF8ToString(line);
    note.style.cssText = "position:absolute;bottom:0;width:100%;text-align:center;font-size:13px;padding:4px 0;background:#14110fcc";
    document.body.appendChild(note);
});

// One write-back of /save into IndexedDB. A write-back whose end never comes (IDBFS reports
// none when IndexedDB aborts a transaction) counts as failed after writeBackGuardMs, so that
// the next one may start; its late end is then ignored. Module.saveWriteBacks keeps each
// write-back's outcome, the bytes of the save, the time the page was busy starting it (IDBFS
// reads the files and IndexedDB copies them then) and the time until IndexedDB had them, for
// the last writeBacksKept of them: the play time is saved every second, so an unbounded list
// would grow for as long as the page is played.
EM_JS(void, startWriteBackToBrowser, (), {
    const writeBackGuardMs = 10000;
    const writeBacksKept = 4096;
    const token = (Module.saveWriteBackToken || 0) + 1;
    Module.saveWriteBackToken = token;
    Module.saveWriteBacks = Module.saveWriteBacks || [];
    const bytes = FS.readdir("/save").reduce(function(sum, name) {
        const stat = FS.stat("/save/" + name);
        return FS.isFile(stat.mode) ? sum + stat.size : sum; }, 0);
    const began = performance.now();
    let busyMs = 0;
    const finish = function(error, guarded) {
        if (Module.saveWriteBackToken != token) return;
        Module.saveWriteBackToken = token + 0.5;
        clearTimeout(guard);
        // Once per run of failures: the play time is saved every second.
        const wasFailing = Module.saveWriteBacks.length > 0 && !Module.saveWriteBacks[Module.saveWriteBacks.length - 1].ok;
        Module.saveWriteBacks.push({ms : performance.now() - began, busyMs : busyMs, bytes : bytes, ok : !error});
        if (Module.saveWriteBacks.length > writeBacksKept) Module.saveWriteBacks.shift();
        if (error && !wasFailing) console.warn("tessel-grove: the save could not be written to the browser's storage", guarded ? "(no answer)" : error);
        Module._tg_write_back_done(error ? 0 : 1);
    };
    const guard = setTimeout(function() { finish(true, true); }, writeBackGuardMs);
    try {
        FS.syncfs(false, function(error) { finish(error || null, false); });
    } catch (error) {
        finish(error, false);
    }
    busyMs = performance.now() - began;
});

// The game's notice that progress cannot be saved, anywhere on the screen shown.
bool unsavedNoticeShown(const loom::Node& node) {
    if (node.name() == unsavedNoticeName && node.visibleOnScreen()) return true;
    for (const loom::Ref<loom::Node>& child : node.children())
        if (unsavedNoticeShown(*child)) return true;
    return false;
}

// The page runs one launch for its whole life: its application, and the store the director
// owns seen as the write-back store it is (for the page's figures). Never reset.
std::unique_ptr<AppDelegate> application;
WriteBackStore* writeBackStore = nullptr;

std::unique_ptr<loom::SettingsStore> openPageStore() {
    if (saveHeldElsewhere()) {
        showPageNote(text::choose(saveHeldElsewhereNote));
        return readSettingsStoreIntoMemory(storePath, std::cerr);
    }
    auto files = openSettingsStore(storePath, std::cerr);
    // A store that keeps nothing has nothing to write back.
    if (!files->keepsProgress()) return files;
    auto store = std::make_unique<WriteBackStore>(
        std::move(files), WriteBackStore::Hooks{.startWriteBack = startWriteBackToBrowser,
                                                .seconds = [] { return emscripten_get_now() / 1000; }});
    writeBackStore = store.get();
    return store;
}

}  // namespace

// What the page calls: when it may be ended (hidden, left), to write the save back; at the end
// of each write-back; and to see how often the browser ran the game's loop and drew.
extern "C" {
EMSCRIPTEN_KEEPALIVE void tg_write_back() {
    loom::director().settings().flush();
    loom::director().settings().sync();
    if (writeBackStore) writeBackStore->writeBack();
}
EMSCRIPTEN_KEEPALIVE void tg_write_back_done(int succeeded) {
    if (writeBackStore) writeBackStore->writeBackFinished(succeeded != 0);
}
// What the page's test waits on and looks at: a write-back in flight, whether progress is saved
// now, and the game's notice when it is not.
EMSCRIPTEN_KEEPALIVE int tg_write_back_in_flight() { return writeBackStore && writeBackStore->writeBackInFlight() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int tg_saves_progress_now() { return loom::director().settings().savesProgressNow() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int tg_unsaved_notice_shown() {
    const loom::Ref<loom::Scene> scene = loom::director().runningScene();
    return scene && unsavedNoticeShown(*scene) ? 1 : 0;
}
// What the page's test reads back from the saved game.
EMSCRIPTEN_KEEPALIVE int tg_stored_int(const char* key) { return loom::director().settings().getInt(key); }
EMSCRIPTEN_KEEPALIVE const char* tg_stored_string(const char* key) {
    // Holds the text returned to the page until its next call; the page has one process.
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
    tg_write_back();
}
EMSCRIPTEN_KEEPALIVE void tg_page_shown() {
    if (application) application->willEnterForeground();
}
}

int main() {
    loom::Director& director = loom::director();
    freshStart();
    director.files().clear();
    director.device().language = pageLanguage();
    director.setSettings(openPageStore());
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
