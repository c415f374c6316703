#include "loom/Particles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_set>

#include "loom/Director.h"
#include "loom/Numbers.h"

namespace loom {

namespace {

// The back end's reader, installed once per process by the back end; setParticleFileReader
// replaces it (and forgets the refusals below).
ParticleFileReader installedReader;
// Files the reader refused: it said why, and they are not read again. Emptied with each new
// reader; per thread, as the scenes whose effects read them.
thread_local std::unordered_set<std::string> refusedFiles;

constexpr std::uint32_t initialSeed = 12345;

// xorshift32: cheap and the same on every platform.
float nextUnit(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

// A value in [-1, 1).
float nextSigned(std::uint32_t& state) { return nextUnit(state) * 2 - 1; }

std::uint8_t varied(std::uint8_t base, std::uint8_t variance, std::uint32_t& state) {
    const float value = static_cast<float>(base) + static_cast<float>(variance) * nextSigned(state);
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0l, 255l));
}

Color4 variedColor(Color4 base, Color4 variance, std::uint32_t& state) {
    return {varied(base.r, variance.r, state), varied(base.g, variance.g, state), varied(base.b, variance.b, state),
            varied(base.a, variance.a, state)};
}

}  // namespace

ParticleSettings builtinFireSettings(int particleCount) {
    ParticleSettings fire;
    fire.maxParticles = std::max(0, particleCount);
    fire.duration = -1;
    fire.lifespan = 3;
    fire.lifespanVariance = 0.25f;
    fire.angle = 90;
    fire.angleVariance = 10;
    fire.speed = 60;
    fire.speedVariance = 20;
    fire.sourcePositionVariance = {40, 20};
    fire.startSize = 54;
    fire.startSizeVariance = 10;
    fire.finishSize = -1;
    fire.startColor = {194, 64, 31, 255};
    fire.finishColor = {0, 0, 0, 255};
    fire.additive = true;
    return fire;
}

ParticleSettings builtinSmokeSettings() {
    ParticleSettings smoke;
    smoke.maxParticles = 200;
    smoke.duration = -1;
    smoke.lifespan = 4;
    smoke.lifespanVariance = 1;
    smoke.angle = 90;
    smoke.angleVariance = 5;
    smoke.speed = 25;
    smoke.speedVariance = 10;
    smoke.gravity = {0, 5};
    smoke.sourcePositionVariance = {10, 0};
    smoke.startSize = 40;
    smoke.startSizeVariance = 10;
    smoke.finishSize = 80;
    smoke.startColor = {200, 200, 200, 160};
    smoke.startColorVariance = {10, 10, 10, 20};
    smoke.finishColor = {180, 180, 180, 0};
    return smoke;
}

void setParticleFileReader(ParticleFileReader reader) {
    installedReader = std::move(reader);
    refusedFiles.clear();
}

Ref<ParticleSystem> ParticleSystem::createFire(int particleCount) {
    Ref<ParticleSystem> system = makeNode<ParticleSystem>();
    system->settings_ = builtinFireSettings(particleCount);
    system->seed_ = initialSeed;
    return system;
}

Ref<ParticleSystem> ParticleSystem::createFromFile(const std::string& fileName) {
    Ref<ParticleSystem> system = makeNode<ParticleSystem>();
    system->file_ = fileName;
    system->seed_ = initialSeed;
    std::optional<ParticleSettings> read;
    if (installedReader) {
        const std::string path = director().files().fullPathFor(fileName);
        if (!path.empty() && !refusedFiles.contains(path)) {
            read = installedReader(path);
            if (!read) refusedFiles.insert(path);
        }
    }
    system->settings_ = read ? std::move(*read) : builtinSmokeSettings();
    return system;
}

bool ParticleSystem::emitting() const { return settings_.duration < 0 || elapsed_ < settings_.duration; }

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

double ParticleSystem::secondsToNextUpdate() const {
    const bool mayEmit = emitting() && settings_.maxParticles > 0 && settings_.lifespan > 0;
    return particles_.empty() && !mayEmit ? std::numeric_limits<double>::infinity() : 0;
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    // Every living particle moves (and the last one leaves the picture).
    if (!particles_.empty()) lookChanged();
    const ParticleSettings& s = settings_;
    // Age and move the living; drop the finished (order kept for a stable draw).
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.life;
    });
    for (Particle& p : particles_) {
        p.velocity = p.velocity + s.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }

    const bool emittingNow = emitting();
    elapsed_ += dt;
    if (!emittingNow || s.maxParticles <= 0 || s.lifespan <= 0) {
        emitCarry_ = 0;
        return;
    }
    // A steady state of maxParticles alive: one lifespan's worth per lifespan.
    emitCarry_ += static_cast<float>(s.maxParticles) / s.lifespan * dt;
    const auto capacity = static_cast<std::size_t>(s.maxParticles);
    bool emitted = false;
    while (emitCarry_ >= 1 && particles_.size() < capacity) {
        emitCarry_ -= 1;
        Particle p;
        p.position = {s.sourcePositionVariance.x * nextSigned(seed_), s.sourcePositionVariance.y * nextSigned(seed_)};
        const float radians = (s.angle + s.angleVariance * nextSigned(seed_)) * std::numbers::pi_v<float> / 180;
        const float speed = s.speed + s.speedVariance * nextSigned(seed_);
        // Not std::cos and std::sin: the C libraries differ in the last bit on some angles.
        p.velocity = {cosOf(radians) * speed, sinOf(radians) * speed};
        p.life = std::max(0.01f, s.lifespan + s.lifespanVariance * nextSigned(seed_));
        p.startSize = std::max(0.0f, s.startSize + s.startSizeVariance * nextSigned(seed_));
        p.finishSize = s.finishSize < 0 ? p.startSize : std::max(0.0f, s.finishSize + s.finishSizeVariance * nextSigned(seed_));
        p.startColor = variedColor(s.startColor, s.startColorVariance, seed_);
        p.finishColor = variedColor(s.finishColor, s.finishColorVariance, seed_);
        particles_.push_back(p);
        emitted = true;
    }
    if (emitted) lookChanged();
    // Bursts beyond the capacity are not saved up for later.
    if (particles_.size() >= capacity) emitCarry_ = std::min(emitCarry_, 1.0f);
}

}  // namespace loom
