#pragma once
// Reading the tree's own files in its tests:
//   const std::string text = readTreeFile("dev");
//   for (const Architecture& a : armArchitectures()) ...
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

inline std::filesystem::path treePath(const std::string& relative) { return std::filesystem::path(TG_SOURCE_DIR) / relative; }

inline std::string readTreeFile(const std::string& relative) {
    std::ifstream file(treePath(relative), std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + relative);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One line of cmake/arm-architectures.txt.
struct Architecture {
    std::string name, triplet, qemu;
};

// The lines of a list in that form: comments (#) and blank lines are left out.
inline std::vector<Architecture> architecturesIn(const std::string& text) {
    std::vector<Architecture> list;
    for (const std::string& line : linesOf(text)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        Architecture a;
        std::string extra;
        if (!(fields >> a.name >> a.triplet >> a.qemu) || (fields >> extra)) throw std::runtime_error("not three fields: " + line);
        list.push_back(a);
    }
    return list;
}

inline std::vector<Architecture> armArchitectures() { return architecturesIn(readTreeFile("cmake/arm-architectures.txt")); }
