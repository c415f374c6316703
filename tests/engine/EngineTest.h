#pragma once
// A clean director for every test, a running scene to put nodes in, helpers to step frames
// and tap, and the shared temporary folder.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "app/FreshStart.h"
#include "loom/Director.h"

class EngineTest : public ::testing::Test {
protected:
    static constexpr double frame = 1.0 / 60;

    void SetUp() override {
        freshStart();
        scene = loom::Scene::create();
        loom::director().runWithScene(scene);
    }
    void TearDown() override { freshStart(); }

    static void runFrames(int count, double dt = frame) {
        for (int i = 0; i < count; ++i) loom::director().drawFrame(dt);
    }
    static void tap(loom::Vec2 location, int id = 0) {
        loom::director().touchBegan(location, id);
        loom::director().touchEnded(location, id);
    }

    loom::Ref<loom::Scene> scene;
};
