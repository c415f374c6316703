#pragma once
// The game's own walkthrough pages: one HTML page per hint stage with both languages on it
// (Japanese first, English below), an index of the stages and a shared stylesheet, written
// into the asset folder beside the pictures they show. Plain HTML and CSS that work offline
// from file://, with no scripts.
//
// Folder layout under the asset folder (walkthroughFolder, walkthroughPage in HintStages.h):
//   walkthrough/index.html, walkthrough/style.css, walkthrough/NN/index.html
// and a stage page shows a picture of the asset folder as <img src="../../NAME">.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "state/Text.h"

namespace pages {

// The text with & < > " ' written as character references, fit for HTML text and for
// attribute values in double or single quotes.
std::string escapeHtml(std::string_view text);

// The file name of a picture the art build drew, by name without extension ("d00plate" ->
// "d00plate.jpg"); "" when the asset folder has none.
using PictureFile = std::function<std::string(std::string_view picture)>;

struct Picture {
    std::string file;    // in the asset folder
    std::string jp, en;  // the caption
};

// A stage as its page tells it, gathered from the game's tables and the stage steps.
struct Stage {
    int number = 0;
    text::Pair hint{};
    int lock = 0;             // 0: the stage has no lock
    text::Pair clue{};        // what to look at (lock stages)
    std::string answer{};     // as entered (lock stages)
    text::Pair answerNote{};  // how to read it
    std::vector<text::Pair> steps{};
    std::vector<Picture> pictures{};
};

// The stage's content; a missing picture or a rule of the pages the tables break goes to
// errors, each naming the stage.
Stage stageOf(int number, const PictureFile& pictureFile, std::vector<std::string>& errors);

std::string stagePage(const Stage& stage);
std::string indexPage();
std::string_view styleSheet();

// Where the stylesheet and the index sit in the asset folder.
std::string styleSheetPath();
std::string indexPath();

}  // namespace pages
