#pragma once
// The launch information of this process, owned by the application: the application hands it
// to every scene it makes, and the loading scene fills it. One process has one launch at a
// time; freshStart() puts it back as before any launch (in place, so that what holds it sees
// the fresh values).
#include "state/Globals.h"

const LaunchRef& appLaunch();
