// Sound effects through SDL_mixer on SDL's dummy audio device.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "Audio.h"
#include "SdlTestSupport.h"
#include "loom/Director.h"
#include "loom/Log.h"

namespace {

// A short 16-bit mono sine as a WAV file.
void writeTone(const std::filesystem::path& path) {
    // A tenth of a second: 2205 samples, or 4410 bytes of data.
    constexpr std::uint32_t rate = 22050;
    std::vector<std::int16_t> samples(rate / 10);
    // A step of 0.06 radians per sample gives about 210 Hz at this rate, and 8000 stays well
    // inside the 16-bit range.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.06));
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, so 4446 with this tone. The format fields say PCM, one channel,
    // 44100 bytes a second, 2 bytes per frame and 16 bits.
    out.write("RIFF", 4), u32(36 + dataBytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(dataBytes), out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// Collects log messages while it lives. The sink holds a pointer to this object, so it must not be
// moved or copied, and the destructor takes the sink away before the pointer goes stale.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        loom::setLogSink([](loom::LogPriority, std::string_view, std::string_view message, void* self) {
            // The message is only a view, so its text is copied into the list.
            static_cast<LogCapture*>(self)->lines.emplace_back(message);
        },
                         this);
    }
    ~LogCapture() { loom::setLogSink(nullptr, nullptr); }
};

TEST(AudioTest, PlaysWithLoopPitchAndPanAndStopsAll) {
    const auto folder = tg_test::freshFolder("audio");
    const std::string tone = (folder / "beep.wav").string();
    writeTone(folder / "beep.wav");
    auto audio = loom::sdl::openMixerAudio();
    if (!audio) GTEST_SKIP() << "no audio device opens, not even SDL's dummy one";
    audio->preload(tone);
    EXPECT_GE(audio->play(tone, false, 1, 0, 1), 0);
    EXPECT_GE(audio->play(tone, true, 1.5f, -1, 0.5f), 0);  // resampled for the pitch
    EXPECT_GE(audio->play(tone, false, 0.5f, 1, 0), 0);
    // Given -1, SDL_mixer counts the playing channels, so the three sounds must overlap on
    // channels of their own, the silent one included.
    EXPECT_GE(Mix_Playing(-1), 3);
    audio->setEffectsVolume(0.2f);
    audio->stopAll();
    EXPECT_EQ(Mix_Playing(-1), 0);
    audio.reset();
    std::filesystem::remove_all(folder);
}

TEST(AudioTest, AnUnreadableSoundIsSilentAndLoggedOnce) {
    const auto folder = tg_test::freshFolder("audio-bad");
    const std::string broken = (folder / "fire1.mp3").string();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(broken) << "not a sound";
    auto audio = loom::sdl::openMixerAudio();
    if (!audio) GTEST_SKIP() << "no audio device opens, not even SDL's dummy one";
    // Installed after the device opens, so messages from the opening do not count.
    LogCapture log;
    audio->preload(broken);
    EXPECT_LT(audio->play(broken, false, 1, 0, 1), 0);
    EXPECT_LT(audio->play(broken, true, 2, 0, 1), 0);
    // One preload and two plays fail on the same file, yet only the first failure may log.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("fire1.mp3"), std::string::npos);
    audio.reset();
    std::filesystem::remove_all(folder);
}

TEST(AudioTest, AMissingSoundIsLoggedOnceByName) {
    // Counts the sounds that reach the backend. The counter belongs to the test because the
    // director takes ownership of the backend itself.
    struct Counting : loom::AudioBackend {
        int* calls;
        explicit Counting(int* count) : calls(count) {}
        void preload(const std::string&) override { ++*calls; }
        int play(const std::string&, bool, float, float, float) override { return ++*calls; }
        void stopAll() override {}
        void setEffectsVolume(float) override {}
        void setMusicVolume(float) override {}
    };
    int calls = 0;
    loom::director().reset();
    // With no files known, the name cannot be resolved, and the director must stop there without
    // calling the backend.
    loom::director().files().clear();
    loom::director().sound().setBackend(std::make_unique<Counting>(&calls));
    LogCapture log;
    loom::director().sound().preload("boilWater.mp3");
    loom::director().sound().play("boilWater.mp3");
    loom::director().sound().play("boilWater.mp3", true);
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("boilWater.mp3"), std::string::npos);
    // Removes the backend while the counter it points to still exists.
    loom::director().sound().setBackend(nullptr);
}

}  // namespace
