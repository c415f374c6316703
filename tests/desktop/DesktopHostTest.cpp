/*
 * Exercises the desktop host and the free functions around it: which addresses it agrees to open,
 * how a page path becomes a file address, and how a program is started. Most tests hand the host a
 * launcher or clipboard function that only notes what it was given, then compare those notes, the
 * captured log and the host's own list of calls. The list records what was asked for, while the
 * launcher sees what passed the checks, so a refused address appears in the first and not in the
 * second. The log sink and the director's file search belong to the whole process, so a test that
 * changes them puts them back to empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopHost.h"
#include "TempFolder.h"
#include "loom/Director.h"
#include "loom/Files.h"
#include "loom/Log.h"

namespace {

using Json = nlohmann::ordered_json;

// Gathers log messages for as long as it lives. The sink holds this object's address, so it has to
// stay where it was made, and two of them must not overlap: the later one takes the sink over, and
// whichever goes first clears it for both.
struct LogCapture {
    LogCapture() { loom::setLogSink(&LogCapture::sink, this); }
    ~LogCapture() { loom::setLogSink(nullptr, nullptr); }
    // A plain function cannot capture, so the object comes back through the pointer given at
    // registration. The message is a view, hence the copy into a string; the priority and the
    // other string are dropped.
    static void sink(loom::LogPriority, std::string_view, std::string_view message, void* self) {
        static_cast<LogCapture*>(self)->lines.emplace_back(message);
    }
    std::vector<std::string> lines;
};

TEST(DesktopHostTest, RecordsEveryCallByItsHostName) {
    DesktopHost host;
    host.showInterstitial();
    host.sendTweet("I escaped!", "twitterImg_s.jpg", "_imgTitle_en.png");
    host.openUrl("https://example.com/app");
    host.showWeb("https://example.com/walk/01/", "Hint");
    host.unityAdsInitialize("1234567", false);
    // Asking is itself a call, so it has its own entry in the list below, although the answer is
    // not recorded.
    EXPECT_FALSE(host.unityAdsIsReady("rewardedVideo"));
    host.unityAdsShow("rewardedVideo");
    host.createAdViewTop("key", "123456", true);
    // A null address has to come out as JSON null, distinct from an empty string.
    host.openUrl(nullptr);

    // The comparison is exact: calls in the order made, each an array of the name and then its
    // arguments, with booleans kept as booleans.
    EXPECT_EQ(host.takeCalls(), Json::parse(R"([
        ["showInterstitial"],
        ["sendTweet", "I escaped!", "twitterImg_s.jpg", "_imgTitle_en.png"],
        ["openUrl", "https://example.com/app"],
        ["showWeb", "https://example.com/walk/01/", "Hint"],
        ["UnityAdsInitialize", "1234567", false],
        ["UnityAdsIsReady", "rewardedVideo"],
        ["UnityAdsShow", "rewardedVideo"],
        ["createAdViewTop", "key", "123456", true],
        ["openUrl", null]
    ])"));
    // Taking the calls also empties the list, and what is left is an empty array rather than null.
    EXPECT_EQ(host.takeCalls(), Json::array());
}

TEST(DesktopHostTest, RewardedVideoIsReadyOnlyWhenAsked) {
    EXPECT_FALSE(DesktopHost(false).unityAdsIsReady("rewardedVideo"));
    EXPECT_TRUE(DesktopHost(true).unityAdsIsReady("rewardedVideo"));
}

TEST(DesktopHostTest, WebAddresses) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {.url = "https://example.com", .accepted = true},
        {.url = "http://example.com/a?b=c#d", .accepted = true},
        {.url = "HTTPS://Example.com/", .accepted = true},
        {.url = "https://user@example.com:8080/x", .accepted = true},
        {.url = "https://[::1]:8080/", .accepted = true},
        {.url = "https://example.com/$(reboot);&|`id`", .accepted = true},  // one argument, no shell to mind it
        {.url = "", .accepted = false},
        {.url = "example.com", .accepted = false},
        {.url = "ftp://example.com/file", .accepted = false},
        {.url = "file:///etc/passwd", .accepted = false},
        {.url = "javascript:alert(1)", .accepted = false},
        {.url = "mailto:someone@example.com", .accepted = false},
        {.url = "-https://example.com", .accepted = false},
        {.url = "https://", .accepted = false},
        {.url = "https:///path", .accepted = false},
        {.url = "https://:80/", .accepted = false},
        {.url = "https://exa mple.com", .accepted = false},
        {.url = "https://example.com/\nsecond", .accepted = false},
        {.url = "https://[::1/", .accepted = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isWebAddress(c.url), c.accepted);
    }
}

TEST(DesktopHostTest, OpensOnlyWebAddressesAndOnlyInAWindowedRun) {
    LogCapture log;
    // Declared before the host, whose launcher refers to it, so that it outlives the host.
    std::vector<std::vector<std::string>> started;
    DesktopHost host;
    // Stands in for starting a program; returning true reports a successful start, so no real
    // browser appears.
    host.setLauncher([&](const std::vector<std::string>& arguments) {
        started.push_back(arguments);
        return true;
    });

    // The host starts out not opening anything. This valid address is dropped without a log line,
    // which is why the log below has three entries and not four.
    host.openUrl("https://example.com/headless");
    EXPECT_TRUE(started.empty());

    host.setOpensBrowser(true);
    host.openUrl("https://example.com/a b;c");
    host.openUrl("https://example.com/store?id=1&x=$(id)");
    host.showWeb("http://example.com/walk/03/", "Hint");
    host.openUrl("file:///etc/passwd");
    host.showWeb("javascript:alert(1)", "Hint");
    // Two of the five calls get through, each as a program name and one whole argument, with
    // "$(id)" left as it was written.
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{
                           {"xdg-open", "https://example.com/store?id=1&x=$(id)"},
                           {"xdg-open", "http://example.com/walk/03/"},
                       }));
    // One line for each refusal: the address with a space, the file address and the script
    // address.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "refused to open \"https://example.com/a b;c\": not an http or https address, nor a page of the game's own");
    EXPECT_EQ(log.lines[1], "refused to open \"file:///etc/passwd\": not an http or https address, nor a page of the game's own");
    // Refused calls are still what the game did.
    EXPECT_EQ(host.takeCalls().size(), 6u);
}

TEST(DesktopHostTest, LocalPageAddresses) {
    struct Case {
        const char* address;
        bool accepted;
    };
    // The accepted addresses are relative paths of letters, digits, dots, underscores and hyphens
    // between single slashes. An empty, "." or ".." part refuses the address, and so does a
    // character that would mean something in a URL, such as "?", "#", "%" or ":".
    // "walkthrough/07/" fails because its last part is empty.
    const Case cases[] = {
        {.address = "walkthrough/07/index.html", .accepted = true},
        {.address = "index.html", .accepted = true},
        {.address = "walk_through-2/a.b.html", .accepted = true},
        {.address = "", .accepted = false},
        {.address = "/etc/passwd", .accepted = false},
        {.address = "../walkthrough/07/index.html", .accepted = false},
        {.address = "walkthrough/../../etc/passwd", .accepted = false},
        {.address = "walkthrough/./07/index.html", .accepted = false},
        {.address = "walkthrough//07/index.html", .accepted = false},
        {.address = "walkthrough/07/", .accepted = false},
        {.address = "file:///etc/passwd", .accepted = false},
        {.address = "javascript:alert(1)", .accepted = false},
        {.address = "walkthrough/07/index.html?x=1", .accepted = false},
        {.address = "walkthrough/07/index.html#top", .accepted = false},
        {.address = "walkthrough/07/index%2Ehtml", .accepted = false},
        {.address = "walkthrough\\07\\index.html", .accepted = false},
        {.address = "walk through/07/index.html", .accepted = false},
        {.address = "-walkthrough/07/index.html", .accepted = true},  // one argument of a file:// address, never an option
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isLocalPageAddress(c.address), c.accepted);
    }
}

TEST(DesktopHostTest, FileAddressesEncodeEveryByteThatIsNotPlain) {
    EXPECT_EQ(fileUrlOf("/home/a/assets/walkthrough/07/index.html"), "file:///home/a/assets/walkthrough/07/index.html");
    // Slashes stay, and each byte outside the plain set becomes "%" and two capital hex digits.
    // Encoding goes by UTF-8 byte and not by character, so 素 turns into three groups, %E7%B4%A0.
    EXPECT_EQ(fileUrlOf("/home/my games/素材/x#1?.html"), "file:///home/my%20games/%E7%B4%A0%E6%9D%90/x%231%3F.html");
    // A percent sign in a file name is encoded too, or "100%/" would read as the start of an
    // escape.
    EXPECT_EQ(fileUrlOf("/a/100%/b~c_d-e.f"), "file:///a/100%25/b~c_d-e.f");
}

// The game's own walkthrough page: found in the asset folders as a picture is, and opened as
// the file:// address of the file found.
TEST(DesktopHostTest, OpensALocalPageAsTheFileAddressOfTheFirstAssetFolderThatHasIt) {
    LogCapture log;
    TempFolder first, second, outside;
    // The space in "assets one" makes the root itself need encoding, not just the page's address.
    const std::string firstPage = first.write("assets one/walkthrough/07/index.html", "seven");
    // The same page in the second root must lose to the first, since roots are searched in the
    // order they were added.
    second.write("walkthrough/07/index.html", "seven, shadowed");
    const std::string secondPage = second.write("walkthrough/08/index.html", "eight");
    outside.write("secret.html", "not a page");
    loom::FileSearch& files = loom::director().files();
    // The search is shared through the director, so roots left by other code in this process would
    // otherwise take part.
    files.clear();
    files.addRoot((first.path() / "assets one").string());
    files.addRoot(second.path().string());

    std::vector<std::vector<std::string>> started;
    DesktopHost host;
    host.setLauncher([&](const std::vector<std::string>& arguments) {
        started.push_back(arguments);
        return true;
    });
    host.showWeb("walkthrough/07/index.html", "Walkthrough");
    EXPECT_TRUE(started.empty()) << "a headless run opens nothing";

    host.setOpensBrowser(true);
    host.showWeb("walkthrough/07/index.html", "Walkthrough");
    host.showWeb("walkthrough/08/index.html", "答え");
    host.showWeb("walkthrough/09/index.html", "Walkthrough");
    // Joined to the first root, this path climbs out of "assets one" and its temporary folder and
    // reaches a file that does exist. The refusal therefore has to come from the form of the
    // address, not from a failed lookup.
    host.showWeb(("../../" + outside.path().filename().string() + "/secret.html").c_str(), "Walkthrough");
    host.showWeb((outside.path() / "secret.html").c_str(), "Walkthrough");
    // The folders vanish when the test ends, but the search lives on, so their roots are taken out
    // here.
    files.clear();

    // The temporary folders' own names have no byte to encode.
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{
                           {"xdg-open", "file://" + first.path().string() + "/assets%20one/walkthrough/07/index.html"},
                           {"xdg-open", "file://" + secondPage},
                       }));
    EXPECT_EQ(readBytes(firstPage), "seven");
    // The headless call adds no line. A well-formed address without a file gets its own message,
    // different from that of the two refused addresses.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "no asset folder has the page walkthrough/09/index.html");
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The rest of the message holds a random folder name.
    EXPECT_EQ(log.lines[1].rfind("refused to open \"../../", 0), 0u) << log.lines[1];
    EXPECT_EQ(log.lines[2], "refused to open \"" + (outside.path() / "secret.html").string() +
                                "\": not an http or https address, nor a page of the game's own");
}

TEST(DesktopHostTest, ShareTextGoesToTheClipboard) {
    LogCapture log;
    DesktopHost host;
    // With no clipboard function set, the text must still reach the user, so it goes into the log.
    host.sendTweet("no clipboard", "twitterImg_s.jpg", "_imgTitle_jp.png");
    std::vector<std::string> clipboard;
    // Returning true means the text was taken, and the log then says it is on the clipboard.
    host.setClipboard([&](const std::string& text) {
        clipboard.push_back(text);
        return true;
    });
    host.sendTweet("脱出した！ #TesselGrove", "twitterImg_s.jpg", "_imgTitle_jp.png");
    EXPECT_EQ(clipboard, (std::vector<std::string>{"脱出した！ #TesselGrove"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"sharing is not available here; the share text: no clipboard",
                                                   "the share text is on the clipboard: 脱出した！ #TesselGrove"}));
}

TEST(DesktopHostTest, StartProgramNeedsAProgram) {
    // An empty list has no program name to look up, so it must fail before anything is started.
    EXPECT_FALSE(startProgram({}));
    EXPECT_FALSE(startProgram({"tessel-grove-no-such-program-anywhere", "https://example.com"}));
    // Names are never handed to a shell: a command line as a program name is not found.
    EXPECT_FALSE(startProgram({"true; false"}));
    // Found but not runnable.
    EXPECT_FALSE(startProgram({"/"}));
    // This one really starts a process. The command ignores its arguments and ends at once, so the
    // address only shows that extra words do no harm.
    EXPECT_TRUE(startProgram({"true", "https://example.com/?a=1&b=$(id)"}));
}

}  // namespace
