#pragma once
// Asset search paths and picture headers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // The answer, found or not, is remembered until the roots or search paths change: the
    // asset folders do not change while the game runs, and a missing picture asked for every
    // frame would otherwise cost a look at every folder every time.
    std::string fullPathFor(const std::string& name) const;
    // The same for a relative path of file names joined by '/' ("walkthrough/07/index.html"),
    // searched in the same order; "" when none exists or the path is absolute or has a part
    // that is no file name (empty, ".", "..", a backslash).
    std::string fullPathForRelative(const std::string& relative) const;
    // For whoever changes the files under the folders (tests): every name is looked up again.
    void forgetFoundFiles();
    // Files looked for on disk so far (one per folder tried), for tests of the remembering.
    std::uint64_t filesLookedFor() const { return filesLookedFor_; }
    void clear();

private:
    std::string search(const std::string& asked) const;

    std::vector<std::string> roots_;
    std::vector<std::string> paths_;
    mutable std::unordered_map<std::string, std::string> found_;  // name or path -> full path, "" when absent
    mutable std::uint64_t filesLookedFor_ = 0;
};

// Whether a name is one file name: not empty, no folder separator, not "." or "..". Names
// come from data (a saved game, a particle file); a path there would reach outside the asset
// folders, so it is treated as damaged.
bool isFileName(std::string_view name);

// Pixel size from a PNG or JPEG header (no decoding); nullopt when unreadable.
std::optional<Size> readPictureSize(const std::string& path);

}  // namespace loom
