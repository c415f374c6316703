// The files README.md and CONTRIBUTING.md send a reader to are in the tree: a script, a
// source, a table to extend, a header by its path or as an #include names it
// (state/Text.h for state/include/state/Text.h). What the build makes (build/...) is left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "TreeFiles.h"

namespace {

// The paths of the tree a text cites in `code`: the first word of each span that starts with
// one of the tree's folders, without patterns (<Group>, %d, *, …) or a trailing colon.
std::vector<std::string> treePathsCitedIn(const std::string& text) {
    static const std::regex span(R"(`((app|art|assets|bench|cmake|desktop|docs|engine|game|platform|screens|scripts|state|tests|web)/[^`\s]*))");
    std::vector<std::string> paths;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), span); it != std::sregex_iterator(); ++it) {
        std::string path = (*it)[1];
        if (path.find_first_of("<>%*") != std::string::npos || path.find("…") != std::string::npos) continue;
        while (!path.empty() && (path.back() == ':' || path.back() == ',')) path.pop_back();
        paths.push_back(path);
    }
    return paths;
}

bool inTree(const std::string& path) {
    if (std::filesystem::exists(treePath(path))) return true;
    const std::size_t slash = path.find('/');
    return std::filesystem::exists(treePath(path.substr(0, slash) + "/include/" + path));
}

TEST(Guides, EveryFileTheGuidesCiteIsInTheTree) {
    for (const char* guide : {"README.md", "CONTRIBUTING.md"}) {
        const auto paths = treePathsCitedIn(readTreeFile(guide));
        EXPECT_GE(paths.size(), 10u) << guide;
        for (const std::string& path : paths) EXPECT_TRUE(inTree(path)) << guide << " cites " << path;
    }
}

TEST(Guides, CitedPathsAreTheFirstWordOfASpanWithoutPatterns) {
    EXPECT_EQ(treePathsCitedIn("run `scripts/compare-arm web`, read `game/src/LockRows.h`: and `build/release/x`"),
              (std::vector<std::string>{"scripts/compare-arm", "game/src/LockRows.h"}));
    EXPECT_TRUE(treePathsCitedIn("`art/recipes/<Group>.cpp`, `walkthrough/01/`, `tests/*.cpp`").empty());
}

TEST(Guides, AHeaderIsFoundByItsPathOrItsIncludeName) {
    struct Case {
        const char* path;
        bool found;
    };
    constexpr Case cases[]{
        {"state/include/state/Text.h", true},
        {"state/Text.h", true},
        {"state/Txet.h", false},
        {"scripts/compare-arm", true},
        {"scripts/compare", false},
    };
    for (const Case& c : cases) EXPECT_EQ(inTree(c.path), c.found) << c.path;
}

}  // namespace
