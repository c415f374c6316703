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
#include "loom/Label.h"
#include "loom/Sprite.h"

namespace {

using Flags = std::vector<std::pair<const char*, int>>;

// The taps that turn dial i of a lock from 0 to counts[i].
std::vector<int> turns(int firstInput, std::initializer_list<int> counts) {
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
    std::vector<int> taps;
    for (int digit : digits) taps.push_back(firstInput + digit - 1);
    return taps;
}

class Locks : public GameHarness {
protected:
    BXGame& enterWith(const Flags& flags) {
        skipHowTo();
        for (const auto& [key, value] : flags) seed(key, value);
        return enterGame();
    }
    // The panel, built as its parent view's hotspot builds it.
    void openPanel(int lock) {
        game().showLockPanel(lock);
        runFrames(1);
    }
    void tapAll(const std::vector<int>& tags) {
        for (int tag : tags) tapHotspot(tag);
    }
    bool raised(int event) {
        const std::vector<int>& events = game().raisedEvents;
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    bool shows(std::string_view part) {
        const std::vector<std::string> parts = view().parts;
        return std::find(parts.begin(), parts.end(), part) != parts.end();
    }
    // The pictures of the children of the current picture named `node`, in laying order.
    std::vector<std::string> picturesOf(std::string_view node) {
        std::vector<std::string> pictures;
        for (const auto& child : game().currentPicture()->children())
            if (auto* sprite = dynamic_cast<loom::Sprite*>(child.get()); sprite && sprite->name() == node)
                pictures.push_back(sprite->pictureName());
        return pictures;
    }
    std::string labelText(int tag) {
        for (const DriverLabel& label : view().labels)
            if (label.tag == tag) return label.text;
        return "(no label " + std::to_string(tag) + ")";
    }
    loom::Rect hotspotRect(int tag) {
        for (const DriverHotspot& hotspot : view().hotspots)
            if (hotspot.tag == tag) return hotspot.rect;
        ADD_FAILURE() << "no hotspot " << tag;
        return {};
    }
    // Selects the inventory entry with this picture name.
    void select(const std::string& picture) {
        const std::vector<std::string> carried = view().inventory;
        const auto found = std::find(carried.begin(), carried.end(), picture);
        ASSERT_NE(found, carried.end()) << picture;
        tapSlot(static_cast<int>(found - carried.begin()));
        ASSERT_EQ(stringKey(keys::selectedParts), picture);
    }
};

constexpr const char* wrong = "It seems wrong";

enum class Reset {
    keeps,
    empties,
    switchesOff
};

TEST_F(Locks, EveryLockOpensOnItsValueAndAnswersAWrongEntryByItsRule) {
    struct Case {
        int lock;
        Flags shown;  // what makes the panel take input
        Flags needs;  // the prerequisite; the wrong attempt withholds its last flag
        std::vector<int> taps;
        int enter;
        const char* press;  // the enter button's pressed picture
        const char* opens;
        int event, view;
        Reset reset;
    };
    const Case cases[] = {
        {2029, {}, {{keys::k00tapeCut, 1}}, turns(2030, {1, 3, 5, 0, 2}), 2040, "d00lightBtnPush", keys::k01lightOn, 3003, 0, Reset::keeps},
        {2044, {}, {{keys::k01lightOn, 1}}, turns(2045, {1, 0, 1, 1, 0, 0, 1, 0}), 2053, "d01doorBtnPush", keys::k01Open, 3004, 0, Reset::switchesOff},
        {2065, {}, {{keys::k13cocoaSet, 2}}, turns(2066, {4, 2, 5, 1}), 2070, "d10drwrLEnt", keys::k10LOpen, 0, 2071, Reset::keeps},
        {2073, {}, {{keys::k13doorLOpen, 1}}, presses(2074, {1, 2, 2, 1, 2, 1}), 2076, "d10drawerR_BtnEnt", keys::k10ROpen, 0, 2077, Reset::empties},
        {2090, {}, {}, presses(2091, {2, 3, 1, 3, 2}), 2094, "d13doorL_Enter", keys::k13doorLOpen, 0, 2095, Reset::empties},
        {2124, {}, {}, turns(2125, {0, 1, 1, 0, 1}), 2130, "d13doorR_L_btnEnt", keys::k13doorRLOpen, 0, 2131, Reset::keeps},
        {2132, {}, {{keys::k11StoveOn, 1}}, turns(2133, {3, 0, 4, 1, 2}), 2138, "d13doorRREnt", keys::k13doorRROpen, 0, 2139, Reset::keeps},
        {2151, {}, {}, turns(2152, {2, 0, 1, 2, 1}), 2157, "d31btnL_enter", keys::k31LUnlock, 0, 2158, Reset::keeps},
        {2159, {}, {}, presses(2160, {2, 3, 1, 3, 1, 2}), 2163, "d31btnR_enter", keys::k31RUnlock, 0, 2164, Reset::empties},
        {2172, {{keys::k32PartsCorrect, 1}}, {{keys::memo2Burn, 1}}, presses(2173, {8, 6, 4, 2, 9}), 2182, "d32doorBtnPushEnt", keys::k32Clear, 3027, 0, Reset::empties},
        {2194, {{keys::k51btnSet, 1}}, {{keys::k31Flowered, 1}}, presses(2195, {2, 1, 1, 2, 1}), 2197, "d51drawerBtnEnt", keys::k51drwrUnlock, 0, 2198, Reset::empties},
        {2208, {}, {{keys::k61LBoxUnlock, 1}}, presses(2209, {3, 1, 4, 2, 4, 1}), 2213, "d61sideBtnPush", keys::k61SideUnlock, 0, 2214, Reset::empties},
        {2217, {}, {}, turns(2218, {3, 5, 2, 4}), 2226, "d61doorL_BtnEnt", keys::k61LUnlock, 0, 2227, Reset::keeps},
        {2232, {}, {{keys::k13dish1Wash, 1}, {keys::k13dish2Wash, 1}}, turns(2233, {5, 1, 4, 3}), 2241, "d61doorLD_btnEnt", keys::k61LDUnlock, 0, 2242, Reset::keeps},
        // The twelve dials start at 0 1 2 3 4 0 1 2 3 4 0 1.
        {2246, {}, {}, turns(2247, {2, 3, 4, 2, 4, 3, 0, 0, 1, 1, 1, 1}), 2259, "d61doorR_btnEnt", keys::k61RUnlock, 0, 2260, Reset::keeps},
        {2262, {}, {}, turns(2263, {1, 3, 0, 2, 2, 1, 3}), 2270, "d61doorRD_btnEnt", keys::k61RDUnlock, 0, 2271, Reset::keeps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        freshStore();
        Flags before = c.shown;
        before.insert(before.end(), c.needs.begin(), c.needs.end());
        if (!c.needs.empty()) before.pop_back();
        enterWith(before);
        openPanel(c.lock);

        // Wrong: the right value while the prerequisite is missing, else one tap short.
        std::vector<int> attempt = c.taps;
        if (c.needs.empty()) attempt.pop_back();
        tapAll(attempt);
        tapHotspot(c.enter);
        EXPECT_TRUE(shows(c.press));
        EXPECT_EQ(view().message, wrong);
        EXPECT_EQ(intKey(c.opens), 0);
        EXPECT_TRUE(game().raisedEvents.empty());
        wait(0.2);

        if (!c.needs.empty()) seed(c.needs.back().first, c.needs.back().second);
        if (c.reset == Reset::keeps) {
            if (c.needs.empty()) tapHotspot(c.taps.back());
        } else {
            tapAll(c.taps);
        }
        tapHotspot(c.enter);
        EXPECT_EQ(view().message, "");
        EXPECT_EQ(intKey(c.opens), 1);
        if (c.event) {
            EXPECT_TRUE(raised(c.event));
        } else {
            EXPECT_EQ(intKey(keys::noTouch), 0);  // the pause does not block taps
            wait(1.0);
            EXPECT_EQ(intKey(keys::lastTag), c.view);
        }
    }
}

TEST_F(Locks, PanelsLayTheirPicturesOverlaysLabelsAndHotspots) {
    struct Case {
        int lock;
        Flags flags;
        const char* picture;
        std::vector<std::pair<int, loom::Rect>> spots;              // some element and enter rectangles
        std::vector<std::pair<const char*, const char*>> overlays;  // node, picture
        std::vector<std::pair<int, const char*>> labels;
        std::size_t hotspots;
    };
    const Case cases[] = {
        {2029, {}, "d00lightBtn.jpg", {{2030, {{90, 310}, {94, 200}}}, {2034, {{466, 310}, {94, 200}}}, {2040, {{100, 150}, {450, 150}}}}, {}, {{2035, "A"}, {2039, "A"}}, 6},
        {2044, {}, "d01doorBtn.jpg", {{2046, {{250, 430}, {110, 110}}}, {2052, {{250, 100}, {110, 110}}}, {2053, {{400, 100}, {150, 450}}}}, {{"d01door7", "d01door70.png"}}, {}, 9},
        {2058, {}, "d01picture.jpg", {{2059, {{0, 320}, {320, 320}}}, {2062, {{320, 0}, {320, 320}}}}, {}, {}, 4},
        {2065, {}, "d10drawerL_Btn.jpg", {{2069, {{320, 180}, {220, 180}}}, {2070, {{100, 70}, {450, 110}}}}, {{"d10drwrL3", "d10drwrL03.png"}}, {}, 5},
        {2098, {}, "d13range.jpg", {{2102, {{480, 0}, {160, 200}}}}, {{"d13range3", "d13range30.png"}}, {}, 4},
        {2098, {{keys::k13rangeOn, 1}}, "d13range.jpg", {}, {}, {}, 0},
        {2124, {}, "d13doorR_L_btn.jpg", {{2129, {{460, 300}, {90, 150}}}}, {{"d13doorRL4", "d13doorRL04.png"}}, {}, 6},
        {2132, {}, "d13doorR_R_btn.jpg", {{2134, {{255, 360}, {110, 80}}}, {2137, {{145, 120}, {110, 80}}}}, {{"d13doorRR1", "d13doorRR01.png"}}, {}, 6},
        {2151, {}, "d31btnL.jpg", {{2156, {{422, 250}, {68, 250}}}}, {{"d31btnL4", "d31btnL40.png"}}, {}, 6},
        {2159, {}, "d31btnR.jpg", {{2162, {{150, 120}, {200, 130}}}, {2163, {{350, 100}, {150, 450}}}}, {}, {}, 4},
        {2172, {}, "d32doorBtn0.jpg", {}, {}, {}, 0},
        {2172, {{keys::k32PartsCorrect, 1}}, "d32doorBtn1.jpg", {{2181, {{370, 230}, {100, 100}}}, {2182, {{100, 100}, {450, 100}}}}, {}, {}, 10},
        {2183, {{keys::d32P2, 4}}, "d32doorParts0.jpg", {{2186, {{0, 0}, {320, 240}}}}, {{"d32P0", "d32P00.png"}, {"d32P2", "d32P24.png"}}, {}, 4},
        {2194, {{keys::k51btnSet, 1}}, "d51drawerBtn1.jpg", {{2196, {{320, 260}, {220, 300}}}, {2197, {{100, 50}, {450, 210}}}}, {}, {}, 3},
        {2208, {}, "d61sideBtn.jpg", {{2212, {{320, 220}, {150, 150}}}}, {}, {}, 5},
        {2217, {}, "d61doorL_Btn.jpg", {{2221, {{200, 109}, {140, 107}}}, {2226, {{370, 50}, {180, 500}}}}, {}, {{2222, "0"}, {2225, "0"}}, 5},
        {2232, {}, "d61doorLD_btn.jpg", {{2236, {{406, 310}, {92, 200}}}}, {}, {{2237, "H"}}, 5},
        {2246, {}, "d61doorR_btn.jpg", {{2258, {{359, 199}, {77, 77}}}}, {{"d61doorR0", "d61doorR0_0.png"}, {"d61doorR11", "d61doorR11_1.png"}}, {}, 13},
        {2262, {}, "d61doorRD_btn.jpg", {{2265, {{360, 380}, {90, 90}}}, {2266, {{135, 290}, {90, 90}}}, {2269, {{405, 290}, {90, 90}}}}, {{"d61doorRD6", "d61doorRD60.png"}}, {}, 8},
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
        for (const auto& [node, picture] : c.overlays) EXPECT_EQ(picturesOf(node), std::vector<std::string>{picture});
        for (const auto& [tag, text] : c.labels) EXPECT_EQ(labelText(tag), text);
    }
}

TEST_F(Locks, ThePanelOfTheDrawerButtonsWaitsForItsBattery) {
    enterWith({});
    game().updateBaseView("d51drawer0");
    game().makeLockPanel(2194);
    EXPECT_EQ(view().picture, "d51drawer0.jpg");
    EXPECT_TRUE(view().hotspots.empty());
}

TEST_F(Locks, DialsShowEachStepAndComeRoundAgain) {
    struct Case {
        int lock, input, label;  // label 0: the dial shows an overlay
        const char* node;
        std::vector<const char*> shown;  // after 1, 2, ... taps
    };
    const Case cases[] = {
        {2029, 2030, 2035, nullptr, {"C", "K", "L", "N", "O", "Q", "R", "S", "A"}},
        {2232, 2236, 2240, nullptr, {"I", "J", "K", "L", "M", "X", "Y", "Z", "H"}},
        {2217, 2219, 2223, nullptr, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}},
        {2065, 2067, 0, "d10drwrL1", {"d10drwrL11.png", "d10drwrL21.png", "d10drwrL31.png", "d10drwrL41.png", "d10drwrL51.png", "d10drwrL01.png"}},
        {2124, 2127, 0, "d13doorRL2", {"d13doorRL12.png", "d13doorRL02.png"}},
        {2246, 2250, 0, "d61doorR3", {"d61doorR3_4.png", "d61doorR3_0.png", "d61doorR3_1.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        freshStore();
        enterWith({});
        openPanel(c.lock);
        takeSounds();
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE(i + 1);
            tapHotspot(c.input);
            if (c.label) EXPECT_EQ(labelText(c.label), c.shown[i]);
            else EXPECT_EQ(picturesOf(c.node), std::vector<std::string>{c.shown[i]});
        }
        EXPECT_EQ(takeSounds(), std::vector<std::string>(c.shown.size(), "play ElectronicBeep.mp3"));
        // Leaving the panel keeps the dial where it is.
        game().makeDetailView(2025);
        openPanel(c.lock);
        if (c.label) EXPECT_EQ(labelText(c.label), c.shown.back());
        else EXPECT_EQ(picturesOf(c.node), std::vector<std::string>{c.shown.back()});
    }
}

TEST_F(Locks, LockTapsPassTheGateAndClearTheMessageBar) {
    enterWith({});
    openPanel(2151);
    game().makeText("old", "old");
    tapHotspot(2152);
    EXPECT_EQ(view().message, "");
    EXPECT_EQ(intKey(keys::touchCnt), 1);
    EXPECT_EQ(picturesOf("d31btnL0"), std::vector<std::string>{"d31btnL01.png"});

    for (const char* gate : {keys::noTouch, keys::isModalPartsShow}) {
        SCOPED_TRACE(gate);
        seed(gate, 1);
        tapHotspot(2152);
        seed(gate, 0);
        EXPECT_EQ(intKey(keys::touchCnt), 1);
        EXPECT_EQ(game().lockState(2151).elements[0], 1);
    }

    // A kind-2001 hotspot without a lock meaning counts the tap and does nothing else.
    game().setBtn2(hotspot_kind::lock, 0, 560, 80, 80, 2035);
    tapHotspot(2035);
    EXPECT_EQ(intKey(keys::touchCnt), 2);
    EXPECT_EQ(view().picture, "d31btnL.jpg");
}

TEST_F(Locks, SwitchPanelOfTheEntranceTurnsEverySwitchOffAfterAWrongEntry) {
    useLanguage(loom::Language::japanese);
    enterWith({});
    openPanel(2044);
    tapAll({2045, 2047, 2048});
    tapHotspot(2053);
    EXPECT_EQ(view().message, "違うようだ");
    EXPECT_EQ(game().lockState(2044).elements, (std::array<int, 12>{}));
    const loom::WeakRef<loom::Node> enteredOn = game().currentPicture();
    EXPECT_EQ(picturesOf("d01door0"), std::vector<std::string>{"d01door01.png"});  // not yet redrawn

    wait(0.1);
    EXPECT_TRUE(enteredOn.expired());
    EXPECT_EQ(view().picture, "d01doorBtn.jpg");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(picturesOf("d01door" + std::to_string(i)), std::vector<std::string>{"d01door" + std::to_string(i) + "0.png"});
    EXPECT_EQ(view().message, "違うようだ");

    // A wrong entry just before leaving does not bring the panel back.
    tapHotspot(2045);
    tapHotspot(2053);
    tapButton(backTag);
    wait(0.5);
    EXPECT_EQ(game().viewKind, 0);
    EXPECT_NE(view().picture, "d01doorBtn.jpg");
}

TEST_F(Locks, PictureFramesOpenOnTheirFifthTapAndOnlyAfterAFreshStart) {
    enterWith({});
    openPanel(2058);
    takeSounds();
    for (int frame : {1, 4, 3, 3}) tapHotspot(2058 + frame);
    EXPECT_EQ(takeSounds(), std::vector<std::string>(4, "play moveFrame01.mp3"));
    EXPECT_EQ(picturesOf("d01pictureDw2").back(), "d01picture2.jpg");
    tapHotspot(2060);  // five taps, 1 4 3 3 2: not the sequence
    EXPECT_EQ(view().message, "");
    EXPECT_EQ(intKey(keys::k01pictureUnlock), 0);

    // Further taps count on and cannot open, not even with the right five.
    for (int frame : {3, 1, 4, 2, 2}) tapHotspot(2058 + frame);
    EXPECT_EQ(intKey(keys::k01pictureUnlock), 0);

    // Looking at the wall with the frames again starts a fresh entry.
    game().roomIndex = 0;
    game().dirIndex = 3;
    game().makeMainView();
    openPanel(2058);
    for (int frame : {3, 1, 4, 2}) tapHotspot(2058 + frame);
    EXPECT_EQ(intKey(keys::k01pictureUnlock), 0);
    tapHotspot(2060);
    EXPECT_EQ(intKey(keys::k01pictureUnlock), 1);
    wait(1.0);
    EXPECT_EQ(intKey(keys::lastTag), 2063);

    // Once open, any frame leads straight to the moved picture.
    openPanel(2058);
    tapHotspot(2061);
    EXPECT_EQ(intKey(keys::lastTag), 2063);
}

TEST_F(Locks, CookerOpensAtTheCompletingStepOnlyWhileItsDoorIsOpen) {
    enterWith({});
    openPanel(2098);
    takeSounds();
    tapAll(turns(2099, {6, 1, 3, 7}));
    EXPECT_EQ(takeSounds(), std::vector<std::string>(17, "play DialTurn.mp3"));
    EXPECT_EQ(intKey(keys::k13rangeOn), 0);
    EXPECT_EQ(picturesOf("d13range3"), std::vector<std::string>{"d13range37.png"});

    // Right values set before the door opened: one step away and round again is needed.
    seed(keys::k13doorRROpen, 1);
    tapAll(turns(2099, {7}));
    EXPECT_EQ(intKey(keys::k13rangeOn), 0);
    tapHotspot(2099);
    EXPECT_EQ(intKey(keys::k13rangeOn), 1);
    EXPECT_EQ(view().message, "");
    wait(1.0);
    EXPECT_EQ(intKey(keys::lastTag), 2104);
}

TEST_F(Locks, EnteringAnOpenDrawerLockShowsItsOpenedView) {
    const std::pair<int, std::pair<const char*, int>> cases[] = {
        {2073, {keys::k10ROpen, 2077}},
        {2090, {keys::k13doorLOpen, 2095}},
    };
    for (const auto& [lock, opened] : cases) {
        SCOPED_TRACE(lock);
        freshStore();
        enterWith({{opened.first, 1}});
        openPanel(lock);
        takeSounds();
        tapHotspot(lock == 2073 ? 2076 : 2094);
        EXPECT_EQ(intKey(keys::lastTag), opened.second);
        EXPECT_FALSE(played(takeSounds(), "play ElectronicBeep.mp3"));  // no press
        EXPECT_EQ(view().message, "");
    }
}

// Locks 2159 and 2172 start a fresh entry only after a wrong one.
TEST_F(Locks, SequencesWithoutAFreshStartKeepTheirPressesWhenThePanelIsLeft) {
    struct Case {
        int lock;
        Flags flags;
        std::vector<int> before, after;  // presses before leaving and after coming back
        const char* pressed;             // shown by the first press
        int parent, enter;
        const char* opens;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {2159, {}, presses(2160, {2, 3, 1}), presses(2160, {3, 1, 2}), "d31btnRDw1", 2150, 2163, keys::k31RUnlock},
        {2172, {{keys::k32PartsCorrect, 1}, {keys::memo2Burn, 1}}, presses(2173, {8, 6, 4}), presses(2173, {2, 9}),
         "d32doorBtnPushDw8", 2171, 2182, keys::k32Clear},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        freshStore();
        enterWith(c.flags);
        openPanel(c.lock);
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
    openPanel(2172);
    for (int i = 0; i < 40; ++i) tapHotspot(2181);  // far more digits than an int holds
    tapAll(presses(2173, {8, 6, 4, 2, 9}));
    tapHotspot(2182);
    EXPECT_EQ(view().message, wrong);
    EXPECT_EQ(intKey(keys::k32Clear), 0);
    tapAll(presses(2173, {8, 6, 4, 2, 9}));
    tapHotspot(2182);
    EXPECT_EQ(intKey(keys::k32Clear), 1);
}

TEST_F(Locks, TheNumberOnTheRevealedMemoOpensTheDoorKeypad) {
    const items::Description* memo = items::descriptionOf(keys::itemMemo3);
    ASSERT_NE(memo, nullptr);
    enterWith({{keys::k32PartsCorrect, 1}, {keys::memo2Burn, 1}});
    openPanel(2172);
    for (const char* text = memo->en; *text; ++text)
        if (*text >= '1' && *text <= '9') tapHotspot(2172 + (*text - '0'));
    tapHotspot(2182);
    EXPECT_EQ(intKey(keys::k32Clear), 1);
}

class PartsPanel : public Locks {
protected:
    void SetUp() override {
        Locks::SetUp();
        seedInventory({"p_parts1.png", "p_parts2.png", "p_parts3.png", "p_parts4.png"});
        enterWith({});
        openPanel(2183);
    }
    void place(int part, int slot) {
        select("p_parts" + std::to_string(part) + ".png");
        tapHotspot(2184 + slot);
    }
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
    EXPECT_EQ(picturesOf("d32P1"), (std::vector<std::string>{"d32P10.png", "d32P12.png"}));

    // An occupied slot gives its part back, even with another part selected.
    select("p_parts3.png");
    tapHotspot(2185);
    EXPECT_EQ(slots(), (std::array<int, 4>{}));
    EXPECT_EQ(view().inventory, (std::vector<std::string>{"p_parts1.png", "p_parts3.png", "p_parts4.png", "p_parts2.png"}));
    EXPECT_EQ(stringKey(keys::selectedParts), "");
    EXPECT_EQ(picturesOf("d32P1"), std::vector<std::string>{"d32P10.png"});

    // Nothing or something else selected: an empty slot stays empty.
    tapHotspot(2186);
    seedInventory({"p_parts1.png", "p_parts3.png", "p_parts4.png", "p_parts2.png", "p_knife.png"});
    select("p_knife.png");
    tapHotspot(2186);
    EXPECT_EQ(slots(), (std::array<int, 4>{}));
    EXPECT_EQ(view().message, "");
    EXPECT_TRUE(game().raisedEvents.empty());
}

TEST_F(PartsPanel, APartStaysInItsSlotWhileTheInventoryIsFull) {
    place(4, 0);
    seedInventory({"p_parts1.png", "p_parts2.png", "p_parts3.png", "p_knife.png", "p_pot.png", "p_water.png"});
    tapHotspot(2184);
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
    EXPECT_TRUE(game().raisedEvents.empty());
    tapHotspot(2186);  // _parts2 back out
    place(2, 3);       // slot 3 is taken: _parts4 comes back instead
    EXPECT_EQ(slots(), (std::array<int, 4>{3, 1, 0, 0}));
    place(4, 2);
    place(2, 3);
    EXPECT_EQ(game().raisedEvents, std::vector<int>{3017});
    EXPECT_TRUE(view().inventory.empty());
}

TEST_F(Locks, DialsStartAfreshAtEverySetUp) {
    enterWith({});
    openPanel(2246);
    tapAll({2247, 2258});
    openPanel(2065);
    tapHotspot(2066);
    enterGame();
    EXPECT_EQ(game().lockState(2246).elements, (std::array<int, 12>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(game().lockState(2065).elements, (std::array<int, 12>{}));
    openPanel(2246);
    EXPECT_EQ(picturesOf("d61doorR11"), std::vector<std::string>{"d61doorR11_1.png"});
}

TEST_F(Locks, SequenceButtonsBeepAndFlashTheirOwnPressedPicture) {
    struct Case {
        int lock;
        Flags flags;  // what makes the panel take input
        int firstInput, buttons;
        const char* press;  // the pressed pictures are press + i
        int firstPicture;   // i of the first button
    };
    const Case cases[] = {
        {2073, {}, 2074, 2, "d10drawerR_BtnEnt", 0},
        {2090, {}, 2091, 3, "d13doorL_Enter", 0},
        {2159, {}, 2160, 3, "d31btnR", 0},
        {2172, {{keys::k32PartsCorrect, 1}}, 2173, 9, "d32doorBtnPush", 1},
        {2194, {{keys::k51btnSet, 1}}, 2195, 2, "d51drawerBtnEnt", 0},
        {2208, {}, 2209, 4, "d61sideBtnPush", 0},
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
            const std::string node = std::string(c.press) + "Dw" + std::to_string(c.firstPicture + button);
            EXPECT_EQ(picturesOf(node), std::vector<std::string>{pressed + ".png"});
            wait(0.1);
            EXPECT_TRUE(picturesOf(node).empty());
        }
    }
}

TEST_F(Locks, AnOpenedViewFollowsAPauseWithItsSoundAndTapsGoOnMeanwhile) {
    enterWith({});
    openPanel(2151);
    tapAll(turns(2152, {2, 0, 1, 2, 1}));
    tapHotspot(2157);
    ASSERT_EQ(intKey(keys::k31LUnlock), 1);
    takeSounds();
    wait(0.1 - 2 * frame);
    EXPECT_TRUE(takeSounds().empty());
    wait(2 * frame);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"play button25.mp3"});
    // Not locked in the pause: a dial still turns (from 2 round to 0).
    EXPECT_EQ(intKey(keys::noTouch), 0);
    tapHotspot(2152);
    EXPECT_EQ(game().lockState(2151).elements[0], 0);
    wait(0.9 - 4 * frame);
    EXPECT_EQ(view().picture, "d31btnL.jpg");
    wait(2 * frame);
    EXPECT_EQ(intKey(keys::lastTag), 2158);
    EXPECT_EQ(intKey(keys::noTouch), 0);
}

TEST_F(Locks, LetterAndDigitLabelsSitOnTheirDialsInWhite) {
    struct Case {
        int lock, firstLabel, labels;
        float x, y, stepX, stepY;  // label i at (x + i·stepX, y + i·stepY)
        float size;
    };
    const Case cases[] = {
        {2029, 2035, 5, 130, 410, 94, 0, 80},
        {2217, 2222, 4, 259, 479, 0, -107, 60},
        {2232, 2237, 4, 180, 407, 92, 0, 60},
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
            ASSERT_TRUE(label);
            EXPECT_NEAR(label->position().x / scaleRev, c.x + static_cast<float>(i) * c.stepX, 0.01f);
            EXPECT_NEAR(label->position().y / scaleRev, c.y + static_cast<float>(i) * c.stepY, 0.01f);
            EXPECT_NEAR(label->fontSize() / scaleRev, c.size, 1.0f);
            EXPECT_EQ(label->color(), loom::colors::white);
        }
    }
}

}  // namespace
