#pragma once
// Pictures by file name, found through the search paths. A missing picture is not an
// error: the cache makes a placeholder whose size comes from the installed rule. So does a
// picture that is refused: a name that is a path, a header that cannot be read or claims a
// size over the limit, a file the back end cannot decode. Each is said once.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "loom/Geometry.h"

namespace loom {

class Texture {
public:
    Texture(std::string name, std::string path, Size pixelSize, bool placeholder)
        : name_(std::move(name)), path_(std::move(path)), size_(pixelSize), placeholder_(placeholder) {}
    const std::string& name() const { return name_; }  // the bare file name asked for
    const std::string& path() const { return path_; }  // resolved file, "" for a placeholder
    Size pixelSize() const { return size_; }
    bool placeholder() const { return placeholder_; }
    // Back ends keep their decoded pixels here; the cache frees them on purge.
    std::shared_ptr<void> backendData;

private:
    friend class TextureCache;
    std::string name_, path_;
    Size size_;
    bool placeholder_;
};

// How a back end draws a placeholder: a flat coloured picture with its caption; a thin
// outline with its caption (for an overlay, so that the picture below stays visible); a
// rounded tile with its caption (for a small picture that stands alone, such as an item).
enum class PlaceholderLook {
    flat,
    outline,
    tile
};

class TextureCache {
public:
    // The game's style of its placeholders, each a rule of the picture asked for.
    using PlaceholderSize = std::function<Size(const std::string& name)>;
    using PlaceholderLookRule = std::function<PlaceholderLook(const Texture& texture)>;
    using PlaceholderCaption = std::function<std::string(const std::string& name)>;

    // Neither side of a picture a studio draws for a phone comes near it; decoding one that
    // claims more takes gigabytes.
    static constexpr int defaultPictureSideLimit = 4096;

    // The texture for a bare file name: cached, read from the search paths, or a placeholder.
    std::shared_ptr<Texture> get(const std::string& name);
    // A picture whose header gives a side above this many pixels is refused before decoding.
    void setPictureSideLimit(int pixels) { sideLimit_ = pixels; }
    int pictureSideLimit() const { return sideLimit_; }
    // For a back end that cannot decode the texture's file (or make it drawable): the texture
    // becomes a placeholder from now on, the file is not tried again, and why is said once.
    void refuseDecoding(Texture& texture, const std::string& why);
    // Drops every cached texture nobody else holds (the engine's purge of cached data).
    void purgeUnused();
    // Frees the back end's pixels of every cached texture nobody else holds, keeping the
    // textures themselves: a picture shown again is decoded again. A window calls it every
    // frame, so the pictures of a view just left are gone before the next view is drawn.
    void releaseUnusedPixels();
    // Forgets every texture and refusal.
    void clear();
    std::size_t size() const { return cache_.size(); }
    void setPlaceholderSize(PlaceholderSize rule) { placeholderSize_ = std::move(rule); }
    // Flat, unless the rule says otherwise.
    void setPlaceholderLook(PlaceholderLookRule rule) { placeholderLook_ = std::move(rule); }
    PlaceholderLook placeholderLook(const Texture& texture) const;
    // The file name without its extension, unless the rule says otherwise.
    void setPlaceholderCaption(PlaceholderCaption rule) { placeholderCaption_ = std::move(rule); }
    std::string placeholderCaption(const std::string& name) const;
    // Names drawn as placeholders because they were missing or refused, each logged once.
    const std::unordered_map<std::string, bool>& missingNames() const { return missing_; }

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> cache_;
    std::unordered_map<std::string, bool> missing_;
    std::unordered_set<std::string> undecodable_;  // resolved paths
    PlaceholderSize placeholderSize_;
    PlaceholderLookRule placeholderLook_;
    PlaceholderCaption placeholderCaption_;
    int sideLimit_ = defaultPictureSideLimit;
};

}  // namespace loom
