#pragma once
// Text as code points, for measuring and drawing it.
#include <string>
#include <string_view>

namespace loom {

// UTF-8 to code points; a malformed byte counts as one code point of its own, so a bad text
// still shows every byte it holds.
std::u32string decodeUtf8(std::string_view text);

// True when the text is well-formed UTF-8: shortest forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

}  // namespace loom
