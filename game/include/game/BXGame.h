#pragma once
// The game scene: one layer that shows the house and rebuilds itself from the settings
// store each time it is entered. Its operations, by concern, and where each is written:
//
//   scene shell      game/src/GameShell.cpp     set-up, play time, touch gate, message bar, bottom buttons
//   view toolkit     game/src/Toolkit.cpp       room pictures, overlays, hotspots, labels, effects, sounds
//   navigation       game/src/Navigation.cpp    main views, turning, moving between rooms, the back button
//   inventory        game/src/Inventory.cpp     picking up, selecting, using up, the six slots
//   item close-up    game/src/CloseUp.cpp       one item shown large, its picture rules, descriptions
//   detail views     game/src/DetailEngine.cpp  makeDetailView and the kind-2000 hotspots
//   locks            game/src/Locks.cpp         the panels and the kind-2001 hotspots
//   events           game/src/Events.cpp        the timed scripts
//
// What the house is made of is data in game/content/ (main views, detail views, locks,
// events, items), read through the headers in game/src/; the detail views' content reaches
// the scene only through DetailToolkit (game/DetailToolkit.h), the operations it draws with.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/DetailToolkit.h"
#include "game/SceneNames.h"
#include "loom/Button.h"
#include "loom/Geometry.h"
#include "loom/Label.h"
#include "loom/Node.h"
#include "loom/Sprite.h"
#include "state/Globals.h"
#include "state/Text.h"

// Hotspot kinds: which handler a hotspot's touch-down goes to.
namespace hotspot_kind {
inline constexpr int detail = 2000;  // btnEachTouched
inline constexpr int lock = 2001;    // btnPassTouched
}  // namespace hotspot_kind

// Z-orders of the game layer and of the current picture.
namespace z_order {
inline constexpr int banner = 2;
inline constexpr int hotspot = 4;            // in the picture
inline constexpr int slidingPicture = 1002;  // a main view built with a slide
inline constexpr int basePicture = 1003;     // a picture laid by updateBaseView
inline constexpr int blinkMarker = 1004;
inline constexpr int navButton = 1007;
inline constexpr int label = 1007;  // in the picture
inline constexpr int closeUp = 1008;
inline constexpr int messageBar = 1009;
inline constexpr int inventoryBar = 1009;
inline constexpr int modalLayer = 1011;  // how-to and settings layers
inline constexpr int unsavedNotice = 1012;
}  // namespace z_order

// While the saved game cannot keep progress (a file the game may not write, a second game on
// the same file, a disk that refuses saves) the game and title screens say so in a line at
// their top, above everything. Does nothing while progress is saved.
void addUnsavedNotice(loom::Node& screen, const BXData& saved);
// Shows or hides the notice as the store saves now, adding it when first needed.
void refreshUnsavedNotice(loom::Node& screen, const BXData& saved);
inline constexpr const char* unsavedNoticeName = "unsavedNotice";

// Tags of the bottom-bar buttons (btnTouched).
enum BottomButtonTag : int {
    bannerTag = 0,
    rightTag = 1,
    leftTag = 2,
    backTag = 4,
    gearTag = 5,
};

// Tags inside the item close-up: its picture button on the shade, and the close button on
// the picture button.
namespace close_up_tags {
inline constexpr int pictureButton = 6;
inline constexpr int closeButton = 7;
}  // namespace close_up_tags

// Tags inside inventory slot i: its frame firstFrame + i, its icon firstIcon + i.
namespace slot_tags {
inline constexpr int firstFrame = 100;
inline constexpr int firstIcon = 200;
}  // namespace slot_tags

// Inventory indices mean "no slot" with this value.
inline constexpr int noSlot = 8;

// What the script driver reports of the game scene (BXGame::driverView()).
struct DriverHotspot {
    int tag = 0;
    int kind = 0;     // 2000 or 2001
    loom::Rect rect;  // design units of the picture, origin at its lower-left corner
};

