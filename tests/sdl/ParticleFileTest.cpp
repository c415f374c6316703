// Particle files in the editors' property-list format.
#include <gtest/gtest.h>

#include <fstream>

#include "ParticleFile.h"
#include "SdlTestSupport.h"

namespace {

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
    EXPECT_EQ(settings->finishSize, -1);
    EXPECT_EQ(settings->startColor, (loom::Color4{255, 128, 0, 204}));
    EXPECT_EQ(settings->finishColor.a, 0);
    EXPECT_TRUE(settings->additive);
    EXPECT_EQ(settings->textureName, "steam.png");
}

TEST_F(ParticleFileTest, AbsentKeysKeepTheDefaults) {
    const auto settings = loom::sdl::readParticleFile(
        write("short.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict><key>duration</key><real>2</real></dict></plist>)"));
    ASSERT_TRUE(settings);
    const loom::ParticleSettings defaults;
    EXPECT_FLOAT_EQ(settings->duration, 2);
    EXPECT_EQ(settings->maxParticles, defaults.maxParticles);
    EXPECT_EQ(settings->startColor, defaults.startColor);
    EXPECT_FALSE(settings->additive);
}

TEST_F(ParticleFileTest, WhatIsNoParticleFileIsRefused) {
    EXPECT_FALSE(loom::sdl::readParticleFile((folder_ / "absent.plist").string()));
    EXPECT_FALSE(loom::sdl::readParticleFile(write("empty.plist", "")));
    EXPECT_FALSE(loom::sdl::readParticleFile(write("text.plist", "smoke, please")));
    EXPECT_FALSE(loom::sdl::readParticleFile(
        write("array.plist", R"(<?xml version="1.0"?><plist version="1.0"><array><real>1</real></array></plist>)")));
}

}  // namespace
