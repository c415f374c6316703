/*
 * Checks what the sound object remembers and what it passes on to an audio backend. Without a
 * backend, requests still enter the history under the names they were asked by. With the recording
 * backend installed, the same requests also arrive there as resolved paths, unless the file cannot
 * be found. Both records are compared as ordered lists of text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "loom/Sound.h"

namespace {

class RecordingBackend : public loom::AudioBackend {
public:
    // The list is borrowed, so it must outlive the backend.
    explicit RecordingBackend(std::vector<std::string>* calls) : calls_(calls) {}
    void preload(const std::string& fullPath) override { calls_->push_back("preload " + fullPath); }
    int play(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override {
        calls_->push_back((loop ? "loop " : "play ") + fullPath + " " + std::to_string(pitch) + " " + std::to_string(pan) +
                          " " + std::to_string(gain));
        return 1;
    }
    void stopAll() override { calls_->push_back("stopAll"); }
    void setEffectsVolume(float volume) override { calls_->push_back("effects " + std::to_string(volume)); }
    void setMusicVolume(float volume) override { calls_->push_back("music " + std::to_string(volume)); }

private:
    std::vector<std::string>* calls_;
};

using SoundTest = EngineTest;

TEST_F(SoundTest, HistoryRecordsWhatWasAskedForHeadless) {
    auto& sound = loom::director().sound();
    EXPECT_EQ(sound.backend(), nullptr);
    sound.preload("fClick_01.mp3");
    sound.play("fClick_01.mp3");
    sound.stopAll();
    sound.play("fire.mp3", true, 1, 0, 1);
    // Preloading leaves no entry, since the history lists plays and stops.
    EXPECT_EQ(sound.history(), (std::vector<std::string>{"play fClick_01.mp3", "stopall", "loop fire.mp3"}));
    EXPECT_EQ(sound.takeHistory().size(), 3u);
    EXPECT_TRUE(sound.history().empty());
}

TEST_F(SoundTest, BackendGetsTheResolvedPathAndMissingFilesStaySilent) {
    TempFolder assets;
    const std::string path = assets.write("Sound/button25.mp3", "ID3");
    loom::director().files().addRoot(assets.path().string());
    loom::director().files().addSearchPath("Sound");
    std::vector<std::string> calls;
    auto& sound = loom::director().sound();
    sound.setBackend(std::make_unique<RecordingBackend>(&calls));
    sound.preload("button25.mp3");
    sound.preload("absent.mp3");
    sound.play("button25.mp3", false, 1.5f, -0.5f, 0.25f);
    sound.play("absent.mp3", true);
    sound.stopAll();
    sound.setEffectsVolume(2);
    sound.setMusicVolume(0.5f);
    // Takes the backend away before the local list it writes to goes out of scope.
    sound.setBackend(nullptr);
    // The absent file reaches the backend neither as a preload nor as a play, though the history
    // below still shows the request. The effects volume of 2 arrives limited to 1.
    EXPECT_EQ(calls, (std::vector<std::string>{"preload " + path, "play " + path + " 1.500000 -0.500000 0.250000", "stopAll",
                                               "effects 1.000000", "music 0.500000"}));
    EXPECT_EQ(sound.history(), (std::vector<std::string>{"play button25.mp3", "loop absent.mp3", "stopall"}));
    EXPECT_EQ(sound.effectsVolume(), 1);
}

}  // namespace
