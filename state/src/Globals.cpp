#include "state/Globals.h"

#include <algorithm>
#include <cmath>
#include <limits>

loom::Size winSize{};
int headerAdheight = 0;
std::string playtime;
PlayClock playSecond;

const char* subTitle = nullptr;
std::string hashTag_;
std::string twTitle;
std::string twLongTitle;
const char* DeveloperUrl = nullptr;
const char* ThisAppUrl = nullptr;
const char* Icon0Url = nullptr;
const char* Icon1Url = nullptr;
const char* Icon2Url = nullptr;
const char* Icon3Url = nullptr;
const char* Icon4Url = nullptr;
const char* Icon5Url = nullptr;
const char* Icon6Url = nullptr;
std::string tweetTextPlaying;

std::string chDetail0, chDetail1, chDetail2, chDetail3;
std::string tweetTextCleared;
std::string askReview, yesReview, noReview;
std::string watchAd;
std::string hintTitle;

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
