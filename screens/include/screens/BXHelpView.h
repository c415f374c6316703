#pragma once
// The hint screen: the hint of the puzzle the player is stuck on (shown after a short pause)
// and a button that opens that puzzle's walkthrough page in the host's web view. Its close
// button builds a new game scene from the saved state.
#include <string>

#include "loom/Button.h"
#include "loom/Node.h"
#include "state/Globals.h"  // hintTitle, which it writes
#include "state/StoreHelpers.h"

// Tags of the hint screen's buttons.
namespace help_tags {
inline constexpr int close = 0;
inline constexpr int walkthrough = 1;
}  // namespace help_tags

// How long the screen stays without its hint text.
inline constexpr double hintTextDelaySeconds = 2.0;

class BXHelpView : public loom::Layer, public StoreHelpers {
public:
    // A new scene named "hint" holding one BXHelpView on the saved game in data.
    static loom::Ref<loom::Scene> createScene(BXData data, LaunchRef launch);
    // A new layer, built complete; nullptr when init fails.
    static loom::Ref<BXHelpView> create(BXData data, LaunchRef launch);
    bool init();

    // Close and walkthrough. Every phase purges the engine's caches; only touch-began acts.
    void touchEvent(loom::Node& sender, loom::TouchPhase type);

protected:
    BXHelpView(BXData data, LaunchRef launch) : StoreHelpers(data), launch_(std::move(launch)) {}

private:
    // The launch this screen was made for (its texts, links and metrics).
    LaunchRef launch_;
};
