#include "app/SceneRegistry.h"

#include "app/AppLaunch.h"
#include "app/BXTitle.h"
#include "game/SceneLinks.h"
#include "loom/Director.h"
#include "screens/BXEnd.h"
#include "screens/BXHelpView.h"
#include "screens/BXHowTo.h"
#include "screens/BXSet.h"
#include "state/BXData.h"

namespace {

// Looked up when a screen is made, not when the links are filled: a process that launches more
// than once (the tests) gives the director a new store each time.
BXData directorStore() { return BXData(loom::director().settings()); }

}  // namespace

void registerSceneLinks() {
    SceneLinks& links = sceneLinks();
    links.howTo = [] { return loom::Ref<loom::Node>(BXHowTo::create(appLaunch())); };
    links.settings = [] { return loom::Ref<loom::Node>(BXSet::create(directorStore(), appLaunch())); };
    links.title = [] { return BXTitle::createScene(directorStore(), appLaunch()); };
    links.hint = [] { return BXHelpView::createScene(directorStore(), appLaunch()); };
    links.ending = [] { return BXEnd::createScene(directorStore(), appLaunch()); };
}
