#pragma once
// Drawing one SVG source into one picture file.
#include <filesystem>
#include <string>

#include "loom/Geometry.h"

namespace art {

struct RenderJob {
    std::filesystem::path source;  // the SVG file
    std::string css;               // laid over the source's own style sheet
    std::string element;           // "" for the whole document, else an id to fit
    loom::Size size;
    std::filesystem::path out;  // ".jpg" or ".png"
};

// Empty on success, else what went wrong.
std::string render(const RenderJob& job);

}  // namespace art
