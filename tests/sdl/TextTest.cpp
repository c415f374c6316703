// Fonts and text: which face a label gets, Japanese drawn with real glyphs, and labels
// drawn within their measured box, rasterised again only when they change.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Draw.h"
#include "SdlTestSupport.h"
#include "Text.h"
#include "loom/Label.h"
#include "loom/Utf8.h"
#include "loom_sdl/Fonts.h"

namespace {

using loom::FontKind;
using loom::sdl::FontFace;
using loom::sdl::resolveFont;

// Checks text in two stages: which installed face a font name resolves to, and what pixels a label
// then leaves in a rendered frame. The font tests pass a FontFace from resolveFont to openFont or
// directly to SDL_ttf, and compare glyph bitmaps to tell a real glyph from the missing-glyph box.
// The label tests build a scene, render it offscreen and measure the lit or coloured pixels. The
// file search paths, the font openFont hands out and the drawer's raster count outlive a single
// call, so the tests reset them, ask again for the size, or compare differences.
constexpr int fcWeightBold = 200, fcWeightLight = 50, fcWeightRegular = 80;

struct SystemFontCase {
    const char* name;
    bool bold, italic;
};

// All four pairings of weight and slant appear, so a resolver that drops either part of the name
// fails at least one row.
constexpr SystemFontCase systemFontCases[] = {
    {.name = "Arial", .bold = false, .italic = false},
    {.name = "Arial-BoldMT", .bold = true, .italic = false},
    {.name = "Arial-ItalicMT", .bold = false, .italic = true},
    {.name = "Arial-BoldItalicMT", .bold = true, .italic = true},
};

TEST(FontTest, SystemFontNamesGetTheirWeightAndSlant) {
    for (const SystemFontCase& c : systemFontCases) {
        SCOPED_TRACE(c.name);
        const FontFace face = resolveFont(FontKind::system, c.name, "Tessel Grove");
        ASSERT_FALSE(face.path.empty());
        // Weights are on fontconfig's scale, not the 100 to 900 of CSS. A demi-bold face at 180
        // counts as not bold here, a black one at 210 as bold.
        EXPECT_EQ(face.weight >= fcWeightBold, c.bold) << face.family << " " << face.style;
        EXPECT_EQ(face.italic, c.italic) << face.family << " " << face.style;
    }
}

TEST(FontTest, MissingFontFilesGetTheirInstalledStandIn) {
    tg_test::useGameFontStandIns();
    const FontFace mplus = resolveFont(FontKind::file, "mplus-2c-regular.ttf", "abc");
    EXPECT_NE(mplus.family.find("M PLUS"), std::string::npos) << mplus.family;
    // The ceiling is 80 + 20 = 100, which lets a medium face pass but not a demi-bold one at 180.
    EXPECT_LE(mplus.weight, fcWeightRegular + 20);
    const FontFace light = resolveFont(FontKind::file, "HelveticaNeueUltraLight.ttf", "1234");
    ASSERT_FALSE(light.path.empty());
    EXPECT_LE(light.weight, fcWeightLight) << light.family << " " << light.style;
    EXPECT_FALSE(light.italic);
}

TEST(FontTest, AFontFileInTheSearchPathsIsUsedAsItIs) {
    const auto assets = tg_test::freshFolder("fontfile");
    // Roots left by earlier code could hold a file of the same name, so the search starts empty.
    // It is cleared again at the end, before the folder it points to is removed.
    loom::director().files().clear();
    loom::director().files().addRoot(assets.string());
    loom::director().files().addSearchPath("fonts");
    std::filesystem::create_directories(assets / "fonts");
    // Any installed face will do as the game's file.
    const FontFace installed = resolveFont(FontKind::system, "DejaVu Sans", "x");
    std::filesystem::copy_file(installed.path, assets / "fonts" / "mplus-2c-regular.ttf");
    const FontFace face = resolveFont(FontKind::file, "mplus-2c-regular.ttf", "abc");
    // The path is the proof, not the family: the copied file holds DejaVu Sans under the M PLUS
    // file name, so a family check would look wrong even when the right file is used.
    EXPECT_EQ(face.path, (assets / "fonts" / "mplus-2c-regular.ttf").string());
    loom::director().files().clear();
    std::filesystem::remove_all(assets);
}

TEST(FontTest, JapaneseTextGetsAFaceThatHasItsGlyphs) {
    for (const char* font : {"Arial", "Arial-BoldItalicMT"}) {
        SCOPED_TRACE(font);
        const std::string text = "テープを切った。 cut the tape.";
        const FontFace latin = resolveFont(FontKind::system, font, "cut the tape.");
        EXPECT_FALSE(loom::sdl::faceCovers(latin, text)) << "the Latin face was expected to lack kana: " << latin.family;
        // Only the text differs from the call that gave the Latin face, so a different answer must
        // come from the characters and not from the name.
        const FontFace face = resolveFont(FontKind::system, font, text);
        EXPECT_TRUE(loom::sdl::faceCovers(face, text)) << face.family;
    }
}

// The pixels of one glyph as the font draws it (alpha only).
std::vector<Uint8> glyphPixels(TTF_Font* font, char32_t codePoint, int& width) {
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    std::vector<Uint8> alpha;
    width = 0;
    // A glyph that cannot be rendered gives an empty vector and width 0, which drawsMissingBox
    // relies on.
    if (!surface) return alpha;
    // In ARGB8888 the alpha is the top byte of each 32-bit pixel, hence the shift by 24 below. The
    // pitch is in bytes, so it is divided by 4 to step through rows of Uint32.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    width = argb->w;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) alpha.push_back(static_cast<Uint8>(static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24));
    SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
    return alpha;
}

// True when the glyph drawn for the code point is the font's missing-glyph box.
bool drawsMissingBox(const FontFace& face, char32_t codePoint) {
    // The font is not closed here: openFont returns the same pointer to later callers, who would
    // be left with a dead one.
    TTF_Font* font = loom::sdl::openFont(face, 32);
    EXPECT_NE(font, nullptr);
    if (!font) return true;
    int boxWidth = 0, glyphWidth = 0;
    const auto box = glyphPixels(font, U'\U0010FFFD', boxWidth);  // a private-use code point no font draws
    const auto glyph = glyphPixels(font, codePoint, glyphWidth);
    // The width is compared too because the alpha is a flat list: blank bitmaps of 4 x 6 and 6 x 4
    // pixels both give 24 equal entries. If neither glyph renders, both sides are empty and the
    // answer is true.
    return glyph == box && glyphWidth == boxWidth;
}

TEST(FontTest, OneOpenFontServesEverySizeOfAFaceAndDrawsEachAsIfOpenedAtIt) {
    ASSERT_TRUE(loom::sdl::ensureTtf());
    const FontFace face = resolveFont(FontKind::system, "Arial-BoldItalicMT", "Escape");
    ASSERT_FALSE(face.path.empty());
    // The reference is opened without openFont, at its final size from the start. The index picks
    // the face in a collection file that holds several.
    TTF_Font* fresh = TTF_OpenFontIndex(face.path.c_str(), 32, face.index);
    ASSERT_NE(fresh, nullptr);
    // Hinting changes the rasterised pixels, so the reference matches only while openFont's fonts
    // use the same setting.
    TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
    int freshWidth = 0;
    const auto expected = glyphPixels(fresh, U'E', freshWidth);
    const int expectedHeight = TTF_FontHeight(fresh);
    TTF_CloseFont(fresh);

    // A label growing from nothing to 70 pixels asks for every size on the way.
    TTF_Font* open = loom::sdl::openFont(face, 1);
    ASSERT_NE(open, nullptr);
    // One pointer for every size means the size is state of the shared font. Code that keeps the
    // pointer must call openFont again before drawing at its own size.
    for (int size = 2; size <= 70; ++size) EXPECT_EQ(loom::sdl::openFont(face, size), open) << size;
    // The loop left the font at 70, so this also checks that the size comes back down and that no
    // glyphs of another size are reused.
    TTF_Font* at32 = loom::sdl::openFont(face, 32);
    EXPECT_EQ(at32, open);
    int width = 0;
    EXPECT_EQ(glyphPixels(at32, U'E', width), expected);
    EXPECT_EQ(width, freshWidth);
    EXPECT_EQ(TTF_FontHeight(at32), expectedHeight);
}

TEST(FontTest, JapaneseLabelsAreDrawnWithRealGlyphsNotBoxes) {
    ASSERT_TRUE(loom::sdl::ensureTtf());
    const std::string text = "脱出ゲーム";
    // The check itself: the Latin face draws these as its box.
    const FontFace latin = resolveFont(FontKind::system, "Arial-BoldItalicMT", "Escape");
    ASSERT_TRUE(drawsMissingBox(latin, U'脱'));
    const FontFace face = resolveFont(FontKind::system, "Arial-BoldItalicMT", text);
    // One face is resolved for the whole string, so it has to hold both the kanji and the
    // katakana.
    for (char32_t codePoint : loom::decodeUtf8(text)) EXPECT_FALSE(drawsMissingBox(face, codePoint)) << "U+" << std::hex << static_cast<std::uint32_t>(codePoint);
}

class LabelDrawTest : public tg_test::OffscreenTest {
protected:
    // The bounding box of lit pixels, in frame pixels.
    static SDL_Rect litArea(const loom::sdl::Image& image) {
        // The box starts inside out, so the first lit pixel sets all four edges. With none lit,
        // right stays -1 and the result is an empty rectangle.
        int left = image.width, top = image.height, right = -1, bottom = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const loom::Color4 pixel = image.at(x, y);
                // A pixel of (30, 30, 30) counts as lit, (29, 30, 30) does not. Faint antialiased
                // edges are dropped, and the measure needs a dark background.
                if (pixel.r + pixel.g + pixel.b < 90) continue;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            }
        return right < 0 ? SDL_Rect{} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
    }
};

