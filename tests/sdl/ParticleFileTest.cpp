// Particle files in the editors' property-list format.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "BinaryPlist.h"
#include "ParticleFile.h"
#include "SdlTestSupport.h"
#include "loom/Log.h"

namespace {

// Writes particle files as XML and binary property lists and checks what readParticleFile makes of
// them: settings from the keys, defaults for absent ones, sizes held to a limit, or a refusal.
// ParticleFileTest gives a test its own folder and the means to write into it; ParticleFileRefusal
// adds a log sink and runs once per RefusedFile, expecting no settings and a single warning. The
// builders xmlNested and binaryNested take the number of arrays, and the dictionary around them
// adds one level, so the same limit can be approached from both sides.
const char* const steam = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>maxParticles</key><integer>120</integer>
  <key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>2.5</real>
  <key>particleLifespanVariance</key><real>0.5</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>15</real>
  <key>speed</key><real>40</real>
  <key>gravityx</key><real>0</real>
  <key>gravityy</key><real>12.5</real>
  <key>sourcePositionVariancex</key><real>8</real>
  <key>startParticleSize</key><real>32</real>
  <key>finishParticleSize</key><real>-1</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0</real>
  <key>startColorAlpha</key><real>0.8</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>steam.png</string>
</dict>
</plist>
)";

class ParticleFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = tg_test::freshFolder("particles"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // The stream is a temporary that closes within its statement, so the reader finds the whole
    // file. Content is written by its length, which keeps the NUL bytes some refused files
    // contain.
    std::string write(const char* name, const std::string& content) {
        const auto path = folder_ / name;
        std::ofstream(path) << content;
        return path.string();
    }
    std::filesystem::path folder_;
};

TEST_F(ParticleFileTest, ReadsTheEditorsKeys) {
    const auto settings = loom::sdl::readParticleFile(write("steam.plist", steam));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->maxParticles, 120);
    EXPECT_EQ(settings->duration, -1);  // endless
    EXPECT_FLOAT_EQ(settings->lifespan, 2.5f);
    EXPECT_FLOAT_EQ(settings->lifespanVariance, 0.5f);
    EXPECT_FLOAT_EQ(settings->angleVariance, 15);
    EXPECT_FLOAT_EQ(settings->speed, 40);
    EXPECT_FLOAT_EQ(settings->gravity.y, 12.5f);
    EXPECT_FLOAT_EQ(settings->sourcePositionVariance.x, 8);
    EXPECT_FLOAT_EQ(settings->startSize, 32);
    // A negative size within the limit comes through unchanged.
    EXPECT_EQ(settings->finishSize, -1);
    // Colour parts from 0 to 1 are scaled to 255 and rounded: 0.5 gives 127.5 and so 128, 0.8
    // gives 204.
    EXPECT_EQ(settings->startColor, (loom::Color4{255, 128, 0, 204}));
    EXPECT_EQ(settings->finishColor.a, 0);
    // Follows from the blend pair 770 and 1 in the file; the short file below has neither key and
    // is not additive.
    EXPECT_TRUE(settings->additive);
    EXPECT_EQ(settings->textureName, "steam.png");
}

TEST_F(ParticleFileTest, AbsentKeysKeepTheDefaults) {
    const auto settings = loom::sdl::readParticleFile(
        write("short.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict><key>duration</key><real>2</real></dict></plist>)"));
    ASSERT_TRUE(settings);
    // Comparing with a default-constructed object keeps this test valid when a default changes.
    const loom::ParticleSettings defaults;
    EXPECT_FLOAT_EQ(settings->duration, 2);
    EXPECT_EQ(settings->maxParticles, defaults.maxParticles);
    EXPECT_EQ(settings->startColor, defaults.startColor);
    EXPECT_FALSE(settings->additive);
}

