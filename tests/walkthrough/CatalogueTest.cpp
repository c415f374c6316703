// The content tables and the catalogue agree: every hotspot of the house leads somewhere,
// every lock can be opened, and the committed picture manifest is the one the game asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ClueTable.h"
#include "DetailCatalogue.h"
#include "HouseWalk.h"
#include "Items.h"
#include "LockRows.h"
#include "game/BXGame.h"

namespace {

TEST(Catalogue, EveryHotspotLeadsToContentOrANamedAction) {
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the problems themselves.
    EXPECT_EQ(detail_views::catalogueProblems(), std::vector<std::string>{});
    const HouseWalk walk = walkEveryView();
    // A walk that saw nothing would otherwise pass the loop below.
    ASSERT_FALSE(walk.hotspots.empty());
    for (const SeenHotspot& hotspot : walk.hotspots) {
        if (hotspot.kind == hotspot_kind::lock)
            EXPECT_NE(locks::inputOf(hotspot.tag).lock, nullptr)
                << "lock hotspot " << hotspot.tag << " in " << hotspot.where << " is no lock's input";
        else
            EXPECT_TRUE(detail_views::hasContent(hotspot.tag) || items::pickUpOf(hotspot.tag))
                << "hotspot " << hotspot.tag << " in " << hotspot.where << " leads nowhere";
    }
}

TEST(Catalogue, EveryLockHasAnOpeningValueOfItsLength) {
    for (const locks::LockRow& lock : locks::lockRows()) {
        // Locks of these two kinds are answered by a row of presses, the others by one value per
        // element. So a sequence lock with 4 presses needs 4 values however many buttons it has.
        const bool pressed = lock.kind == locks::Kind::sequence || lock.kind == locks::Kind::frame;
        EXPECT_NE(locks::openingOf(lock.id), nullptr) << "lock " << lock.id;
        EXPECT_EQ(locks::answerOf(lock.id).size(), static_cast<std::size_t>(pressed ? lock.presses : lock.elements))
            << "lock " << lock.id;
        EXPECT_NE(locks::layoutOf(lock.id), nullptr) << "lock " << lock.id;
    }
}

TEST(Manifest, CommittedManifestListsEveryPictureOfTheHouse) {
    // These lines come out of a std::set, so they are sorted and free of duplicates, and the
    // committed file must match that order too.
    const std::vector<std::string> expected = manifestLines(walkthroughScriptPath());
    std::vector<std::string> committed;
    std::ifstream file(manifestPath());
    // A file that cannot be opened leaves this list empty, and each expected picture is then
    // reported as not listed.
    for (std::string line; std::getline(file, line);) committed.push_back(line);

    std::vector<std::string> missing, extra;
    // The differences serve the failure message; the comparison below decides. With a and b
    // expected and b and c committed, a is missing and c is extra.
    std::set_difference(expected.begin(), expected.end(), committed.begin(), committed.end(), std::back_inserter(missing));
    std::set_difference(committed.begin(), committed.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    std::string report;
    for (const std::string& name : missing) report += "  not listed: " + name + "\n";
    for (const std::string& name : extra) report += "  not used:   " + name + "\n";
    EXPECT_EQ(committed, expected)
        << manifestPath() << " is out of date:\n"
        << report
        << "Regenerate it with: cmake --build " TG_BUILD_DIR " --target make_manifest && " TG_BUILD_DIR
           "/tests/walkthrough/make_manifest";
}

}  // namespace

TEST(ClueTable, CommittedClueTableIsWrittenFromTheGamesTables) {
    // Binary mode keeps line endings as they are, so the comparison is byte for byte.
    std::ifstream file(clueTablePath(), std::ios::binary);
    // The parentheses around the first iterator keep this line from being parsed as a function
    // declaration.
    const std::string committed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(committed, clueTableMarkdown()) << clueTablePath() << " is out of date. Regenerate it with: cmake --build " TG_BUILD_DIR " --target make_clue_table && " TG_BUILD_DIR "/tests/walkthrough/make_clue_table";
}
