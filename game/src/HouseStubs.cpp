// Stand-ins for the events and locks of the house until their own files land; each one does
// only what happens for an id or tag the house does not know. Delete this file then.
#include "game/BXGame.h"
#include "state/Keys.h"

// Stand-in: the gate runs, and no tag has a lock meaning yet.
void BXGame::btnPassTouched(loom::Node& /*sender*/) {
    if (!tapAllowed()) return;
    makeText("", "");
    countTap();
}

// Stand-in: the two sequence entries are plain members.
void BXGame::clearPictureFrameEntry() {
    d01pictureInput = 0;
    d01pictureCount = 0;
}

void BXGame::clearDrawerREntry() {
    d10drawerRInput = 0;
    d10drawerRCount = 0;
}

// Stand-in: the start configuration is content data of the lock; all dials at 0 until then.
void BXGame::setDoorRDialsStart() { d61doorRDials.fill(0); }