struct AlignCase {
    const char* what;
    loom::TextAlign align;
    float fixedWidth;
};

constexpr AlignCase alignCases[] = {
    {.what = "left", .align = loom::TextAlign::left, .fixedWidth = 500},
    {.what = "centre", .align = loom::TextAlign::center, .fixedWidth = 500},
    {.what = "right", .align = loom::TextAlign::right, .fixedWidth = 500},
};

TEST_F(LabelDrawTest, TextStaysInItsBoxAndFollowsTheAlignment) {
    for (const AlignCase& c : alignCases) {
        SCOPED_TRACE(c.what);
        auto scene = showScene();
        auto label = loom::Label::createWithFontFile("Taps 12", "mplus-2c-regular.ttf", 40);
        label->setFixedWidth(c.fixedWidth);
        label->setAlignment(c.align);
        label->setPosition(320, 568);
        scene->addChild(label);
        const SDL_Rect lit = litArea(render());
        ASSERT_GT(lit.w, 60);
        // The box is 500 wide from x = 70 to 570.
        EXPECT_GE(lit.x, 70);
        EXPECT_LE(lit.x + lit.w, 570);
        const int middle = lit.x + lit.w / 2;
        // Each side allows 10 pixels of slack. Centred text would have to be over 480 pixels wide
        // to pass as left-aligned, so the short text keeps the cases distinct.
        switch (c.align) {
            case loom::TextAlign::left: EXPECT_LT(lit.x, 80); break;
            case loom::TextAlign::center: EXPECT_NEAR(middle, 320, 8); break;
            case loom::TextAlign::right: EXPECT_GT(lit.x + lit.w, 560); break;
        }
    }
}

