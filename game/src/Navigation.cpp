// Rooms, directions and main views; the bottom-bar buttons and the way back.
#include <algorithm>
#include <string>

#include "MainViews.h"
#include "game/BXGame.h"
#include "game/SceneLinks.h"
#include "loom/Action.h"
#include "loom/Director.h"
#include "platform/BXNative.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"

namespace {

// Moves the player between directions and rooms and draws the main view that results. btnTouched
// changes the direction or picks an exit, then a makeMainView overload lays the picture, named
// from the saved flags, and makeMainViewBtn puts the hotspots, entry event and lying item on it.
// Everything depends on roomIndex_ and dirIndex_, which must be set before a view is built. Slides
// and room changes finish in delayed callbacks, which also lower the saved noTouch flag.
// driverView reads the resulting scene back as plain data.
constexpr double slideSeconds = 0.25;
constexpr double roomChangeSeconds = 0.3;
// Directions run from 0 to 3, and turning wraps round at both ends.
constexpr int lastDirection = 3;

bool conditionHolds(const StoreHelpers& saved, HotspotCondition when, const char* flag) {
    switch (when) {
        // The flag is not looked at here, so such a row may leave it null.
        case HotspotCondition::always: return true;
        case HotspotCondition::flagIsZero: return saved.No(flag);
        case HotspotCondition::flagIsNotZero: return !saved.No(flag);
    }
    return false;
}

// A null key holds, so an entry row without conditions acts on each visit.
bool holds(const StoreHelpers& saved, const SavedValue& condition) {
    return !condition.key || saved.itKey(condition.key) == condition.value;
}

// The drone dropped the battery and it still lies in the landing.
bool fallenBatteryLies(const StoreHelpers& saved) {
    return saved.Yes(keys::k51droneFly) && saved.No(keys::itemLithiumBattery);
}

}  // namespace

std::string BXGame::viewNameAtRoomDir() {
    const int code = viewCode();
    const ViewPicture* picture = viewPictureAt(code);
    // Room 1, direction 2 without a row gives "12".
    if (!picture) return std::to_string(roomIndex_) + std::to_string(dirIndex_);
    std::string name = picture->stem;
    // The values are appended in array order: a stem "31_" with flags at 1 and 0 gives "31_10".
    for (const char* flag : picture->flags)
        if (flag) name += std::to_string(itKey(flag));
    return name;
}

void BXGame::makeMainView() {
    makeBottomBtn();
    updateBaseView(viewNameAtRoomDir());
    makeMainViewBtn();
    // Saved after makeMainViewBtn, which may raise an event, so the indexes stored are those in
    // force once it is done.
    setIt(keys::lastDirID, dirIndex_);
    setIt(keys::lastRroomID, roomIndex_);
}

void BXGame::makeMainView(int slide) {
    makeBottomBtn();

    const bool slides = slide == 1 || slide == 2;
    // Slide 1 brings the new picture in from the right and pushes the old one out to the left;
    // slide 2 mirrors that. Other values start the picture in place.
    const float startX = slide == 1 ? pictureSide : (slide == 2 ? -pictureSide : 0);
    const float oldTargetX = -startX;

    // Returns the picture being replaced. currentPicture is asked afterwards because by then it
    // means the new one.
    const loom::Ref<loom::Node> old = layRoomPicture(viewNameAtRoomDir() + ".jpg", startX, z_order::slidingPicture);
    const loom::Ref<loom::Node> picture = currentPicture();
    // Laid before the slide starts, so the hotspots, being children of the picture, travel with
    // it.
    makeMainViewBtn();

    if (!slides) {
        // Without a slide nothing would ever take the old picture away, and lying above
        // the new one it would keep its hotspots; it goes at once.
        if (old) {
            old->removeAllChildren();
            old->removeFromParent();
        }
        return;
    }

    // Raised after the early return above, because the callback at the end of the slide is what
    // lowers it again.
    setIt(keys::noTouch, 1);
    loom::director().purgeCachedData();
    picture->runAction(loom::moveTo(slideSeconds, pictureOrigin));
    if (old) old->runAction(loom::moveTo(slideSeconds, {oldTargetX, pictureOrigin.y}));
    // The delay equals the slide time, so the old picture goes once it has left the view. It is
    // held weakly since it may be gone sooner, and the flag is lowered through a captured data()
    // rather than through the scene.
    runAction(loom::sequence(loom::delay(slideSeconds), loom::callback([weakOld = old ? old->weak() : loom::WeakRef<loom::Node>(), saved = data()] {
                                 if (loom::Ref<loom::Node> gone = weakOld.lock()) {
                                     gone->removeAllChildren();
                                     gone->removeFromParent();
                                 }
                                 saved.setIt(keys::noTouch, 0);
                             })));
}

