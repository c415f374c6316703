/*
 * Brings the engine to a known state with a view of the game's own size, placeholder pictures and
 * a single scene link. It starts by wiping what an earlier launch left, so it can run repeatedly
 * in one process.
 */
#include "app/HeadlessEngine.h"

#include <utility>

#include "app/AppDelegate.h"
#include "app/AppLaunch.h"
#include "app/FreshStart.h"
#include "app/Placeholders.h"
#include "game/SceneLinks.h"
#include "loom/Director.h"
#include "screens/BXHowTo.h"

void prepareHeadlessEngine(std::string viewName, loom::Language language) {
    // Must come first: it resets the director and empties the scene links and the launch state, so
    // anything set before it would be lost.
    freshStart();
    loom::Director& director = loom::director();
    director.files().clear();
    director.device().language = language;
    director.createView(std::move(viewName), gameFrameSize);
    director.setDesignResolution(gameFrameSize, loom::ResolutionPolicy::showAll);
    // Reads the visible size, so the view and the design resolution have to be in place by now.
    appLaunch()->measureScreen(director.visibleSize());
    installPlaceholderStyle();
    // Only the howTo link is filled here; freshStart() left the others empty.
    sceneLinks().howTo = [] { return loom::Ref<loom::Node>(BXHowTo::create(appLaunch())); };
}
