// The inventory bar: picking up, the full bar, slot taps and selection, using an item up.
#include "GameHarness.h"
#include "TestLists.h"
#include "loom/Sprite.h"
#include "registry/Ids.h"

namespace {

// Plays the inventory bar from a saved list: picking up, selecting, opening a close-up and using
// an item up. Tests seed the list, enter the game, tap, and then compare the records that have to
// agree: the view's inventory and selection, the pictures drawn in the slots, and the stored keys.
// In the slot frames, _frame0 is an empty slot, _frame1 a held item and _frame2 the one selected
// or just shown. The helpers read frames and icons from the slot nodes themselves, so a stale
// drawing is noticed even when the list is right. DescriptionTest reuses the fixture to run one
// tap per table row.
class InventoryTest : public GameHarness {
protected:
    // The picture of the frame or icon child of a slot ("" when there is none).
    std::string slotChild(int slot, int tagBase) {
        // Every slot has its own tags, the base plus the slot number: the icon in slot 1 is
        // firstIcon + 1. The slot itself must exist; only its child may be missing.
        const auto& item = game().inventorySlot(slot);
        auto sprite = std::dynamic_pointer_cast<loom::Sprite>(item->childByTag(tagBase + slot));
        return sprite ? sprite->pictureName() : "";
    }
    std::string frameOf(int slot) { return slotChild(slot, slot_tags::firstFrame); }
    std::string iconOf(int slot) { return slotChild(slot, slot_tags::firstIcon); }
    std::vector<std::string> frames() {
        std::vector<std::string> all;
        all.reserve(inventorySlotCount);
        for (int slot = 0; slot < inventorySlotCount; ++slot) all.push_back(frameOf(slot));
        return all;
    }
    bool partShown(const std::string& name) {
        // view() builds a new result on each call, so the list is kept in a local; begin and end
        // from two calls would belong to different vectors.
        const auto parts = view().parts;
        return std::find(parts.begin(), parts.end(), name) != parts.end();
    }
    bool hotspotShown(int tag) {
        const auto tags = hotspotTags();
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }
    // The view behind the picture frame, where the knife lies.
    void openKnifeView() {
        // Enters the game, so a test has to seed its inventory before calling this.
        skipHowTo();
        enterGame();
        // Opens the view directly instead of tapping the way there, so no tap is counted and no
        // slot is touched.
        game().makeDetailView(detail_id::movedPicture);
        // Drops the sounds made so far, so a test hears only what its own taps cause.
        takeSounds();
    }
};

TEST_F(InventoryTest, PickingUpTakesTheItemOutOfTheViewAndShowsItsCloseUp) {
    // With the pot in slot 0 the knife lands in slot 1, so the slot numbers below cannot be
    // mistaken for a default of 0.
    seedInventory({"p_pot.png"});
    openKnifeView();
    ASSERT_TRUE(partShown("_knife"));

    tapHotspot(pickup_tag::knife);
    EXPECT_EQ(view().inventory, (Strings{"p_pot.png", "p_knife.png"}));
    // This key marks the knife as taken, apart from the inventory list.
    EXPECT_EQ(intKey("_knife"), 1);
    EXPECT_FALSE(partShown("_knife"));
    EXPECT_FALSE(hotspotShown(pickup_tag::knife));
    EXPECT_EQ(view().closeup, "p_knife.png");
    EXPECT_EQ(view().showing, 1);
    EXPECT_EQ(view().message, "It's a knife.");
    EXPECT_TRUE(played(takeSounds(), "play decision4.mp3"));
    EXPECT_EQ(intKey(keys::isModalPartsShow), 1);
    // The pot is merely held, the new knife is marked because its close-up is open, and the four
    // other slots stay empty.
    EXPECT_EQ(frames(), (Strings{"_frame1.png", "_frame2.png", "_frame0.png", "_frame0.png", "_frame0.png",
                                 "_frame0.png"}));
    EXPECT_EQ(iconOf(1), "p_knife.png");

    // Coming back after the close-up has closed: the item no longer lies there.
    tapNode(*layerChild(layer_names::closeUp)->childByTag(close_up_tags::pictureButton)->childByTag(close_up_tags::closeButton));
    wait(0.25);
    // Builds the view anew, so the knife must be missing because of the saved state and not only
    // because its node was removed earlier.
    game().makeDetailView(detail_id::movedPicture);
    EXPECT_FALSE(partShown("_knife"));
    EXPECT_FALSE(hotspotShown(pickup_tag::knife));
}

TEST_F(InventoryTest, AFullBarRefusesAndChangesNothing) {
    const std::vector<std::string> six{"p_pot.png", "p_water.png", "p_wrench.png",
                                       "p_dish1.png", "p_keyBed.png", "p_memo1.png"};
    // Six items fill all the slots, so the next pick-up has nowhere to go.
    seedInventory(six);
    openKnifeView();

    tapHotspot(pickup_tag::knife);
    EXPECT_EQ(view().inventory, six);
    // The key stays 0 along with the list. Were it set on a refused pick-up, the knife would be
    // gone from the view without being in the bar.
    EXPECT_EQ(intKey("_knife"), 0);
    EXPECT_TRUE(partShown("_knife"));
    EXPECT_TRUE(hotspotShown(pickup_tag::knife));
    EXPECT_FALSE(view().closeup);
    EXPECT_EQ(view().message, "can not hold any more items .");
    EXPECT_TRUE(played(takeSounds(), "play error01.mp3"));

    // Taking a part back out of the panel is refused the same way (here in Japanese).
    useLanguage(loom::Language::japanese);
    // The language changed while the scene was running, and the message follows it: it is read
    // when the text is made, not at entry. The sound check above emptied the history, so the error
    // sound found below is a new one.
    game().getPartsRoutine("_parts1");
    EXPECT_EQ(view().inventory, six);
    EXPECT_EQ(view().message, "もうこれ以上アイテムを持てないようだ。");
    EXPECT_TRUE(played(takeSounds(), "play error01.mp3"));
}

TEST_F(InventoryTest, EmptySlotsIgnoreTaps) {
    seedInventory({"p_pot.png", "p_water.png", "p_wrench.png"});
    skipHowTo();
    enterGame();
    takeSounds();
    // Three items fill slots 0 to 2. The slots 3 to 5 are there and can be tapped, but hold
    // nothing to select.
    for (int slot : {3, 4, 5}) {
        tapSlot(slot);
        EXPECT_EQ(view().selected, noSlot) << slot;
    }
    EXPECT_EQ(stringKey(keys::selectedParts), "");
    EXPECT_TRUE((takeSounds()).empty());
}

// The same slot is tapped three times, and each tap depends on the state the last one left:
// select, open the close-up, select again.
TEST_F(InventoryTest, TappingASlotSelectsThenOpensThenSelectsAgain) {
    seedInventory({"p_pot.png", "p_water.png", "p_wrench.png"});
    skipHowTo();
    enterGame();

    tapSlot(1);
    EXPECT_EQ(view().selected, 1);
    EXPECT_EQ(stringKey(keys::selectedParts), "p_water.png");
    EXPECT_EQ(frameOf(1), "_frame2.png");
    EXPECT_EQ(view().message, "It's a pitcher.");
    EXPECT_FALSE(view().closeup);

    tapSlot(1);
    EXPECT_EQ(view().closeup, "p_water.png");
    // Opening the close-up moves the slot from selected to showing, so an item being looked at is
    // not also ready for use.
    EXPECT_EQ(view().selected, noSlot);
    EXPECT_EQ(view().showing, 1);
    EXPECT_EQ(stringKey(keys::selectedParts), "");

    // The close-up is still open, and the bar answers all the same, although taps on hotspots and
    // turn buttons are dropped in that state.
    tapSlot(1);
    EXPECT_EQ(view().selected, 1);
    EXPECT_EQ(stringKey(keys::selectedParts), "p_water.png");
    // The pitcher is now both selected and shown: selecting it again does not close its close-up.
    EXPECT_EQ(view().closeup, "p_water.png");
}

TEST_F(InventoryTest, TheBarIsDeadWhileAnEventRuns) {
    seedInventory({"p_pot.png"});
    skipHowTo();
    enterGame();
    takeSounds();
    // Set after entry, which would clear it. This gate stops the bar too, while an open close-up
    // does not.
    seed(keys::noTouch, 1);
    tapSlot(0);
    EXPECT_EQ(view().selected, noSlot);
    EXPECT_TRUE((takeSounds()).empty());
}

TEST_F(InventoryTest, UsingAnItemShiftsTheLaterOnesDown) {
    seedInventory({"p_pot.png", "p_knife.png", "p_water.png", "p_wrench.png"});
    skipHowTo();
    enterGame();
    // Selects the knife in slot 1 with a single tap; a second one would open its close-up and drop
    // the selection.
    tapSlot(1);
    tapHotspot(detail_id::table);
    tapHotspot(detail_id::tapedBox);  // the taped box takes the knife

    // The pitcher moves from slot 2 to 1 and the wrench from 3 to 2, with no gap where the knife
    // was.
    EXPECT_EQ(view().inventory, (Strings{"p_pot.png", "p_water.png", "p_wrench.png"}));
    EXPECT_EQ(iconOf(1), "p_water.png");
    EXPECT_EQ(iconOf(2), "p_wrench.png");
    // The last slot used has to lose its icon; otherwise the wrench would be drawn twice.
    EXPECT_EQ(iconOf(3), "");
    EXPECT_EQ(frames(), (Strings{"_frame1.png", "_frame1.png", "_frame1.png", "_frame0.png", "_frame0.png",
                                 "_frame0.png"}));
    // The selection goes with the item: slot 1 now holds the pitcher, which the player never
    // chose.
    EXPECT_EQ(view().selected, noSlot);
    EXPECT_EQ(stringKey(keys::selectedParts), "");
}

TEST_F(InventoryTest, AnOverlongSavedListDrawsOnlySixIcons) {
    // Eight entries for six slots: the knife and the second dish at the end have no place to be
    // drawn.
    seedInventory({"p_pot.png", "p_water.png", "p_wrench.png", "p_dish1.png", "p_keyBed.png", "p_memo1.png",
                   "p_knife.png", "p_dish2.png"});
    skipHowTo();
    enterGame();
    EXPECT_EQ(iconOf(5), "p_memo1.png");
    // Slot 5 selects the sixth entry, the same one its icon shows.
    tapSlot(5);
    EXPECT_EQ(stringKey(keys::selectedParts), "p_memo1.png");
}

TEST_F(InventoryTest, FramesAndIconsSitCentredInTheirSlotsOneEach) {
    seedInventory({"p_knife.png", "p_pot.png"});
    skipHowTo();
    enterGame();
    tapSlot(1);
    tapSlot(0);  // every tap redraws the frames; none may stack up
    for (int slot = 0; slot < inventorySlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const auto& item = game().inventorySlot(slot);
        const auto& children = item->children();
        const auto tagged = [&](int tag) {
            // childByTag() returns a single child, so only a count can show a second frame lying
            // over the first.
            return std::count_if(children.begin(), children.end(), [&](const auto& child) { return child->tag() == tag; });
        };
        // Exactly one child under the tag, centred in the slot at that depth.
        const auto expectCentredOnce = [&](int tag, int zOrder) {
            EXPECT_EQ(tagged(tag), 1);
            const auto child = item->childByTag(tag);
            // An ASSERT leaves only the function it stands in, here the lambda, and the test goes
            // on. That is why the icon is asserted once more below before it is read.
            ASSERT_TRUE(child);
            EXPECT_EQ(child->zOrder(), zOrder);
            EXPECT_EQ(child->anchor(), (loom::Vec2{0.5f, 0.5f}));
            EXPECT_EQ(child->position(), (loom::Vec2{45, 45}));
        };
        expectCentredOnce(slot_tags::firstFrame + slot, 1009);
        // Only slots 0 and 1 hold items; the others have a frame but no icon.
        if (slot >= 2) {
            EXPECT_EQ(tagged(slot_tags::firstIcon + slot), 0);
            continue;
        }
        // The icon lies one step above the frame, 1010 over 1009, or the frame would cover it.
        expectCentredOnce(slot_tags::firstIcon + slot, 1010);
        const auto icon = item->childByTag(slot_tags::firstIcon + slot);
        ASSERT_TRUE(icon);
        EXPECT_FLOAT_EQ(icon->scaleX(), 1.0f / 6);
        EXPECT_FLOAT_EQ(icon->scaleY(), 1.0f / 6);
    }
}

struct DescriptionCase {
    // The picture name as the saved list holds it, which is also what the description is looked up
    // by.
    const char* entry;
    loom::Language language;
    const char* message;  // nullptr: the bar keeps what it said
};

// Takes the slot helpers from InventoryTest and the table row from WithParamInterface; each row
// runs as a test of its own with a fresh fixture.
class DescriptionTest : public InventoryTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(DescriptionTest, ASlotTapDescribesItsItem) {
    const DescriptionCase& c = GetParam();
    useLanguage(c.language);
    seedInventory({c.entry});
    skipHowTo();
    enterGame();
    // Puts a known text on the bar in place of the welcome. It is read back below because the
    // language decides which of the two shows, and an item without a description must leave it
    // standing.
    game().makeText("前", "before");
    const std::string before = view().message;
    tapSlot(0);
    EXPECT_EQ(view().message, c.message ? c.message : before);
}

// Texts are compared letter by letter, so the two blanks in the cocoa can's English text count. A
// language other than Japanese gets the English text, as the p_parts3.png row shows, and the
// p_drone entries have no description.
INSTANTIATE_TEST_SUITE_P(
    Entries, DescriptionTest,
    ::testing::Values(DescriptionCase{"p_lithiumBattery.png", loom::Language::english, "It's a lithium battery."},
                      DescriptionCase{"p_memo2.png", loom::Language::english, "It's a note, nothing is written."},
                      DescriptionCase{"p_cocoaCan.png", loom::Language::english, "It's a  cocoa can."},
                      DescriptionCase{"p_keyBox.png", loom::Language::english, "It's the key."},
                      DescriptionCase{"p_parts3.png", loom::Language::other, "It's a part of something."},
                      DescriptionCase{"p_memo3.png", loom::Language::japanese, "86429と書いてある。"},
                      DescriptionCase{"p_pot3.png", loom::Language::japanese, "お湯の入ったポットだ。"},
                      DescriptionCase{"p_drone2.png", loom::Language::english, nullptr},
                      // Every description in both languages, each key of a shared text once.
                      DescriptionCase{"p_battery.png", loom::Language::japanese, "電池だ。"},
                      DescriptionCase{"p_battery.png", loom::Language::english, "It's a battery."},
                      DescriptionCase{"p_cocoaCan.png", loom::Language::japanese, "ココアの缶だ。"},
                      DescriptionCase{"p_keyBed.png", loom::Language::japanese, "カギだ。"},
                      DescriptionCase{"p_keyStairs.png", loom::Language::english, "It's the key."},
                      DescriptionCase{"p_lithiumBattery.png", loom::Language::japanese, "リチウム電池だ。"},
                      DescriptionCase{"p_memo1.png", loom::Language::japanese, "メモだ。"},
                      DescriptionCase{"p_memo1.png", loom::Language::english, "It's a note."},
                      DescriptionCase{"p_memo2.png", loom::Language::japanese, "メモだ、何も書いていないな。"},
                      DescriptionCase{"p_memo3.png", loom::Language::english, "It is written as 86429."},
                      DescriptionCase{"p_dish1.png", loom::Language::japanese, "汚れた皿だ。"},
                      DescriptionCase{"p_dish2.png", loom::Language::english, "It's a dirty dish."},
                      DescriptionCase{"p_parts1.png", loom::Language::japanese, "どこかのパーツだ。"},
                      DescriptionCase{"p_parts2.png", loom::Language::english, "It's a part of something."},
                      DescriptionCase{"p_parts4.png", loom::Language::english, "It's a part of something."},
                      DescriptionCase{"p_pot.png", loom::Language::japanese, "ポットだ。"},
                      DescriptionCase{"p_pot.png", loom::Language::english, "It's a pot."},
                      DescriptionCase{"p_pot2.png", loom::Language::japanese, "水の入ったポットだ。"},
                      DescriptionCase{"p_pot2.png", loom::Language::english, "It's a pot with water."},
                      DescriptionCase{"p_pot3.png", loom::Language::english, "It's a pot with hot water."},
                      DescriptionCase{"p_water.png", loom::Language::japanese, "水差しだ。"},
                      DescriptionCase{"p_water.png", loom::Language::english, "It's a pitcher."},
                      DescriptionCase{"p_water2.png", loom::Language::japanese, "水の入った水差しだ。"},
                      DescriptionCase{"p_water2.png", loom::Language::english, "It's a pitcher with water."},
                      DescriptionCase{"p_wrench.png", loom::Language::japanese, "レンチだ。"},
                      DescriptionCase{"p_wrench.png", loom::Language::english, "It's a wrench."},
                      DescriptionCase{"p_knife.png", loom::Language::japanese, "ナイフだ。"},
                      DescriptionCase{"p_knife.png", loom::Language::english, "It's a knife."},
                      DescriptionCase{"p_drone.png", loom::Language::japanese, nullptr},
                      DescriptionCase{"p_drone5.png", loom::Language::japanese, nullptr}));

}  // namespace
