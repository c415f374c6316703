#pragma once
// A clean engine for playing the game in-process without a window or asset folders: every
// picture asked for becomes a placeholder, remembered by name. Used by the prover and by the
// walks through the house.
//
//   const QuietLog quiet;
//   prepareHeadlessEngine("walk", loom::Language::english);
//   loom::director().setSettings(std::make_unique<loom::MemorySettingsStore>());
//   loom::director().runWithScene(BXGame::createScene());
#include <string>
#include <string_view>

#include "loom/Application.h"
#include "loom/Log.h"

// Starts the process afresh (freshStart), makes a view of the game's frame showing the whole design, measures the
// screen as the loading scene does and links the how-to; the ending is not linked, nor a
// store given (the engine's default store is in place).
void prepareHeadlessEngine(std::string viewName, loom::Language language);

// While alive, log lines go nowhere: every picture is missing on purpose here, so their
// warnings say nothing.
class QuietLog {
public:
    QuietLog() {
        loom::setLogSink([](loom::LogPriority, std::string_view, std::string_view, void*) {}, nullptr);
    }
    ~QuietLog() { loom::setLogSink(nullptr, nullptr); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};
