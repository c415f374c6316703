#pragma once
// The stamp file of a build of the art: for each file made, the recipe it was made from, so
// that a changed recipe makes it again. One line a file: its name, a tab, the recipe.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace art {

using Stamps = std::map<std::string, std::string>;

inline Stamps readStamps(const std::filesystem::path& outFolder, std::string_view stampFile) {
    Stamps stamps;
    std::ifstream file(outFolder / stampFile);
    for (std::string line; std::getline(file, line);)
        if (const auto tab = line.find('\t'); tab != std::string::npos) stamps[line.substr(0, tab)] = line.substr(tab + 1);
    return stamps;
}

// Written beside and renamed over, so that a build stopped half-way leaves the old stamps.
inline void writeStamps(const std::filesystem::path& outFolder, std::string_view stampFile, const Stamps& stamps) {
    const std::filesystem::path temporary = outFolder / (std::string(stampFile) + ".new");
    {
        std::ofstream file(temporary, std::ios::trunc);
        for (const auto& [name, recipe] : stamps) file << name << '\t' << recipe << '\n';
    }
    std::filesystem::rename(temporary, outFolder / stampFile);
}

// Removes the files the stamps name that are no longer made, and their stamps, so that the
// game does not find them; the number removed.
inline int removeUnmade(const std::filesystem::path& outFolder, Stamps& stamps, const std::set<std::string>& made) {
    int removed = 0;
    for (auto it = stamps.begin(); it != stamps.end();) {
        if (made.contains(it->first)) {
            ++it;
            continue;
        }
        std::error_code ignored;
        if (std::filesystem::remove(outFolder / it->first, ignored)) ++removed;
        it = stamps.erase(it);
    }
    return removed;
}

}  // namespace art
