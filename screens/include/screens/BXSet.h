#pragma once
// The settings menu laid over the game scene by its gear button: Hint, How to Play, Review
// and Reset, the close, home and share buttons, and the store-link icons. It claims every
// touch that starts on it.
#include <array>
#include <string>

#include "loom/Button.h"
#include "loom/Label.h"
#include "loom/Node.h"
#include "loom/Sprite.h"
#include "screens/CaptionedGrid.h"
#include "screens/ModalLayer.h"
#include "state/Globals.h"
#include "state/StoreHelpers.h"

// Tags of the menu's buttons.
namespace set_tags {
inline constexpr int hint = 0;
inline constexpr int howToPlay = 1;
inline constexpr int review = 2;
inline constexpr int reset = 3;
inline constexpr int home = 4;
inline constexpr int close = 5;
inline constexpr int share = 7;
inline constexpr int firstStoreIcon = 10;  // icon i has tag firstStoreIcon + i
}  // namespace set_tags

inline constexpr int setMenuButtonCount = 4;

class BXSet : public screens::ModalLayer, public StoreHelpers {
public:
    // A new layer named "set" on the saved game in data, built complete; nullptr when init
    // fails.
    static loom::Ref<BXSet> create(BXData data, LaunchRef launch);
    bool init();

    // Every button of the menu; only the touch-began phase acts.
    void touchEvent(loom::Node& sender, loom::TouchPhase type);

    // Hint, How to Play, Review, Reset: each button with its caption and picture.
    std::array<screens::CaptionedButton, setMenuButtonCount> menuButtons;
    // The captions of the device language, in button order.
    screens::Captions captions;

protected:
    BXSet(BXData data, LaunchRef launch) : StoreHelpers(data), launch_(std::move(launch)) {}

private:
    // The launch this screen was made for (its texts, links and metrics).
    LaunchRef launch_;
};