TEST_F(LabelDrawTest, LongTextWrapsAtTheFixedWidth) {
    auto scene = showScene();
    auto label = loom::Label::createWithFontFile("The memo says the door code is the year the house was built.",
                                                 "mplus-2c-regular.ttf", 30);
    label->setFixedWidth(300);
    label->setPosition(320, 568);
    scene->addChild(label);
    // This is the size the label reports before any frame is drawn; the drawn lines must fit
    // within that height.
    const loom::Size box = label->contentSize();
    const SDL_Rect lit = litArea(render());
    EXPECT_LE(lit.w, 300);
    EXPECT_GT(lit.h, 3 * 30);  // several lines
    EXPECT_LE(lit.h, static_cast<int>(box.height));
}

TEST_F(LabelDrawTest, TextOfAFixedBoxStartsAtItsTop) {
    auto scene = showScene();
    auto label = loom::Label::createWithFontFile("Position of lit light", "mplus-2c-regular.ttf", 40);
    label->setDimensions(500, 500);
    label->setPosition(320, 568);
    scene->addChild(label);
    const SDL_Rect lit = litArea(render());
    ASSERT_GT(lit.h, 10);
    // The box spans design y 318..818, which is frame rows 318..818 counted from the top.
    EXPECT_GE(lit.y, 318);
    // One line at size 40 has to end above row 398. Text centred vertically in the box would lie
    // around row 568 and fail.
    EXPECT_LT(lit.y + lit.h, 318 + 80);
}

TEST_F(LabelDrawTest, ShadowAndColourAreDrawn) {
    auto scene = showScene();
    // On white, both the red text and the black shadow stand out; against a dark background the
    // shadow could not be counted.
    scene->addChild(loom::ColorLayer::create({255, 255, 255, 255}, {640, 1136}));
    auto label = loom::Label::createWithSystemFont("HINT", "Arial-BoldMT", 80);
    label->setColor({255, 0, 0});
    label->enableShadow({0, 0, 0, 255}, {4, -4});
    label->setPosition(320, 568);
    scene->addChild(label);
    const auto image = render();
    int red = 0, dark = 0;
    for (int y = 500; y < 640; ++y)
        for (int x = 150; x < 500; ++x) {
            const loom::Color4 pixel = image.at(x, y);
            // The two counts cannot share a pixel, since red is above 200 in one and below 60 in
            // the other. White fails both on green, as do the paler edge pixels where red blends
            // into white.
            if (pixel.r > 200 && pixel.g < 60) ++red;
            if (pixel.r < 60 && pixel.g < 60) ++dark;
        }
    EXPECT_GT(red, 500);
    EXPECT_GT(dark, 100);
}

TEST_F(LabelDrawTest, ALabelIsRasterisedAgainOnlyWhenItChanges) {
    auto scene = showScene();
    auto label = loom::Label::createWithSystemFont("開いた！", "Arial-BoldItalicMT", 20);
    label->setPosition(320, 568);
    scene->addChild(label);
    // The count is a running total, so only its growth from here is compared.
    const std::uint64_t before = loom::sdl::frameDrawer().labelRasterCount();
    render();
    render();
    label->setText("開いた！");  // the same text: no change
    render();
    // Three frames cost one raster: the first draws the text, the second reuses it, and setting
    // equal text does not invalidate it.
    EXPECT_EQ(loom::sdl::frameDrawer().labelRasterCount(), before + 1);
    label->setText("開いたぞ！");
    render();
    EXPECT_EQ(loom::sdl::frameDrawer().labelRasterCount(), before + 2);
}

}  // namespace
