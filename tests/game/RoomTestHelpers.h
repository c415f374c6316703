#pragma once
// The fixture the detail-view tests of the rooms share: a fresh game entered at a room and
// direction in a given state, paths of taps, closing a close-up, and what the picture shows.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DetailCatalogue.h"
#include "GameHarness.h"
#include "SpotRects.h"
#include "TestLists.h"
#include "loom/Sprite.h"

class RoomTest : public GameHarness {
protected:
    using Flags = std::vector<std::pair<const char*, int>>;

    // In a path of taps: the back button instead of a hotspot.
    static constexpr int back = -1;

    // A fresh game looking at room/dir with the flags and items given, the first item selected.
    void enterAt(int room, int dir, const Flags& flags = {}, const Strings& inventory = {}) {
        freshStore();
        skipHowTo();
        seed(keys::lastRroomID, room);
        seed(keys::lastDirID, dir);
        for (const auto& [key, value] : flags) seed(key, value);
        seedInventory(inventory);
        enterGame();
        if (!inventory.empty()) tapSlot(0);
        takeSounds();
    }
    void walk(const Ints& path) {
        for (int tag : path) {
            if (tag == back) tapButton(backTag);
            else tapHotspot(tag);
        }
    }
    void closeCloseUp() {
        auto shade = layerChild(layer_names::closeUp);
        ASSERT_TRUE(shade);
        auto pictureButton = shade->childByTag(close_up_tags::pictureButton);
        ASSERT_TRUE(pictureButton);
        tapNode(*pictureButton->childByTag(close_up_tags::closeButton));
        wait(0.2);
    }
    // The unnamed overlays of the current picture, in laying order.
    Strings overlays() {
        Strings pictures;
        const loom::Ref<loom::Node> picture = game().currentPicture();
        if (!picture) return pictures;
        for (const auto& child : picture->children()) {
            const auto sprite = std::dynamic_pointer_cast<loom::Sprite>(child);
            if (sprite && child->name().empty()) pictures.push_back(sprite->pictureName());
        }
        return pictures;
    }
    bool raised(int event) { return contains(game().raisedEvents(), event); }

    // A spot's view: the taps from room/dir in that state of the house, and what it shows.
    struct SpotCase {
        const char* what;
        int room, dir;
        Flags flags;
        Ints path;
        const char* picture;
        Ints hotspots;
        const char* sound;  // played on entry, or nullptr
    };
    void expectSpotLeadsThere(const SpotCase& c) {
        SCOPED_TRACE(c.what);
        enterAt(c.room, c.dir, c.flags);
        walk(c.path);
        EXPECT_EQ(view().picture, c.picture);
        EXPECT_EQ(hotspotTags(), c.hotspots);
        EXPECT_EQ(intKey(keys::lastTag), c.path.back());
        if (c.sound) {
            EXPECT_TRUE(played(takeSounds(), c.sound));
        }
    }

    // The view the path leads to lays its hotspots over these rectangles, in laying order;
    // fromTable: over those of its row in the catalogue's views.
    struct RectCase {
        int id;  // the view the taps lead to
        int room, dir;
        Flags flags;
        Ints path;
        std::vector<SpotRect> spots;
    };
    static inline const std::vector<SpotRect> fromTable{};
    void expectHotspotRects(const RectCase& c) {
        SCOPED_TRACE(c.id);
        enterAt(c.room, c.dir, c.flags);
        walk(c.path);
        ASSERT_EQ(intKey(keys::lastTag), c.id);
        if (!c.spots.empty()) {
            EXPECT_EQ(spotRects(view()), c.spots);
            return;
        }
        const detail_views::View* table = dataView(c.id);
        ASSERT_NE(table, nullptr) << "no row in the catalogue's views";
        EXPECT_EQ(spotRects(view()), laidBy(*table, c.flags));
    }
    static const detail_views::View* dataView(int id) {
        for (const detail_views::Provider provider : detail_views::providers)
            for (const detail_views::View& view : provider().views)
                if (view.id == id) return &view;
        return nullptr;
    }
    // What a data view lays with these flags (others read 0): its spots, each to toWhenSet
    // once its flag reads 1, then its item while the item is not taken.
    static std::vector<SpotRect> laidBy(const detail_views::View& table, const Flags& flags) {
        const auto valueOf = [&](const char* key) {
            for (const auto& [flag, value] : flags)
                if (std::string_view(flag) == key) return value;
            return 0;
        };
        std::vector<SpotRect> spots;
        for (const detail_views::Spot& spot : table.spots) {
            if (!spot.to) continue;
            const int to = spot.byFlag && valueOf(spot.byFlag) == 1 ? spot.toWhenSet : spot.to;
            spots.push_back({.tag = to, .x1 = spot.x1, .y1 = spot.y1, .x2 = spot.x2, .y2 = spot.y2});
        }
        if (const detail_views::Item& item = table.item; item.key && valueOf(item.key) == 0)
            spots.push_back({.tag = item.tag, .x1 = item.x1, .y1 = item.y1, .x2 = item.x2, .y2 = item.y2});
        return spots;
    }

    // A lock panel reached by the path: its picture, and nothing but lock inputs on it.
    struct PanelCase {
        int room, dir;
        Flags flags;
        Ints path;
        const char* picture;
    };
    void expectPanelOpens(const PanelCase& c) {
        SCOPED_TRACE(c.picture);
        enterAt(c.room, c.dir, c.flags);
        walk(c.path);
        EXPECT_EQ(view().picture, c.picture);
        EXPECT_EQ(intKey(keys::lastTag), c.path.back());
        ASSERT_FALSE(view().hotspots.empty());
        for (const DriverHotspot& hotspot : view().hotspots) EXPECT_EQ(hotspot.kind, hotspot_kind::lock);
    }

    // An item lying under the hotspot tag at the end of the path.
    struct LyingItemCase {
        const char* key;
        int tag;
        int room, dir;
        Flags flags;
        Ints path;
    };
    // The item lies at the end of its path, with its hotspot, until it is picked up.
    void expectItemLiesUntilPickedUp(const LyingItemCase& c) {
        SCOPED_TRACE(c.key);
        enterAt(c.room, c.dir, c.flags);
        walk(c.path);
        ASSERT_TRUE(contains(view().parts, c.key));
        ASSERT_TRUE(contains(hotspotTags(), c.tag));
        expectPickingUpEmptiesThePlace(c);
    }
    // With the item seen lying there: picking it up takes it into the inventory and its
    // close-up, and the place stays empty in a later game.
    void expectPickingUpEmptiesThePlace(const LyingItemCase& c) {
        tapHotspot(c.tag);
        const std::string picture = pictureOfItemKey(c.key);
        EXPECT_EQ(intKey(c.key), 1);
        EXPECT_EQ(view().inventory, (Strings{picture}));
        EXPECT_EQ(view().closeup, picture);
        EXPECT_FALSE(contains(view().parts, c.key));
        EXPECT_FALSE(contains(hotspotTags(), c.tag));
        closeCloseUp();

        // Come back to the house later: the place is empty.
        enterGame();
        walk(c.path);
        EXPECT_FALSE(contains(view().parts, c.key));
        EXPECT_FALSE(contains(hotspotTags(), c.tag));
    }
};
