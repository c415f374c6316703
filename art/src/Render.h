#pragma once
// Drawing one SVG source into one picture file, or into memory for the tests that look at
// what a recipe draws.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "loom/Geometry.h"

namespace art {

// The desktop's pictures are drawn at this JPEG quality; the page's copy at a lower one,
// since it is downloaded (tg_art --jpeg-quality).
inline constexpr int desktopJpegQuality = 88;

struct RenderJob {
    std::filesystem::path source;  // the SVG file
    std::string css;               // laid over the source's own style sheet
    std::string element;           // "" for the whole document, else an id to fit
    loom::Size size;
    std::filesystem::path out;             // ".jpg" or ".png"
    int jpegQuality = desktopJpegQuality;  // 1 … 100, for a ".jpg"
};

// Empty on success, else what went wrong.
std::string render(const RenderJob& job);

// A picture in memory as cairo draws it: premultiplied ARGB32, 0xAARRGGBB, row after row.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

struct Drawing {
    std::string error;  // empty on success
    Image picture;      // what render() writes
    // Each asked-for element alone, where and as it lies in the picture (its ancestors'
    // transforms, clips and opacity), drawn over nothing; 0 × 0 where the recipe hides it.
    std::vector<Image> layers;
};

// `layers`: ids of elements of the source's own document (a piece drawn from another file is
// addressed by the id of the <use> that draws it). Refused for a picture fitted to one element.
Drawing draw(const RenderJob& job, std::span<const std::string> layers = {});

}  // namespace art
