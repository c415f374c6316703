#pragma once
// Texts in both languages: every player-facing text is a Japanese/English pair, shown in
// Japanese on a Japanese device and in English everywhere else.
//
//   constexpr text::Pair greeting{.jp = "こんにちは", .en = "Hello"};
//   label->setText(text::choose(greeting));
//   const std::string line = text::format(text::choose(countFormat), taps);
#include <cstdio>
#include <string>
#include <vector>

namespace text {

struct Pair {
    const char* jp = nullptr;
    const char* en = nullptr;
};

// True while the device language is Japanese.
bool japanese();

// The half of the pair in the device language; "" for a half that is not given.
const char* choose(const Pair& pair);

// printf-style formatting into a string of whatever length the text needs.
template <class... Args> std::string format(const char* pattern, Args... args) {
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    if (length <= 0) return {};
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), pattern, args...);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace text
