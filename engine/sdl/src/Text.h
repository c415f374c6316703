#pragma once
// Text laid out in lines and rasterised with SDL_ttf into white glyphs on transparency; the
// caller tints them with the label's colour.
#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "Pixels.h"
#include "loom/Label.h"
#include "loom_sdl/Fonts.h"

namespace loom::sdl {

struct TextStyle {
    FontKind kind = FontKind::system;
    std::string font;
    int pixelSize = 12;
    float wrapWidth = 0;  // pixels; 0 = lines break only at "\n"
    float linePitch = 0;  // pixels from line to line; 0 = 1.2 × the pixel size
    TextAlign align = TextAlign::left;
};

// Starts SDL_ttf once; false when it cannot start.
bool ensureTtf();

// An open font of that face at that pixel size (one per face, kept open, a bounded number at
// a time); valid at that size until the next call.
TTF_Font* openFont(const FontFace& face, int pixelSize);

// The text block: lines aligned within the block's width, one pitch per line.
// nullptr for an empty text or when no font can be opened.
std::shared_ptr<Pixels> rasteriseText(const std::string& text, const TextStyle& style);

}  // namespace loom::sdl
