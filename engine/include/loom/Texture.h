#pragma once
// Pictures by file name, found through the search paths. A missing picture is not an
// error: the cache makes a placeholder whose size comes from the installed rule.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "loom/Geometry.h"

namespace loom {

class Texture {
public:
    Texture(std::string name, std::string path, Size pixelSize, bool placeholder)
        : name_(std::move(name)), path_(std::move(path)), size_(pixelSize), placeholder_(placeholder) {}
    const std::string& name() const { return name_; }    // the bare file name asked for
    const std::string& path() const { return path_; }    // resolved file, "" for a placeholder
    Size pixelSize() const { return size_; }
    bool placeholder() const { return placeholder_; }
    // Back ends keep their decoded pixels here; the cache frees them on purge.
    std::shared_ptr<void> backendData;

private:
    std::string name_, path_;
    Size size_;
    bool placeholder_;
};

class TextureCache {
public:
    using PlaceholderSize = std::function<Size(const std::string& name)>;

    // The texture for a bare file name: cached, read from the search paths, or a placeholder.
    std::shared_ptr<Texture> get(const std::string& name);
    // Drops every cached texture nobody else holds (the engine's purge of cached data).
    void purgeUnused();
    // Frees the back end's pixels of every cached texture nobody else holds, keeping the
    // textures themselves: a picture shown again is decoded again. A window calls it every
    // frame, so the pictures of a view just left are gone before the next view is drawn.
    void releaseUnusedPixels();
    void clear();
    std::size_t size() const { return cache_.size(); }
    void setPlaceholderSize(PlaceholderSize rule) { placeholderSize_ = std::move(rule); }
    // Names that were missing, each logged once.
    const std::unordered_map<std::string, bool>& missingNames() const { return missing_; }

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> cache_;
    std::unordered_map<std::string, bool> missing_;
    PlaceholderSize placeholderSize_;
};

}  // namespace loom
