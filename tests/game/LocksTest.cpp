// The locks of the house, played at their panels: dials, letters, digits, switches, button
// sequences, picture frames and the parts slots; openings, wrong entries and what they reset.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "DetailCatalogue.h"
#include "GameHarness.h"
#include "Items.h"
#include "LockTags.h"
#include "loom/Label.h"
#include "loom/Sprite.h"
#include "registry/Ids.h"

namespace {

using Flags = std::vector<std::pair<const char*, int>>;

// The taps that turn dial i of a lock from 0 to counts[i].
std::vector<int> turns(int firstInput, std::initializer_list<int> counts) {
    // The tag moves on after each count, even a count of 0. With a first input of 10, {2, 0, 1}
    // gives the taps 10, 10, 12.
    std::vector<int> taps;
    int tag = firstInput;
    for (int count : counts) {
        taps.insert(taps.end(), static_cast<std::size_t>(count), tag);
        ++tag;
    }
    return taps;
}

// The taps that press the buttons of the digits given (the first button gives 1).
std::vector<int> presses(int firstInput, std::initializer_list<int> digits) {
    // Keeps the order of the digits, which matters for a sequence. With a first input of 10, {2,
    // 3, 1} gives the taps 11, 12, 10.
    std::vector<int> taps;
    for (int digit : digits) taps.push_back(firstInput + digit - 1);
    return taps;
}

// Adds the steps of a lock test to the game harness: seed flags, enter the game, open a panel
// directly, tap by tag, then read the result from the view, the stored keys or the current
// picture.
class Locks : public GameHarness {
protected:
    // The flags are seeded before the game is entered, so that they are already in the store when
    // it starts.
    BXGame& enterWith(const Flags& flags) {
        skipHowTo();
        for (const auto& [key, value] : flags) seed(key, value);
        return enterGame();
    }
    // The panel, built as its parent view's hotspot builds it.
    void openPanel(int lock) {
        // The panel is opened by a direct call, which spares a test the walk to the parent view.
        // One frame runs before the first tap.
        game().showLockPanel(lock);
        runFrames(1);
    }
    void tapAll(const std::vector<int>& tags) {
        for (int tag : tags) tapHotspot(tag);
    }
    // Looks through all the events the game has listed so far, not just the latest, so it tells
    // that an event came but not when.
    bool raised(int event) {
        const std::vector<int>& events = game().raisedEvents();
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    bool shows(std::string_view part) {
        // Kept in a local, as begin and end have to come from the same vector.
        const std::vector<std::string> parts = view().parts;
        return std::find(parts.begin(), parts.end(), part) != parts.end();
    }
    // The pictures of the children of the current picture named `node`, in laying order.
    std::vector<std::string> picturesOf(std::string_view node) {
        // Looks at direct children only and skips those that are not sprites. Several pictures can
        // share a node name, so back() is the one laid last, while comparing with a single-entry
        // list also proves that nothing else lies there under that name.
        std::vector<std::string> pictures;
        for (const auto& child : game().currentPicture()->children())
            if (auto* sprite = dynamic_cast<loom::Sprite*>(child.get()); sprite && sprite->name() == node)
                pictures.push_back(sprite->pictureName());
        return pictures;
    }
    std::string labelText(int tag) {
        for (const DriverLabel& label : view().labels)
            if (label.tag == tag) return label.text;
        // A missing label gives a text that names its tag, so the caller's comparison fails with a
        // readable message instead of an empty string.
        return "(no label " + std::to_string(tag) + ")";
    }
    loom::Rect hotspotRect(int tag) {
        for (const DriverHotspot& hotspot : view().hotspots)
            if (hotspot.tag == tag) return hotspot.rect;
        // Records the failure and goes on with an empty rectangle, so the remaining checks of the
        // case still run.
        ADD_FAILURE() << "no hotspot " << tag;
        return {};
    }
    // Selects the inventory entry with this picture name.
    void select(const std::string& picture) {
        const std::vector<std::string> carried = view().inventory;
        const auto found = std::find(carried.begin(), carried.end(), picture);
        // A failed assertion leaves this helper, not the test that called it; the test goes on
        // without the selection.
        ASSERT_NE(found, carried.end()) << picture;
        // The slot is the picture's position in the inventory. With p_parts1, p_parts3 and
        // p_parts4 carried, p_parts3 is in slot 1.
        tapSlot(static_cast<int>(found - carried.begin()));
        ASSERT_EQ(stringKey(keys::selectedParts), picture);
    }
};

constexpr const char* wrong = "It seems wrong";

// What a wrong entry leaves behind, and so what must be tapped next. With keeps the dials stay and
// the missing tap is enough; with empties the presses are dropped, and with switchesOff the
// switches go back to 0, so both need the whole entry again.
enum class Reset {
    keeps,
    empties,
    switchesOff
};

TEST_F(Locks, EveryLockOpensOnItsValueAndAnswersAWrongEntryByItsRule) {
    // Its tags, prerequisites, enter picture, flag and what follows are the lock's row; the
    // taps are the opening value as a player enters it.
    struct Case {
        int lock;
        Flags shown;               // what makes the panel take input
        // Turns are counted from the dial's starting value, not from 0. In doorRDials dial 3
        // starts at 3, so its two turns take it to 4 and then round to 0.
        std::vector<int> entered;  // turns of each dial from where it starts, or the buttons pressed
        Reset reset;
    };
    const Case cases[] = {
        {locks::lightPanel, {}, {1, 3, 5, 0, 2}, Reset::keeps},
        {locks::doorSwitches, {}, {1, 0, 1, 1, 0, 0, 1, 0}, Reset::switchesOff},
        {locks::drawerLDials, {}, {4, 2, 5, 1}, Reset::keeps},
        {locks::drawerRButtons, {}, {1, 2, 2, 1, 2, 1}, Reset::empties},
        {locks::doorLButtons, {}, {2, 3, 1, 3, 2}, Reset::empties},
        {locks::doorRLSwitches, {}, {0, 1, 1, 0, 1}, Reset::keeps},
        {locks::doorRRDials, {}, {3, 0, 4, 1, 2}, Reset::keeps},
        {locks::counterLDials, {}, {2, 0, 1, 2, 1}, Reset::keeps},
        {locks::counterRButtons, {}, {2, 3, 1, 3, 1, 2}, Reset::empties},
        {locks::doorKeypad, {{keys::k32PartsCorrect, 1}}, {8, 6, 4, 2, 9}, Reset::empties},
        {locks::drawerButtons, {{keys::k51btnSet, 1}}, {2, 1, 1, 2, 1}, Reset::empties},
        {locks::sideButtons, {}, {3, 1, 4, 2, 4, 1}, Reset::empties},
        {locks::doorLDigits, {}, {3, 5, 2, 4}, Reset::keeps},
        {locks::doorLDLetters, {}, {5, 1, 4, 3}, Reset::keeps},
        // The twelve dials start at 0 1 2 3 4 0 1 2 3 4 0 1.
        {locks::doorRDials, {}, {2, 3, 4, 2, 4, 3, 0, 0, 1, 1, 1, 1}, Reset::keeps},
        {locks::doorRDDials, {}, {1, 3, 0, 2, 2, 1, 3}, Reset::keeps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        const locks::LockRow& row = *locks::rowOf(c.lock);
        // Built from the row's conditions in their order; entries without a key are skipped. The
        // order matters because the last condition is the one held back until the second attempt.
        Flags needs;  // the wrong attempt withholds the last one
        for (const locks::Condition& need : row.needs)
            if (need.key) needs.emplace_back(need.key, need.value);
        const bool sequence = row.kind == locks::Kind::sequence;
        std::vector<int> taps;
        for (std::size_t i = 0; i < c.entered.size(); ++i) {
            // For a sequence, entered holds button numbers counted from 1; for the other kinds it
            // holds tap counts per element. {4, 2, 5, 1} on the dials of drawerLDials becomes
            // twelve taps, four of them on the first dial.
            if (sequence) taps.push_back(row.firstInput + c.entered[i] - 1);
            else taps.insert(taps.end(), static_cast<std::size_t>(c.entered[i]), row.firstInput + static_cast<int>(i));
        }
        freshStore();
        Flags before = c.shown;
        before.insert(before.end(), needs.begin(), needs.end());
        // Drops the last prerequisite, so the panel opens and takes input but the lock must still
        // refuse the right value.
        if (!needs.empty()) before.pop_back();
        enterWith(before);
        openPanel(c.lock);

        // Wrong: the right value while the prerequisite is missing, else one tap short.
        std::vector<int> attempt = taps;
        // Leaves the last element that gets a tap one step short. The light panel's {1, 3, 5, 0,
        // 2} makes eleven taps, of which the wrong attempt plays ten.
        if (needs.empty()) attempt.pop_back();
        tapAll(attempt);
        tapHotspot(row.enterTag);
        EXPECT_TRUE(shows(row.enterPicture));
        EXPECT_EQ(view().message, wrong);
        EXPECT_EQ(intKey(row.opensFlag), 0);
        EXPECT_TRUE(game().raisedEvents().empty());
        // Gives the aftermath of the wrong entry time to finish before the next tap. The
        // entrance's switch panel, for one, is laid again after a short delay.
        wait(0.2);

        // The prerequisite is set while the panel stays open, so the lock has to look at it when
        // enter is tapped and not just when the panel is built.
        if (!needs.empty()) seed(needs.back().first, needs.back().second);
        if (c.reset == Reset::keeps) {
            // Where a prerequisite was missing the dials already stand right, and enter alone must
            // open the lock. Otherwise the one tap left out before is made up here.
            if (needs.empty()) tapHotspot(taps.back());
        } else {
            tapAll(taps);
        }
        tapHotspot(row.enterTag);
        EXPECT_EQ(view().message, "");
        EXPECT_EQ(intKey(row.opensFlag), 1);
        // A row either raises an event or leads to a view. In the second case the view follows
        // after a pause, and lastTag then holds the view named in the row.
        if (row.event) {
            EXPECT_TRUE(raised(row.event));
        } else {
            EXPECT_EQ(intKey(keys::noTouch), 0);  // the pause does not block taps
            wait(1.0);
            EXPECT_EQ(intKey(keys::lastTag), row.view);
        }
    }
}

TEST_F(Locks, PanelsLayTheirPicturesOverlaysLabelsAndHotspots) {
    struct Case {
        int lock;
        Flags flags;
        const char* picture;
        // Just a sample of the rectangles; the hotspots count below covers the rest. The light
        // panel's 6 are five dials and the enter button, while the picture frames, the cooker and
        // the parts panel have 4 inputs and no enter.
        std::vector<std::pair<int, loom::Rect>> spots;              // some element and enter rectangles
        // The file names do not agree on the order of element and value: d10drwrL03.png is dial 3
        // at value 0, and so is d13range30.png. The node name ends in the element in both.
        std::vector<std::pair<const char*, const char*>> overlays;  // node, picture
        std::vector<std::pair<int, const char*>> labels;
        std::size_t hotspots;
    };
    const Case cases[] = {
        {locks::lightPanel, {}, "d00lightBtn.jpg", {{input(locks::lightPanel, 0), {{90, 310}, {94, 200}}}, {input(locks::lightPanel, 4), {{466, 310}, {94, 200}}}, {enterOf(locks::lightPanel), {{100, 150}, {450, 150}}}}, {}, {{labelOf(locks::lightPanel, 0), "A"}, {labelOf(locks::lightPanel, 4), "A"}}, 6},
        {locks::doorSwitches, {}, "d01doorBtn.jpg", {{input(locks::doorSwitches, 1), {{250, 430}, {110, 110}}}, {input(locks::doorSwitches, 7), {{250, 100}, {110, 110}}}, {enterOf(locks::doorSwitches), {{400, 100}, {150, 450}}}}, {{"d01door7", "d01door70.png"}}, {}, 9},
        {locks::pictureFrames, {}, "d01picture.jpg", {{input(locks::pictureFrames, 0), {{0, 320}, {320, 320}}}, {input(locks::pictureFrames, 3), {{320, 0}, {320, 320}}}}, {}, {}, 4},
        {locks::drawerLDials, {}, "d10drawerL_Btn.jpg", {{input(locks::drawerLDials, 3), {{320, 180}, {220, 180}}}, {enterOf(locks::drawerLDials), {{100, 70}, {450, 110}}}}, {{"d10drwrL3", "d10drwrL03.png"}}, {}, 5},
        {locks::cookerDials, {}, "d13range.jpg", {{input(locks::cookerDials, 3), {{480, 0}, {160, 200}}}}, {{"d13range3", "d13range30.png"}}, {}, 4},
        {locks::cookerDials, {{keys::k13rangeOn, 1}}, "d13range.jpg", {}, {}, {}, 0},
        {locks::doorRLSwitches, {}, "d13doorR_L_btn.jpg", {{input(locks::doorRLSwitches, 4), {{460, 300}, {90, 150}}}}, {{"d13doorRL4", "d13doorRL04.png"}}, {}, 6},
        {locks::doorRRDials, {}, "d13doorR_R_btn.jpg", {{input(locks::doorRRDials, 1), {{255, 360}, {110, 80}}}, {input(locks::doorRRDials, 4), {{145, 120}, {110, 80}}}}, {{"d13doorRR1", "d13doorRR01.png"}}, {}, 6},
        {locks::counterLDials, {}, "d31btnL.jpg", {{input(locks::counterLDials, 4), {{422, 250}, {68, 250}}}}, {{"d31btnL4", "d31btnL40.png"}}, {}, 6},
        {locks::counterRButtons, {}, "d31btnR.jpg", {{input(locks::counterRButtons, 2), {{150, 120}, {200, 130}}}, {enterOf(locks::counterRButtons), {{350, 100}, {150, 450}}}}, {}, {}, 4},
        {locks::doorKeypad, {}, "d32doorBtn0.jpg", {}, {}, {}, 0},
        {locks::doorKeypad, {{keys::k32PartsCorrect, 1}}, "d32doorBtn1.jpg", {{input(locks::doorKeypad, 8), {{370, 230}, {100, 100}}}, {enterOf(locks::doorKeypad), {{100, 100}, {450, 100}}}}, {}, {}, 10},
        {locks::partsPanel, {{keys::d32P2, 4}}, "d32doorParts0.jpg", {{input(locks::partsPanel, 2), {{0, 0}, {320, 240}}}}, {{"d32P0", "d32P00.png"}, {"d32P2", "d32P24.png"}}, {}, 4},
        {locks::drawerButtons, {{keys::k51btnSet, 1}}, "d51drawerBtn1.jpg", {{input(locks::drawerButtons, 1), {{320, 260}, {220, 300}}}, {enterOf(locks::drawerButtons), {{100, 50}, {450, 210}}}}, {}, {}, 3},
        {locks::sideButtons, {}, "d61sideBtn.jpg", {{input(locks::sideButtons, 3), {{320, 220}, {150, 150}}}}, {}, {}, 5},
        {locks::doorLDigits, {}, "d61doorL_Btn.jpg", {{input(locks::doorLDigits, 3), {{200, 109}, {140, 107}}}, {enterOf(locks::doorLDigits), {{370, 50}, {180, 500}}}}, {}, {{labelOf(locks::doorLDigits, 0), "0"}, {labelOf(locks::doorLDigits, 3), "0"}}, 5},
        {locks::doorLDLetters, {}, "d61doorLD_btn.jpg", {{input(locks::doorLDLetters, 3), {{406, 310}, {92, 200}}}}, {}, {{labelOf(locks::doorLDLetters, 0), "H"}}, 5},
        {locks::doorRDials, {}, "d61doorR_btn.jpg", {{input(locks::doorRDials, 11), {{359, 199}, {77, 77}}}}, {{"d61doorR0", "d61doorR0_0.png"}, {"d61doorR11", "d61doorR11_1.png"}}, {}, 13},
        {locks::doorRDDials, {}, "d61doorRD_btn.jpg", {{input(locks::doorRDDials, 2), {{360, 380}, {90, 90}}}, {input(locks::doorRDDials, 3), {{135, 290}, {90, 90}}}, {input(locks::doorRDDials, 6), {{405, 290}, {90, 90}}}}, {{"d61doorRD6", "d61doorRD60.png"}}, {}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        freshStore();
        enterWith(c.flags);
        openPanel(c.lock);
        const DriverView shown = view();
        EXPECT_EQ(shown.picture, c.picture);
        EXPECT_EQ(shown.hotspots.size(), c.hotspots);
        for (const DriverHotspot& hotspot : shown.hotspots) EXPECT_EQ(hotspot.kind, hotspot_kind::lock);
        for (const auto& [tag, rect] : c.spots) {
            SCOPED_TRACE(tag);
            const loom::Rect laid = hotspotRect(tag);
            EXPECT_NEAR(laid.origin.x, rect.origin.x, 0.01);
            EXPECT_NEAR(laid.origin.y, rect.origin.y, 0.01);
            EXPECT_NEAR(laid.size.width, rect.size.width, 0.01);
            EXPECT_NEAR(laid.size.height, rect.size.height, 0.01);
        }
        // Comparing with a single picture means that a second one laid under the same node name
        // fails the case as well.
        for (const auto& [node, picture] : c.overlays) EXPECT_EQ(picturesOf(node), std::vector<std::string>{picture});
        for (const auto& [tag, text] : c.labels) EXPECT_EQ(labelText(tag), text);
    }
}

TEST_F(Locks, ThePanelOfTheDrawerButtonsWaitsForItsBattery) {
    enterWith({});
    // Puts a known picture up first. Without k51btnSet, makeLockPanel must leave that picture in
    // place and lay no hotspots, which could not be told apart without a known start.
    game().updateBaseView("d51drawer0");
    game().makeLockPanel(locks::drawerButtons);
    EXPECT_EQ(view().picture, "d51drawer0.jpg");
    EXPECT_TRUE(view().hotspots.empty());
}

TEST_F(Locks, DialsShowEachStepAndComeRoundAgain) {
    struct Case {
        int lock, input, label;  // label 0: the dial shows an overlay
        const char* node;
        // Apart from doorRDials, each list ends on the value the dial started with, so the last
        // tap proves that it comes round. Dial 3 of doorRDials starts at 3 and is followed past
        // its highest value, 4, to 0 and 1.
        std::vector<const char*> shown;  // after 1, 2, ... taps
    };
    const Case cases[] = {
        {locks::lightPanel, input(locks::lightPanel, 0), labelOf(locks::lightPanel, 0), nullptr, {"C", "K", "L", "N", "O", "Q", "R", "S", "A"}},
        {locks::doorLDLetters, input(locks::doorLDLetters, 3), labelOf(locks::doorLDLetters, 3), nullptr, {"I", "J", "K", "L", "M", "X", "Y", "Z", "H"}},
        {locks::doorLDigits, input(locks::doorLDigits, 1), labelOf(locks::doorLDigits, 1), nullptr, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}},
        {locks::drawerLDials, input(locks::drawerLDials, 1), 0, "d10drwrL1", {"d10drwrL11.png", "d10drwrL21.png", "d10drwrL31.png", "d10drwrL41.png", "d10drwrL51.png", "d10drwrL01.png"}},
        {locks::doorRLSwitches, input(locks::doorRLSwitches, 2), 0, "d13doorRL2", {"d13doorRL12.png", "d13doorRL02.png"}},
        {locks::doorRDials, input(locks::doorRDials, 3), 0, "d61doorR3", {"d61doorR3_4.png", "d61doorR3_0.png", "d61doorR3_1.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        freshStore();
        enterWith({});
        openPanel(c.lock);
        // Throws away the sounds made so far, so that the later check counts one beep for each tap
        // and nothing else.
        takeSounds();
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE(i + 1);
            tapHotspot(c.input);
            if (c.label) EXPECT_EQ(labelText(c.label), c.shown[i]);
            else EXPECT_EQ(picturesOf(c.node), std::vector<std::string>{c.shown[i]});
        }
        EXPECT_EQ(takeSounds(), std::vector<std::string>(c.shown.size(), "play ElectronicBeep.mp3"));
        // Leaving the panel keeps the dial where it is.
        game().makeDetailView(detail_id::tapedBox);
        openPanel(c.lock);
        if (c.label) EXPECT_EQ(labelText(c.label), c.shown.back());
        else EXPECT_EQ(picturesOf(c.node), std::vector<std::string>{c.shown.back()});
    }
}

TEST_F(Locks, LockTapsPassTheGateAndClearTheMessageBar) {
    enterWith({});
    openPanel(locks::counterLDials);
    // Puts a message in the bar first; without it the empty message after the tap would prove
    // nothing.
    game().makeText("old", "old");
    tapHotspot(input(locks::counterLDials, 0));
    EXPECT_EQ(view().message, "");
    EXPECT_EQ(intKey(keys::touchCnt), 1);
    EXPECT_EQ(picturesOf("d31btnL0"), std::vector<std::string>{"d31btnL01.png"});

    // Either key set to 1 must stop a tap before it is counted and before the dial moves, so
    // touchCnt and the dial both stay at 1.
    for (const char* gate : {keys::noTouch, keys::isModalPartsShow}) {
        SCOPED_TRACE(gate);
        seed(gate, 1);
        tapHotspot(input(locks::counterLDials, 0));
        // Lifted again at once, so that the next round tests its own gate alone.
        seed(gate, 0);
        EXPECT_EQ(intKey(keys::touchCnt), 1);
        EXPECT_EQ(game().lockState(locks::counterLDials).elements[0], 1);
    }

    // A kind-2001 hotspot without a lock meaning counts the tap and does nothing else.
    game().setBtn2(hotspot_kind::lock, 0, 560, 80, 80, labelOf(locks::lightPanel, 0));
    tapHotspot(labelOf(locks::lightPanel, 0));
    EXPECT_EQ(intKey(keys::touchCnt), 2);
    EXPECT_EQ(view().picture, "d31btnL.jpg");
}

TEST_F(Locks, SwitchPanelOfTheEntranceTurnsEverySwitchOffAfterAWrongEntry) {
    useLanguage(loom::Language::japanese);
    enterWith({});
    openPanel(locks::doorSwitches);
    // Switches 0, 2 and 3 are part of the right setting, but that also needs switch 6, so this
    // entry is refused.
    tapAll({input(locks::doorSwitches, 0), input(locks::doorSwitches, 2), input(locks::doorSwitches, 3)});
    tapHotspot(enterOf(locks::doorSwitches));
    EXPECT_EQ(view().message, "違うようだ");
    // The stored switches are cleared at once, while the panel still shows them on until it is
    // laid again. A tap in between would meet the cleared state.
    EXPECT_EQ(game().lockState(locks::doorSwitches).elements, (std::array<int, 12>{}));
    // Held weakly so that the test does not keep the old picture alive; once it has expired, the
    // panel really was built anew and not just repainted.
    const loom::WeakRef<loom::Node> enteredOn = game().currentPicture();
    EXPECT_EQ(picturesOf("d01door0"), std::vector<std::string>{"d01door01.png"});  // not yet redrawn

    wait(0.1);
    EXPECT_TRUE(enteredOn.expired());
    EXPECT_EQ(view().picture, "d01doorBtn.jpg");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(picturesOf("d01door" + std::to_string(i)), std::vector<std::string>{"d01door" + std::to_string(i) + "0.png"});
    // The rebuilt panel must keep the message, or the player would see it for a tenth of a second
    // only.
    EXPECT_EQ(view().message, "違うようだ");

    // A wrong entry just before leaving does not bring the panel back.
    tapHotspot(input(locks::doorSwitches, 0));
    tapHotspot(enterOf(locks::doorSwitches));
    tapButton(backTag);
    // Much longer than the delay of the redraw, so a redraw still pending after the back button
    // would show up here.
    wait(0.5);
    EXPECT_EQ(game().viewKind(), ViewKind::main);
    EXPECT_NE(view().picture, "d01doorBtn.jpg");
}

TEST_F(Locks, PictureFramesOpenOnTheirFifthTapAndOnlyAfterAFreshStart) {
    enterWith({});
    openPanel(locks::pictureFrames);
    takeSounds();
    for (int frame : {1, 4, 3, 3}) tapHotspot(locks::pictureFrames + frame);
    EXPECT_EQ(takeSounds(), std::vector<std::string>(4, "play moveFrame01.mp3"));
    // Node and picture count the frames from 0, so frame 3, tapped last, is number 2 in both.
    EXPECT_EQ(picturesOf("d01pictureDw2").back(), "d01picture2.jpg");
    tapHotspot(input(locks::pictureFrames, 1));  // five taps, 1 4 3 3 2: not the sequence
    // There is no enter button, so a wrong fifth tap passes in silence and gives no message.
    EXPECT_EQ(view().message, "");
    EXPECT_EQ(intKey(keys::k01pictureUnlock), 0);

    // Further taps count on and cannot open, not even with the right five.
    for (int frame : {3, 1, 4, 2, 2}) tapHotspot(locks::pictureFrames + frame);
    EXPECT_EQ(intKey(keys::k01pictureUnlock), 0);

    // Looking at the wall with the frames again starts a fresh entry.
    game().placeAt(0, 3);
    // Building the main view at this wall is what clears the entry; without it the next taps would
    // still be counted on from the ten before.
    game().makeMainView();
    openPanel(locks::pictureFrames);
    for (int frame : {3, 1, 4, 2}) tapHotspot(locks::pictureFrames + frame);
    EXPECT_EQ(intKey(keys::k01pictureUnlock), 0);
    // The first four right taps have left the flag at 0, and the fifth, frame 2 once more, sets it
    // with no further step.
    tapHotspot(input(locks::pictureFrames, 1));
    EXPECT_EQ(intKey(keys::k01pictureUnlock), 1);
    wait(1.0);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::movedPicture);

    // Once open, any frame leads straight to the moved picture.
    openPanel(locks::pictureFrames);
    tapHotspot(input(locks::pictureFrames, 2));
    EXPECT_EQ(intKey(keys::lastTag), detail_id::movedPicture);
}

TEST_F(Locks, CookerOpensAtTheCompletingStepOnlyWhileItsDoorIsOpen) {
    enterWith({});
    openPanel(locks::cookerDials);
    takeSounds();
    // These are the right values, reached by 6 + 1 + 3 + 7 = 17 taps, with one sound for each. The
    // cooker still stays off because k13doorRROpen is not set.
    tapAll(turns(firstInput(locks::cookerDials), {6, 1, 3, 7}));
    EXPECT_EQ(takeSounds(), std::vector<std::string>(17, "play DialTurn.mp3"));
    EXPECT_EQ(intKey(keys::k13rangeOn), 0);
    EXPECT_EQ(picturesOf("d13range3"), std::vector<std::string>{"d13range37.png"});

    // Right values set before the door opened: one step away and round again is needed.
    seed(keys::k13doorRROpen, 1);
    // Dial 0 stands at 6, and seven taps carry it past 7 and round to 5. The next tap brings it
    // back to 6, and that step completes the setting with the door now open.
    tapAll(turns(firstInput(locks::cookerDials), {7}));
    EXPECT_EQ(intKey(keys::k13rangeOn), 0);
    tapHotspot(input(locks::cookerDials, 0));
    EXPECT_EQ(intKey(keys::k13rangeOn), 1);
    EXPECT_EQ(view().message, "");
    wait(1.0);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::cookerOn);
}

TEST_F(Locks, EnteringAnOpenDrawerLockShowsItsOpenedView) {
    const std::pair<int, std::pair<const char*, int>> cases[] = {
        {locks::drawerRButtons, {keys::k10ROpen, detail_id::rightDrawerOpen}},
        {locks::doorLButtons, {keys::k13doorLOpen, detail_id::leftCupboardRightOpen}},
    };
    for (const auto& [lock, opened] : cases) {
        SCOPED_TRACE(lock);
        freshStore();
        enterWith({{opened.first, 1}});
        openPanel(lock);
        takeSounds();
        // Enter is tapped without any press before it. The flag that is already set leads to the
        // opened view, and the empty entry must not be refused.
        tapHotspot(lock == locks::drawerRButtons ? enterOf(locks::drawerRButtons) : enterOf(locks::doorLButtons));
        EXPECT_EQ(intKey(keys::lastTag), opened.second);
        EXPECT_FALSE(played(takeSounds(), "play ElectronicBeep.mp3"));  // no press
        EXPECT_EQ(view().message, "");
    }
}

// The counter's right buttons and the door keypad start a fresh entry only after a wrong one.
TEST_F(Locks, SequencesWithoutAFreshStartKeepTheirPressesWhenThePanelIsLeft) {
    struct Case {
        int lock;
        Flags flags;
        // Together the two halves make the full sequence: 2 3 1 and 3 1 2 for the counter, 8 6 4
        // and 2 9 for the keypad. The lock opens only if the first half survives leaving the
        // panel.
        std::vector<int> before, after;  // presses before leaving and after coming back
        // The counter numbers its pressed pictures from 0 and the keypad from 1, so button 2 shows
        // d31btnRDw1 and digit 8 shows d32doorBtnPushDw8.
        const char* pressed;             // shown by the first press
        int parent, enter;
        const char* opens;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {locks::counterRButtons, {}, presses(firstInput(locks::counterRButtons), {2, 3, 1}), presses(firstInput(locks::counterRButtons), {3, 1, 2}), "d31btnRDw1", detail_id::counterDoors, enterOf(locks::counterRButtons), keys::k31RUnlock},
        {locks::doorKeypad, {{keys::k32PartsCorrect, 1}, {keys::memo2Burn, 1}}, presses(firstInput(locks::doorKeypad), {8, 6, 4}), presses(firstInput(locks::doorKeypad), {2, 9}),
         "d32doorBtnPushDw8", detail_id::exitDoor, enterOf(locks::doorKeypad), keys::k32Clear},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        freshStore();
        enterWith(c.flags);
        openPanel(c.lock);
        // The first press is tapped apart from the others so that its pressed picture can be
        // checked before more are laid.
        tapHotspot(c.before.front());
        EXPECT_TRUE(shows(c.pressed));
        tapAll({c.before.begin() + 1, c.before.end()});
        tapButton(backTag);
        wait(0.2);
        EXPECT_EQ(intKey(keys::lastTag), c.parent);
        openPanel(c.lock);
        tapAll(c.after);
        tapHotspot(c.enter);
        EXPECT_EQ(intKey(c.opens), 1);
    }
}

TEST_F(Locks, LongEntriesNeverOpenAndNeverOverflow) {
    enterWith({{keys::k32PartsCorrect, 1}, {keys::memo2Burn, 1}});
    openPanel(locks::doorKeypad);
    // Element 8 is the digit 9, since the keypad's buttons start at 1.
    for (int i = 0; i < 40; ++i) tapHotspot(input(locks::doorKeypad, 8));  // far more digits than an int holds
    // The right digits at the end of a long entry must not open the door: the entry is judged as a
    // whole and not by its last five presses.
    tapAll(presses(firstInput(locks::doorKeypad), {8, 6, 4, 2, 9}));
    tapHotspot(enterOf(locks::doorKeypad));
    EXPECT_EQ(view().message, wrong);
    EXPECT_EQ(intKey(keys::k32Clear), 0);
    // The refusal above has emptied the entry, so the same five digits now stand alone and open
    // the door.
    tapAll(presses(firstInput(locks::doorKeypad), {8, 6, 4, 2, 9}));
    tapHotspot(enterOf(locks::doorKeypad));
    EXPECT_EQ(intKey(keys::k32Clear), 1);
}

TEST_F(Locks, TheNumberOnTheRevealedMemoOpensTheDoorKeypad) {
    const items::Description* memo = items::descriptionOf(keys::itemMemo3);
    ASSERT_NE(memo, nullptr);
    enterWith({{keys::k32PartsCorrect, 1}, {keys::memo2Burn, 1}});
    openPanel(locks::doorKeypad);
    // Taps the digits 1 to 9 of the English text in the order they appear and passes over
    // everything else. The text and the keypad's value must therefore change together, and any
    // further digit in the text would be tapped as well.
    for (const char* text = memo->en; *text; ++text)
        if (*text >= '1' && *text <= '9') tapHotspot(locks::doorKeypad + (*text - '0'));
    tapHotspot(enterOf(locks::doorKeypad));
    EXPECT_EQ(intKey(keys::k32Clear), 1);
}

// Starts with the four parts carried, empty slots and the parts panel open. The inventory is
// seeded before the game is entered.
class PartsPanel : public Locks {
protected:
    void SetUp() override {
        Locks::SetUp();
        seedInventory({"p_parts1.png", "p_parts2.png", "p_parts3.png", "p_parts4.png"});
        enterWith({});
        openPanel(locks::partsPanel);
    }
    // Selects the part and taps the slot. If the slot is taken, the tap takes out the part that is
    // there and the selected one stays in the inventory.
    void place(int part, int slot) {
        select("p_parts" + std::to_string(part) + ".png");
        tapHotspot(input(locks::partsPanel, 0) + slot);
    }
    // Reads the slots from the stored keys, not from the picture. Each value is the number of the
    // part held, with 0 for an empty slot, so part 2 in slot 1 reads {0, 2, 0, 0}.
    std::array<int, 4> slots() {
        std::array<int, 4> held{};
        for (std::size_t i = 0; i < held.size(); ++i) held[i] = intKey(keys::d32Slots[i]);
        return held;
    }
};

TEST_F(PartsPanel, PartsGoInAndComeBackOut) {
    takeSounds();
    place(2, 1);
    EXPECT_EQ(slots(), (std::array<int, 4>{0, 2, 0, 0}));
    EXPECT_TRUE(played(takeSounds(), "play BatteryInset.mp3"));
    EXPECT_EQ(view().inventory, (std::vector<std::string>{"p_parts1.png", "p_parts3.png", "p_parts4.png"}));
    EXPECT_EQ(stringKey(keys::selectedParts), "");
    // The part is laid over the picture of the empty slot, and both carry the slot's node name. A
    // panel built with the slot already filled shows the part's picture alone, as the layout test
    // expects for part 4 in slot 2.
    EXPECT_EQ(picturesOf("d32P1"), (std::vector<std::string>{"d32P10.png", "d32P12.png"}));

    // An occupied slot gives its part back, even with another part selected.
    select("p_parts3.png");
    tapHotspot(input(locks::partsPanel, 1));
    EXPECT_EQ(slots(), (std::array<int, 4>{}));
    // The part comes back at the end of the inventory, not at its old place, and the selected
    // p_parts3 has stayed where it was.
    EXPECT_EQ(view().inventory, (std::vector<std::string>{"p_parts1.png", "p_parts3.png", "p_parts4.png", "p_parts2.png"}));
    EXPECT_EQ(stringKey(keys::selectedParts), "");
    EXPECT_EQ(picturesOf("d32P1"), std::vector<std::string>{"d32P10.png"});

    // Nothing or something else selected: an empty slot stays empty.
    tapHotspot(input(locks::partsPanel, 2));
    // The knife is carried as well, so that something that is no part can be selected.
    seedInventory({"p_parts1.png", "p_parts3.png", "p_parts4.png", "p_parts2.png", "p_knife.png"});
    select("p_knife.png");
    tapHotspot(input(locks::partsPanel, 2));
    EXPECT_EQ(slots(), (std::array<int, 4>{}));
    EXPECT_EQ(view().message, "");
    EXPECT_TRUE(game().raisedEvents().empty());
}

TEST_F(PartsPanel, APartStaysInItsSlotWhileTheInventoryIsFull) {
    place(4, 0);
    // Six entries fill the inventory. Part 4 has to remain in its slot, as taking it out with no
    // room to carry it would lose it.
    seedInventory({"p_parts1.png", "p_parts2.png", "p_parts3.png", "p_knife.png", "p_pot.png", "p_water.png"});
    tapHotspot(input(locks::partsPanel, 0));
    EXPECT_EQ(slots(), (std::array<int, 4>{4, 0, 0, 0}));
    EXPECT_EQ(view().inventory.size(), 6u);
    EXPECT_NE(view().message, "");  // the inventory's refusal
    EXPECT_EQ(picturesOf("d32P0"), (std::vector<std::string>{"d32P00.png", "d32P04.png"}));
}

TEST_F(PartsPanel, TheRightFourPartsStartTheKeypad) {
    place(3, 0);
    place(1, 1);
    place(2, 2);
    place(4, 3);
    // All four slots are filled, but in the order 3 1 2 4, which is not the right one. Filling the
    // panel is not enough to raise the event.
    EXPECT_TRUE(game().raisedEvents().empty());
    tapHotspot(input(locks::partsPanel, 2));  // _parts2 back out
    place(2, 3);                              // slot 3 is taken: _parts4 comes back instead
    EXPECT_EQ(slots(), (std::array<int, 4>{3, 1, 0, 0}));
    place(4, 2);
    // Completes 3 1 4 2. The event comes with this placement, as the panel has no enter button,
    // and the exact list shows that it was raised once.
    place(2, 3);
    EXPECT_EQ(game().raisedEvents(), std::vector<int>{events::partsPanelComplete});
    EXPECT_TRUE(view().inventory.empty());
}

TEST_F(Locks, DialsStartAfreshAtEverySetUp) {
    enterWith({});
    openPanel(locks::doorRDials);
    tapAll({input(locks::doorRDials, 0), input(locks::doorRDials, 11)});
    openPanel(locks::drawerLDials);
    tapHotspot(input(locks::drawerLDials, 0));
    // Entering the game a second time sets the dials up again, so both locks must lose the turns
    // made above.
    enterGame();
    // The twelve dials start at their index modulo 5, so dial 11 starts at 1. The other lock has
    // four dials, and its unused elements stay 0.
    EXPECT_EQ(game().lockState(locks::doorRDials).elements, (std::array<int, 12>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(game().lockState(locks::drawerLDials).elements, (std::array<int, 12>{}));
    openPanel(locks::doorRDials);
    EXPECT_EQ(picturesOf("d61doorR11"), std::vector<std::string>{"d61doorR11_1.png"});
}

TEST_F(Locks, SequenceButtonsBeepAndFlashTheirOwnPressedPicture) {
    struct Case {
        int lock;
        Flags flags;  // what makes the panel take input
        int firstInput, buttons;
        const char* press;  // the pressed pictures are press + i
        // The keypad's pictures start at 1 and those of the other locks at 0. Adding the button's
        // index gives the number used in both the picture and the node name.
        int firstPicture;   // i of the first button
    };
    const Case cases[] = {
        {locks::drawerRButtons, {}, input(locks::drawerRButtons, 0), 2, "d10drawerR_BtnEnt", 0},
        {locks::doorLButtons, {}, input(locks::doorLButtons, 0), 3, "d13doorL_Enter", 0},
        {locks::counterRButtons, {}, input(locks::counterRButtons, 0), 3, "d31btnR", 0},
        {locks::doorKeypad, {{keys::k32PartsCorrect, 1}}, input(locks::doorKeypad, 0), 9, "d32doorBtnPush", 1},
        {locks::drawerButtons, {{keys::k51btnSet, 1}}, input(locks::drawerButtons, 0), 2, "d51drawerBtnEnt", 0},
        {locks::sideButtons, {}, input(locks::sideButtons, 0), 4, "d61sideBtnPush", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        freshStore();
        enterWith(c.flags);
        openPanel(c.lock);
        for (int button = 0; button < c.buttons; ++button) {
            SCOPED_TRACE(button);
            takeSounds();
            tapHotspot(c.firstInput + button);
            EXPECT_EQ(takeSounds(), std::vector<std::string>{"play ElectronicBeep.mp3"});
            const std::string pressed = c.press + std::to_string(c.firstPicture + button);
            // The node has Dw before its number and the picture does not: the keypad's first
            // button lays d32doorBtnPush1.png under d32doorBtnPushDw1.
            const std::string node = std::string(c.press) + "Dw" + std::to_string(c.firstPicture + button);
            EXPECT_EQ(picturesOf(node), std::vector<std::string>{pressed + ".png"});
            // A tenth of a second is enough for the pressed picture to be taken away again, so it
            // does not pile up under the next press.
            wait(0.1);
            EXPECT_TRUE(picturesOf(node).empty());
        }
    }
}

TEST_F(Locks, AnOpenedViewFollowsAPauseWithItsSoundAndTapsGoOnMeanwhile) {
    enterWith({});
    openPanel(locks::counterLDials);
    tapAll(turns(firstInput(locks::counterLDials), {2, 0, 1, 2, 1}));
    tapHotspot(enterOf(locks::counterLDials));
    // The flag is set as soon as enter is tapped, while the sound and the opened view are still to
    // come.
    ASSERT_EQ(intKey(keys::k31LUnlock), 1);
    takeSounds();
    // Stops two frames short of the sound's time and then goes two frames on, which pins the sound
    // to about 0.1 seconds without depending on the exact frame.
    wait(0.1 - 2 * frame);
    EXPECT_TRUE(takeSounds().empty());
    wait(2 * frame);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"play button25.mp3"});
    // Not locked in the pause: a dial still turns (from 2 round to 0).
    EXPECT_EQ(intKey(keys::noTouch), 0);
    tapHotspot(input(locks::counterLDials, 0));
    EXPECT_EQ(game().lockState(locks::counterLDials).elements[0], 0);
    // The same bracketing for the view: the panel is still up here, and two frames later the
    // opened view has taken over.
    wait(0.9 - 4 * frame);
    EXPECT_EQ(view().picture, "d31btnL.jpg");
    wait(2 * frame);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::counterLeftOpen);
    EXPECT_EQ(intKey(keys::noTouch), 0);
}

TEST_F(Locks, LetterAndDigitLabelsSitOnTheirDialsInWhite) {
    struct Case {
        int lock, firstLabel, labels;
        // The steps may be negative or 0. The digits of doorLDigits run downwards, so label 3 is
        // at x 259 and y 479 - 3 · 107 = 158.
        float x, y, stepX, stepY;  // label i at (x + i·stepX, y + i·stepY)
        float size;
    };
    const Case cases[] = {
        {locks::lightPanel, labelOf(locks::lightPanel, 0), 5, 130, 410, 94, 0, 80},
        {locks::doorLDigits, labelOf(locks::doorLDigits, 0), 4, 259, 479, 0, -107, 60},
        {locks::doorLDLetters, labelOf(locks::doorLDLetters, 0), 4, 180, 407, 92, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        freshStore();
        enterWith({});
        openPanel(c.lock);
        for (int i = 0; i < c.labels; ++i) {
            SCOPED_TRACE(i);
            loom::Ref<loom::Label> label;
            for (const auto& child : game().currentPicture()->children())
                if (auto found = std::dynamic_pointer_cast<loom::Label>(child); found && found->tag() == c.firstLabel + i) label = found;
            // Asserted because the label is dereferenced below; with no match for the tag the
            // reference would still be empty.
            ASSERT_TRUE(label);
            // Dividing by scaleRev turns the position back into the layout's units, in which the
            // table is written.
            EXPECT_NEAR(label->position().x / scaleRev, c.x + static_cast<float>(i) * c.stepX, 0.01f);
            EXPECT_NEAR(label->position().y / scaleRev, c.y + static_cast<float>(i) * c.stepY, 0.01f);
            // The font size is allowed to be off by a whole unit, unlike the position, which must
            // match to a hundredth.
            EXPECT_NEAR(label->fontSize() / scaleRev, c.size, 1.0f);
            EXPECT_EQ(label->color(), loom::colors::white);
        }
    }
}

}  // namespace
