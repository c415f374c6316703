// Writes the clue table, docs/clues.md, from the game's tables. Usage: make_clue_table [OUTPUT].
#include <fstream>
#include <iostream>

#include "ClueTable.h"

int main(int argc, char** argv) {
    const std::filesystem::path output = argc > 1 ? std::filesystem::path(argv[1]) : clueTablePath();
    std::ofstream file(output, std::ios::binary);
    file << clueTableMarkdown();
    if (!file.flush()) {
        std::cerr << "make_clue_table: cannot write " << output << '\n';
        return 1;
    }
    std::cout << "make_clue_table: " << output << '\n';
    return 0;
}
