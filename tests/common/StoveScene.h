#pragma once
// The living room's stove once all its fires burn: the room picture with the flames laid along
// it, as its switch lights them. The heaviest scene the game draws, shared by the window test
// and the drawing benchmarks.
//
//   loom::director().runWithScene(tg_test::stoveScene());
//   for (int frame = 0; frame < 180; ++frame) loom::director().drawFrame(1.0 / 60);  // fires at full count
#include "loom/Particles.h"
#include "loom/Sprite.h"

namespace tg_test {

inline loom::Ref<loom::Scene> stoveScene() {
    constexpr float scaleRate = 640.0f / 750, scaleRev = 750.0f / 640;
    constexpr int flameCount = 21, particlesPerFlame = 300;
    auto scene = loom::Scene::create();
    auto room = loom::Sprite::create("d11living0.jpg");
    room->setAnchor({0, 0});
    room->setPosition(0, 190);
    room->setScale(scaleRate);
    scene->addChild(room);
    for (int i = 0; i < flameCount; ++i) {
        auto fire = loom::ParticleSystem::createFire(particlesPerFlame);
        fire->setPosition(static_cast<float>(500 - 21 * i) * scaleRev, 200 * scaleRev);
        fire->setScale(0.15f);
        room->addChild(fire);
    }
    return scene;
}

}  // namespace tg_test
