#include "app/SceneRegistry.h"

#include "app/BXTitle.h"
#include "game/SceneLinks.h"
#include "screens/BXHowTo.h"
#include "screens/BXSet.h"

// The hint screen and the ending are written alongside; until their headers land their
// links stay empty, which opens nothing.
#if __has_include("screens/BXHelpView.h")
#include "screens/BXHelpView.h"
#define TG_HAVE_HINT_SCENE 1
#endif
#if __has_include("screens/BXEnd.h")
#include "screens/BXEnd.h"
#define TG_HAVE_END_SCENE 1
#endif

void registerSceneLinks() {
    SceneLinks& links = sceneLinks();
    links.howTo = [] { return loom::Ref<loom::Node>(BXHowTo::create()); };
    links.settings = [] { return loom::Ref<loom::Node>(BXSet::create()); };
    links.title = [] { return BXTitle::createScene(); };
#ifdef TG_HAVE_HINT_SCENE
    links.hint = [] { return BXHelpView::createScene(); };
#endif
#ifdef TG_HAVE_END_SCENE
    links.ending = [] { return BXEnd::createScene(); };
#endif
}