void BXGame::makeMainViewBtn() {
    // The back button branches on this: in a main view it looks up an exit, elsewhere a back rule.
    viewKind_ = ViewKind::main;
    const int code = viewCode();
    const auto entries = mainViewEntries();
    const auto entry = std::find_if(entries.begin(), entries.end(), [code](const MainViewEntry& row) { return row.code == code; });
    const MainViewEntry* onEntry = entry == entries.end() ? nullptr : &*entry;

    // A half-entered sequence therefore does not survive a return to this view.
    if (onEntry && onEntry->clearsLockEntry) clearLockEntry(onEntry->clearsLockEntry);

    for (const MainViewHotspot& hotspot : mainViewHotspots()) {
        if (hotspot.code != code || !conditionHolds(*this, hotspot.when, hotspot.flag)) continue;
        setBtn(hotspot_kind::detail, hotspot.x1, hotspot.y1, hotspot.x2, hotspot.y2, hotspot.tag);
    }

    // Returning here skips both the event and the item; the hotspots above are already laid.
    if (!onEntry || !std::all_of(onEntry->when.begin(), onEntry->when.end(),
                                 [this](const SavedValue& condition) { return holds(*this, condition); })) return;
    if (onEntry->event) playEvent(onEntry->event);
    // The key serves as both picture and node name. The item comes after the table's hotspots, so
    // its own hotspot takes the tap where they overlap.
    if (const LyingItem& item = onEntry->item; item.key) {
        makeParts(item.key, item.key);
        setBtn(hotspot_kind::detail, item.x1, item.y1, item.x2, item.y2, item.tag);
    }
}

// Only sets the position; nothing is drawn until the caller builds a view.
void BXGame::placeAt(int room, int dir) {
    roomIndex_ = room;
    dirIndex_ = dir;
}

void BXGame::moveRoom(int room, int dir) {
    // The indexes change at once but the picture follows after roomChangeSeconds, so in between
    // viewCode already speaks of the new room.
    roomIndex_ = room;
    dirIndex_ = dir;
    PlaySE("bootsMoveRoom1");
    runAction(loom::sequence(loom::delay(roomChangeSeconds), loom::callback([this] {
                                 makeMainView();
                                 PlaySE("bootsMoveRoom2");
                                 // Lowered last, when the new room and its hotspots stand.
                                 setIt(keys::noTouch, 0);
                             })));
}

