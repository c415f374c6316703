/*
 * Turns the game's own tables of hints, locks, clues and steps into the HTML of a bilingual
 * walkthrough: an index, one page per stage and a shared style sheet. stageOf gathers the data of
 * a stage and reports gaps as messages in the caller's error list, so one run can show them
 * together; stagePage then renders that data without looking anything up. Text stays raw in a
 * Stage and is escaped once, when it is put into the markup. Links are relative and rely on each
 * stage having its own two-digit folder beside the index and the style sheet.
 */
#include "Pages.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "Clues.h"
#include "LockRows.h"
#include "StageSteps.h"
#include "screens/HintStages.h"

namespace pages {
namespace {

constexpr text::Pair gameName{.jp = "脱出ゲーム Tessel Grove", .en = "Escape Game Tessel Grove"};
constexpr text::Pair walkthroughWord{.jp = "攻略", .en = "Walkthrough"};
constexpr text::Pair stageWord{.jp = "ステージ", .en = "Stage"};
constexpr text::Pair hintWord{.jp = "ヒント", .en = "Hint"};
constexpr text::Pair clueWord{.jp = "見るところ", .en = "What to look at"};
constexpr text::Pair showAnswer{.jp = "答えを見る", .en = "Show the answer"};
constexpr text::Pair stepsWord{.jp = "手順", .en = "Steps"};
constexpr text::Pair contentsWord{.jp = "目次", .en = "Contents"};
constexpr text::Pair previousWord{.jp = "前へ", .en = "Previous"};
constexpr text::Pair nextWord{.jp = "次へ", .en = "Next"};
constexpr text::Pair clueCaption{.jp = "手がかり", .en = "The clue"};
// The %d is filled by text::format with the step's number, counted from 1 within its stage.
constexpr text::Pair stepCaption{.jp = "手順 %d", .en = "Step %d"};
constexpr text::Pair indexLead{.jp = "詰まったステージのヒントを選んでください。", .en = "Choose the hint of the stage you are stuck at."};

// The message in stageOf spells this limit out as "one or two", so the two have to change
// together.
constexpr int mostPictures = 2;
// Between the Japanese and the English of one line.
constexpr const char* separator = " / ";

// Pairs a kind of lock with the sentence that explains its answer. stageOf searches by kind, and a
// kind without an entry leaves the stage's note as it was made.
struct AnswerNote {
    locks::Kind kind;
    text::Pair note;
};

// How to read an answer as answerText writes it; the elements of a panel count left to
// right, then top to bottom.
// clang-format off: a table laid out by hand
constexpr AnswerNote answerNotes[] = {
    {.kind = locks::Kind::dial, .note = {.jp = "左上から順に、ダイヤルごとの位置（最初の位置が0）", .en = "Each dial's position from the top left, its first position counted as 0"}},
    {.kind = locks::Kind::letterDial, .note = {.jp = "文字のダイヤルをこの言葉に合わせる", .en = "Set the letter dials to spell this word"}},
    {.kind = locks::Kind::digitDial, .note = {.jp = "上から順に、ダイヤルごとの数字", .en = "The digit of each dial, from the top"}},
    {.kind = locks::Kind::toggle, .note = {.jp = "左上から順に、スイッチごとに 1 は上、0 は下", .en = "Each switch from the top left: 1 up, 0 down"}},
    {.kind = locks::Kind::sequence, .note = {.jp = "押すボタンの順番（ボタンは左上から 1, 2, 3 …）", .en = "The buttons to press in order (numbered 1, 2, 3 … from the top left)"}},
    {.kind = locks::Kind::frame, .note = {.jp = "押す額の順番（額は左上から 1, 2, 3, 4）", .en = "The frames to press in order (numbered 1 to 4 from the top left)"}},
    {.kind = locks::Kind::partSlot, .note = {.jp = "左上の場所から順に、はめるパーツの番号", .en = "The number of the part for each place, from the top left"}},
};
// clang-format on

std::string twoDigits(int number) {
    char digits[8];
    // Pads to two digits, so 7 gives "07" and 12 gives "12". Folder names and links both depend on
    // this form.
    std::snprintf(digits, sizeof digits, "%02d", number);
    return digits;
}

// A half of a text pair that may be missing (nullptr), escaped.
std::string escapeHalf(const char* half) { return half ? escapeHtml(half) : std::string(); }

// The separator is written even when one half is missing, so such a pair shows an empty side.
std::string both(const text::Pair& pair) { return escapeHalf(pair.jp) + separator + escapeHalf(pair.en); }

// Relative to a page inside a stage folder: stage 7 is "../07/index.html". The index sits one
// level higher and builds its links without the "../".
std::string stageLink(int number) { return "../" + twoDigits(number) + "/index.html"; }

// The lock whose stage this is; 0 for a stage without one.
int lockOfStage(int number, std::vector<std::string>& errors) {
    int lock = 0;
    // Runs through all the rows instead of stopping at the first match, so that a second lock on
    // the same stage is noticed. If locks 3 and 9 both led to stage 5, the message would name 3
    // and 9 and the later one, 9, would be returned.
    for (const locks::LockRow& row : locks::lockRows()) {
        if (hintStageOf(clues::stageFlagOf(row.id)) != number) continue;
        if (lock) errors.push_back("stage " + std::to_string(number) + " has two locks, " + std::to_string(lock) + " and " + std::to_string(row.id));
        lock = row.id;
    }
    return lock;
}

// Puts the title and the style sheet's path into the markup as they are, so callers pass text that
// is already escaped. It leaves body and html open for the page builders to close.
std::string head(const std::string& title, const std::string& styleSheet) {
    return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           title + "</title>\n<link rel=\"stylesheet\" href=\"" + styleSheet + "\">\n</head>\n<body>\n";
}

std::string navigation(int number) {
    std::string nav = "<nav class=\"stages\">";
    // The first and last stages get an empty span in place of the missing link. The nav is a flex
    // row with space-between, and without a third child the contents link would slide to an edge.
    if (number > 1)
        nav += "<a rel=\"prev\" href=\"" + stageLink(number - 1) + "\">← " + both(previousWord) + "</a>";
    else nav += "<span></span>";
    nav += "<a href=\"../index.html\">" + both(contentsWord) + "</a>";
    if (number < hintStageCount)
        nav += "<a rel=\"next\" href=\"" + stageLink(number + 1) + "\">" + both(nextWord) + " →</a>";
    else nav += "<span></span>";
    return nav + "</nav>\n";
}

// Writes one language's part of a stage page. The member pointer picks the jp or en half of every
// pair, so both languages share one layout and cannot drift apart.
std::string section(const Stage& stage, const char* lang, const char* const text::Pair::* half) {
    std::string html = std::string("<section lang=\"") + lang + "\">\n<dl>\n";
    html += "<dt>" + escapeHalf(hintWord.*half) + "</dt><dd class=\"hint\">" + escapeHalf(stage.hint.*half) + "</dd>\n";
    // Only a lock stage has a clue and an answer. The answer goes into a details element, which
    // browsers keep folded until the reader opens it; each branch closes the dl itself.
    if (stage.lock) {
        html += "<dt>" + escapeHalf(clueWord.*half) + "</dt><dd>" + escapeHalf(stage.clue.*half) + "</dd>\n";
        // The answer is the same string in both languages; just its note and the labels around it
        // are translated.
        html += "</dl>\n<details>\n<summary>" + escapeHalf(showAnswer.*half) + "</summary>\n<p class=\"answer\">" + escapeHtml(stage.answer) +
                "</p>\n<p class=\"note\">" + escapeHalf(stage.answerNote.*half) + "</p>\n</details>\n";
    } else {
        html += "</dl>\n";
    }
    html += "<h2>" + escapeHalf(stepsWord.*half) + "</h2>\n<ol class=\"steps\">\n";
    // The numbers come from the ordered list, so they agree with the "Step n" captions as long as
    // stage.steps keeps its order.
    for (const text::Pair& step : stage.steps) html += "<li>" + escapeHalf(step.*half) + "</li>\n";
    return html + "</ol>\n</section>\n";
}

}  // namespace

// Works in a single pass, so the ampersands it writes are not escaped again; running it twice over
// the same text would turn "&lt;" into "&amp;lt;". Quotes are replaced too, which lets the result
// stand inside an attribute. Japanese text passes through unchanged, since the bytes of multi-byte
// UTF-8 characters never equal these ASCII characters.
std::string escapeHtml(std::string_view text) {
    std::string escaped;
    // A lower bound only: the string still grows when a character is replaced by a longer entity.
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// Collects everything one page shows. Problems with the content are appended to errors and the
// work goes on, so the returned stage may be incomplete; check the list before using it.
Stage stageOf(int number, const PictureFile& pictureFile, std::vector<std::string>& errors) {
    const std::string name = "stage " + std::to_string(number);
    // Stages count from 1 and the table from 0. at() throws for a number outside the table, and 0
    // is caught as well because -1 becomes a huge index after the cast.
    Stage stage{.number = number, .hint = hintStages.at(static_cast<std::size_t>(number - 1)).text};
    auto addPicture = [&](const char* picture, std::string jp, std::string en) {
        const std::string file = pictureFile(picture);
        // An empty file name means the picture does not exist. It is reported and left out, so the
        // page never gets an img without a source.
        if (file.empty()) errors.push_back(name + ": the art build drew no picture " + picture);
        else stage.pictures.push_back({.file = file, .jp = std::move(jp), .en = std::move(en)});
    };

    stage.lock = lockOfStage(number, errors);
    if (stage.lock) {
        const locks::LockRow* row = locks::rowOf(stage.lock);
        const clues::Clue* clue = clues::of(stage.lock);
        // A lock without a clue is reported, but its answer is still filled in below.
        if (!clue) errors.push_back(name + ": lock " + std::to_string(stage.lock) + " has no clue");
        else {
            stage.clue = clue->what;
            // Added before the steps' pictures, so the clue comes first on the page.
            addPicture(clue->picture, clueCaption.jp, clueCaption.en);
        }
        stage.answer = locks::answerText(stage.lock);
        const auto note = std::find_if(std::begin(answerNotes), std::end(answerNotes), [&](const AnswerNote& n) { return n.kind == row->kind; });
        if (note != std::end(answerNotes)) stage.answerNote = note->note;
    }

    for (const Step& step : stageSteps()) {
        if (step.stage != number) continue;
        stage.steps.push_back(step.text);
        if (step.picture) {
            // Taken after the push, so it already counts this step: the second step of a stage
            // gets index 2 and the caption "Step 2".
            const int index = static_cast<int>(stage.steps.size());
            addPicture(step.picture, text::format(stepCaption.jp, index), text::format(stepCaption.en, index));
        }
    }
    if (stage.steps.empty()) errors.push_back(name + " has no steps");
    // Counts the pictures that were really found. A stage whose only picture is missing therefore
    // yields two messages, one from addPicture and one from here.
    if (stage.pictures.empty() || stage.pictures.size() > mostPictures)
        errors.push_back(name + " shows " + std::to_string(stage.pictures.size()) + " pictures, not one or two");
    return stage;
}

// Renders a finished Stage and checks nothing: the order of the pictures and steps is the order in
// which stageOf stored them.
std::string stagePage(const Stage& stage) {
    const std::string number = std::to_string(stage.number);
    std::string html = head(escapeHtml(gameName.jp) + " " + escapeHtml(walkthroughWord.jp) + " " + number + separator + escapeHtml(walkthroughWord.en) + " " + number,
                            "../style.css");
    html += navigation(stage.number);
    html += "<header>\n<p class=\"game\">" + both(gameName) + "</p>\n<h1><span class=\"number\">" + number + "</span> " +
            escapeHtml(stageWord.jp) + " " + number + separator + escapeHtml(stageWord.en) + " " + number + "</h1>\n</header>\n";
    html += "<div class=\"pictures\">\n";
    for (const Picture& picture : stage.pictures) {
        // Escaped once here and used twice, as the alt text and as the visible caption; escaping
        // it again below would spoil its entities.
        const std::string caption = escapeHtml(picture.jp) + separator + escapeHtml(picture.en);
        // The file name is relative to the folder two levels above the page, outside the stage's
        // folder and the one that holds the index.
        html.append("<figure><img src=\"../../").append(escapeHtml(picture.file)).append("\" alt=\"").append(caption);
        html.append("\"><figcaption>").append(caption).append("</figcaption></figure>\n");
    }
    html += "</div>\n";
    // Japanese comes first, matching the page's lang="ja"; each section carries its own lang,
    // which the style sheet also uses to choose the English font.
    html += section(stage, "ja", &text::Pair::jp);
    html += section(stage, "en", &text::Pair::en);
    html += navigation(stage.number);
    return html + "</body>\n</html>\n";
}

std::string indexPage() {
    // The style sheet lies beside the index, so its path has no "../" here, unlike on the stage
    // pages.
    std::string html = head(escapeHtml(gameName.jp) + " " + escapeHtml(walkthroughWord.jp) + separator + escapeHtml(walkthroughWord.en), "style.css");
    html += "<header>\n<p class=\"game\">" + both(gameName) + "</p>\n<h1>" + both(walkthroughWord) + "</h1>\n<p>" + escapeHtml(indexLead.jp) +
            "<br><span lang=\"en\">" + escapeHtml(indexLead.en) + "</span></p>\n</header>\n<ol class=\"index\">\n";
    for (int number = 1; number <= hintStageCount; ++number) {
        // The number is 1-based for the folder and the label, and the index into the table is one
        // less.
        const text::Pair& hint = hintStages[static_cast<std::size_t>(number - 1)].text;
        // Hints go through escapeHalf because a half may be missing; that language's line then
        // stays empty.
        html += "<li><a href=\"" + twoDigits(number) + "/index.html\"><span class=\"number\">" + std::to_string(number) + "</span><span>" +
                escapeHalf(hint.jp) + "<br><span lang=\"en\">" + escapeHalf(hint.en) + "</span></span></a></li>\n";
    }
    return html + "</ol>\n</body>\n</html>\n";
}

// Returns a view of a string literal, which lives as long as the program. The selectors repeat the
// class names written by the functions above, such as "stages", "pictures", "hint" and "answer",
// so renaming one means changing both places.
std::string_view styleSheet() {
    return R"css(:root { color-scheme: light dark; --ink: #2b2622; --paper: #f6f1e7; --card: #fffdf8; --line: #d9cfbf; --accent: #b5651d; }
@media (prefers-color-scheme: dark) {
  :root { --ink: #ece6dc; --paper: #1f1c19; --card: #2a2622; --line: #4a433b; --accent: #e89a4f; }
}
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 44rem; padding: 0.75rem; background: var(--paper); color: var(--ink);
  font: 1rem/1.6 "M PLUS 2", "Hiragino Sans", "Noto Sans CJK JP", "Yu Gothic", system-ui, sans-serif; }
header { margin: 0.5rem 0 1rem; }
.game { margin: 0; font-size: 0.85rem; opacity: 0.75; }
h1 { margin: 0.25rem 0; font-size: 1.5rem; line-height: 1.3; }
h2 { margin: 1rem 0 0.25rem; font-size: 1.1rem; }
.number { display: inline-block; min-width: 2.2em; padding: 0 0.4em; margin-right: 0.4em; border-radius: 0.6em;
  background: var(--accent); color: var(--paper); text-align: center; font-weight: bold; }
a { color: var(--accent); }
nav.stages { display: flex; justify-content: space-between; gap: 0.5rem; font-size: 0.9rem; }
nav.stages a { padding: 0.4rem 0.2rem; }
.pictures { display: grid; grid-template-columns: repeat(auto-fit, minmax(12rem, 1fr)); gap: 0.75rem; margin: 0 0 1rem; }
figure { margin: 0; padding: 0.5rem; background: var(--card); border: 1px solid var(--line); border-radius: 0.5rem; }
figure img { display: block; width: 100%; height: auto; border-radius: 0.25rem; }
figcaption { margin-top: 0.25rem; font-size: 0.85rem; text-align: center; }
section { margin: 0 0 1rem; padding: 0.75rem 1rem; background: var(--card); border: 1px solid var(--line); border-radius: 0.5rem; }
section[lang="en"] { font-family: system-ui, sans-serif; }
dl { margin: 0; }
dt { font-weight: bold; font-size: 0.9rem; opacity: 0.8; }
dd { margin: 0 0 0.5rem; }
dd.hint { font-size: 1.15rem; }
details { margin: 0.5rem 0; padding: 0.5rem 0.75rem; border: 1px dashed var(--accent); border-radius: 0.5rem; }
summary { cursor: pointer; font-weight: bold; color: var(--accent); }
.answer { margin: 0.5rem 0 0; font-size: 1.6rem; font-weight: bold; letter-spacing: 0.08em; word-break: break-all; }
.note { margin: 0; font-size: 0.85rem; }
ol.steps { margin: 0; padding-left: 1.6rem; }
ol.steps li { margin: 0.3rem 0; }
ol.index { list-style: none; margin: 0; padding: 0; }
ol.index li { margin: 0 0 0.5rem; }
ol.index a { display: flex; align-items: flex-start; padding: 0.6rem 0.75rem; background: var(--card); border: 1px solid var(--line);
  border-radius: 0.5rem; color: inherit; text-decoration: none; }
ol.index a:hover, ol.index a:focus { border-color: var(--accent); }
ol.index span[lang="en"] { font-size: 0.9rem; opacity: 0.8; }
)css";
}

// The pages link to these two files by relative paths, "../style.css" and "../index.html" from a
// stage, so both must stay directly in the walkthrough folder.
std::string styleSheetPath() { return std::string(walkthroughFolder) + "/style.css"; }
std::string indexPath() { return std::string(walkthroughFolder) + "/index.html"; }

}  // namespace pages
