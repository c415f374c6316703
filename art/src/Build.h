#pragma once
// The art builder: expands the recipes into the pictures the game asks for and draws those
// whose sources changed since they were last drawn.
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Recipes.h"
#include "Render.h"

namespace art {

struct Planned {
    std::string name;
    RenderJob job;
    std::string recipe;                         // what the picture is drawn from, for its stamp
    std::vector<std::filesystem::path> inputs;  // the source and every file it refers to
};

struct Plan {
    std::vector<Planned> pictures;
    std::vector<std::string> errors;   // recipes that cannot be drawn (a missing source, a name given twice)
    std::vector<std::string> missing;  // names the game asks for that no recipe draws
};

// wanted: every picture name the game can ask for; those no recipe draws are listed as missing.
// jpegQuality: of every ".jpg", part of its stamp, so that a folder drawn at another quality is
// drawn again.
Plan plan(std::span<const Group* const> groups, const std::filesystem::path& svgFolder, const std::filesystem::path& outFolder, const std::vector<std::string>& wanted,
          int jpegQuality = desktopJpegQuality);

struct BuildResult {
    int drawn = 0, upToDate = 0, removed = 0;
    std::vector<std::string> failures;
};

// Draws what is out of date, on `threads` threads; a stamp file in outFolder remembers each
// picture's recipe so that a changed recipe draws it again. A picture drawn before that no
// recipe draws any more is removed, so that the game does not find it.
BuildResult build(const Plan& plan, const std::filesystem::path& outFolder, unsigned threads, std::ostream& log);

// Every picture the game can ask for: the manifest's and those the placeholder rules name.
std::vector<std::string> wantedNames(const std::filesystem::path& manifest);

}  // namespace art
