// The item close-up: the picture rules, the drone combination, the memo, and closing.
#include "GameHarness.h"
#include "TestLists.h"
#include "loom/Sprite.h"
#include "registry/Ids.h"

namespace {

// The panel hangs under the shade and the close button under the panel, so the close button is
// found in two steps and not among the shade's own children.
constexpr int pictureButtonTag = 6;
constexpr int closeButtonTag = 7;

class CloseUpTest : public GameHarness {
protected:
    // The store is filled before enterGame, because the game builds its inventory from what is
    // saved. Item n of the list sits in slot n, counted from 0, and the tests address items by
    // that number.
    void enterWith(const std::vector<std::string>& inventory) {
        seedInventory(inventory);
        skipHowTo();
        enterGame();
    }
    // Selects the slot and taps it again: its close-up opens.
    void openCloseUp(int slot) {
        tapSlot(slot);
        tapSlot(slot);
    }
    // Null while no close-up is open. The two tap helpers below dereference the result, so a test
    // may call them only while a close-up is showing. The node is looked up afresh at each call,
    // since a closing removes it.
    loom::Ref<loom::Node> pictureButton() {
        auto shade = layerChild(layer_names::closeUp);
        return shade ? shade->childByTag(pictureButtonTag) : nullptr;
    }
    void tapPictureButton() { tapNode(*pictureButton()); }
    void tapCloseButton() { tapNode(*pictureButton()->childByTag(closeButtonTag)); }
    std::string frameOf(int slot) {
        const auto& item = game().inventorySlot(slot);
        auto sprite = std::dynamic_pointer_cast<loom::Sprite>(item->childByTag(slot_tags::firstFrame + slot));
        return sprite ? sprite->pictureName() : "";
    }
};

TEST_F(CloseUpTest, TheDroneTakesTheBatteryAndPowersUpASecondLater) {
    enterWith({"p_battery.png", "p_knife.png", "p_drone3.png", "p_pot.png"});
    openCloseUp(2);
    tapSlot(0);  // the battery, selected under the open close-up
    takeSounds();

    tapPictureButton();
    // Both used items leave and the new one joins at the end: the battery goes from slot 0 and the
    // drone from slot 2, knife and pot move up to 0 and 1, and p_drone4.png lands in 2. The 2
    // expected for the shown slot is therefore the new last slot, equal to the old one through
    // this choice of four items.
    EXPECT_EQ(view().inventory, (Strings{"p_knife.png", "p_pot.png", "p_drone4.png"}));
    EXPECT_EQ(view().closeup, "p_drone4.png");
    EXPECT_EQ(view().showing, 2);
    EXPECT_EQ(view().selected, noSlot);
    EXPECT_EQ(frameOf(2), "_frame2.png");
    EXPECT_TRUE(played(takeSounds(), "play BatteryInset.mp3"));
    EXPECT_EQ(intKey(keys::noTouch), 1);

    // Nothing closes or changes the close-up meanwhile.
    tapCloseButton();
    // Slot 0 holds the knife by now, so a tap that got through would select it.
    tapSlot(0);
    EXPECT_EQ(view().closeup, "p_drone4.png");
    EXPECT_EQ(view().selected, noSlot);

    wait(1.0);
    EXPECT_EQ(view().inventory, (Strings{"p_knife.png", "p_pot.png", "p_drone5.png"}));
    EXPECT_EQ(view().closeup, "p_drone5.png");
    EXPECT_TRUE(played(takeSounds(), "play BatteryOn.mp3"));
    EXPECT_EQ(intKey(keys::noTouch), 0);
}

struct PictureRule {
    const char* shown;
    int selectedSlot;  // the knife in slot 1, or noSlot
    const char* becomes;
    const char* sound;  // nullptr: no sound at all
};

class PictureRuleTest : public CloseUpTest, public ::testing::WithParamInterface<PictureRule> {};

// In the row with p_drone3.png and slot 1, the tap turns slot 0 into p_drone.png, plays the row's
// sound and drops the knife's selection. In the row with p_water.png and no sound, nothing changes
// and the knife stays selected.
TEST_P(PictureRuleTest, ATapOnThePictureWorksTheShownItem) {
    const PictureRule& rule = GetParam();
    enterWith({rule.shown, "p_knife.png"});
    // Opening takes two taps on slot 0, so the knife is selected afterwards, under the open
    // close-up; the other way round, those taps would move the selection.
    openCloseUp(0);
    if (rule.selectedSlot != noSlot) tapSlot(rule.selectedSlot);
    takeSounds();

    tapPictureButton();
    EXPECT_EQ(view().closeup, rule.becomes);
    EXPECT_EQ(view().inventory, (Strings{rule.becomes, "p_knife.png"}));
    const auto sounds = takeSounds();
    if (rule.sound) {
        EXPECT_TRUE(played(sounds, rule.sound));
        EXPECT_EQ(view().selected, noSlot);
        EXPECT_EQ(stringKey(keys::selectedParts), "");
    } else {
        EXPECT_TRUE((sounds).empty());
        EXPECT_EQ(view().selected, rule.selectedSlot);
    }
}

// The first three rows form a ring, from p_drone to p_drone2 to p_drone3 and back. The fourth
// repeats the last step to show that a selected knife makes no difference to it, while p_drone5
// and p_water do not react at all.
INSTANTIATE_TEST_SUITE_P(
    Drone, PictureRuleTest,
    ::testing::Values(PictureRule{"p_drone.png", noSlot, "p_drone2.png", "play s_updateModal01.mp3"},
                      PictureRule{"p_drone2.png", noSlot, "p_drone3.png", "play openSmallCover.mp3"},
                      PictureRule{"p_drone3.png", noSlot, "p_drone.png", "play s_updateModal01.mp3"},
                      PictureRule{"p_drone3.png", 1, "p_drone.png", "play s_updateModal01.mp3"},
                      // left behind by a power-up cut short: the next tap finishes it
                      PictureRule{"p_drone4.png", noSlot, "p_drone5.png", "play BatteryOn.mp3"},
                      PictureRule{"p_drone5.png", 1, "p_drone5.png", nullptr},
                      PictureRule{"p_water.png", 1, "p_water.png", nullptr}));

TEST_F(CloseUpTest, TheMemoUnfoldsInItsSlot) {
    enterWith({"p_knife.png", "p_memo1.png", "p_pot.png"});
    openCloseUp(1);
    takeSounds();
    tapPictureButton();
    EXPECT_EQ(view().inventory, (Strings{"p_knife.png", "p_memo2.png", "p_pot.png"}));
    EXPECT_EQ(view().closeup, "p_memo2.png");
    EXPECT_EQ(view().message, "It's a note, nothing is written.");
    EXPECT_TRUE(played(takeSounds(), "play PaperOpen02.mp3"));

    tapCloseButton();
    // Blanks the message, so that finding the text again proves the tap on the slot wrote it. One
    // tap is enough, and it works within the pause after closing, which holds back hotspots and
    // not slots.
    game().makeText("", "");
    tapSlot(1);
    EXPECT_EQ(view().message, "It's a note, nothing is written.");
}

TEST_F(CloseUpTest, TheUnfoldedMemoSaysSoInJapaneseOnAJapaneseDevice) {
    useLanguage(loom::Language::japanese);
    enterWith({"p_memo1.png"});
    openCloseUp(0);
    EXPECT_EQ(view().message, "メモだ。");
    tapPictureButton();
    EXPECT_EQ(view().message, "メモだ、何も書いていないな。");
}

TEST_F(CloseUpTest, ClosingBlocksHotspotsForAFifthOfASecond) {
    enterWith({"p_knife.png"});
    const std::string mainView = view().picture;
    openCloseUp(0);
    tapHotspot(detail_id::table);
    EXPECT_EQ(view().picture, mainView) << "hotspots stay blocked while the close-up is open";

    tapCloseButton();
    EXPECT_FALSE(view().closeup);
    EXPECT_EQ(stringKey(keys::showingParts), "");
    EXPECT_EQ(stringKey(keys::selectedParts), "");
    EXPECT_EQ(view().showing, noSlot);
    // Read after the closing tap, so that the equality below shows the blocked hotspot tap left
    // the counter alone.
    const int taps = intKey(keys::touchCnt);
    tapHotspot(detail_id::table);
    EXPECT_EQ(view().picture, mainView);
    EXPECT_EQ(intKey(keys::touchCnt), taps);

    wait(0.2);
    EXPECT_EQ(intKey(keys::isModalPartsShow), 0);
    tapHotspot(detail_id::table);
    EXPECT_EQ(view().picture, "d00table.jpg");
}

TEST_F(CloseUpTest, SwitchingToAnotherItemKeepsTheCloseUpOpen) {
    enterWith({"p_knife.png", "p_pot.png"});
    openCloseUp(0);
    openCloseUp(1);
    EXPECT_EQ(view().closeup, "p_pot.png");
    EXPECT_EQ(view().showing, 1);
    // Longer than the 0.2 s pause of a closing: had the switch gone through one, its delayed
    // release would have cleared the flag by now and let hotspots through under an open close-up.
    wait(0.5);
    EXPECT_EQ(intKey(keys::isModalPartsShow), 1);
    const auto& children = game().children();
    EXPECT_EQ(std::count_if(children.begin(), children.end(), [](const auto& child) { return child->name() == layer_names::closeUp; }), 1);
    const std::string mainView = view().picture;
    tapHotspot(detail_id::table);
    EXPECT_EQ(view().picture, mainView);
}

TEST_F(CloseUpTest, OnlyTheLatestClosingReleasesTheHotspots) {
    enterWith({"p_knife.png", "p_pot.png"});
    openCloseUp(0);
    tapCloseButton();
    openCloseUp(1);
    tapCloseButton();  // three frames after the first closing
    wait(0.15);        // past the first closing's pause, not yet past this one's
    // If the first closing's release still counted, it would have cleared the flag here and cut
    // the second pause short. The two waits add up to the full 0.2 s of the second closing.
    EXPECT_EQ(intKey(keys::isModalPartsShow), 1);
    wait(0.05);
    EXPECT_EQ(intKey(keys::isModalPartsShow), 0);
}

TEST_F(CloseUpTest, TheCloseUpIsANamedShadeUnderTheBarWithThePanelAndItsButtons) {
    enterWith({"p_knife.png"});
    openCloseUp(0);
    const auto shade = std::dynamic_pointer_cast<loom::ColorLayer>(game().childByName("ModalPartsView"));
    ASSERT_TRUE(shade) << "the close-up is found by this name when it is closed";
    EXPECT_EQ(shade->zOrder(), 1008);
    EXPECT_LT(shade->zOrder(), game().inventoryMenu()->zOrder()) << "the bar stays above and tappable";
    EXPECT_EQ(shade->opacity(), 230);
    EXPECT_EQ(shade->contentSize().width, launchInfo()->winSize.width);
    EXPECT_EQ(shade->contentSize().height, launchInfo()->winSize.height);

    const auto panel = std::dynamic_pointer_cast<loom::ImageButton>(shade->childByTag(pictureButtonTag));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->zOrder(), 1);
    EXPECT_EQ(panel->pictureName(), "UpBack.png");
    EXPECT_TRUE(panel->nineSlice());
    EXPECT_FALSE(panel->pressZoom());
    EXPECT_EQ(panel->contentSize().width, 480);
    EXPECT_EQ(panel->contentSize().height, 480);
    EXPECT_EQ(panel->anchor().x, 0.5f);
    EXPECT_EQ(panel->anchor().y, 0);
    EXPECT_EQ(panel->position().x, launchInfo()->winSize.width / 2);
    EXPECT_EQ(panel->position().y, 220);

