/*
 * Builds a plain first screen, a title and a START button, and the way from it into the game.
 * Touching the button plays a click, builds the game scene and fades over to it. Both scene
 * builders measure the screen before doing anything else, because layout depends on the measured
 * size.
 */
#include "StandInScene.h"

#include "app/AppDelegate.h"
#include "loom/Button.h"
#include "loom/Director.h"
#include "loom/Label.h"
#include "state/Globals.h"

#include "game/BXGame.h"

loom::Ref<loom::Scene> createGameSceneMeasured() {
    // The loading scene measures the screen before anything reads the metrics.
    measureScreen();
    return BXGame::createScene();
}

loom::Ref<loom::Scene> createStandInScene() {
    // Has to precede the positions below, which are worked out from winSize.
    measureScreen();
    auto scene = loom::Scene::create();
    scene->setName("standin");
    auto layer = loom::Layer::create();
    scene->addChild(layer);

    auto title = loom::Label::createWithSystemFont("Escape Game Tessel Grove", "Arial-BoldMT", 40);
    title->setPosition(winSize.width / 2, winSize.height * 0.6f);
    layer->addChild(title);

    auto start = loom::ImageButton::create("UI_slice01.png");
    start->setNineSlice(true);
    // Where the title screen has its START, so scripts work with either first screen.
    start->setContentSize({640, 80});
    // Anchored at the middle of its y = 0 edge, so the position set below is that point: the
    // button covers y from 100 to 180 and 320 units to each side of the centre.
    start->setAnchor({0.5f, 0});
    start->setTitle("START");
    start->setTitleFontSize(50);
    start->setPosition(winSize.width / 2, 100);
    start->setHandler([](loom::Node&, loom::TouchPhase phase) {
        // One touch reports several phases; reacting to the first alone keeps a single press from
        // building the game scene again.
        if (phase != loom::TouchPhase::began) return;
        loom::director().sound().play("fClick_01.mp3");
        // The screen is measured again for the game scene. If no scene comes back, this screen
        // simply stays. The fade lasts 1.0.
        if (auto game = createGameSceneMeasured()) loom::director().replaceSceneWithFade(game, 1.0);
    });
    layer->addChild(start);
    return scene;
}
