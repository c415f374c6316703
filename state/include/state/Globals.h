#pragma once
// Process-wide values shared by every screen: screen metrics, the language texts and share
// texts, the store links and the texts the screens format. They are what one launch learnt, so
// one process has one set; they live until the process ends, and resetLaunchGlobals() (called
// by freshStart() in app/) puts every one of them back as before any launch.
#include <string>

#include "loom/Geometry.h"

// Room pictures are authored at 750 pixels per 640 design units.
inline constexpr float scaleRate = 640.0f / 750.0f;
inline constexpr float scaleRev = 750.0f / 640.0f;

// The visible size in design units; zero until the loading scene measures the screen.
extern loom::Size winSize;
// Height kept free at the top for the banner: 100 on a tall screen, else 0.
extern int headerAdheight;

// A screen taller than this (in design units) is tall: it shows the banner and the ad
// picture, and keeps the banner band free at the top.
inline constexpr float tallScreenMinHeight = 960;
inline constexpr int bannerBandHeight = 100;
inline bool isTallScreen(loom::Size visible) { return visible.height > tallScreenMinHeight; }
inline int bannerBandFor(loom::Size visible) { return isTallScreen(visible) ? bannerBandHeight : 0; }
// winSize := visible, headerAdheight by the tall-screen rule, as the loading scene measures.
void measureScreen(loom::Size visible);
// The last formatted play time (also saved under "playtime").
extern std::string playtime;
// Seconds of play as whole seconds and the part of the next one, so that frame after frame
// adds up exactly however long the game is played (a float gains and loses seconds after a
// few hours and stops counting at 145).
class PlayClock {
public:
    // From a saved count of whole seconds; a damaged negative one counts as no play yet.
    void restart(int savedSeconds);
    // Steps that are not a finite positive time add nothing.
    void advance(double seconds);
    // Stops at the largest int (68 years of play) rather than overflowing.
    int wholeSeconds() const { return whole_; }
    double seconds() const { return whole_ + fraction_; }

private:
    int whole_ = 0;
    double fraction_ = 0;  // 0 <= fraction_ < 1
};
// Advanced every frame by the game scene.
extern PlayClock playSecond;

// ---- Written by the loading scene, read by the title, settings and ending screens ----
// Subtitle of the title screen ("脱出ゲーム" / "Can you Escape"); nullptr before loading.
extern const char* subTitle;
// Hashtag suffix of every share text; it begins with a line break.
extern std::string hashTag_;
// Short game title of the settings menu's and the ending's share texts.
extern std::string twTitle;
// Long game title of the title screen's share text.
extern std::string twLongTitle;
// Store links for the running platform; nullptr on a platform without a store.
extern const char* DeveloperUrl;
extern const char* ThisAppUrl;
extern const char* Icon0Url;
extern const char* Icon1Url;
extern const char* Icon2Url;
extern const char* Icon3Url;
extern const char* Icon4Url;
extern const char* Icon5Url;
extern const char* Icon6Url;
inline constexpr int storeIconCount = 7;
// Icon0Url..Icon6Url by index; nullptr outside 0..6.
const char* iconUrl(int index);
// The settings menu's share text, formatted when the menu opens.
extern std::string tweetTextPlaying;

// ---- Written by the ending and the hint screen when they are built ----
extern std::string chDetail0, chDetail1, chDetail2, chDetail3;  // the four result lines
extern std::string tweetTextCleared;                            // the ending's share text
extern std::string askReview, yesReview, noReview;              // the review request
extern std::string watchAd;                                     // the rewarded-video button
// Title of the walkthrough web view ("答え" / "Walkthrough").
extern std::string hintTitle;

// Every value above as before the loading scene ran (for a fresh start in one process).
void resetLaunchGlobals();
