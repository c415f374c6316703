#pragma once
// Asset search paths and picture headers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loom/Geometry.h"

namespace loom {

class FileSearch {
public:
    // Roots are tried first to last; under each root every search path is tried in order
    // (the root itself last). Extra asset folders are added as roots before the default one.
    void addRoot(std::string root);
    void addSearchPath(std::string relative);
    const std::vector<std::string>& roots() const { return roots_; }
    const std::vector<std::string>& searchPaths() const { return paths_; }
    // Full path of the first file with that bare name, or "" when none exists or the name is
    // no bare file name (see isFileName): nothing outside the folders is ever looked at.
    std::string fullPathFor(const std::string& name) const;
    void clear();

private:
    std::vector<std::string> roots_;
    std::vector<std::string> paths_;
};

// Whether a name is one file name: not empty, no folder separator, not "." or "..". Names
// come from data (a saved game, a particle file); a path there would reach outside the asset
// folders, so it is treated as damaged.
bool isFileName(std::string_view name);

// Pixel size from a PNG or JPEG header (no decoding); nullopt when unreadable.
std::optional<Size> readPictureSize(const std::string& path);

}  // namespace loom
