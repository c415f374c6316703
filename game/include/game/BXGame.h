#pragma once
// The game scene: one layer that shows the house and rebuilds itself from the settings
// store each time it is entered. Its operations are spread over one source file per concern:
//
//   game/src/GameShell.cpp    set-up, play time, touch gate, message bar, bottom buttons
//   game/src/Toolkit.cpp      room pictures, overlays, hotspots, labels, effects, sounds
//   game/src/Navigation.cpp   main views, turning, moving between rooms, the back button
//   game/content/MainViews.cpp  the main-view tables
//
// Ownership of the blocks below:
//   * "inventory, close-up and detail views" belongs to the inventory / detail-view developer,
//     who may edit that block freely (add members and helpers there);
//   * "events and locks" is defined by the house-content developers; until their files land,
//     game/src/HouseStubs.cpp holds minimal definitions (delete it when they do).
// Everything else is the scene core; ask before changing it.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/DriverView.h"
#include "loom/Button.h"
#include "loom/Label.h"
#include "loom/Node.h"
#include "loom/Sprite.h"
#include "state/StoreHelpers.h"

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
inline constexpr int label = 1007;           // in the picture
inline constexpr int closeUp = 1008;
inline constexpr int messageBar = 1009;
inline constexpr int inventoryBar = 1009;
inline constexpr int modalLayer = 1011;      // how-to and settings layers
}  // namespace z_order

// Tags of the bottom-bar buttons (btnTouched).
enum BottomButtonTag : int {
    bannerTag = 0,
    rightTag = 1,
    leftTag = 2,
    backTag = 4,
    gearTag = 5,
};

// Inventory indices mean "no slot" with this value.
inline constexpr int noSlot = 8;
inline constexpr int inventorySlotCount = 6;
// The pick-up mode that opens the new item's close-up (the only one any caller passes).
inline constexpr int pickupOpensCloseUp = 2002;

// The room picture area: its lower-left corner on the screen, and its side in design units.
inline constexpr loom::Vec2 pictureOrigin{0, 190};
inline constexpr float pictureSide = 640;

// The node name of the blinking marker on the game layer.
inline constexpr const char* blinkMarkerName = "blank.png";

class BXGame : public loom::Layer, public StoreHelpers {
public:
    // A new engine scene named "game" holding a new layer named "base".
    static loom::Ref<loom::Scene> createScene();
    // A new layer with its members set and its screen built; nullptr when init fails.
    static loom::Ref<BXGame> create();
    bool init();

    // ---- scene shell -------------------------------------------------------------------
    void setupScreen();
    void update(float dt) override;
    // The play time is saved in whole seconds: the update matters when the next one is reached.
    double secondsToNextUpdate() const override;
    // Shows jpText when the device language is Japanese, else enText; "" "" clears the bar.
    void makeText(const char* jpText, const char* enText);
    void MakeTextCommon();
    void setBottomBtn(bool left, bool back, bool right);
    void makeBottomBtn();
    // The touch gate of every handler that acts on the house: purges cached data, then
    // false while the item close-up is open or an event runs. Does not count the tap.
    bool tapAllowed();
    void countTap();
    // tapAllowed() and, when it lets the tap through, countTap().
    bool passTouchGate();

    // ---- view composition --------------------------------------------------------------
    // The picture now shown: the game layer's child named by "newRoom"; nullptr when none.
    loom::Ref<loom::Node> currentPicture() const;
    void updateBaseView(const std::string& name);
    void makeFadeinBaseView(const std::string& name, float seconds);
    void makeParts(const std::string& image, const std::string& name);
    void makePartsJpg(const std::string& image, const std::string& name);
    void updatePartsView(const std::string& image, const std::string& name);
    void setBtn(int kind, float x1, float y1, float x2, float y2, int tag);
    void setBtn2(int kind, float x, float y, float w, float h, int tag);
    void PlayPushBtn(const std::string& name);
    void PlayPushBtn(const std::string& name, int i);
    void PlayPushBtnJpg(const std::string& name, int i);
    void makeLabel(const std::string& text, float x, float y, int tag, float size, loom::Color3 colour);
    void updateLabel(const std::string& text, int tag);
    void makeFire(float x, float y, float scale);
    void makeSmoke(const std::string& plist, float x, float y, float scale, float duration);
    void deleteBlink();
    void PlaySE(const std::string& name);
    void PlaySELoop(const std::string& name);
    void PlayEventRoutine(int id);

    // ---- navigation --------------------------------------------------------------------
    // Room and direction as one code: roomIndex × 10 + dirIndex.
    int viewCode() const { return roomIndex * 10 + dirIndex; }
    std::string viewNameAtRoomDir();
    void makeMainView();
    // 1: in from the right, 2: in from the left, any other value: no slide.
    void makeMainView(int slide);
    void makeMainViewBtn();
    void moveRoom(int room, int dir);
    void btnTouched(loom::Node& sender, loom::TouchPhase phase);

    // What the script driver reports of the scene.
    DriverView driverView() const;

