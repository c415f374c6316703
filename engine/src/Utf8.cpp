/*
 * Turns UTF-8 bytes into code points and, separately, judges whether bytes are valid UTF-8.
 * Decoding never rejects its input: a byte that starts no complete sequence becomes a code point
 * of its own. Validation stops at the first bad sequence, and it alone checks shortest form,
 * surrogates and the 0x10FFFF limit.
 */
#include "loom/Utf8.h"

namespace loom {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string codePoints;
    codePoints.reserve(text.size());
    for (std::size_t index = 0; index < text.size();) {
        const auto lead = static_cast<unsigned char>(text[index]);
        int length = 1;
        char32_t codePoint = lead;
        if (lead >= 0xF0 && lead <= 0xF7) {
            length = 4;
            codePoint = lead & 0x07;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
            codePoint = lead & 0x1F;
        }
        bool wellFormed = length > 1 && index + length <= text.size();
        for (int i = 1; wellFormed && i < length; ++i) {
            const auto continuation = static_cast<unsigned char>(text[index + i]);
            wellFormed = (continuation & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (continuation & 0x3F);
        }
        if (!wellFormed) {
            // ASCII lands here too, since its length stays 1. Stepping one byte, not length, lets
            // the next bytes be read afresh: E3 81 41 yields 0xE3, 0x81, 0x41.
            codePoints.push_back(lead);
            ++index;
            continue;
        }
        codePoints.push_back(codePoint);
        index += length;
    }
    return codePoints;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t index = 0; index < text.size();) {
        const auto lead = static_cast<unsigned char>(text[index]);
        if (lead < 0x80) {
            ++index;
            continue;
        }
        // C0 and C1 could only begin overlong forms and F5 upwards would pass 0x10FFFF, so they
        // get 0, as does a stray continuation byte.
        const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                          : lead >= 0xF0 && lead <= 0xF4   ? 4
                                                                                           : 0;
        if (length == 0 || index + static_cast<std::size_t>(length) > text.size()) return false;
        char32_t codePoint = lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            const auto continuation = static_cast<unsigned char>(text[index + static_cast<std::size_t>(i)]);
            if ((continuation & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (continuation & 0x3F);
        }
        // Indexed by length: E0 80 80 decodes to 0, below 0x800, and so fails as overlong.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
        index += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace loom
