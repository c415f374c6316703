#include "app/AppLaunch.h"

const LaunchRef& appLaunch() {
    // The application's one launch; freshStart() empties it in place.
    static const LaunchRef launch = std::make_shared<LaunchInfo>();
    return launch;
}
