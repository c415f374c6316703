#pragma once
// Asks whether to start over. Yes erases all progress and enters a fresh game scene; No
// uncovers the screen below unchanged. Claims every touch that starts on it.
#include "loom/Button.h"
#include "loom/Node.h"
#include "screens/ModalLayer.h"
#include "state/BXData.h"
#include "state/Globals.h"

namespace confirm_tags {
inline constexpr int no = 0;
inline constexpr int yes = 1;
}  // namespace confirm_tags

class BXConfirmReset : public screens::ModalLayer {
public:
    // A new layer named "confirm" that would erase the saved game in data, built complete;
    // nullptr when init fails.
    static loom::Ref<BXConfirmReset> create(BXData data, LaunchRef launch);
    bool init();
    // Yes and No; only the touch-began phase acts.
    void touchEvent(loom::Node& sender, loom::TouchPhase type);

protected:
    BXConfirmReset(BXData data, LaunchRef launch) : data_(data), launch_(std::move(launch)) {}

private:
    BXData data_;
    LaunchRef launch_;  // handed to the fresh game scene
};
