#pragma once
// Particle systems. The settings follow the common property-list format of 2D particle
// editors; the engine simulates them deterministically and back ends draw them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "loom/Node.h"

namespace loom {

struct ParticleSettings {
    int maxParticles = 100;
    float duration = -1;  // seconds of emission; -1 = endless
    float lifespan = 1, lifespanVariance = 0;
    float angle = 90, angleVariance = 10;
    float speed = 60, speedVariance = 20;
    Vec2 gravity{0, 0};
    Vec2 sourcePositionVariance{0, 0};
    float startSize = 30, startSizeVariance = 10, finishSize = -1, finishSizeVariance = 0;
    Color4 startColor{255, 255, 255, 255}, startColorVariance{0, 0, 0, 0};
    Color4 finishColor{255, 255, 255, 0}, finishColorVariance{0, 0, 0, 0};
    bool additive = false;
    std::string textureName;  // "" = a soft round dot
};

struct Particle {
    Vec2 position, velocity;
    float age = 0, life = 1, startSize = 0, finishSize = 0;
    Color4 startColor, finishColor;
};

class ParticleSystem : public Node {
public:
    // The built-in fire with the given particle count.
    static Ref<ParticleSystem> createFire(int particleCount = 300);
    // A system described by a particle file found through the search paths; built-in
    // smoke-like settings are used when the file is missing or unreadable.
    static Ref<ParticleSystem> createFromFile(const std::string& fileName);
    std::string_view kind() const override { return "particles"; }

    const std::string& fileName() const { return file_; }
    const ParticleSettings& settings() const { return settings_; }
    void setSettings(ParticleSettings settings) {
        settings_ = std::move(settings);
        lookChanged();
    }
    void setDuration(float seconds) { settings_.duration = seconds; }
    bool emitting() const;
    const std::vector<Particle>& particles() const { return particles_; }
    void update(float dt) override;
    // Every frame while particles live or may be emitted; never once all is burnt out.
    double secondsToNextUpdate() const override;
    void onEnter() override;

protected:
    ParticleSystem() = default;

private:
    std::string file_;
    ParticleSettings settings_;
    std::vector<Particle> particles_;
    float elapsed_ = 0, emitCarry_ = 0;
    std::uint32_t seed_ = 12345;
};

// Reads a particle file into settings; installed by a back end that can parse the
// property-list format. Without one (or on failure) createFromFile uses built-in smoke; a file
// the reader refused is not handed to it again.
using ParticleFileReader = std::function<std::optional<ParticleSettings>(const std::string& fullPath)>;
void setParticleFileReader(ParticleFileReader reader);
ParticleSettings builtinFireSettings(int particleCount);
ParticleSettings builtinSmokeSettings();

}  // namespace loom
