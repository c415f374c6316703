#include "app/FreshStart.h"

#include "app/AppLaunch.h"
#include "game/SceneLinks.h"
#include "loom/Director.h"
#include "platform/BXNative.h"

void freshStart() {
    // The scenes go first: what they hold may still reach the links or the host as it dies.
    loom::director().reset();
    sceneLinks() = {};
    BXNative::setHost(nullptr);
    *appLaunch() = {};
}
