#pragma once
// The clue table of docs/clues.md, written from the game's own tables: each lock in the order
// of the hint stages, its opening value, the clue that gives it and the view that shows it.
#include <filesystem>
#include <string>

std::filesystem::path clueTablePath();
std::string clueTableMarkdown();
