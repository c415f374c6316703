#include "loom_sdl/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "loom/Director.h"
#include "loom/Utf8.h"

namespace loom::sdl {

namespace {

// What to ask fontconfig for.
struct FontRequest {
    std::string family;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

std::vector<FontFileStandIn>& fontFileStandIns() {
    // Set once per process by the host (setFontFileStandIns), which replaces them whole.
    static std::vector<FontFileStandIn> standIns;
    return standIns;
}

// Style words of PostScript-like system font names ("Arial-BoldItalicMT").
struct StyleWord {
    std::string_view word;
    int weight;  // -1: leaves the weight alone
    bool italic;
};

constexpr StyleWord styleWords[] = {
    {.word = "UltraLight", .weight = FC_WEIGHT_EXTRALIGHT, .italic = false},
    {.word = "Light", .weight = FC_WEIGHT_LIGHT, .italic = false},
    {.word = "Medium", .weight = FC_WEIGHT_MEDIUM, .italic = false},
    {.word = "Bold", .weight = FC_WEIGHT_BOLD, .italic = false},
    {.word = "Black", .weight = FC_WEIGHT_BLACK, .italic = false},
    {.word = "Italic", .weight = -1, .italic = true},
    {.word = "Oblique", .weight = -1, .italic = true},
};

constexpr std::string_view fallbackFamily = "sans-serif";

// Proportional faces tried first for text the asked-for face lacks: fontconfig's own order
// can put a monospaced member of a family ahead of them.
constexpr std::string_view coveringFamilies[] = {
    "M PLUS 2",
    "M PLUS 1",
    "Noto Sans CJK JP",
    "IPAexGothic",
    "VL Gothic",
};

FontRequest requestForSystemFont(const std::string& name) {
    FontRequest request;
    const std::size_t dash = name.find('-');
    request.family = name.substr(0, dash);
    if (request.family.empty()) request.family = fallbackFamily;
    if (dash == std::string::npos) return request;
    const std::string_view style = std::string_view(name).substr(dash + 1);
    // "UltraLight" contains "Light": the first word found wins for the weight.
    bool weightSet = false;
    for (const StyleWord& styleWord : styleWords) {
        if (style.find(styleWord.word) == std::string_view::npos) continue;
        if (styleWord.italic) request.slant = FC_SLANT_ITALIC;
        if (styleWord.weight >= 0 && !weightSet) {
            request.weight = styleWord.weight;
            weightSet = true;
        }
    }
    return request;
}

FontRequest requestForMissingFile(const std::string& file) {
    for (const FontFileStandIn& standIn : fontFileStandIns())
        if (standIn.file == file) return {standIn.family, standIn.weight, FC_SLANT_ROMAN};
    // An unknown file: its base name may well be a family fontconfig knows ("Foo-Bold.ttf").
    const std::size_t dot = file.rfind('.');
    return requestForSystemFont(file.substr(0, dot));
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* charset) const { FcCharSetDestroy(charset); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

FontFace faceFromPattern(FcPattern* pattern) {
    FontFace face;
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &value) == FcResultMatch) face.path = reinterpret_cast<char*>(value);
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &value) == FcResultMatch) face.family = reinterpret_cast<char*>(value);
    if (FcPatternGetString(pattern, FC_STYLE, 0, &value) == FcResultMatch) face.style = reinterpret_cast<char*>(value);
    int number = 0;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &number) == FcResultMatch) face.index = number;
    if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &number) == FcResultMatch) face.weight = number;
    if (FcPatternGetInteger(pattern, FC_SLANT, 0, &number) == FcResultMatch) face.italic = number != FC_SLANT_ROMAN;
    return face;
}

PatternPtr patternFor(const FontRequest& request) {
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.slant);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    return pattern;
}

FontFace match(const FontRequest& request) {
    PatternPtr pattern = patternFor(request);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr found(FcFontMatch(nullptr, pattern.get(), &result));
    return found ? faceFromPattern(found.get()) : FontFace{};
}

bool needsGlyph(char32_t codePoint) { return codePoint > U' ' && codePoint != 0x7F && codePoint != 0x3000; }

// The charset of a face file, read once.
const FcCharSet* charsetOf(const FontFace& face) {
    // A face file's characters never change while the process runs: never emptied.
    static std::map<std::string, CharSetPtr> charsets;
    const std::string key = face.path + '#' + std::to_string(face.index);
    if (const auto cached = charsets.find(key); cached != charsets.end()) return cached->second.get();
    CharSetPtr charset;
    int count = 0;
    if (PatternPtr queried{FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.path.c_str()), face.index, nullptr, &count)}) {
        FcCharSet* found = nullptr;
        if (FcPatternGetCharSet(queried.get(), FC_CHARSET, 0, &found) == FcResultMatch) charset.reset(FcCharSetCopy(found));
    }
    return charsets.emplace(key, std::move(charset)).first->second.get();
}

