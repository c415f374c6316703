// Writes the picture manifest: every picture the game scene asks for, one name per line,
// sorted, each once. Usage: make_manifest [OUTPUT] (default: the repository's
// assets/manifest.txt).
#include <fstream>
#include <iostream>

#include "HouseWalk.h"

int main(int argc, char** argv) {
    const std::filesystem::path output = argc > 1 ? std::filesystem::path(argv[1]) : manifestPath();
    const std::vector<std::string> lines = manifestLines(walkthroughScriptPath());
    std::ofstream file(output, std::ios::binary);
    for (const std::string& line : lines) file << line << '\n';
    if (!file.flush()) {
        std::cerr << "make_manifest: cannot write " << output << '\n';
        return 1;
    }
    std::cout << "make_manifest: " << lines.size() << " pictures in " << output << '\n';
    return 0;
}