struct DriverLabel {
    int tag = 0;
    std::string text;
};

struct DriverView {
    std::string picture;  // "newRoom"
    std::string message;  // the message bar
    bool leftVisible = false, backVisible = false, rightVisible = false;
    std::vector<std::string> inventory;
    int selected = noSlot, showing = noSlot;
    std::optional<std::string> closeup;   // picture shown in the item close-up
    std::vector<DriverHotspot> hotspots;  // laying order: the last lies on top
    std::vector<DriverLabel> labels;
    std::vector<std::string> parts;  // named children of the picture
};

inline constexpr int inventorySlotCount = 6;
// The pick-up mode that opens the new item's close-up (the only one any caller passes).
inline constexpr int pickupOpensCloseUp = 2002;

// What a lock holds while the scene lives; the slots of the parts panel are saved instead.
struct LockState {
    std::array<int, 12> elements{};  // a dial's value, a letter's or digit's position, a switch
    int digits = 0;                  // a sequence: the digits pressed as one number,
    int presses = 0;                 // and the presses
};

// The room picture area: its lower-left corner on the screen, and its side in design units.
inline constexpr loom::Vec2 pictureOrigin{0, 190};
inline constexpr float pictureSide = 640;

// The node name of the game layer in its scene.
inline constexpr const char* gameLayerName = "base";

// The node name of the blinking marker on the game layer.
inline constexpr const char* blinkMarkerName = "blank.png";

// What fills the room picture area: a room's main view or a close-up of the house.
enum class ViewKind {
    main,
    detail
};

// The kind (hotspot_kind) a node was laid with by setBtn or setBtn2; 0 for any other node.
int hotspotKindOf(const loom::Node& node);

class BXGame : public loom::Layer, public DetailToolkit {
public:
    // ---- creation ----------------------------------------------------------------------
    // A new engine scene named "game" holding a new layer named "base" that plays the saved
    // game in data on the screen the launch measured.
    static loom::Ref<loom::Scene> createScene(BXData data, LaunchRef launch);
    // The same on the director's store and a launch measured from the director's screen, for
    // the hosts that play the house without the application (the prover, the benchmarks).
    static loom::Ref<loom::Scene> createScene();
    // A new layer with its members set and its screen built; nullptr when init fails.
    static loom::Ref<BXGame> create(BXData data, LaunchRef launch);
    bool init();

    // ---- scene shell -------------------------------------------------------------------
    void setupScreen();
    void update(float dt) override;
    // The play time is saved in whole seconds: the update matters when the next one is reached.
    double secondsToNextUpdate() const override;
    // Shows the text of the device language; "" "" clears the bar.
    void makeText(const char* jpText, const char* enText) override;
    void makeText(const text::Pair& message) override;
    void MakeTextCommon();
    void setBottomBtn(bool left, bool back, bool right);
    void makeBottomBtn();
    // The touch gate of every handler that acts on the house: purges cached data, then
    // false while the item close-up is open or an event runs. Does not count the tap.
    bool purgeCacheAndAllowTap();
    void countTap();
    // purgeCacheAndAllowTap() and, when it lets the tap through, countTap().
    bool passTouchGate();

    // ---- view composition --------------------------------------------------------------
    // The picture now shown: the game layer's child named by "newRoom"; nullptr when none.
    loom::Ref<loom::Node> currentPicture() const;
    void updateBaseView(const std::string& name) override;
    void makeFadeinBaseView(const std::string& name, float seconds);
    void makeParts(const std::string& image, const std::string& name) override;
    void makePartsJpg(const std::string& image, const std::string& name);
    void updatePartsView(const std::string& image, const std::string& name);
    void setBtn(int kind, float x1, float y1, float x2, float y2, int tag) override;
    void setBtn2(int kind, float x, float y, float w, float h, int tag);
    void PlayPushBtn(const std::string& name);
    void PlayPushBtn(const std::string& name, int i);
    void PlayPushBtnJpg(const std::string& name, int i);
    void makeLabel(const std::string& text, float x, float y, int tag, float size, loom::Color3 colour);
    void updateLabel(const std::string& text, int tag);
    void makeFire(float x, float y, float scale);
    void makeSmoke(const std::string& plist, float x, float y, float scale, float duration);
    void deleteBlink() override;
    void PlaySE(const std::string& name) override;
    void PlaySELoop(const std::string& name) override;
    void after(float seconds, std::function<void()> then) override;
    void PlayEventRoutine(int id);

