#include "loom/Texture.h"

#include "loom/Director.h"
#include "loom/Files.h"
#include "loom/Log.h"

namespace loom {

namespace {
constexpr Size defaultPlaceholderSize{64, 64};
}

std::shared_ptr<Texture> TextureCache::get(const std::string& name) {
    if (const auto cached = cache_.find(name); cached != cache_.end()) return cached->second;

    const std::string path = director().files().fullPathFor(name);
    std::shared_ptr<Texture> texture;
    if (!path.empty()) {
        if (const std::optional<Size> pixelSize = readPictureSize(path))
            texture = std::make_shared<Texture>(name, path, *pixelSize, false);
    }
    if (!texture) {
        const Size size = placeholderSize_ ? placeholderSize_(name) : defaultPlaceholderSize;
        texture = std::make_shared<Texture>(name, "", size, true);
        // No name means nothing was asked for: nothing to report.
        if (!name.empty() && missing_.emplace(name, true).second)
            logWarning(path.empty() ? "missing picture " + name : "unreadable picture " + path);
    }
    cache_.emplace(name, texture);
    // Whatever shows pictures by name (a particle system's own picture) shows it from now on.
    director().noteChange();
    return texture;
}

void TextureCache::purgeUnused() {
    std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::releaseUnusedPixels() {
    for (auto& [name, texture] : cache_)
        if (texture.use_count() == 1) texture->backendData.reset();
}

void TextureCache::clear() {
    cache_.clear();
    missing_.clear();
}

}  // namespace loom
