#include "ClueTable.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "Clues.h"
#include "LockRows.h"
#include "screens/HintStages.h"

namespace {

// The opening value as a player enters it: letters as the word, parts as slot by slot,
// everything else as the numbers the panel counts in (dials from 0, buttons from 1).
std::string answerText(const locks::LockRow& row) {
    const std::span<const int> answer = locks::answerOf(row.id);
    std::string text;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        if (row.kind == locks::Kind::letterDial) {
            const std::string_view set = row.letters == locks::LetterSet::a ? locks::letterSetA : locks::letterSetB;
            text += set[static_cast<std::size_t>(answer[i])];
            continue;
        }
        if (!text.empty()) text += ' ';
        text += std::to_string(answer[i]);
    }
    return text;
}

// The flag of the hint stage a lock belongs to: the one its opening writes, except where
// the stage ends a step later (the parts panel's event writes its flag; the drone-room
// drawer holds the key whose door ends the stage).
const char* stageFlagOf(const locks::LockRow& row) {
    if (row.id == locks::partsPanel) return "32PartsCorrect";
    if (row.id == locks::drawerButtons) return "50doorUnlock";
    return row.opensFlag;
}

int stageOf(const locks::LockRow& row) {
    const char* flag = stageFlagOf(row);
    for (int stage = 1; stage <= hintStageCount; ++stage)
        if (flag && std::strcmp(hintStages[static_cast<std::size_t>(stage - 1)].flag, flag) == 0) return stage;
    return 0;
}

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
        out << "| " << stage << " | " << row->id << " | " << kindName(row->kind) << " | " << answerText(*row) << " | "
            << (clue ? clue->what.en : "(none)") << " | ";
        if (clue) out << (clue->view ? "view " + std::to_string(clue->view) + ", " : std::string("the item's close-up, ")) << '`' << clue->picture << '`';
        out << " | " << (stage ? hintStages[static_cast<std::size_t>(stage - 1)].text.en : "") << " |\n";
    }
    return out.str();
}