// The distinct code points of the text that need a glyph, in order of appearance.
std::u32string glyphCodePoints(std::string_view text) {
    std::u32string needed;
    for (char32_t codePoint : decodeUtf8(text))
        if (needsGlyph(codePoint) && needed.find(codePoint) == std::u32string::npos) needed.push_back(codePoint);
    return needed;
}

bool coversAll(const FontFace& face, const std::u32string& codePoints) {
    if (codePoints.empty()) return true;
    const FcCharSet* charset = face.path.empty() ? nullptr : charsetOf(face);
    if (!charset) return false;
    return std::all_of(codePoints.begin(), codePoints.end(), [charset](char32_t c) { return FcCharSetHasChar(charset, c); });
}

// The face of the request's weight and slant that covers the most of the code points
// (all of them when any installed face does).
FontFace matchCovering(const FontRequest& request, const std::u32string& codePoints) {
    for (std::string_view family : coveringFamilies) {
        FontFace face = match({std::string(family), request.weight, request.slant});
        if (face.family == family && coversAll(face, codePoints)) return face;
    }
    FontRequest fallback = request;
    fallback.family = fallbackFamily;
    PatternPtr pattern = patternFor(fallback);
    CharSetPtr wanted(FcCharSetCreate());
    for (char32_t codePoint : codePoints) FcCharSetAddChar(wanted.get(), codePoint);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result),
                                                                   &FcFontSetDestroy);
    FontFace best;
    FcChar32 bestCount = 0;
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        const FcChar32 covered = FcCharSetIntersectCount(charset, wanted.get());
        if (covered <= bestCount) continue;
        bestCount = covered;
        PatternPtr rendered(FcFontRenderPrepare(nullptr, pattern.get(), sorted->fonts[i]));
        best = faceFromPattern(rendered ? rendered.get() : sorted->fonts[i]);
        if (covered == FcCharSetCount(wanted.get())) break;
    }
    return best;
}

}  // namespace

bool faceCovers(const FontFace& face, std::string_view text) { return !face.path.empty() && coversAll(face, glyphCodePoints(text)); }

namespace {

struct Primary {
    FontFace face;
    FontRequest request;
};

std::map<std::string, Primary>& primaryFaces() {
    // Found once per family for the process; emptied when the stand-ins change.
    static std::map<std::string, Primary> primaries;
    return primaries;
}

std::map<std::string, std::vector<FontFace>>& coveringFaces() {
    // Found once per text's characters for the process; emptied when the stand-ins change.
    static std::map<std::string, std::vector<FontFace>> coverings;
    return coverings;
}

}  // namespace

void setFontFileStandIns(std::vector<FontFileStandIn> standIns) {
    fontFileStandIns() = std::move(standIns);
    // Faces chosen by the old list would stay chosen.
    primaryFaces().clear();
    coveringFaces().clear();
}

FontFace resolveFont(FontKind kind, const std::string& fontName, std::string_view text) {
    std::map<std::string, Primary>& primaries = primaryFaces();
    std::map<std::string, std::vector<FontFace>>& coverings = coveringFaces();

    // The search paths can change between runs of a scene (tests), so a file found there is
    // looked up every time; it is cheap next to drawing.
    const std::string keyPrefix = (kind == FontKind::file ? "file:" : "system:") + fontName;
    std::string filePath;
    if (kind == FontKind::file) filePath = director().files().fullPathFor(fontName);
    const std::string key = keyPrefix + (filePath.empty() ? "" : "@" + filePath);

    auto primary = primaries.find(key);
    if (primary == primaries.end()) {
        Primary resolved;
        resolved.request = kind == FontKind::file ? requestForMissingFile(fontName) : requestForSystemFont(fontName);
        if (!filePath.empty()) {
            resolved.face.path = filePath;
            resolved.face.family = fontName;
        } else {
            resolved.face = match(resolved.request);
        }
        primary = primaries.emplace(key, std::move(resolved)).first;
    }

    // A face that lacks a glyph draws boxes: then the text as a whole goes to one that has them all.
    const std::u32string needed = glyphCodePoints(text);
    if (coversAll(primary->second.face, needed)) return primary->second.face;
    // Faces found for earlier texts of this font usually cover the next one too.
    std::vector<FontFace>& found = coverings[key];
    for (const FontFace& face : found)
        if (coversAll(face, needed)) return face;
    FontFace face = matchCovering(primary->second.request, needed);
    if (face.path.empty()) return primary->second.face;
    found.push_back(face);
    return face;
}

}  // namespace loom::sdl
