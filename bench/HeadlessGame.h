#pragma once
// A headless game scene on a store file in a fresh temporary folder, for the benchmarks that
// time or count what a running game does:
//   HeadlessGame game;
//   for (auto _ : state) loom::director().drawFrame(HeadlessGame::frame);
#include "TempFolder.h"
#include "app/AppLaunch.h"
#include "app/FreshStart.h"
#include "app/HeadlessEngine.h"
#include "game/BXGame.h"
#include "loom/Director.h"
#include "state/BXData.h"
#include "state/Keys.h"
#include "state/SqliteStore.h"

class HeadlessGame {
public:
    HeadlessGame() {
        prepareHeadlessEngine("bench", loom::Language::english);
        loom::Director& director = loom::director();
        director.setSettings(openSettingsStore(folder_ / "settings.sqlite3"));
        const BXData saved(director.settings());
        saved.setIt(keys::continuePlay, 1);
        director.runWithScene(BXGame::createScene(saved, appLaunch()));
        director.drawFrame(frame);
    }
    ~HeadlessGame() { freshStart(); }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    static constexpr double frame = 1.0 / 60;

private:
    TempFolder folder_;  // removed after the store is closed
};
