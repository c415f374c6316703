// Cost of the engine's frame loop without game content.
#include <benchmark/benchmark.h>

#include "app/FreshStart.h"
#include "loom/Director.h"
#include "loom/Particles.h"

namespace {

void idleFrameOfAnEmptyScene(benchmark::State& state) {
    auto& director = loom::director();
    freshStart();
    auto scene = loom::Scene::create();
    scene->addChild(loom::Layer::create());
    director.runWithScene(scene);
    for (auto _ : state) director.drawFrame(1.0 / 60);
    freshStart();
}
BENCHMARK(idleFrameOfAnEmptyScene);

// Many built-in fires burning at once: particle simulation dominates the frame.
void frameWith21Fires(benchmark::State& state) {
    auto& director = loom::director();
    freshStart();
    auto scene = loom::Scene::create();
    for (int i = 0; i < 21; ++i) scene->addChild(loom::ParticleSystem::createFire(300));
    director.runWithScene(scene);
    for (int i = 0; i < 600; ++i) director.drawFrame(1.0 / 60);  // reach the steady state
    for (auto _ : state) director.drawFrame(1.0 / 60);
    freshStart();
}
BENCHMARK(frameWith21Fires);

}  // namespace

BENCHMARK_MAIN();