// Found by fuzzing: a particle of 10000 units made the software renderer ask 400 MB for it.
TEST_F(ParticleFileTest, SizesAreKeptWithinTheLimitEitherWay) {
    // Even 3e38 still fits a float, whose largest value is about 3.4e38, so these numbers test the
    // limit and not an overflow to infinity.
    const auto settings = loom::sdl::readParticleFile(write(
        "huge.plist",
        R"(<?xml version="1.0"?><plist version="1.0"><dict><key>startParticleSize</key><real>10000</real>)"
        R"(<key>startParticleSizeVariance</key><real>-1e30</real><key>finishParticleSize</key><real>3e38</real>)"
        R"(<key>finishParticleSizeVariance</key><real>5000</real></dict></plist>)"));
    ASSERT_TRUE(settings);
    // Size and variance get half the limit apiece, so that their sum cannot exceed it. The sign
    // survives: -1e30 becomes minus half.
    const float half = loom::sdl::particleSizeLimit / 2;
    EXPECT_EQ(settings->startSize, half);
    EXPECT_EQ(settings->startSizeVariance, -half);
    EXPECT_EQ(settings->finishSize, half);
    EXPECT_EQ(settings->finishSizeVariance, half);
}

TEST_F(ParticleFileTest, WhatIsNoParticleFileIsRefused) {
    EXPECT_FALSE(loom::sdl::readParticleFile((folder_ / "absent.plist").string()));
    EXPECT_FALSE(loom::sdl::readParticleFile(write("empty.plist", "")));
    EXPECT_FALSE(loom::sdl::readParticleFile(write("text.plist", "smoke, please")));
    // A well-formed property list, refused because its root is an array and not a dictionary.
    EXPECT_FALSE(loom::sdl::readParticleFile(
        write("array.plist", R"(<?xml version="1.0"?><plist version="1.0"><array><real>1</real></array></plist>)")));
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    // Reserving once avoids repeated growth, as some callers ask for over a hundred thousand
    // pieces.
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Depth counts the arrays only, so 16 of them make 17 levels. Without closing tags for the arrays,
// those of the dictionary and the list still follow. At depth 0 the key x has no value, and
// maxParticles before it must still be read.
std::string xmlNested(std::size_t depth, bool closed) {
    return R"(<?xml version="1.0"?><plist version="1.0"><dict><key>maxParticles</key><integer>5</integer><key>x</key>)" +
           repeated("<array>", depth) + (closed ? repeated("</array>", depth) : "") + "</dict></plist>";
}

// A binary property list: a dictionary {maxParticles: 9, x: [[[...]]]} with `depth` arrays.
std::string binaryNested(int depth) {
    using namespace binary_plist;
    constexpr int firstArray = 4;  // after the dictionary and its two keys and value
    // Numbers refer to positions in this list: key 1 has value 2, and key 3 has the first array,
    // at 4. At depth 0 there is no array, so x shares the integer at 2 instead of pointing past
    // the end.
    std::vector<std::string> objects{dictionary({{1, 2}, {3, depth > 0 ? firstArray : 2}}), ascii("maxParticles"), integer(9), ascii("x")};
    // Every array holds the next one and the last is empty: at depth 3, object 4 holds 5, 5 holds
    // 6, and 6 holds nothing.
    for (int i = 0; i < depth; ++i) objects.push_back(i + 1 < depth ? array({firstArray + i + 1}) : array({}));
    return build(objects);
}

// One file to refuse. The label becomes part of the test's name, so it must be unique and free of
// spaces and punctuation; because is a piece of text the warning must contain.
struct RefusedFile {
    const char* label;
    std::string bytes;
    const char* because;
};

class ParticleFileRefusal : public ParticleFileTest, public ::testing::WithParamInterface<RefusedFile> {
protected:
    static void capture(loom::LogPriority priority, std::string_view, std::string_view message, void* self) {
        // Other priorities are dropped, so they cannot upset the count of exactly one warning.
        if (priority == loom::LogPriority::warning) static_cast<std::vector<std::string>*>(self)->emplace_back(message);
    }
    void SetUp() override {
        ParticleFileTest::SetUp();
        loom::setLogSink(capture, &warnings);
    }
    // The sink is removed first because it points at this fixture's list.
    void TearDown() override {
        loom::setLogSink(nullptr, nullptr);
        ParticleFileTest::TearDown();
    }
    std::vector<std::string> warnings;
};

TEST_P(ParticleFileRefusal, IsNotParsedAndSaysWhyOnce) {
    const std::string path = write("smoke.plist", GetParam().bytes);
    EXPECT_FALSE(loom::sdl::readParticleFile(path));
    // A second warning for the same file would fail here; the single one must name the path, the
    // reason and the fallback.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos);
    EXPECT_NE(warnings[0].find(GetParam().because), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("the built-in effect is used"), std::string::npos);
}

// The size case puts a full limit's worth of spaces inside the XML declaration, so the text around
// them takes it over. The deep XML cases stay under that size, and only nesting can refuse them:
// 60000 array pairs take 900000 bytes, 140000 opening tags 980000. Strings with a NUL are given
// explicit lengths, since a plain literal would end at it. The last 8 bytes of a binary list say
// where its offset table starts, so filling them with 0x7F points far beyond the file.
INSTANTIATE_TEST_SUITE_P(
    Files, ParticleFileRefusal,
    ::testing::Values(
        RefusedFile{"overTheSizeLimit", xmlNested(0, true).insert(6, std::string(loom::sdl::particleFileByteLimit, ' ')),
                    "over the limit of 1048576"},
        RefusedFile{"nestedOneLevelTooDeep", xmlNested(loom::sdl::particleFileNestingLimit, true), "nests 17 levels deep"},
        RefusedFile{"nestedDeepWithinTheSizeLimit", xmlNested(60000, true), "nests 60001 levels deep"},
        RefusedFile{"openedDeepAndNeverClosed", xmlNested(140000, false), "levels deep, over the limit"},
        RefusedFile{"binaryNestedTooDeep", binaryNested(loom::sdl::particleFileNestingLimit), "17 arrays or dictionaries"},
        RefusedFile{"binaryNestedDeepWithinTheSizeLimit", binaryNested(100000), "arrays or dictionaries, over the limit"},
        RefusedFile{"aNulInsideTheTextureName", binary_plist::particleFileWith("textureFileName", binary_plist::utf16(std::u16string(u"smoke\0.png", 10))),
                    "a string in it holds a NUL byte"},
        RefusedFile{"aNulInsideANumberWrittenAsAString", binary_plist::particleFileWith("speed", binary_plist::utf16(std::u16string(u"40\0", 3))),
                    "a string in it holds a NUL byte"},
        RefusedFile{"aTextureNameThatIsNotUtf8", binary_plist::particleFileWith("textureFileName", binary_plist::ascii("smoke\xFF.png")),
                    "a string in it is not UTF-8"},
        RefusedFile{"arraysReferringToTheSameObjectsAThousandTimes", binary_plist::particleFileOfSharedReferences(),
                    "parsed, it would make over 10000 objects"},
        RefusedFile{"anArrayThatHoldsItself", binary_plist::particleFileWith("x", binary_plist::array({3})), "holds itself"},
        RefusedFile{"binaryWithAnOffsetTableOutsideTheFile", binaryNested(1).replace(binaryNested(1).size() - 8, 8, std::string(8, '\x7F')),
                    "offset table is damaged"}),
    [](const auto& info) { return std::string(info.param.label); });

// The counterpart of the refusals: 15 arrays in a dictionary make 16 levels, the most that is
// accepted, in both formats.
TEST_F(ParticleFileTest, FilesJustWithinTheLimitsAreRead) {
    // The dictionary is one level: the limit leaves room for fifteen more.
    const auto xml = loom::sdl::readParticleFile(write("xml.plist", xmlNested(loom::sdl::particleFileNestingLimit - 1, true)));
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->maxParticles, 5);
    const auto binary = loom::sdl::readParticleFile(write("binary.plist", binaryNested(loom::sdl::particleFileNestingLimit - 1)));
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->maxParticles, 9);
    std::string padded = xmlNested(0, true);
    // Blank space is allowed between the XML declaration and the root element, so the padding
    // changes the size and not the meaning. Subtracting the present length brings the file to the
    // limit exactly, which must still be accepted.
    padded.insert(padded.find("<plist"), std::string(loom::sdl::particleFileByteLimit - padded.size(), ' '));
    ASSERT_EQ(padded.size(), loom::sdl::particleFileByteLimit);
    const auto big = loom::sdl::readParticleFile(write("big.plist", padded));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->maxParticles, 5);
}

}  // namespace
