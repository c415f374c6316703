#pragma once
// The how-to-play layer: two tap pictures and the texts that explain the controls. It
// covers the screen, claims every touch that starts on it, and goes away with its close
// button.
#include "loom/Button.h"
#include "loom/Node.h"
#include "screens/ModalLayer.h"
#include "state/Globals.h"

class BXHowTo : public screens::ModalLayer {
public:
    // A new layer named "howto" laid out below the launch's banner band, built complete;
    // nullptr when init fails.
    static loom::Ref<BXHowTo> create(LaunchRef launch);
    bool init();
    // The close button: the first touch phase to arrive removes the layer.
    void touchEvent(loom::Node& sender, loom::TouchPhase type);

protected:
    explicit BXHowTo(LaunchRef launch) : launch_(std::move(launch)) {}

private:
    LaunchRef launch_;
};
