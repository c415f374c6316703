#include "app/FreshStart.h"

#include "game/SceneLinks.h"
#include "loom/Director.h"
#include "platform/BXNative.h"
#include "state/Globals.h"

void freshStart() {
    // The scenes go first: what they hold may still reach the links or the host as it dies.
    loom::director().reset();
    sceneLinks() = {};
    BXNative::setHost(nullptr);
    resetLaunchGlobals();
}
