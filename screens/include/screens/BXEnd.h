#pragma once
// The ending after the escape: a congratulation and the player's result revealed line by
// line, sharing, a review request, then Home, Play other, Review, Reset and a rewarded
// video. The store-link icons stay for the whole time.
#include <array>
#include <string>

#include "loom/Button.h"
#include "loom/Label.h"
#include "loom/Node.h"
#include "loom/Sprite.h"
#include "screens/CaptionedGrid.h"
#include "state/Globals.h"  // the texts it writes: chDetail0..3, tweetTextCleared, the review request
#include "state/StoreHelpers.h"

// Tags of the ending layer's widgets (all direct children of the layer).
namespace end_tags {
inline constexpr int adPicture = 0;
inline constexpr int firstStoreIcon = 2;  // icon i has tag firstStoreIcon + i
inline constexpr int share = 9;
inline constexpr int home = 10;
inline constexpr int playOther = 11;
inline constexpr int review = 12;
inline constexpr int reset = 13;
inline constexpr int watchAd = 14;
inline constexpr int thankYou = 15;
inline constexpr int firstResultLine = 16;  // result line i has tag firstResultLine + i
inline constexpr int next = 20;
inline constexpr int reviewQuestion = 21;
inline constexpr int reviewYes = 22;
inline constexpr int reviewNo = 23;
}  // namespace end_tags

inline constexpr int endSetButtonCount = 4;
// One step of the reveal.
inline constexpr double endRevealBeatSeconds = 0.7;

class BXEnd : public loom::Layer, public StoreHelpers {
public:
    // A new scene named "end" holding one BXEnd that ends the saved game in data.
    static loom::Ref<loom::Scene> createScene(BXData data, LaunchRef launch);
    // A new layer, built complete; nullptr when init fails.
    static loom::Ref<BXEnd> create(BXData data, LaunchRef launch);
    bool init();

    // One line of text, faded in: the thank-you, the result lines and the review question.
    void createLabel(const std::string& text, int fontSize, float y, int tag);
    // A titled 9-slice button on "UI_slice01.png", faded in.
    void createButton(const std::string& title, int fontSize, float width, float height, float x, float y, int tag);

    // Every button of the layer; only the touch-began phase acts.
    void touchEvent(loom::Node& sender, loom::TouchPhase type);
    // The review request gives way to the final set of buttons.
    void DeleteAskReviewAndShowSet();
    // Plays "<name>.mp3" once at normal pitch, centred, full gain.
    void PlaySE(const std::string& name);

    loom::Ref<loom::Sprite> background;
    // The background picture's unscaled size; the review question sits at half its height.
    loom::Size backgroundSize{};
    // Home, Play other, Review, Reset: each button with its caption and picture.
    std::array<screens::CaptionedButton, endSetButtonCount> setButtons;
    // The captions of the device language, in button order.
    screens::Captions captions;

protected:
    BXEnd(BXData data, LaunchRef launch) : StoreHelpers(data), launch_(std::move(launch)) {}

private:
    // The launch this screen was made for (its texts, links and metrics).
    LaunchRef launch_;
};
