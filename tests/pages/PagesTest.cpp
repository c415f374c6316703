// The walkthrough pages the build wrote into the asset folder, read back as a browser would
// find them, and the writer's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "Clues.h"
#include "LockRows.h"
#include "Pages.h"
#include "TempFolder.h"
#include "loom/Files.h"
#include "screens/HintStages.h"

namespace {

namespace fs = std::filesystem;

// Reads the walkthrough pages from the folder TG_ART_DIR and searches their raw HTML, so the build
// has to write them before these tests run. Stage pages come in through pageOf; src and href
// values are picked out by attributes and then checked against the disk with isFile. Text is
// looked up as the page stores it, after HTML escaping. The last two tests read no built page:
// they call the escaping and the stage builder directly, the latter with a picture lookup over a
// temporary folder.
const fs::path assets = TG_ART_DIR;

// Reads the page afresh at each call. The first test takes an empty result to mean that the page
// is missing.
std::string pageOf(int stage) { return readBytes(assets / walkthroughPage(stage)); }

// The values of one attribute (src, href) over a page, in order.
std::vector<std::string> attributes(const std::string& html, const std::string& name) {
    // The name goes into the expression as it is, so it must hold no regex characters. The pattern
    // is a named variable because the iterator keeps a pointer to it for the whole loop. Group 1
    // is the value without its quotes: src="../../a.png" gives ../../a.png.
    const std::regex pattern(name + "=\"([^\"]*)\"");
    std::vector<std::string> values;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), pattern); it != std::sregex_iterator(); ++it) values.push_back((*it)[1]);
    return values;
}

bool isFile(const fs::path& path) {
    std::error_code error;
    // With the error_code overload a missing or unreadable path answers false instead of throwing.
    // A folder answers false too, so a link has to name the file itself.
    return fs::is_regular_file(path, error);
}

TEST(WalkthroughPages, EveryStageHasAPageWithItsNumberAndHintInBothLanguagesAndForALockItsClueAndAnswer) {
    // Counts lock rows matched to a page, not stages, for the comparison after the loop.
    int lockStages = 0;
    for (int stage = 1; stage <= hintStageCount; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const std::string page = pageOf(stage);
        // Stops the test here, since every search below would fail on an empty page and bury the
        // cause.
        ASSERT_FALSE(page.empty()) << "no page at " << assets / walkthroughPage(stage);
        const std::string number = std::to_string(stage);
        // The closing tag and the spaces pin the whole number: "Stage 1</h1>" is not found in the
        // heading of stage 12, nor " 2 /" in it.
        const std::string heading = std::string("ステージ ").append(number).append(" / Stage ").append(number).append("</h1>");
        EXPECT_NE(page.find(heading), std::string::npos) << heading;
        // Stages count from 1 and the table from 0, so stage 1 reads entry 0.
        const text::Pair& hint = hintStages[static_cast<std::size_t>(stage - 1)].text;
        EXPECT_NE(page.find("<dd class=\"hint\">" + pages::escapeHtml(hint.jp) + "</dd>"), std::string::npos);
        EXPECT_NE(page.find("<dd class=\"hint\">" + pages::escapeHtml(hint.en) + "</dd>"), std::string::npos);
        // Without a Japanese section the left side is npos, the largest size_t, and the comparison
        // fails as well.
        EXPECT_LT(page.find("<section lang=\"ja\">"), page.find("<section lang=\"en\">")) << "Japanese comes first";
        EXPECT_NE(page.find("<meta name=\"viewport\""), std::string::npos);
        EXPECT_EQ(page.find("<script"), std::string::npos);

        for (const locks::LockRow& row : locks::lockRows()) {
            // A lock has no stage number here; its stage follows from the stage flag of its id.
            // Rows of other stages are passed over, and a stage without a lock skips them all.
            if (hintStageOf(clues::stageFlagOf(row.id)) != stage) continue;
            ++lockStages;
            const clues::Clue* clue = clues::of(row.id);
            ASSERT_TRUE(clue);
            EXPECT_NE(page.find(pages::escapeHtml(clue->what.jp)), std::string::npos);
            EXPECT_NE(page.find(pages::escapeHtml(clue->what.en)), std::string::npos);
            const std::string answer = "<p class=\"answer\">" + locks::answerText(row.id) + "</p>";
            const std::size_t first = page.find(answer);
            EXPECT_NE(first, std::string::npos) << answer;
            // Searching from one past the first hit demands a second one. If the first search
            // failed, npos + 1 wraps to 0 and this search covers the page again and fails too.
            EXPECT_NE(page.find(answer, first + 1), std::string::npos) << "the answer in both languages";
        }
    }
    // A lock whose flag leads to no stage from 1 to hintStageCount would be skipped by the loop
    // without a sound. The total exposes it.
    EXPECT_EQ(lockStages, static_cast<int>(locks::lockRows().size()));
}