    // ---- state of the scene ------------------------------------------------------------
    int roomIndex = 0;
    int dirIndex = 0;
    int viewKind = 0;  // 0: main view, 2: detail view
    loom::Ref<loom::ImageButton> leftButton, rightButton, backButton;
    loom::Ref<loom::Label> messageLabel;

    // ==== inventory, close-up and detail views =========================================
    // (owned by the inventory / detail-view developer)
    void getPartsRoutine(const std::string& key, int tag, int pickupMode);
    void getPartsRoutine(const std::string& key);
    void deleteSelectPartsRoutine();
    void partsIconTouched(loom::Node& sender);
    void updatePartsFrameWhite();
    void updatePartsFrame(int h);
    void updatePartsIcons();
    void updateFrameAndIcon(int index);

    void showModalPartsView();
    void deleteModalPartsView();
    void modalPartsTouched(loom::Node& sender, loom::TouchPhase phase);
    void modalCloseTouched(loom::Node& sender, loom::TouchPhase phase);
    void updateModalView(const std::string& picture);
    void combineRoutine(const std::string& picture);
    void MakeItemText(const std::string& key);

    void makeDetailView(int id);
    void btnEachTouched(loom::Node& sender);

    // Built by setupScreen: slot i has tag i and calls partsIconTouched.
    std::array<loom::Ref<loom::MenuItemImage>, inventorySlotCount> partsSlots;
    loom::Ref<loom::Menu> partsMenu;
    int selectedPartsIndex = noSlot;
    int showingPartsIndex = noSlot;
    // The picture inside the open close-up.
    loom::Ref<loom::Sprite> modalPartsSprite;
    // The picture the open close-up shows; nothing while none is open.
    std::optional<std::string> closeUpPicture() const;

private:
    // Counts close-ups closed, so that only the latest closing releases "isModalPartsShow".
    int closeUpsClosed_ = 0;

public:
    // ==== end of inventory, close-up and detail views ==================================

    // ==== events and locks =============================================================
    // (defined by the house-content developers)
    // Ids 3002..3027; any other id only unlocks input. Appends id to raisedEvents first.
    void playEvent(int id);
    void btnPassTouched(loom::Node& sender);
    // Clear the sequence entry of the picture-frame lock / the right-drawer lock.
    void clearPictureFrameEntry();
    void clearDrawerREntry();
    // Gives the twelve dials of the right door their start configuration.
    void setDoorRDialsStart();
    // Lays the panel of lock `lock` (its id is that of its detail view): base picture, one
    // overlay or label per element showing its state, the element hotspots and the enter
    // hotspot. The catalogue entry of each panel view calls it after makeDetailView's common
    // steps. Panel 2194 lays nothing while "51btnSet" is 0 (the battery cover is the
    // catalogue's); panel 2098 lays only its picture once "13rangeOn" is 1. Ids that are no
    // lock do nothing.
    void makeLockPanel(int lock);
    // Empties the entry of a sequence lock (2058, 2073, 2090, 2159, 2172, 2194, 2208); the
    // views that start a fresh entry call it. Other ids do nothing.
    void clearLockEntry(int lock);

    // Every id given to playEvent, in order (read by the driver and the tests).
    std::vector<int> raisedEvents;

    // Symbol sets of the two letter locks.
    std::string letterSetA = "ACKLNOQRS";
    std::string letterSetB = "HIJKLMXYZ";
    // Lock states: 0 at creation (the right door's dials get their start configuration
    // at every set-up).
    std::array<int, 5> d00lightLetters{};
    std::array<int, 8> d01doorSwitches{};
    int d01pictureInput = 0, d01pictureCount = 0;
    std::array<int, 4> d10drwrLDials{};
    int d10drawerRInput = 0, d10drawerRCount = 0;
    int d13doorLInput = 0, d13doorLCount = 0;
    std::array<int, 4> d13rangeDials{};
    std::array<int, 5> d13doorRLSwitches{};
    std::array<int, 5> d13doorRRDials{};
    std::array<int, 5> d31btnLDials{};
    int d31btnRInput = 0, d31btnRCount = 0;
    int d32doorInput = 0, d32doorCount = 0;
    int d51drawerInput = 0, d51drawerCount = 0;
    int d61sideInput = 0, d61sideCount = 0;
    std::array<int, 4> d61doorLDigits{};
    std::array<int, 4> d61doorLDLetters{};
    std::array<int, 12> d61doorRDials{};
    std::array<int, 7> d61doorRDDials{};
    // (lock developers: further lock state goes here)
    // ==== end of events and locks ======================================================

protected:
    BXGame();

private:
    // Hotspots laid by setBtn/setBtn2 with their kinds, for driverView.
    std::vector<std::pair<loom::WeakRef<loom::Node>, int>> hotspotKinds_;
    void addHotspot(int kind, loom::Vec2 position, loom::Size size, int tag);
    void flashPressed(const std::string& pictureFile, const std::string& nodeName);
    // A room picture named after its file, lower-left corner at (x, 190), made "newRoom"
    // (the one before becomes "pastRoom"); returns the previous picture, if still there.
    loom::Ref<loom::Node> layRoomPicture(const std::string& file, float x, int zOrder);
};
