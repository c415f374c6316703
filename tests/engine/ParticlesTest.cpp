/*
 * Runs particle systems inside the fixture's scene and checks how they fill, repeat and die out,
 * then checks how a particle file becomes settings. The simulation cases add a node, run frames
 * and look at its live particles. The file case installs a global reader and compares what it is
 * asked with what the created node ends up with. Because that reader is shared by the whole
 * process, the fixture removes it after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "loom/Particles.h"

namespace {

using loom::ParticleSystem;

class ParticlesTest : public EngineTest {
protected:
    void TearDown() override {
        // The reader installed below holds a reference to a local vector that is gone by now, so
        // leaving it in place would let a later load write to dead memory.
        loom::setParticleFileReader({});
        EngineTest::TearDown();
    }
};

TEST_F(ParticlesTest, FireFillsUpToItsCountAndBurnsOn) {
    auto fire = ParticleSystem::createFire(300);
    EXPECT_EQ(fire->settings().maxParticles, 300);
    scene->addChild(fire);
    runFrames(600);  // 10 s: well past one lifespan
    EXPECT_TRUE(fire->emitting());
    EXPECT_GT(fire->particles().size(), 250u);
    EXPECT_LE(fire->particles().size(), 300u);
}

TEST_F(ParticlesTest, SimulationIsTheSameForEveryNode) {
    auto first = ParticleSystem::createFire(50), second = ParticleSystem::createFire(50);
    scene->addChild(first);
    runFrames(30);
    scene->addChild(second);
    runFrames(30);
    // The first node has now run 30 + 30 frames and stops; the second has run 30 and gets 30 more
    // alone. Both end at 60 steps, so equal particles mean that neither creation order nor a
    // neighbour affects the sequence.
    first->removeFromParent();
    runFrames(30);
    ASSERT_EQ(first->particles().size(), second->particles().size());
    for (std::size_t i = 0; i < first->particles().size(); ++i) {
        EXPECT_EQ(first->particles()[i].position, second->particles()[i].position);
        EXPECT_EQ(first->particles()[i].startColor, second->particles()[i].startColor);
    }
}

TEST_F(ParticlesTest, DurationEndsEmissionAndTheParticlesDieOut) {
    auto smoke = ParticleSystem::createFromFile("smoke.plist");
    // At 60 frames a second, 0.5 s is the 30 frames run below: emission is over by then, but
    // particles already born live on.
    smoke->setDuration(0.5);
    scene->addChild(smoke);
    runFrames(30);
    EXPECT_FALSE(smoke->emitting());
    EXPECT_FALSE(smoke->particles().empty());
    runFrames(600);
    EXPECT_TRUE(smoke->particles().empty());
}

TEST_F(ParticlesTest, ParticleFileGoesThroughTheReaderOrFallsBackToSmoke) {
    TempFolder assets;
    const std::string path = assets.write("res/smoke.plist", "<plist/>");
    loom::director().files().addRoot(assets.path().string());
    loom::director().files().addSearchPath("res");

    // No reader installed: built-in smoke.
    EXPECT_EQ(ParticleSystem::createFromFile("smoke.plist")->settings().maxParticles, loom::builtinSmokeSettings().maxParticles);

    std::vector<std::string> asked;
    loom::setParticleFileReader([&](const std::string& fullPath) -> std::optional<loom::ParticleSettings> {
        asked.push_back(fullPath);
        if (fullPath.ends_with("smoke.plist")) {
            loom::ParticleSettings read;
            read.maxParticles = 7;
            return read;
        }
        return std::nullopt;
    });
    const auto read = ParticleSystem::createFromFile("smoke.plist");
    EXPECT_EQ(read->settings().maxParticles, 7);
    EXPECT_EQ(read->fileName(), "smoke.plist");
    // The reader sees the resolved path, while the node keeps the short name it was asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{path}));

    assets.write("res/bad.plist", "x");
    EXPECT_EQ(ParticleSystem::createFromFile("bad.plist")->settings().maxParticles, loom::builtinSmokeSettings().maxParticles);
    EXPECT_EQ(ParticleSystem::createFromFile("missing.plist")->settings().maxParticles,
              loom::builtinSmokeSettings().maxParticles);
    EXPECT_EQ(asked.size(), 2u);  // a missing file is not handed to the reader
    // Nor is one it refused before (it said why then).
    EXPECT_EQ(ParticleSystem::createFromFile("bad.plist")->settings().maxParticles, loom::builtinSmokeSettings().maxParticles);
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
