// Particle files as the editors write them (XML or binary property lists), read by the SDL
// back end. A file is read or refused, the refusal said exactly once; what is read lies in
// the engine's ranges, and the effect it makes runs and is drawn without fault.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ParticleFile.h"
#include "app/FreshStart.h"
#include "loom/Director.h"
#include "loom/Log.h"
#include "loom/Particles.h"
#include "loom/Utf8.h"
#include "loom_sdl/Render.h"

namespace {

int warningsSaid = 0;

void countWarnings(loom::LogPriority priority, std::string_view, std::string_view, void*) {
    if (priority == loom::LogPriority::warning) ++warningsSaid;
}

bool finite(loom::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void checkRanges(const loom::ParticleSettings& s) {
    if (s.maxParticles < 0 || s.maxParticles > 100000) tg_fuzz::fault("maxParticles out of 0..100000: " + std::to_string(s.maxParticles));
    if (s.duration < 0 && s.duration != -1) tg_fuzz::fault("a negative duration other than -1 (endless)");
    if (s.finishSize < 0 && s.finishSize != -1) tg_fuzz::fault("a negative finish size other than -1 (as at the start)");
    for (const float value : {s.duration, s.lifespan, s.lifespanVariance, s.angle, s.angleVariance, s.speed, s.speedVariance, s.startSize,
                              s.startSizeVariance, s.finishSize, s.finishSizeVariance})
        if (!std::isfinite(value)) tg_fuzz::fault("a number read as infinite or NaN");
    if (!finite(s.gravity) || !finite(s.sourcePositionVariance)) tg_fuzz::fault("a vector read as infinite or NaN");
    const float half = loom::sdl::particleSizeLimit / 2;
    if (s.startSize > half || s.finishSize > half || std::fabs(s.startSizeVariance) > half || std::fabs(s.finishSizeVariance) > half)
        tg_fuzz::fault("a particle size past half the size limit");
    if (s.textureName.find('\0') != std::string::npos) tg_fuzz::fault("a texture name holding a NUL byte");
    if (!loom::isValidUtf8(s.textureName)) tg_fuzz::fault("a texture name that is not UTF-8");
}

// The engine as the window has it, drawing a small frame off-screen: the effect read is run
// for half a second and drawn, as the game would show it.
struct Stage {
    loom::Ref<loom::Scene> scene;
    loom::sdl::OffscreenFrame frame;
};

Stage& stage() {
    static Stage* made = [] {
        loom::Director& director = loom::director();
        freshStart();
        director.files().clear();
        // An empty asset folder: a texture name the file gives finds nothing, anywhere.
        const tg_fuzz::fs::path assets = tg_fuzz::scratchFolder() / "assets";
        tg_fuzz::fs::create_directories(assets);
        director.files().addRoot(assets.string());
        director.createView("fuzz", {48, 48});
        director.setDesignResolution({48, 48}, loom::ResolutionPolicy::showAll);
        auto* s = new Stage;
        s->scene = loom::Scene::create();
        director.runWithScene(s->scene);
        return s;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Stage& shown = stage();
    static const std::string path = (tg_fuzz::scratchFolder() / "effect.plist").string();
    tg_fuzz::writeFile(path, data, size);

    warningsSaid = 0;
    loom::setLogSink(countWarnings, nullptr);
    const std::optional<loom::ParticleSettings> settings = loom::sdl::readParticleFile(path);
    const int said = warningsSaid;
    if (!settings && said != 1) tg_fuzz::fault("a refused particle file was said " + std::to_string(said) + " times, not once");
    if (settings && said != 0) tg_fuzz::fault("a particle file that was read logged " + std::to_string(said) + " warnings");

    if (settings) {
        checkRanges(*settings);
        const loom::Ref<loom::ParticleSystem> effect = loom::ParticleSystem::createFire(0);
        effect->setSettings(*settings);
        effect->setPosition(24, 24);
        shown.scene->addChild(effect);
        for (int frame = 0; frame < 30; ++frame) loom::director().drawFrame(1.0 / 60);
        if (!shown.frame.render()) tg_fuzz::fault("the frame was not drawn: " + shown.frame.error());
        shown.scene->removeAllChildren();
        loom::director().textures().clear();
    }
    loom::setLogSink(nullptr, nullptr);
    return 0;
}
