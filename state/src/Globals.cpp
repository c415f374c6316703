#include "state/Globals.h"

#include <algorithm>
#include <cmath>
#include <limits>

thread_local loom::Size winSize{};
thread_local int headerAdheight = 0;
thread_local std::string playtime;
thread_local PlayClock playSecond;

thread_local const char* subTitle = nullptr;
thread_local std::string hashTag_;
thread_local std::string twTitle;
thread_local std::string twLongTitle;
thread_local const char* DeveloperUrl = nullptr;
thread_local const char* ThisAppUrl = nullptr;
thread_local const char* Icon0Url = nullptr;
thread_local const char* Icon1Url = nullptr;
thread_local const char* Icon2Url = nullptr;
thread_local const char* Icon3Url = nullptr;
thread_local const char* Icon4Url = nullptr;
thread_local const char* Icon5Url = nullptr;
thread_local const char* Icon6Url = nullptr;
thread_local std::string tweetTextPlaying;

thread_local std::string chDetail0, chDetail1, chDetail2, chDetail3;
thread_local std::string tweetTextCleared;
thread_local std::string askReview, yesReview, noReview;
thread_local std::string watchAd;
thread_local std::string hintTitle;

void measureScreen(loom::Size visible) {
    winSize = visible;
    headerAdheight = bannerBandFor(visible);
}

void resetLaunchGlobals() {
    winSize = {};
    headerAdheight = 0;
    playtime.clear();
    playSecond = {};
    subTitle = nullptr;
    for (std::string* text : {&hashTag_, &twTitle, &twLongTitle, &tweetTextPlaying, &chDetail0, &chDetail1, &chDetail2,
                              &chDetail3, &tweetTextCleared, &askReview, &yesReview, &noReview, &watchAd, &hintTitle})
        text->clear();
    for (const char** link : {&DeveloperUrl, &ThisAppUrl, &Icon0Url, &Icon1Url, &Icon2Url, &Icon3Url, &Icon4Url, &Icon5Url, &Icon6Url})
        *link = nullptr;
}

const char* iconUrl(int index) {
    switch (index) {
        case 0: return Icon0Url;
        case 1: return Icon1Url;
        case 2: return Icon2Url;
        case 3: return Icon3Url;
        case 4: return Icon4Url;
        case 5: return Icon5Url;
        case 6: return Icon6Url;
        default: return nullptr;
    }
}

void PlayClock::restart(int savedSeconds) {
    whole_ = std::max(savedSeconds, 0);
    fraction_ = 0;
}

void PlayClock::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    fraction_ += seconds;
    if (fraction_ < 1) return;
    const double carried = std::floor(fraction_);
    fraction_ = std::clamp(fraction_ - carried, 0.0, std::nextafter(1.0, 0.0));
    const double room = static_cast<double>(std::numeric_limits<int>::max() - whole_);
    whole_ = carried >= room ? std::numeric_limits<int>::max() : whole_ + static_cast<int>(carried);
}
