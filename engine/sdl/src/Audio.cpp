/*
 * Plays sound effects through SDL_mixer. The opening function sets up the device and hands out a
 * backend, or null when sound cannot be had. From then on a play request looks up the decoded file
 * by path, swaps in a resampled copy when another pitch is asked for, starts it on a free channel
 * and then sets that channel's volume and balance. Decoded files and pitched copies stay cached
 * until the backend is destroyed, so a file is read and decoded once. In the browser build the
 * page's audio context is suspended while nothing plays and woken before the next sound.
 */
#include "Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "loom/Log.h"

namespace loom::sdl {

namespace {

#if defined(__EMSCRIPTEN__)
// Module.SDL2.audioContext is SDL's; "asleep" marks a suspension of ours, so that a context the
// browser still holds before the first tap is left to SDL's own start at that tap.
EM_JS(void, suspendPageAudio, (), {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state == "running") {
        sdl.asleep = true;
        sdl.audioContext.suspend().catch(function(){});
    }
});
// Does nothing unless the flag set at suspension is still there; clearing it makes further plays
// skip the resume.
EM_JS(void, wakePageAudio, (), {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.asleep) {
        sdl.asleep = false;
        sdl.audioContext.resume().catch(function(){});
    }
});
#endif

constexpr int sampleRate = 44100;
constexpr int outputChannels = 2;
constexpr int mixChannels = 32;
constexpr float minPitch = 0.25f, maxPitch = 4.0f;

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

// The chunk played faster or slower (and so higher or lower), by linear resampling of the
// mixer's 16-bit frames.
Mix_Chunk* resampled(const Mix_Chunk& source, float pitch, int channels) {
    // Loaded chunks are already in the device's format, which the opening function has checked to
    // be native 16-bit, so the cast holds.
    const auto* samples = reinterpret_cast<const Sint16*>(source.abuf);
    const std::size_t frames = source.alen / (sizeof(Sint16) * channels);
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
    // Interpolation reads a frame and its successor, and frames - 2 below would wrap around for
    // fewer than two frames.
    if (frames < 2 || outFrames == 0) return nullptr;
    const std::size_t bytes = outFrames * channels * sizeof(Sint16);
    auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !chunk) {
        SDL_free(out);
        SDL_free(chunk);
        return nullptr;
    }
    for (std::size_t frame = 0; frame < outFrames; ++frame) {
        const double at = static_cast<double>(frame) * pitch;
        // Keeps the successor inside the source. With 1000 frames at pitch 0.5, output frame 1999
        // sits at 999.5: before becomes 998 and the weight 1.5 is cut to 1, which repeats the last
        // source frame.
        const std::size_t before = std::min(static_cast<std::size_t>(at), frames - 2);
        const double weight = std::clamp(at - static_cast<double>(before), 0.0, 1.0);
        for (int c = 0; c < channels; ++c) {
            const double a = samples[before * channels + c], b = samples[(before + 1) * channels + c];
            out[frame * channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * weight));
        }
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees both
    chunk->abuf = reinterpret_cast<Uint8*>(out);
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = source.volume;
    return chunk;
}