    // ---- navigation --------------------------------------------------------------------
    int room() const { return roomIndex_; }
    int direction() const { return dirIndex_; }
    // Room and direction as one code: room × 10 + direction.
    int viewCode() const { return roomIndex_ * 10 + dirIndex_; }
    ViewKind viewKind() const { return viewKind_; }
    // Puts the player at `room` facing `dir` without building the view: the next
    // makeMainView shows it.
    void placeAt(int room, int dir);
    // Marks what the picture area holds without building it; for harnesses.
    void setViewKind(ViewKind kind) { viewKind_ = kind; }
    std::string viewNameAtRoomDir();
    void makeMainView() override;
    // 1: in from the right, 2: in from the left, any other value: no slide.
    void makeMainView(int slide);
    void makeMainViewBtn();
    void moveRoom(int room, int dir) override;
    void btnTouched(loom::Node& sender, loom::TouchPhase phase);
    // The bottom bar's turn and back buttons; null before setupScreen.
    const loom::Ref<loom::ImageButton>& leftTurnButton() const { return leftButton_; }
    const loom::Ref<loom::ImageButton>& rightTurnButton() const { return rightButton_; }
    const loom::Ref<loom::ImageButton>& backTurnButton() const { return backButton_; }
    const loom::Ref<loom::Label>& messageBar() const { return messageLabel_; }

    // ---- inventory ---------------------------------------------------------------------
    void getPartsRoutine(const std::string& key, int tag, int pickupMode);
    void getPartsRoutine(const std::string& key);
    void deleteSelectPartsRoutine() override;
    // The selection: the slot of the selected entry (noSlot when none) and its picture,
    // saved as "selectedParts" and read back from the store, where a prover watching the
    // store sees every use of it. Both change only together: a tap on a slot selects, and
    // clearSelection empties both.
    int selectedSlot() const { return selectedSlot_; }
    std::string selectedEntry() const override;
    // No item selected: the saved selection emptied and the slot noSlot.
    void clearSelection();
    void partsIconTouched(loom::Node& sender);
    // Slot i of the inventory bar (tag i, calls partsIconTouched); null before setupScreen.
    const loom::Ref<loom::MenuItemImage>& inventorySlot(int slot) const {
        return partsSlots_[static_cast<std::size_t>(slot)];
    }
    const loom::Ref<loom::Menu>& inventoryMenu() const { return partsMenu_; }
    void updatePartsFrameWhite();
    void updatePartsFrame(int h);
    void updatePartsIcons();
    void updateFrameAndIcon(int index);

    // ---- item close-up -----------------------------------------------------------------
    void showModalPartsView();
    void deleteModalPartsView();
    void modalPartsTouched(loom::Node& sender, loom::TouchPhase phase);
    void modalCloseTouched(loom::Node& sender, loom::TouchPhase phase);
    void updateModalView(const std::string& picture);
    void combineRoutine(const std::string& picture);
    void MakeItemText(const std::string& key);
    // The close-up of the item just put into slot `slot`, with its slot highlighted.
    void showNewItem(int slot);
    // The picture the open close-up shows; nothing while none is open.
    std::optional<std::string> closeUpPicture() const;
    // The slot whose item the close-up shows; noSlot when none is shown.
    int showingSlot() const { return showingPartsIndex_; }
    // The picture inside the open close-up; null while none is open.
    const loom::Ref<loom::Sprite>& closeUpSprite() const { return modalPartsSprite_; }

