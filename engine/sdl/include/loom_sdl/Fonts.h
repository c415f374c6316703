#pragma once
// Which installed face draws a label: the named TTF file through the search paths when it
// exists, otherwise the closest face fontconfig knows; always one that has the text's glyphs.
#include <string>
#include <string_view>
#include <vector>

#include "loom/Label.h"

namespace loom::sdl {

struct FontFace {
    std::string path;  // "" when nothing at all could be found
    int index = 0;     // face within a collection file
    std::string family, style;
    int weight = 0;  // fontconfig weight (80 regular, 200 bold, 40 extra light ...)
    bool italic = false;
    bool operator==(const FontFace&) const = default;
};

// An installed family that draws a font file the game names but its asset folders lack,
// at a fontconfig weight (80 regular, 40 extra light ...). Without a stand-in, the file's
// base name is matched as a system font name ("Foo-Bold.ttf": Foo, bold).
struct FontFileStandIn {
    std::string file, family;
    int weight = 80;
};
void setFontFileStandIns(std::vector<FontFileStandIn> standIns);

// The face for a label's font and text. Results are cached per font name; only a text with
// code points the first choice lacks is matched again.
FontFace resolveFont(FontKind kind, const std::string& fontName, std::string_view text);

// True when the face has a glyph for every printable code point of the text.
bool faceCovers(const FontFace& face, std::string_view text);

}  // namespace loom::sdl
