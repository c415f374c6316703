/*
 * Builds the clue table as one Markdown string, a row for each lock. The rows are collected as
 * pointers and sorted by hint stage, then each is joined by the lock's id to its answer and its
 * clue, and by its stage to the hint text. A lock without a clue still gets a row, marked (none),
 * so the gap shows in the table.
 */
#include "ClueTable.h"

#include <algorithm>
#include <sstream>

#include "Clues.h"
#include "LockRows.h"
#include "screens/HintStages.h"

namespace {

// The lock's id gives a flag, and the flag gives the stage. A result of 0 sorts first and leaves
// the hint column empty.
int stageOf(const locks::LockRow& row) { return hintStageOf(clues::stageFlagOf(row.id)); }

const char* kindName(locks::Kind kind) {
    switch (kind) {
        case locks::Kind::dial: return "dials";
        case locks::Kind::letterDial: return "letters";
        case locks::Kind::digitDial: return "digits";
        case locks::Kind::toggle: return "switches";
        case locks::Kind::sequence: return "buttons in order";
        case locks::Kind::frame: return "frames in order";
        case locks::Kind::partSlot: return "parts in slots";
    }
    return "";
}

}  // namespace

std::filesystem::path clueTablePath() { return TG_CLUE_TABLE; }

std::string clueTableMarkdown() {
    std::vector<const locks::LockRow*> rows;
    for (const locks::LockRow& row : locks::lockRows()) rows.push_back(&row);
    // Locks of the same stage keep the order of the lock table, so the text comes out the same on
    // each run and can be compared with the committed file.
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return stageOf(*a) < stageOf(*b); });

    std::ostringstream out;
    out << "# The clues of the house\n\n"
           "Written by `make_clue_table` from the game's tables (`game/content/Clues.cpp`, the locks'\n"
           "opening values in `game/content/LockRows.cpp`, the hint stages); a test says when it is out\n"
           "of date. Each clue can be seen before its lock opens: the prover checks it from a new game.\n"
           "Dials count from 0, buttons from 1, switches are 1 when up; parts are named slot by slot.\n\n"
           "| stage | lock | kind | answer | clue | shown in | hint |\n"
           "|---|---|---|---|---|---|---|\n";
    for (const locks::LockRow* row : rows) {
        const clues::Clue* clue = clues::of(row->id);
        const int stage = stageOf(*row);
        out << "| " << stage << " | " << row->id << " | " << kindName(row->kind) << " | " << locks::answerText(row->id) << " | "
            << (clue ? clue->what.en : "(none)") << " | ";
        if (clue) out << (clue->view ? "view " + std::to_string(clue->view) + ", " : std::string("the item's close-up, ")) << '`' << clue->picture << '`';
        // Stages count from 1 and the array from 0, so stage 3 reads hintStages[2].
        out << " | " << (stage ? hintStages[static_cast<std::size_t>(stage - 1)].text.en : "") << " |\n";
    }
    return out.str();
}
