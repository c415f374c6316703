/*
 * Checks how a picture name becomes a texture: the name is looked up under roots and search paths,
 * the size is read from the header of the file found, and a failure on the way gives a placeholder
 * and a warning. The two header builders make file contents in memory, and temporary folders hold
 * them on disk. Lookup tests use a search of their own; texture tests go through the director's,
 * and set roots and limits before the first request for a name, since answers are remembered.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "loom/Files.h"
#include "loom/Log.h"
#include "loom/Sprite.h"

namespace {

// Bytes of a PNG up to the end of its IHDR chunk (the rest is not needed for the size).
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is given because the literal holds zero bytes, at which the string would
    // otherwise end. The chunk's length field counts its 13 data bytes only, not its type.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores width, then height, highest byte first: 750 becomes 00 00 02 EE.
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    // Bit depth 8 and colour type 6, then compression, filter and interlace at 0. That makes 29
    // bytes, with the width at offset 16 and the height at 20.
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

// A JPEG start: SOI, an APP0 segment and a comment to skip, then a start-of-frame.
std::string jpegHeader(unsigned char frameMarker, std::uint16_t width, std::uint16_t height) {
    std::string bytes("\xFF\xD8", 2);
    // A segment length counts its own two bytes: 16 here is 2 for the length and 14 of data, so a
    // reader that steps over the segment lands on the next marker.
    bytes += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    bytes += std::string("\xFF\xFE\x00\x05hi\x00", 7);
    bytes += std::string("\xFF\xFF", 2);  // a fill byte before the marker
    bytes += static_cast<char>(frameMarker);
    bytes += std::string("\x00\x11\x08", 3);
    // JPEG puts height before width, the reverse of PNG; cases with unequal sides would catch a
    // swap.
    bytes += static_cast<char>(height >> 8);
    bytes += static_cast<char>(height & 0xFF);
    bytes += static_cast<char>(width >> 8);
    bytes += static_cast<char>(width & 0xFF);
    bytes += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return bytes;
}

struct PictureCase {
    const char* label;
    std::string bytes;
    std::optional<loom::Size> expected;
};

class PictureSize : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureSize, ComesFromTheHeader) {
    TempFolder folder;
    // The file name has no extension, so the format can only be told from the bytes.
    const std::string path = folder.write("picture", GetParam().bytes);
    EXPECT_EQ(loom::readPictureSize(path), GetParam().expected);
}

// Edits work on byte offsets. Offset 8 follows the PNG signature, where a 16-byte chunk is put in
// front of IHDR; offset 12 is the first chunk's type. Cutting a PNG to 20 bytes keeps the width
// and loses the height, and cutting a JPEG to 30 ends it just after the start-of-frame marker. A
// width of 0 is refused like a damaged header, and so is a scan that comes before any frame, since
// the size has to come first.
INSTANTIATE_TEST_SUITE_P(
    Headers, PictureSize,
    ::testing::Values(PictureCase{"png", pngHeader(750, 640), loom::Size{750, 640}},
                      PictureCase{"pngLarge", pngHeader(70000, 3), loom::Size{70000, 3}},
                      PictureCase{"jpegBaseline", jpegHeader(0xC0, 750, 750), loom::Size{750, 750}},
                      PictureCase{"jpegExtended", jpegHeader(0xC1, 12, 34), loom::Size{12, 34}},
                      PictureCase{"jpegProgressive", jpegHeader(0xC2, 640, 1136), loom::Size{640, 1136}},
                      PictureCase{"pngCrushedForIos", pngHeader(57, 57).insert(8, std::string("\0\0\0\4CgBI\x50\0\x20\x06\0\0\0\0", 16)),
                                  loom::Size{57, 57}},
                      PictureCase{"pngOtherFirstChunk", pngHeader(5, 5).replace(12, 4, "IDAT"), std::nullopt},
                      PictureCase{"pngZeroWidth", pngHeader(0, 5), std::nullopt},
                      PictureCase{"pngCut", pngHeader(10, 10).substr(0, 20), std::nullopt},
                      PictureCase{"jpegCut", jpegHeader(0xC0, 10, 10).substr(0, 30), std::nullopt},
                      PictureCase{"jpegWithoutItsStartOfImage", jpegHeader(0xC0, 10, 10).replace(1, 1, "\x00"), std::nullopt},
                      PictureCase{"jpegStartingWithAnotherMarker", jpegHeader(0xC0, 10, 10).replace(1, 1, "\xE0"), std::nullopt},
                      PictureCase{"jpegScanBeforeFrame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::nullopt},
                      PictureCase{"text", "not a picture", std::nullopt}, PictureCase{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PictureSizeFile, MissingFileIsUnreadable) { EXPECT_EQ(loom::readPictureSize("/nonexistent/x.png"), std::nullopt); }

TEST(FileSearch, TriesEverySearchPathUnderEachRootBeforeTheRootItself) {
    TempFolder first, second;
    loom::FileSearch search;
    // The order of these calls is the order of search: roots first to last, and within a root the
    // search paths as added, then the root itself.
    search.addRoot(first.path().string());
    search.addRoot(second.path().string());
    search.addSearchPath("room/main");
    search.addSearchPath("UI");

    first.write("a.png", "x");
    const std::string inUi = first.write("UI/a.png", "x");
    EXPECT_EQ(search.fullPathFor("a.png"), inUi);

    const std::string inMain = first.write("room/main/a.png", "x");
    // The first answer for a.png is remembered; without forgetting it, the file just written to
    // the earlier path wouldn't be seen.
    search.forgetFoundFiles();
    EXPECT_EQ(search.fullPathFor("a.png"), inMain);

    // The first root wins even when the second has it under an earlier path.
    second.write("room/main/b.png", "x");
    const std::string firstRootOnly = first.write("b.png", "x");
    EXPECT_EQ(search.fullPathFor("b.png"), firstRootOnly);

    const std::string secondOnly = second.write("UI/c.png", "x");
    EXPECT_EQ(search.fullPathFor("c.png"), secondOnly);

    EXPECT_EQ(search.fullPathFor("none.png"), "");
    EXPECT_EQ(search.fullPathFor(""), "");
    first.write("UI/folder.png/inside", "x");  // a folder by that name is not a file
    EXPECT_EQ(search.fullPathFor("folder.png"), "");
    const std::string rootOnly = second.write("d.png", "x");
    EXPECT_EQ(search.fullPathFor("d.png"), rootOnly);
}

// How often each folder is looked at for the same name, by what happened in between.
struct LookupCase {
    const char* label;
    void (*between)(loom::FileSearch&);
    bool foundAfter;        // the file is written after the first lookup
    std::uint64_t lookups;  // folder looks of both lookups together
};

class RememberedLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(RememberedLookup, LooksAtTheFoldersOnlyForANameNotAskedSinceTheFoldersChanged) {
    TempFolder assets;
    loom::FileSearch search;
    search.addRoot(assets.path().string());
    search.addSearchPath("room");
    search.addSearchPath("UI");
    // Three folders per root: room, UI, the root itself.
    EXPECT_EQ(search.fullPathFor("late.png"), "");
    EXPECT_EQ(search.filesLookedFor(), 3u);
    // Written only now, after the miss has been remembered, so whether the second lookup finds it
    // shows if the search looked again.
    const std::string late = assets.write("UI/late.png", "x");
    GetParam().between(search);
    EXPECT_EQ(search.fullPathFor("late.png"), GetParam().foundAfter ? late : "");
    EXPECT_EQ(search.filesLookedFor(), GetParam().lookups);
}

// The first lookup looks in three folders and misses. A second that starts over looks in room,
// then finds the file in UI, which makes 3 + 2 = 5; a remembered miss adds nothing and stays at 3.
// The added search path and root come after those already there, so they aren't reached.
INSTANTIATE_TEST_SUITE_P(
    Changes, RememberedLookup,
    ::testing::Values(LookupCase{"nothing", [](loom::FileSearch&) {}, false, 3},
                      LookupCase{"filesForgotten", [](loom::FileSearch& search) { search.forgetFoundFiles(); }, true, 5},
                      LookupCase{"searchPathAdded", [](loom::FileSearch& search) { search.addSearchPath("fonts"); }, true, 5},
                      LookupCase{"rootAdded",
                                 [](loom::FileSearch& search) { search.addRoot(search.roots().front() + "/more"); }, true,
                                 5}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FileSearch, LooksAtTheFoldersOnceForAPictureFoundAndOnceForOneMissing) {
    TempFolder assets;
    assets.write("UI/here.png", "x");
    loom::FileSearch search;
    search.addRoot(assets.path().string());
    search.addSearchPath("UI");
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_NE(search.fullPathFor("here.png"), "");
        EXPECT_EQ(search.fullPathFor("missing.png"), "");
    }
    // Over ten rounds the found name costs one look, in UI, and the missing one two, in UI and in
    // the root.
    EXPECT_EQ(search.filesLookedFor(), 1u + 2u);
    // Clearing drops the search paths and the remembered answers too, so with only the root set
    // again the file under UI isn't found.
    search.clear();
    search.addRoot(assets.path().string());
    EXPECT_EQ(search.fullPathFor("here.png"), "");  // not under the root itself
}

struct NameCase {
    const char* label;
    const char* name;
    bool fileName;
};

class DataName : public ::testing::TestWithParam<NameCase> {};

// Dots within a name are fine; only '.' and '..' as the whole name are refused, along with an
// empty name and names with a slash. A backslash is refused as well, even where the system would
// allow it in a file name.
TEST_P(DataName, IsAFileNameOnlyWithoutAnyPathInIt) { EXPECT_EQ(loom::isFileName(GetParam().name), GetParam().fileName); }

INSTANTIATE_TEST_SUITE_P(
    Names, DataName,
    ::testing::Values(NameCase{"plain", "p_knife.png", true}, NameCase{"twoDots", "a..png", true},
                      NameCase{"dotFirst", ".hidden.png", true}, NameCase{"empty", "", false}, NameCase{"dot", ".", false},
                      NameCase{"dotDot", "..", false}, NameCase{"climbing", "../../../../etc/passwd", false},
                      NameCase{"absolute", "/etc/shadow", false}, NameCase{"inFolder", "UI/a.png", false},
                      NameCase{"trailingSlash", "a.png/", false}, NameCase{"backslash", "..\\a.png", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FileSearch, NeverLooksOutsideItsFoldersForANameThatIsAPath) {
    TempFolder assets;
    // The file exists and lies one level above the root, so an empty answer comes from the name
    // and not from a missing file.
    const std::string outside = assets.write("outside.png", "x");
    assets.write("UI/inside.png", "x");
    loom::FileSearch search;
    search.addRoot((assets.path() / "UI").string());
    EXPECT_NE(search.fullPathFor("inside.png"), "");
    EXPECT_EQ(search.fullPathFor("../outside.png"), "");
    EXPECT_EQ(search.fullPathFor(outside), "");
    EXPECT_EQ(search.fullPathFor("."), "");
    EXPECT_EQ(search.fullPathFor(".."), "");
}

TEST(FileSearch, FindsARelativePathOfFileNamesInTheFirstRootThatHasItAndNothingOutside) {
    TempFolder first, second, outside;
    outside.write("secret.html", "x");
    second.write("walkthrough/07/index.html", "x");
    const std::string winner = first.write("walkthrough/07/index.html", "x");
    const std::string secondOnly = second.write("walkthrough/08/index.html", "x");
    first.write("walkthrough/09/index.html/inside", "x");  // a folder by that name is not a file
    loom::FileSearch search;
    search.addRoot(first.path().string());
    search.addRoot(second.path().string());
    search.addSearchPath("UI");
    // From a root, one '..' undoes walkthrough and the next leaves the root, into the folder that
    // holds it.
    const std::string climbing = "walkthrough/../../" + outside.path().filename().string() + "/secret.html";
    struct Case {
        std::string path, found;
    };
    // An empty found covers both missing files and refused paths. '.', an empty part from a double
    // or trailing slash, and a backslash are refused even where the system would resolve the path
    // to something that exists, because each part has to be a plain file name.
    const Case cases[] = {
        {.path = "walkthrough/07/index.html", .found = winner},
        {.path = "walkthrough/08/index.html", .found = secondOnly},
        {.path = "walkthrough/09/index.html", .found = ""},
        {.path = "walkthrough/10/index.html", .found = ""},
        {.path = "", .found = ""},
        {.path = climbing, .found = ""},
        {.path = outside.path().string() + "/secret.html", .found = ""},
        {.path = "./walkthrough/07/index.html", .found = ""},
        {.path = "walkthrough//07/index.html", .found = ""},
        {.path = "walkthrough/07/", .found = ""},
        {.path = "walkthrough\\07\\index.html", .found = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(search.fullPathForRelative(c.path), c.found);
    }
}

class TextureCacheTest : public EngineTest {
protected:
    // Static because the sink is a plain function; the context pointer leads back to the fixture's
    // list. Other priorities are dropped, so counts in the tests are counts of warnings.
    static void captureLog(loom::LogPriority priority, std::string_view, std::string_view message, void* context) {
        if (priority == loom::LogPriority::warning) static_cast<std::vector<std::string>*>(context)->emplace_back(message);
    }
    void SetUp() override {
        EngineTest::SetUp();
        loom::setLogSink(captureLog, &warnings);
    }
    void TearDown() override {
        // The sink holds the address of warnings, so it is removed while the list still exists.
        loom::setLogSink(nullptr, nullptr);
        EngineTest::TearDown();
    }
    std::vector<std::string> warnings;
};

TEST_F(TextureCacheTest, MissingPictureIsAPlaceholderLoggedOnce) {
    auto& textures = loom::director().textures();
    const auto first = textures.get("gone.png");
    EXPECT_TRUE(first->placeholder());
    EXPECT_EQ(first->pixelSize(), (loom::Size{64, 64}));
    EXPECT_EQ(first->path(), "");
    textures.purgeUnused();
    EXPECT_EQ(textures.get("gone.png")->pixelSize(), (loom::Size{64, 64}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("gone.png"), std::string::npos);
    EXPECT_TRUE(textures.missingNames().count("gone.png"));
}

TEST_F(TextureCacheTest, ReleasingUnusedPixelsFreesOnlyWhatNobodyHoldsAndKeepsTheTextures) {
    auto& textures = loom::director().textures();
    auto held = textures.get("held.png");
    held->backendData = std::make_shared<int>(1);
    std::weak_ptr<void> heldPixels = held->backendData;
    std::weak_ptr<void> leftPixels;
    // Kept only to compare addresses later; it owns nothing, and the cache is what keeps the
    // texture alive after the block.
    loom::Texture* left = nullptr;
    {
        const auto shown = textures.get("left.png");
        shown->backendData = std::make_shared<int>(2);
        leftPixels = shown->backendData;
        left = shown.get();
    }
    textures.releaseUnusedPixels();
    EXPECT_FALSE(heldPixels.expired());
    EXPECT_EQ(held->backendData, heldPixels.lock());
    EXPECT_TRUE(leftPixels.expired());
    // The texture itself stays cached: the same one comes back, without its pixels.
    EXPECT_EQ(textures.size(), 2u);
    const auto again = textures.get("left.png");
    EXPECT_EQ(again.get(), left);
    EXPECT_EQ(again->backendData, nullptr);
    // Missing names are not reported again.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(TextureCacheTest, PlaceholderSizeRuleDecidesAndRealPicturesKeepTheirSize) {
    TempFolder assets;
    assets.write("UI/real.png", pngHeader(30, 40));
    assets.write("UI/photo.jpg", jpegHeader(0xC0, 750, 750));
    // Found on disk, but without a readable header, so it gets the size the rule gives to its
    // name, 10 x 20.
    assets.write("UI/broken.png", "garbage");
    loom::director().files().addRoot(assets.path().string());
    loom::director().files().addSearchPath("UI");
    loom::director().textures().setPlaceholderSize([](const std::string& name) {
        return name.ends_with(".jpg") ? loom::Size{750, 750} : loom::Size{10, 20};
    });

    const auto sprite = loom::Sprite::create("real.png");
    EXPECT_EQ(sprite->contentSize(), (loom::Size{30, 40}));
    EXPECT_FALSE(sprite->texture()->placeholder());
    EXPECT_EQ(loom::Sprite::create("photo.jpg")->contentSize(), (loom::Size{750, 750}));
    EXPECT_EQ(loom::Sprite::create("absent.jpg")->contentSize(), (loom::Size{750, 750}));
    EXPECT_EQ(loom::Sprite::create("absent.png")->contentSize(), (loom::Size{10, 20}));
    const auto broken = loom::Sprite::create("broken.png");
    EXPECT_TRUE(broken->texture()->placeholder());
    EXPECT_EQ(broken->contentSize(), (loom::Size{10, 20}));

    // A new picture brings its size with it, and the sprite keeps the name asked for even when a
    // placeholder is shown.
    sprite->setTexture("absent.jpg");
    EXPECT_EQ(sprite->pictureName(), "absent.jpg");
    EXPECT_EQ(sprite->contentSize(), (loom::Size{750, 750}));
}

struct RefusedPicture {
    const char* label;
    std::string name;
    std::string bytes;    // written under UI/ when the name is a file name
    const char* because;  // in the one warning
};

class TextureRefusal : public TextureCacheTest, public ::testing::WithParamInterface<RefusedPicture> {};

TEST_P(TextureRefusal, IsAPlaceholderOfTheRuleSizeAndSaidOnceWithTheReason) {
    TempFolder assets;
    const RefusedPicture& refused = GetParam();
    if (loom::isFileName(refused.name)) assets.write("UI/" + refused.name, refused.bytes);
    // The climbing name would lead from UI to this valid picture, so its refusal is due to the
    // name alone.
    assets.write("outside.png", pngHeader(10, 10));
    loom::director().files().addRoot(assets.path().string());
    loom::director().files().addSearchPath("UI");
    loom::director().textures().setPlaceholderSize([](const std::string&) { return loom::Size{12, 34}; });
    loom::director().textures().setPictureSideLimit(4096);

    auto& textures = loom::director().textures();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto texture = textures.get(refused.name);
        EXPECT_TRUE(texture->placeholder());
        EXPECT_EQ(texture->path(), "");
        EXPECT_EQ(texture->pixelSize(), (loom::Size{12, 34}));
        textures.purgeUnused();
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(refused.because), std::string::npos) << warnings[0];
}

// The limit holds for each side by itself: 4097 x 10 and 100 x 30000 both fail at 4096. 65535 is
// the largest side that JPEG's two-byte fields can state. Cutting the PNG to 19 bytes leaves three
// of the width's four, which counts as no header at all.
INSTANTIATE_TEST_SUITE_P(
    Pictures, TextureRefusal,
    ::testing::Values(RefusedPicture{"pngWiderThanTheLimit", "wide.png", pngHeader(4097, 10), "4097 x 10 pixels, over the limit of 4096"},
                      RefusedPicture{"pngHuge", "huge.png", pngHeader(24000, 24000), "over the limit"},
                      RefusedPicture{"jpegTallerThanTheLimit", "tall.jpg", jpegHeader(0xC0, 100, 30000), "100 x 30000"},
                      RefusedPicture{"jpegAtTheLargestSize", "max.jpg", jpegHeader(0xC2, 65535, 65535), "over the limit"},
                      RefusedPicture{"emptyFile", "empty.png", "", "no PNG or JPEG header"},
                      RefusedPicture{"cutHeader", "cut.png", pngHeader(10, 10).substr(0, 19), "no PNG or JPEG header"},
                      RefusedPicture{"climbingName", "../outside.png", "", "a path, not a file name"},
                      RefusedPicture{"absoluteName", "/etc/passwd", "", "a path, not a file name"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TextureCacheTest, APictureAtTheLimitIsKept) {
    TempFolder assets;
    assets.write("square.png", pngHeader(4096, 4096));
    loom::director().files().addRoot(assets.path().string());
    // The limit itself is allowed; only a larger side is refused.
    loom::director().textures().setPictureSideLimit(4096);
    EXPECT_FALSE(loom::director().textures().get("square.png")->placeholder());
    loom::director().textures().setPictureSideLimit(4095);
    EXPECT_FALSE(loom::director().textures().get("square.png")->placeholder());  // cached before the change
    // Without clearing, the cached texture would be given back and the new limit wouldn't be
    // applied.
    loom::director().textures().clear();
    EXPECT_TRUE(loom::director().textures().get("square.png")->placeholder());
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(TextureCacheTest, APictureTheBackEndCannotDecodeBecomesAPlaceholderAndIsNotTriedAgain) {
    TempFolder assets;
    // The header can be read, so the cache accepts the file; the refusal comes later, through
    // refuseDecoding().
    assets.write("bad.png", pngHeader(30, 40));
    loom::director().files().addRoot(assets.path().string());
    auto& textures = loom::director().textures();
    const auto texture = textures.get("bad.png");
    ASSERT_FALSE(texture->placeholder());
    // Saved now, because the refusal empties the path and the warning must still name the file.
    const std::string path = texture->path();
    texture->backendData = std::make_shared<int>(1);
    textures.refuseDecoding(*texture, "no image data");
    EXPECT_TRUE(texture->placeholder());
    EXPECT_EQ(texture->path(), "");
    EXPECT_EQ(texture->backendData, nullptr);
    EXPECT_EQ(texture->pixelSize(), (loom::Size{30, 40}));  // what the sprite was made for
    textures.refuseDecoding(*texture, "no image data");
    // A new texture for the same file is a placeholder at once.
    loom::director().purgeCachedData();
    EXPECT_TRUE(textures.get("bad.png")->placeholder());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "cannot decode picture " + path + ": no image data; drawn as missing");
}

TEST_F(TextureCacheTest, PurgeDropsOnlyTexturesNobodyHolds) {
    auto& textures = loom::director().textures();
    const auto kept = loom::Sprite::create("kept.png");
    scene->addChild(kept);
    {
        const auto dropped = loom::Sprite::create("dropped.png");
    }
    const auto heldTexture = textures.get("held.png");
    EXPECT_EQ(textures.size(), 3u);
    // Of the three, one is held by a sprite, one by the test and one by neither; only the last
    // goes.
    loom::director().purgeCachedData();
    EXPECT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures.get("kept.png"), kept->texture());
    EXPECT_EQ(textures.get("held.png"), heldTexture);
}

}  // namespace
