// What the page opens in a new tab: web addresses and the game's own walkthrough pages, and
// nothing that could run script in the page's name or climb out of its folder.
#include <gtest/gtest.h>

#include "Addresses.h"
#include "screens/HintStages.h"

namespace {

// One address with the answer expected from each of the two checks. No row expects both to be
// true: an address is of one sort or of neither.
struct AddressCase {
    const char* address;
    bool web, walkthrough;
};

TEST(Addresses, WebAddressesAndWalkthroughPagesOpenAndNothingElse) {
    // The refused rows mostly change one thing in an address that would pass: the host is missing,
    // a quote is added, a path segment is a dot, two dots or empty, the ending is not .html, a
    // query or fragment follows, a slash leads, or the folder name merely begins with walkthrough.
    // A new rule in either check needs its own row here.
    const AddressCase cases[] = {
        {.address = "https://example.org/games", .web = true, .walkthrough = false},
        {.address = "http://example.org", .web = true, .walkthrough = false},
        {.address = "walkthrough/07/index.html", .web = false, .walkthrough = true},
        {.address = "walkthrough/index.html", .web = false, .walkthrough = true},
        {.address = "javascript:alert(1)", .web = false, .walkthrough = false},
        {.address = "https://", .web = false, .walkthrough = false},
        {.address = "https:///path", .web = false, .walkthrough = false},
        {.address = "https://example.org/\"onload", .web = false, .walkthrough = false},
        {.address = "walkthrough/../index.html", .web = false, .walkthrough = false},
        {.address = "walkthrough/./07/index.html", .web = false, .walkthrough = false},
        {.address = "walkthrough//07/index.html", .web = false, .walkthrough = false},
        {.address = "walkthrough/07/style.css", .web = false, .walkthrough = false},
        {.address = "walkthrough/07/index.html?x=<b>", .web = false, .walkthrough = false},
        {.address = "/walkthrough/07/index.html", .web = false, .walkthrough = false},
        {.address = "walkthroughs/07/index.html", .web = false, .walkthrough = false},
        {.address = "walkthrough/07/index.html#top", .web = false, .walkthrough = false},
        {.address = "", .web = false, .walkthrough = false},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.address);
        // Both checks run on each address, so a web address taken for a walkthrough page fails
        // too.
        EXPECT_EQ(isOpenableAddress(c.address), c.web);
        EXPECT_EQ(isWalkthroughPage(c.address), c.walkthrough);
    }
}

TEST(Addresses, EveryPageTheHintScreenAsksForIsAWalkthroughPage) {
    // Stages count from 1, so the last one, hintStageCount itself, is included.
    for (int stage = 1; stage <= hintStageCount; ++stage) {
        SCOPED_TRACE(stage);
        // The names the hint code forms and the rule that admits them are separate code, so
        // changing one without the other shows up here.
        EXPECT_TRUE(isWalkthroughPage(walkthroughPage(stage)));
        EXPECT_TRUE(isWalkthroughPage(walkthroughUrl(stage, "")));
    }
}

}  // namespace
