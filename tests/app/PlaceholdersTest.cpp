/*
 * Checks what is shown in place of a picture that is missing: its size, its look and its caption.
 * The first two tests call the rules directly with tables of file names. The last goes through a
 * launch to see that the rules are installed in the director's textures, and that a reset brings
 * the engine's own back.
 */
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/Placeholders.h"
#include "loom/Director.h"

namespace {

struct PlaceholderCase {
    const char* name;
    loom::Size size;
};

TEST(PlaceholdersTest, FirstMatchingRowWins) {
    // Near misses mark the edges of the rows. icon1.png and icon12.png have digits after the word
    // and are 80 by 80, while iconA.png, icon.png and icon1.jpg fall through to 750 by 750. In the
    // same way 11d_04.png still matches its row and 11d_05.png does not. Moving a row can change
    // the size of names that match two of them.
    const PlaceholderCase cases[] = {
        {.name = "titleFull.jpg", .size = {750, 1334}},
        {.name = "roomEnd.jpg", .size = {750, 1334}},
        {.name = "ad01jp.jpg", .size = {640, 100}},
        {.name = "ad01en.jpg", .size = {640, 100}},
        {.name = "room00.jpg", .size = {750, 750}},
        {.name = "p_knife.jpg", .size = {750, 750}},  // the ".jpg" row comes before "p_"
        {.name = "_btnLeft.png", .size = {120, 90}},
        {.name = "_btnDown.png", .size = {120, 90}},
        {.name = "_btnGear.png", .size = {80, 80}},
        {.name = "sns1.png", .size = {80, 80}},
        {.name = "icon1.png", .size = {80, 80}},
        {.name = "icon12.png", .size = {80, 80}},
        {.name = "icon.png", .size = {750, 750}},
        {.name = "iconA.png", .size = {750, 750}},
        {.name = "icon1.jpg", .size = {750, 750}},
        {.name = "s_play_sq.png", .size = {80, 80}},
        {.name = "_frame2.png", .size = {90, 90}},
        {.name = "UI_slice01.png", .size = {60, 60}},
        {.name = "UI_slice04.png", .size = {60, 60}},
        {.name = "UI_slice05.png", .size = {750, 750}},
        {.name = "_btnTr30.png", .size = {60, 60}},
        {.name = "tapHand01x2.png", .size = {120, 120}},
        {.name = "p_knife.png", .size = {480, 480}},
        {.name = "blink.png", .size = {300, 300}},
        {.name = "cloud2.png", .size = {900, 300}},
        {.name = "d11fire_sq03.png", .size = {240, 240}},
        {.name = "11d_04.png", .size = {240, 240}},
        {.name = "11d_05.png", .size = {750, 750}},
        {.name = "blank.png", .size = {750, 750}},
        {.name = "00box.png", .size = {750, 750}},
        {.name = "fire.plist", .size = fallbackPlaceholderSize},
    };
    for (const PlaceholderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeholderSizeFor(c.name), c.size);
    }
}

struct LookCase {
    const char* name;
    loom::Size size;  // of the texture, as the size rule or a refused file's header gave it
    loom::PlaceholderLook look;
    const char* caption;
};

TEST(PlaceholdersTest, ItemsAreCaptionedTilesAndMissingOverlaysOfTheRoomsSizeOutlines) {
    using enum loom::PlaceholderLook;
    // The prefix p_ makes a tile only at the start of a name, so top_p_x.png is not one. An
    // outline needs both the png extension and the room's 750 by 750: blink.png fails on size and
    // room00.jpg on extension, so both are flat. Captions drop the extension and a leading p_.
    const LookCase cases[] = {
        {.name = "p_knife.png", .size = {480, 480}, .look = tile, .caption = "knife"},
        {.name = "p_knife.jpg", .size = {750, 750}, .look = tile, .caption = "knife"},
        {.name = "d11stoveSwitchOn.png", .size = {750, 750}, .look = outline, .caption = "d11stoveSwitchOn"},
        {.name = "blink.png", .size = {300, 300}, .look = flat, .caption = "blink"},
        {.name = "room00.jpg", .size = {750, 750}, .look = flat, .caption = "room00"},
        {.name = "top_p_x.png", .size = {750, 750}, .look = outline, .caption = "top_p_x"},
        {.name = "fire.plist", .size = fallbackPlaceholderSize, .look = flat, .caption = "fire"},
        {.name = "noExtension", .size = fallbackPlaceholderSize, .look = flat, .caption = "noExtension"},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The texture is built by hand, so its name and size decide the look without any picture
        // being loaded.
        EXPECT_EQ(placeholderLookFor(loom::Texture(c.name, "", c.size, true)), c.look);
        EXPECT_EQ(placeholderCaptionFor(c.name), c.caption);
    }
}

TEST(PlaceholdersTest, TheLaunchInstallsTheStyle) {
    loom::director().reset();
    // The delegate is destroyed at the end of this statement, so the style has to live on in the
    // director's textures.
    AppDelegate().didFinishLaunching();
    auto& textures = loom::director().textures();
    const auto texture = textures.get("roomEnd.jpg");
    EXPECT_TRUE(texture->placeholder());
    EXPECT_EQ(texture->pixelSize(), (loom::Size{750, 1334}));
    EXPECT_EQ(textures.placeholderLook(*textures.get("p_knife.png")), loom::PlaceholderLook::tile);
    EXPECT_EQ(textures.placeholderCaption("p_knife.png"), "knife");
    loom::director().reset();
    // The reset takes the installed rules away, and the same texture name now gives the engine's
    // defaults: a flat look, and a caption that loses the extension but keeps p_.
    EXPECT_EQ(textures.placeholderLook(*textures.get("p_knife.png")), loom::PlaceholderLook::flat);
    EXPECT_EQ(textures.placeholderCaption("p_knife.png"), "p_knife");
}

}  // namespace
