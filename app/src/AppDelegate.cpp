#include "app/AppDelegate.h"

#include <string>

#include "app/AppLaunch.h"
#include "app/BXLoad.h"
#include "app/Placeholders.h"
#include "app/SceneRegistry.h"
#include "game/BXGame.h"
#include "state/BXData.h"
#include "tg_config.h"

std::optional<DesignResolution> designResolutionFor(loom::Platform platform, loom::Size frameSize) {
    for (const DesignResolutionRule& rule : designResolutionRules) {
        if (rule.platform == platform && frameSize.height >= rule.minFrameHeight && frameSize.height < rule.belowFrameHeight)
            return DesignResolution{rule.design, rule.policy};
    }
    return std::nullopt;
}

loom::Application::ContextAttributes AppDelegate::contextAttributes() const {
    return {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8};
}

bool AppDelegate::didFinishLaunching() {
    loom::Director& director = loom::director();
    // What the launch writes (the loading scene's keys, a game scene's set-up) is one step.
    const loom::StoreStep launch(director.settings());
    // Before any scene asks for a picture that may be missing.
    installPlaceholderStyle();
    director.textures().setPictureSideLimit(config::pictureSideLimit);
    registerSceneLinks();

    if (!director.hasView()) director.createView(std::string(glViewName), options_.frameSize);
    director.setShowStats(false);
    director.setFrameInterval(1.0 / 60);

    const loom::Platform platform = director.device().platform;
    if (const auto resolution = designResolutionFor(platform, director.view().frameSize))
        director.setDesignResolution(resolution->design, resolution->policy);

    for (const std::string_view path : assetSearchPaths) director.files().addSearchPath(std::string(path));

    // The director owns the store the host gave it, the application the launch; the scenes are
    // handed both from here.
    const BXData saved(director.settings());
    loom::Ref<loom::Scene> first = BXLoad::createScene(saved, appLaunch());
    if (options_.firstScene == FirstScene::game) {
        // The loading scene is built for what it prepares (texts, share keys, screen metrics,
        // banner, store links, sounds) but never run, so its hand-over to the title never fires.
        first = BXGame::createScene(saved, appLaunch());
    }
    director.runWithScene(first);
    return true;
}

void AppDelegate::didEnterBackground() {
    loom::director().stopAnimation();
    // A game in the background may never come back: the player switches the device off.
    loom::director().settings().sync();
}

void AppDelegate::willEnterForeground() { loom::director().startAnimation(); }
