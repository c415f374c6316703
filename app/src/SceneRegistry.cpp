#include "app/SceneRegistry.h"

#include "app/BXTitle.h"
#include "game/SceneLinks.h"
#include "screens/BXEnd.h"
#include "screens/BXHelpView.h"
#include "screens/BXHowTo.h"
#include "screens/BXSet.h"

void registerSceneLinks() {
    SceneLinks& links = sceneLinks();
    links.howTo = [] { return loom::Ref<loom::Node>(BXHowTo::create()); };
    links.settings = [] { return loom::Ref<loom::Node>(BXSet::create()); };
    links.title = [] { return BXTitle::createScene(); };
    links.hint = [] { return BXHelpView::createScene(); };
    links.ending = [] { return BXEnd::createScene(); };
}
