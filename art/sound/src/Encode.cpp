/*
 * Turns rendered samples into the bytes of a sound file, held in memory. The one entry point,
 * encode, checks its input and then picks the MP3 or the WAV path by the ending of the name.
 * Failures on either path come back as an empty string with the reason in error, which is cleared
 * first so that an old reason cannot linger.
 */
#include "Encode.h"

#include <lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Synth.h"

namespace sfx {
namespace {

// Sets the reason and returns the empty result in one step, so that a caller can write "return
// failed(…)".
std::string failed(std::string& error, std::string why) {
    error = std::move(why);
    return {};
}

// Closes the encoder on every way out of mp3, the early returns included.
struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

std::string mp3(std::span<const float> samples, std::string& error, int quality) {
    const std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) return failed(error, "LAME does not start");
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_VBR(lame.get(), vbr_default);
    lame_set_VBR_quality(lame.get(), static_cast<float>(quality));
    // This is the care LAME takes over its search, apart from the bit rate quality set above.
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) return failed(error, "LAME refuses its settings");
    // LAME's own bound for what one call can write.
    std::vector<unsigned char> bytes(samples.size() + samples.size() / 4 + 7200);
    // In mono LAME reads the left channel only, so the same samples are given for both.
    const int count = static_cast<int>(samples.size());
    const int written = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(), count, bytes.data(), static_cast<int>(bytes.size()));
    if (written < 0) return failed(error, "LAME fails to encode (" + std::to_string(written) + ")");
    // LAME holds back samples until a frame is full; the flush writes the rest behind the bytes
    // already there.
    const int flushed = lame_encode_flush(lame.get(), bytes.data() + written, static_cast<int>(bytes.size()) - written);
    if (flushed < 0) return failed(error, "LAME fails to finish (" + std::to_string(flushed) + ")");
    bytes.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(flushed));
    // The first frame was held for the tag, which is known only now.
    unsigned char tag[2880];
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagSize == 0 || tagSize > bytes.size()) return failed(error, "LAME writes no tag");
    std::copy(tag, tag + tagSize, bytes.begin());
    return {bytes.begin(), bytes.end()};
}

// Appends the lowest bytes of value, least significant first, as RIFF wants: 0x1234 in 2 bytes
// becomes 0x34, 0x12.
void little(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A header of 44 bytes, then the samples. The RIFF size leaves out its own first 8 bytes, hence 36
// + dataBytes: 100 samples give 200 data bytes, a RIFF size of 236 and a file of 244 bytes.
std::string wav(std::span<const float> samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    little(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    little(out, 16, 4);
    little(out, 1, 2);  // PCM
    little(out, 1, 2);  // mono
    little(out, sampleRate, 4);
    little(out, sampleRate * 2, 4);
    little(out, 2, 2);
    little(out, 16, 2);
    out += "data";
    little(out, dataBytes, 4);
    for (const float x : samples) {
        // Clamped before scaling, since a louder sample would not fit 16 bits; 1.0 becomes 32767
        // and -1.0 becomes -32767.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767));
        little(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

}  // namespace

std::string encode(std::string_view name, std::span<const float> samples, std::string& error, int mp3Quality) {
    error.clear();
    if (samples.empty()) return failed(error, "no samples");
    if (mp3Quality < 0 || mp3Quality > 9) return failed(error, "an MP3 quality of " + std::to_string(mp3Quality) + ", not 0 … 9");
    if (name.ends_with(".mp3")) return mp3(samples, error, mp3Quality);
    if (name.ends_with(".wav")) return wav(samples);
    return failed(error, "neither .mp3 nor .wav");
}

}  // namespace sfx