void BXGame::btnTouched(loom::Node& sender, loom::TouchPhase phase) {
    // Reacting to the first phase alone keeps one press from acting again when it moves or ends.
    if (phase != loom::TouchPhase::began) return;
    if (!passTouchGate()) return;

    switch (sender.tag()) {
        case bannerTag:
            // A scene link, when set, takes precedence over the launch data's address.
            if (const auto& bannerLink = sceneLinks().bannerLink) BXNative::openUrl(bannerLink().c_str());
            else BXNative::openUrl(launch_->iconUrl(0));
            break;
        case rightTag:
            PlaySE("bootsWalk_03");
            // Direction 3 turns right to 0; the left turn below takes 0 back to 3.
            dirIndex_ = dirIndex_ + 1 > lastDirection ? 0 : dirIndex_ + 1;
            makeMainView(1);
            break;
        case leftTag:
            PlaySE("bootsWalk_03");
            dirIndex_ = dirIndex_ - 1 < 0 ? lastDirection : dirIndex_ - 1;
            makeMainView(2);
            break;
        case backTag: {
            PlaySE("bootsWalk_04");
            MakeTextCommon();
            if (viewKind_ != ViewKind::main) {
                // lastTag holds the id of the detail view being left; an id without a rule leads
                // to the main view.
                const BackRule rule = backRuleFor(itKey(keys::lastTag));
                switch (rule.step) {
                    case BackStep::parentView: makeDetailView(rule.parent); break;
                    case BackStep::mainViewSilenced:
                        // Stopped before the main view is built, so a sound started by its entry
                        // event is not cut off.
                        loom::director().sound().stopAll();
                        makeMainView();
                        break;
                    case BackStep::mainViewClearingMarker:
                        // Once the drone has flown the marker stays here; the main view's exit
                        // below removes it while the battery still lies there.
                        if (No(keys::k51droneFly)) deleteBlink();
                        makeMainView();
                        break;
                    case BackStep::mainView: makeMainView(); break;
                }
                // Leaves the outer switch, so going back from a detail view never also takes the
                // room's exit.
                break;
            }
            const MainViewExit* exit = mainViewExitAt(viewCode());
            if (!exit) break;
            // An event replaces the move entirely: room, dir and the marker setting of the row are
            // not used.
            if (exit->event != 0) {
                playEvent(exit->event);
                break;
            }
            // Uses the saved state before the move; a battery already picked up leaves the marker
            // untouched.
            if (exit->clearFallenBatteryMarker && fallenBatteryLies(*this)) deleteBlink();
            moveRoom(exit->room, exit->dir);
            break;
        }
        case gearTag:
            PlaySE("fClick_01");
            if (const auto& makeSettings = sceneLinks().settings)
                if (loom::Ref<loom::Node> settings = makeSettings()) addChild(settings, z_order::modalLayer);
            break;
        default: break;
    }
}

DriverView BXGame::driverView() const {
    DriverView view;
    view.picture = strKey(keys::newRoom);
    if (messageLabel_) view.message = messageLabel_->text();
    // A button that does not exist counts as hidden.
    view.leftVisible = leftButton_ && leftButton_->visible();
    view.backVisible = backButton_ && backButton_->visible();
    view.rightVisible = rightButton_ && rightButton_->visible();
    view.inventory = data().getPartsArray();
    view.selected = selectedSlot_;
    view.showing = showingPartsIndex_;
    view.closeup = closeUpPicture();

    const loom::Ref<loom::Node> picture = currentPicture();
    // Without a picture the message, buttons and inventory are still reported, and the lists of
    // hotspots, labels and parts stay empty.
    if (!picture) return view;
    for (const loom::Ref<loom::Node>& child : picture->children()) {
        // Kind 0 means the child is no hotspot, and it is then tried as a label.
        if (const int kind = hotspotKindOf(*child)) {
            // Dividing by scaleRev undoes the scene's scaling: with a scale of 2, a hotspot at x
            // 200 is reported at 100.
            const loom::Vec2 origin = child->position();
            const loom::Size size = child->contentSize();
            view.hotspots.push_back({.tag = child->tag(),
                                     .kind = kind,
                                     .rect = {.origin = {origin.x / scaleRev, origin.y / scaleRev},
                                              .size = {size.width / scaleRev, size.height / scaleRev}}});
        } else if (const auto* label = dynamic_cast<const loom::Label*>(child.get())) {
            view.labels.push_back({.tag = label->tag(), .text = label->text()});
        }
        // Checked apart from the kind, so a named hotspot or label is listed here as well.
        if (!child->name().empty()) view.parts.push_back(child->name());
    }
    return view;
}
