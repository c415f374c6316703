#pragma once
// The how-to-play layer: covers the screen, claims every touch that starts on it, and goes
// away on a tap.
#include "loom/Button.h"
#include "loom/Node.h"

class BXHowTo : public loom::Layer {
public:
    // A new layer named "howto", built complete; nullptr when init fails.
    static loom::Ref<BXHowTo> create();
    bool init();
    void touchEvent(loom::Node& sender, loom::TouchPhase type);

protected:
    BXHowTo() = default;
};
