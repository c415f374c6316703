#pragma once
// The screens the game scene opens but cannot include (they are built on top of it): the
// application fills these factories at launch. An empty factory opens nothing.
#include <functional>
#include <string>

#include "loom/Node.h"

struct SceneLinks {
    // Layers laid over the game scene.
    std::function<loom::Ref<loom::Node>()> howTo;     // BXHowTo
    std::function<loom::Ref<loom::Node>()> settings;  // BXSet
    // Scenes the game leads to.
    std::function<loom::Ref<loom::Scene>()> ending;  // BXEnd::createScene
    std::function<loom::Ref<loom::Scene>()> title;   // BXTitle::createScene
    std::function<loom::Ref<loom::Scene>()> hint;    // BXHelpView::createScene
    // The address the game's banner opens; when empty it opens the launch's first store link.
    std::function<std::string()> bannerLink;
};

// The one registry of the process.
SceneLinks& sceneLinks();