class MixerAudio final : public AudioBackend {
public:
    MixerAudio(int channels) : channels_(channels), gains_(mixChannels, 1.0f) {}
    ~MixerAudio() override {
        // Playback stops before the chunks are freed, and they are freed here by hand because the
        // members would otherwise be destroyed after the mixer has closed.
        Mix_HaltChannel(-1);
        pitched_.clear();
        chunks_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void preload(const std::string& fullPath) override { chunk(fullPath); }

    int play(const std::string& fullPath, bool loop, float pitch, float pan, float gain) override {
        Mix_Chunk* sound = chunk(fullPath);
        if (!sound) return -1;
        // Pitches within 0.005 of normal play the original, and so does one that is not finite.
        if (std::isfinite(pitch) && std::abs(pitch - 1) > 0.005f) {
            const float clamped = std::clamp(pitch, minPitch, maxPitch);
            // Copies are keyed by hundredths, so 1.231 and 1.234 share key 123 and the copy made
            // for whichever came first. When no copy can be made, the sound plays at its normal
            // pitch.
            ChunkPtr& variant = pitched_[{fullPath, static_cast<int>(std::lround(clamped * 100))}];
            if (!variant) variant.reset(resampled(*sound, clamped, channels_));
            if (variant) sound = variant.get();
        }
#if defined(__EMSCRIPTEN__)
        wakePageAudio();
#endif
        const int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
        // No channel was free; the sound is dropped rather than cutting off another.
        if (channel < 0) return -1;
        if (static_cast<std::size_t>(channel) >= gains_.size()) gains_.resize(channel + 1, 1.0f);
        // Channels are reused, so gain and balance are set anew for each sound; the gain is stored
        // first because applyVolume reads it.
        gains_[channel] = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
        applyVolume(channel);
        const float balance = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
        // Balance lowers the far side and leaves the near one full: 0.5 gives left 128 and right
        // 255.
        const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - balance)));
        const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + balance)));
        Mix_SetPanning(channel, left, right);
        return channel;
    }

    void stopAll() override { Mix_HaltChannel(-1); }

    void setEffectsVolume(float volume) override {
        effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
        // Reapplied to all channels, so sounds already playing change at once.
        for (int channel = 0; channel < static_cast<int>(gains_.size()); ++channel) applyVolume(channel);
    }

    void setMusicVolume(float volume) override { Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME))); }

private:
    // The sound's own gain times the player's setting, on the mixer's scale of 0 to 128: 0.5 and
    // 0.5 give 32.
    void applyVolume(int channel) { Mix_Volume(channel, static_cast<int>(std::lround(gains_[channel] * effectsVolume_ * MIX_MAX_VOLUME))); }

    Mix_Chunk* chunk(const std::string& fullPath) {
        if (const auto loaded = chunks_.find(fullPath); loaded != chunks_.end()) return loaded->second.get();
        // A missing or unreadable file stays silent, logged once.
        // The file is opened and closed here: SDL_mixer leaks its own handle on a file it
        // cannot read.
        ChunkPtr loaded;
        if (SDL_RWops* file = fullPath.empty() ? nullptr : SDL_RWFromFile(fullPath.c_str(), "rb")) {
            loaded.reset(Mix_LoadWAV_RW(file, 0));
            SDL_RWclose(file);
        }
        if (!loaded) logWarning("cannot play sound " + (fullPath.empty() ? std::string("(missing file)") : fullPath) + ": " + Mix_GetError());
        // A failed load is stored as null too, so the file is not tried again.
        return chunks_.emplace(fullPath, std::move(loaded)).first->second.get();
    }

    int channels_;
    float effectsVolume_ = 1;
    std::vector<float> gains_;
    std::map<std::string, ChunkPtr> chunks_;
    std::map<std::pair<std::string, int>, ChunkPtr> pitched_;
};

}  // namespace

std::unique_ptr<AudioBackend> openMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("no sound: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // A buffer of 1024 frames is about 23 ms at 44100 Hz.
    if (Mix_OpenAudio(sampleRate, AUDIO_S16SYS, outputChannels, 1024) != 0) {
        logWarning(std::string("no sound: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with another channel count than requested; resampling must step by the
    // real one.
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS) {
        logWarning("no sound: the device does not take 16-bit samples");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(mixChannels);
    return std::make_unique<MixerAudio>(channels);
}

#if defined(__EMSCRIPTEN__)
void letPageAudioSleep() {
    // A looping sound counts as playing and keeps the context awake until it is stopped.
    if (Mix_Playing(-1) == 0 && Mix_PlayingMusic() == 0) suspendPageAudio();
}
#endif

}  // namespace loom::sdl
