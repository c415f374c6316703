#pragma once
// What one launch learns and the screens share: screen metrics, the language texts and share
// texts, the store links and the texts the screens format. They are kept in a LaunchInfo that
// the application owns and hands to every scene it makes (app/AppLaunch.h); a fresh start puts
// it back as before any launch.
#include <array>
#include <memory>
#include <string>

#include "loom/Geometry.h"

// Room pictures are authored at 750 pixels per 640 design units.
inline constexpr float scaleRate = 640.0f / 750.0f;
inline constexpr float scaleRev = 750.0f / 640.0f;

// A screen taller than this (in design units) is tall: it shows the banner and the ad
// picture, and keeps the banner band free at the top.
inline constexpr float tallScreenMinHeight = 960;
inline constexpr int bannerBandHeight = 100;
inline bool isTallScreen(loom::Size visible) { return visible.height > tallScreenMinHeight; }
inline int bannerBandFor(loom::Size visible) { return isTallScreen(visible) ? bannerBandHeight : 0; }
inline constexpr int storeIconCount = 7;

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
struct LaunchInfo {
    // ---- operations --------------------------------------------------------------------
    // winSize := visible, headerAdheight by the tall-screen rule, as the loading scene measures.
    void measureScreen(loom::Size visible);
    // Store link index (0..6); nullptr outside them or where there is no store.
    const char* iconUrl(int index) const;
    // A launch measured as the loading scene does and nothing else learnt, for a game scene
    // made without the application (the hosts that play the house alone).
    static std::shared_ptr<LaunchInfo> measured(loom::Size visible);

    // ---- measured by the loading scene (and the title, the band) --------------------------
    // The visible size in design units; zero until the loading scene measures the screen.
    loom::Size winSize{};
    // Height kept free at the top for the banner: 100 on a tall screen, else 0.
    int headerAdheight = 0;

    // ---- kept by the game scene and the screens that show the play time ----------------
    // The last formatted play time (also saved under "playtime").
    std::string playtime;
    // Advanced every frame by the game scene.
    PlayClock playSecond;

    // ---- written by the loading scene, read by the title, settings and ending screens ----
    // Subtitle of the title screen ("脱出ゲーム" / "Can you Escape"); nullptr before loading.
    const char* subTitle = nullptr;
    // Hashtag suffix of every share text; it begins with a line break.
    std::string hashTag_;
    // Short game title of the settings menu's and the ending's share texts.
    std::string twTitle;
    // Long game title of the title screen's share text.
    std::string twLongTitle;
    // Store links for the running platform; nullptr on a platform without a store.
    const char* DeveloperUrl = nullptr;
    const char* ThisAppUrl = nullptr;
    std::array<const char*, storeIconCount> iconUrls{};
    // The settings menu's share text, formatted when the menu opens.
    std::string tweetTextPlaying;

    // ---- written by the ending and the hint screen when they are built -------------------
    std::string thankYouText;                                // the ending's first line
    std::string chDetail0, chDetail1, chDetail2, chDetail3;  // the four result lines
    std::string tweetTextCleared;                            // the ending's share text
    std::string askReview, yesReview, noReview;              // the review request
    std::string watchAd;                                     // the rewarded-video button
    // Title of the walkthrough web view ("答え" / "Walkthrough").
    std::string hintTitle;
};

// How the scenes hold the launch they were made for: shared, so that a scene made without the
// application keeps its own alive.
using LaunchRef = std::shared_ptr<LaunchInfo>;