    // ---- detail views ------------------------------------------------------------------
    void makeDetailView(int id) override;
    void btnEachTouched(loom::Node& sender);

    // ---- locks -------------------------------------------------------------------------
    void btnPassTouched(loom::Node& sender);
    // Lays the panel of lock `lock` (its id is that of its detail view): base picture, one
    // overlay or label per element showing its state, the element hotspots and the enter
    // hotspot. The catalogue entry of each panel view calls it after makeDetailView's common
    // steps. Panel 2194 lays nothing while "51btnSet" is 0 (the battery cover is the
    // catalogue's); panel 2098 lays only its picture once "13rangeOn" is 1. Ids that are no
    // lock do nothing.
    void makeLockPanel(int lock) override;
    // The panel view of `lock` again: its catalogue entry, or the lock's own panel where the
    // catalogue has none.
    void showLockPanel(int lock);
    // Empties the entry of a sequence lock (the buttons and the picture frames); the views
    // that start a fresh entry call it. Other ids do nothing.
    void clearLockEntry(int lock) override;
    // Gives the twelve dials of the right door their start configuration.
    void setDoorRDialsStart();
    // The state of lock `lock` (its panel's id) while the scene lives, 0 until the player
    // changes it (the right door's dials get their start configuration at every set-up).
    LockState& lockState(int lock) { return lockStates_[lock]; }

    // ---- events ------------------------------------------------------------------------
    // Ids 3002..3027; any other id only unlocks input. Appends id to raisedEvents first.
    void playEvent(int id) override;
    // Every id given to playEvent, in order (read by the driver and the tests).
    const std::vector<int>& raisedEvents() const { return raisedEvents_; }
    // Forgets the events raised so far, so that a harness sees only those that follow.
    void forgetRaisedEvents() { raisedEvents_.clear(); }

    // ---- what the script driver reports ------------------------------------------------
    DriverView driverView() const;

protected:
    BXGame(BXData data, LaunchRef launch);

private:
    // ---- state of the scene ------------------------------------------------------------
    // The launch this scene was made for: its screen, the play clock, the banner's link.
    LaunchRef launch_;
    int roomIndex_ = 0;
    int dirIndex_ = 0;
    ViewKind viewKind_ = ViewKind::main;
    loom::Ref<loom::ImageButton> leftButton_, rightButton_, backButton_;
    loom::Ref<loom::Label> messageLabel_;
    // Built by setupScreen: slot i has tag i and calls partsIconTouched.
    std::array<loom::Ref<loom::MenuItemImage>, inventorySlotCount> partsSlots_;
    loom::Ref<loom::Menu> partsMenu_;
    int showingPartsIndex_ = noSlot;
    // The picture inside the open close-up.
    loom::Ref<loom::Sprite> modalPartsSprite_;
    std::vector<int> raisedEvents_;
    // Counts close-ups closed, so that only the latest closing releases "isModalPartsShow".
    int closeUpsClosed_ = 0;
    int selectedSlot_ = noSlot;
    std::map<int, LockState> lockStates_;

    // The common tail of both pick-ups: the entry saved, the selection cleared, and either
    // the new item's close-up or the plain pick-up sound.
    void addToInventory(const std::string& key, bool opensCloseUp);
    // Slot `slot`, holding `entry`, becomes the selection.
    void select(int slot, const std::string& entry);
    void addHotspot(int kind, loom::Vec2 position, loom::Size size, int tag);
    void flashPressed(const std::string& pictureFile, const std::string& nodeName);
    // A room picture named after its file, lower-left corner at (x, 190), made "newRoom"
    // (the one before becomes "pastRoom"); returns the previous picture, if still there.
    loom::Ref<loom::Node> layRoomPicture(const std::string& file, float x, int zOrder);
};