    const auto close = std::dynamic_pointer_cast<loom::ImageButton>(panel->childByTag(closeButtonTag));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->zOrder(), 1);
    EXPECT_EQ(close->pictureName(), "_btnClose.png");
    EXPECT_FLOAT_EQ(close->position().x, 456);
    EXPECT_FLOAT_EQ(close->position().y, -33.6f);

    ASSERT_TRUE(game().closeUpSprite());
    EXPECT_EQ(game().closeUpSprite()->parent(), panel.get());
    EXPECT_EQ(game().closeUpSprite()->pictureName(), "p_knife.png");
    // Half of the panel's 480 on both axes, as the sprite is placed within its parent and not on
    // the screen.
    EXPECT_EQ(game().closeUpSprite()->position().x, 240);
    EXPECT_EQ(game().closeUpSprite()->position().y, 240);
    EXPECT_EQ(game().closeUpSprite()->scaleX(), 1);
    EXPECT_EQ(game().closeUpSprite()->scaleY(), 1);

    tapCloseButton();
    EXPECT_FALSE(game().childByName("ModalPartsView"));
}

TEST_F(CloseUpTest, ClosingRestoresTheIdleMessage) {
    seed(keys::touchCnt, 4);
    enterWith({"p_knife.png"});
    openCloseUp(0);
    tapCloseButton();
    EXPECT_EQ(view().message, "Let's search carefully");
}

}  // namespace
