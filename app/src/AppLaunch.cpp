#include "app/AppLaunch.h"

const LaunchRef& appLaunch() {
    // The application's one launch; freshStart() empties it in place. One per thread, as the
    // director: the prover plays a game on each of its threads.
    static thread_local const LaunchRef launch = std::make_shared<LaunchInfo>();
    return launch;
}
