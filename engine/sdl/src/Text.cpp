#include "Text.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <string_view>
#include <vector>

#include "loom/Log.h"
#include "loom/Utf8.h"

namespace loom::sdl {

namespace {

constexpr std::size_t maxOpenFonts = 48;
constexpr int maxPixelSize = 512;

struct OpenFont {
    std::string path;
    int index;
    int pixelSize;
    TTF_Font* font;
};

// Most recently used first; closed when the process ends.
struct OpenFonts : std::list<OpenFont> {
    OpenFonts() = default;
    OpenFonts(const OpenFonts&) = delete;
    OpenFonts& operator=(const OpenFonts&) = delete;
    ~OpenFonts() {
        for (const OpenFont& open : *this) TTF_CloseFont(open.font);
    }
};

OpenFonts& openFonts() {
    // Fonts opened stay open for the process (a bounded list); never reset.
    static OpenFonts fonts;
    return fonts;
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string text;
    for (char32_t c : codePoints) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(char32_t c) { return c >= 0x2E80; }

int widthOf(TTF_Font* font, std::u32string_view codePoints) {
    if (codePoints.empty()) return 0;
    int width = 0, height = 0;
    TTF_SizeUTF8(font, encodeUtf8(codePoints).c_str(), &width, &height);
    return width;
}

// Greedy line breaking: at spaces, or between characters of scripts without spaces, or
// inside a word that alone is wider than the line.
std::vector<std::u32string> breakLines(TTF_Font* font, const std::u32string& text, float wrapWidth) {
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    auto wrapParagraph = [&](const std::u32string& words) {
        if (wrapWidth <= 0) {
            lines.push_back(words);
            return;
        }
        std::u32string line;
        std::size_t index = 0;
        while (index < words.size()) {
            // The next unit: a space, one character of a script without spaces, or a word.
            std::size_t end = index + 1;
            if (words[index] != U' ' && !breaksAnywhere(words[index]))
                while (end < words.size() && words[end] != U' ' && !breaksAnywhere(words[end])) ++end;
            const std::u32string_view unit(words.data() + index, end - index);
            std::u32string candidate = line + std::u32string(unit);
            if (line.empty() || static_cast<float>(widthOf(font, candidate)) <= wrapWidth) {
                line = std::move(candidate);
                index = end;
                // A single word too wide for a line: cut it where it overflows.
                while (line.size() > 1 && static_cast<float>(widthOf(font, line)) > wrapWidth) {
                    std::size_t fits = 1;
                    while (fits < line.size() && static_cast<float>(widthOf(font, std::u32string_view(line).substr(0, fits + 1))) <= wrapWidth)
                        ++fits;
                    lines.push_back(line.substr(0, fits));
                    line.erase(0, fits);
                }
                continue;
            }
            while (!line.empty() && line.back() == U' ') line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
            while (index < words.size() && words[index] == U' ') ++index;  // no space opens a line
        }
        lines.push_back(std::move(line));
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            wrapParagraph(paragraph);
            paragraph.clear();
        } else if (c != U'\r') {
            paragraph += c;
        }
    }
    wrapParagraph(paragraph);
    return lines;
}

}  // namespace

bool ensureTtf() {
    static const bool started = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        logWarning(std::string("text cannot be drawn: ") + TTF_GetError());
        return false;
    }();
    return started;
}

TTF_Font* openFont(const FontFace& face, int pixelSize) {
    if (face.path.empty() || !ensureTtf()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, maxPixelSize);
    std::list<OpenFont>& fonts = openFonts();
    // One open font per face, set to the size asked for: a label that grows (the ending's
    // title scales up over two seconds) would otherwise open its face again at every pixel
    // size on the way, each copy holding megabytes of the face's tables.
    for (auto open = fonts.begin(); open != fonts.end(); ++open) {
        if (open->path == face.path && open->index == face.index) {
            fonts.splice(fonts.begin(), fonts, open);
            OpenFont& found = fonts.front();
            if (found.pixelSize != pixelSize) {
                if (TTF_SetFontSize(found.font, pixelSize) != 0) return nullptr;
                found.pixelSize = pixelSize;
            }
            return found.font;
        }
    }
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!font) {
        // For the life of the process: a face said once is not said again.
        static std::vector<std::string> reported;
        if (std::find(reported.begin(), reported.end(), face.path) == reported.end()) {
            reported.push_back(face.path);
            logWarning("cannot open font " + face.path + ": " + TTF_GetError());
        }
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts.push_front({face.path, face.index, pixelSize, font});
    if (fonts.size() > maxOpenFonts) {
        TTF_CloseFont(fonts.back().font);
        fonts.pop_back();
    }
    return font;
}

std::shared_ptr<Pixels> rasteriseText(const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    const FontFace face = resolveFont(style.kind, style.font, text);
    TTF_Font* font = openFont(face, style.pixelSize);
    if (!font) return nullptr;

    const std::vector<std::u32string> lines = breakLines(font, decodeUtf8(text), style.wrapWidth);
    const float pitch = style.linePitch > 0 ? style.linePitch : 1.2f * static_cast<float>(style.pixelSize);
    std::vector<SDL_Surface*> rendered;
    int widest = 0;
    for (const std::u32string& line : lines) {
        SDL_Surface* surface = nullptr;
        if (!line.empty()) surface = TTF_RenderUTF8_Blended(font, encodeUtf8(line).c_str(), SDL_Color{255, 255, 255, 255});
        rendered.push_back(surface);
        if (surface) widest = std::max(widest, surface->w);
    }
    const int blockWidth = style.wrapWidth > 0 ? static_cast<int>(std::ceil(style.wrapWidth)) : widest;
    const int blockHeight = static_cast<int>(std::ceil(pitch * static_cast<float>(lines.size())));
    // White with no alpha underneath, so that blending the white glyphs keeps them white.
    SDL_Surface* block = makeSurface(std::max(blockWidth, widest), blockHeight, 0x00FFFFFF);
    const int glyphHeight = TTF_FontHeight(font);
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* line = rendered[i];
        if (!line) continue;
        const int spare = block->w - line->w;
        SDL_Rect at{0, static_cast<int>(std::lround(pitch * static_cast<float>(i) + (pitch - static_cast<float>(glyphHeight)) / 2)),
                    line->w, line->h};
        if (style.align == TextAlign::center) at.x = spare / 2;
        if (style.align == TextAlign::right) at.x = spare;
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(line, nullptr, block, &at);
        SDL_FreeSurface(line);
    }
    return std::make_shared<Pixels>(block, false);
}

}  // namespace loom::sdl