// What a player reads, written out here rather than taken from the tables.
TEST(WalkthroughPages, ReadAsWrittenForAPlayer) {
    struct Case {
        int stage;
        std::vector<std::string> shown;
        // The default lets a row leave this list out when it has nothing to forbid.
        std::vector<std::string> absent{};
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {.stage = 1, .shown = {"チョコの数と皿の色", "Number of chocolate and dish color", "<p class=\"answer\">3 1 4 2 2</p>", "Press the frame of each dish&#39;s colour and symbol", "押す額の順番"}},
        {.stage = 2, .shown = {"マグカップの文字", "Character of a mug", "<p class=\"answer\">CLOAK</p>", "文字のダイヤルをこの言葉に合わせる", "Set the letter dials to spell this word"}, .absent = {"押す額の順番"}},
        {.stage = 3, .shown = {"<p class=\"answer\">1 0 1 1 0 0 1 0</p>", "1 は上、0 は下", "1 up, 0 down"}},
        {.stage = 6, .shown = {"水を流すには？", "How to flush water?", "レンチを選び", "Select the wrench"}, .absent = {"class=\"answer\"", "答えを見る"}},
        {.stage = 12, .shown = {"一輪挿しがつぼみのままだけど…", "Although one botn bud There is a bud ...", "src=\"../../d31flower0.jpg\""}, .absent = {"class=\"answer\""}},
        {.stage = 21, .shown = {"<p class=\"answer\">MILK</p>", "洗った皿の文字 MILK", "The letters on the washed dishes: MILK"}},
        {.stage = 23, .shown = {"<p class=\"answer\">3 1 4 2</p>", "はめるパーツの番号", "The number of the part for each place"}},
        {.stage = 24, .shown = {"<p class=\"answer\">8 6 4 2 9</p>", "src=\"../../p_memo3.png\"", "<a rel=\"prev\" href=\"../23/index.html\">"}, .absent = {"rel=\"next\""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        const std::string page = pageOf(c.stage);
        // The expected strings are matched against the HTML source, so an apostrophe in the table
        // stands as &#39; and an answer carries its tag.
        for (const std::string& text : c.shown) EXPECT_NE(page.find(text), std::string::npos) << text;
        for (const std::string& text : c.absent) EXPECT_EQ(page.find(text), std::string::npos) << text;
    }
    // The first page has nothing before it. The row for stage 24 checks the other end, where no
    // next link may stand.
    EXPECT_EQ(pageOf(1).find("rel=\"prev\""), std::string::npos);
}

TEST(WalkthroughPages, EveryPictureShownIsOneTheArtBuildDrewInTheAssetFolder) {
    for (int stage = 1; stage <= hintStageCount; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const std::vector<std::string> pictures = attributes(pageOf(stage), "src");
        EXPECT_GE(pictures.size(), 1u);
        EXPECT_LE(pictures.size(), 2u);
        for (const std::string& src : pictures) {
            // rfind from position 0 can match only at the start, so this is a prefix test. It must
            // end the test on failure, because substr(6) throws on a shorter string.
            ASSERT_EQ(src.rfind("../../", 0), 0u) << src;
            // The prefix is six characters long: "../../p_memo3.png" leaves "p_memo3.png", which
            // is then looked up directly in the asset folder.
            const std::string name = src.substr(6);
            EXPECT_TRUE(loom::isFileName(name)) << src;
            EXPECT_TRUE(isFile(assets / name)) << name << " is not in " << assets;
            // A file of the right name is not enough; its picture size must be readable too.
            EXPECT_TRUE(loom::readPictureSize((assets / name).string())) << name << " is no picture";
        }
    }
}

TEST(WalkthroughPages, EveryLinkReachesAFileBesideThePages) {
    // The variable shares its name with the namespace pages. Before :: the compiler looks only for
    // namespaces and types, so pages::indexPath() still means the function, here and further down.
    std::vector<fs::path> pages{assets / pages::indexPath()};
    for (int stage = 1; stage <= hintStageCount; ++stage) pages.push_back(assets / walkthroughPage(stage));
    for (const fs::path& page : pages) {
        SCOPED_TRACE(page.string());
        const std::vector<std::string> links = attributes(readBytes(page), "href");
        EXPECT_FALSE(links.empty());
        for (const std::string& link : links) {
            // A colon would come with a scheme such as https:, while the pages must work from the
            // folder alone.
            EXPECT_EQ(link.find(':'), std::string::npos) << link << " leaves the folder";
            // Links are resolved against the folder of the page that holds them, as a browser
            // does, and not against the asset folder.
            EXPECT_TRUE(isFile(page.parent_path() / link)) << link;
        }
    }
    const std::vector<std::string> index = attributes(readBytes(assets / pages::indexPath()), "href");
    for (int stage = 1; stage <= hintStageCount; ++stage) {
        const std::string page = walkthroughPage(stage);
        // Index links are relative to the folder of the index, so the first folder is cut from the
        // page path: "walkthrough/07/index.html" is searched for as "07/index.html".
        EXPECT_NE(std::find(index.begin(), index.end(), page.substr(page.find('/') + 1)), index.end()) << "the index links " << page;
    }
}

TEST(WalkthroughPages, TextIsEscapedForHtml) {
    struct Case {
        const char* text;
        const char* html;
    };
    // The row with &amp; shows that text already escaped is escaped again, so the function must
    // run exactly once per text. Japanese text comes back unchanged.
    const Case cases[] = {
        {.text = "", .html = ""},
        {.text = "plain words", .html = "plain words"},
        {.text = "dish's", .html = "dish&#39;s"},
        {.text = "<img src=x onerror=\"a()\">", .html = "&lt;img src=x onerror=&quot;a()&quot;&gt;"},
        {.text = "Tom & Jerry &amp;", .html = "Tom &amp; Jerry &amp;amp;"},
        {.text = "一輪挿しがつぼみのままだけど…", .html = "一輪挿しがつぼみのままだけど…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pages::escapeHtml(c.text), c.html);
    }
}

TEST(WalkthroughPages, APageThatWouldShowAPictureTheFolderLacksIsAnErrorNamingIt) {
    TempFolder art;
    // The content does not matter, because the lookup below asks only whether the file exists.
    art.write("d13doorR_R_btn.png", "x");
    // The lookup takes a picture name without extension and returns the file name, or an empty
    // string when there is no such file.
    const pages::PictureFile inTheFolder = [&](std::string_view picture) -> std::string {
        const std::string file = std::string(picture) + ".png";
        return isFile(art / file) ? file : "";
    };
    std::vector<std::string> errors;
    const pages::Stage seven = pages::stageOf(7, inTheFolder, errors);
    // Comparing the whole list also proves that the picture which does exist raised no error.
    EXPECT_EQ(errors, std::vector<std::string>{"stage 7: the art build drew no picture d11galileo1"});
    // The missing picture is left out and the other stays. The size is asserted because the next
    // lines read element 0.
    ASSERT_EQ(seven.pictures.size(), 1u);
    EXPECT_EQ(seven.pictures[0].file, "d13doorR_R_btn.png");
    EXPECT_EQ(seven.pictures[0].en, "Step 3");

    // Both calls report into the same vector, so the messages of stage 7 must go before stage 6 is
    // compared.
    errors.clear();
    pages::stageOf(6, inTheFolder, errors);
    // Each missing picture gets its message first, then the count is judged. Stage 7 kept one
    // picture and passed that count; stage 6 keeps none and gets a third message.
    EXPECT_EQ(errors, (std::vector<std::string>{"stage 6: the art build drew no picture d13BulbDoorOpen0",
                                                "stage 6: the art build drew no picture d13BulbDoorOpenWrench1",
                                                "stage 6 shows 0 pictures, not one or two"}));
}

}  // namespace
