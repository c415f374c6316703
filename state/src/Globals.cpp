/*
 * Measures the screen for a launch and counts play time in whole seconds, carrying the fraction
 * between calls.
 */
#include "state/Globals.h"

#include <algorithm>
#include <cmath>
#include <limits>

void LaunchInfo::measureScreen(loom::Size visible) {
    winSize = visible;
    headerAdheight = bannerBandFor(visible);
}

const char* LaunchInfo::iconUrl(int index) const {
    if (index < 0 || index >= storeIconCount) return nullptr;
    return iconUrls[static_cast<std::size_t>(index)];
}

std::shared_ptr<LaunchInfo> LaunchInfo::measured(loom::Size visible) {
    auto launch = std::make_shared<LaunchInfo>();
    launch->measureScreen(visible);
    return launch;
}

void PlayClock::restart(int savedSeconds) {
    whole_ = std::max(savedSeconds, 0);
    fraction_ = 0;
}

void PlayClock::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    // With 0.75 held, advancing by 0.5 makes 1.25: one second moves into whole_ and 0.25 stays.
    fraction_ += seconds;
    if (fraction_ < 1) return;
    const double carried = std::floor(fraction_);
    fraction_ = std::clamp(fraction_ - carried, 0.0, std::nextafter(1.0, 0.0));
    const double room = static_cast<double>(std::numeric_limits<int>::max() - whole_);
    // Compared as doubles before the cast, since converting a value beyond int's range is
    // undefined; the count stops at the int maximum.
    whole_ = carried >= room ? std::numeric_limits<int>::max() : whole_ + static_cast<int>(carried);
}
