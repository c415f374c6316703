#pragma once
// A sound file decoded as the game decodes it: SDL_mixer on SDL's dummy audio device, at the
// game's rate, one channel kept. And the measures the sound tests judge it by.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

struct Decoded {
    std::vector<float> samples;
    std::string error;  // empty when it decoded
};

inline Decoded decodeSound(const std::filesystem::path& file) {
    static int channels = [] {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) return 0;
        int frequency = 0, count = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &count);
        return frequency == 44100 && format == AUDIO_S16SYS ? count : 0;
    }();
    Decoded decoded;
    if (channels == 0) {
        decoded.error = std::string("no mixer at 44.1 kHz, 16 bits: ") + Mix_GetError();
        return decoded;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        decoded.error = std::filesystem::exists(file) ? Mix_GetError() : "not built";
        return decoded;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t frames = chunk->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(channels));
    decoded.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) decoded.samples[i] = static_cast<float>(samples[i * static_cast<std::size_t>(channels)]) / 32768.0f;
    Mix_FreeChunk(chunk);
    return decoded;
}

// How far apart the last sample and the first are, where a loop comes round.
inline double seamStep(std::span<const float> x) { return std::abs(static_cast<double>(x.front()) - x.back()); }

// The largest step from one sample to the next inside the sound.
inline double largestStep(std::span<const float> x) {
    double largest = 0;
    for (std::size_t i = 1; i < x.size(); ++i) largest = std::max(largest, std::abs(static_cast<double>(x[i]) - x[i - 1]));
    return largest;
}

// dBFS of `count` samples from `from`, running on round the end as a loop does.
inline double rmsDb(std::span<const float> x, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = x[(from + i) % x.size()];
        sum += v * v;
    }
    return 10 * std::log10(std::max(sum / static_cast<double>(count), 1e-20));
}
