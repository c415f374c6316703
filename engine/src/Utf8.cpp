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
            codePoints.push_back(lead);
            ++index;
            continue;
        }
        codePoints.push_back(codePoint);
        index += length;
    }
    return codePoints;
}

}  // namespace loom
