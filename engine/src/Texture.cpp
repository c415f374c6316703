/*
 * Hands out one shared texture per picture name, reading only the picture's size here and leaving
 * backendData unfilled. A name that gives no usable picture gets a placeholder texture instead, so
 * get does not return null. Names already reported and paths that failed to decode are remembered
 * apart from the cache, so purging textures neither repeats a warning nor retries a bad file;
 * clear forgets both.
 */
#include "loom/Texture.h"

#include "loom/Director.h"
#include "loom/Files.h"
#include "loom/Log.h"

namespace loom {

namespace {
constexpr Size defaultPlaceholderSize{64, 64};

// A damaged name can be any length; the log shows its start.
std::string quoted(const std::string& name) {
    constexpr std::size_t shown = 80;
    return "\"" + (name.size() > shown ? name.substr(0, shown) + "..." : name) + "\"";
}
}  // namespace

std::shared_ptr<Texture> TextureCache::get(const std::string& name) {
    if (const auto cached = cache_.find(name); cached != cache_.end()) return cached->second;

    const std::string path = director().files().fullPathFor(name);
    std::shared_ptr<Texture> texture;
    std::string refusal;
    if (!name.empty() && !isFileName(name)) {
        refusal = "damaged picture name " + quoted(name) + ": a path, not a file name; drawn as missing";
    } else if (path.empty()) {
        refusal = "missing picture " + name;
    } else if (undecodable_.contains(path)) {
        // Said when it failed.
    } else if (const std::optional<Size> pixelSize = readPictureSize(path); !pixelSize) {
        // A side exactly at the limit is still accepted by the check below.
        refusal = "unreadable picture " + path + ": no PNG or JPEG header with a size";
    } else if (pixelSize->width > static_cast<float>(sideLimit_) || pixelSize->height > static_cast<float>(sideLimit_)) {
        refusal = "picture " + path + " refused: its header says " + std::to_string(static_cast<long>(pixelSize->width)) + " x " +
                  std::to_string(static_cast<long>(pixelSize->height)) + " pixels, over the limit of " + std::to_string(sideLimit_) +
                  " on a side; drawn as missing";
    } else {
        texture = std::make_shared<Texture>(name, path, *pixelSize, false);
    }
    if (!texture) {
        const Size size = placeholderSize_ ? placeholderSize_(name) : defaultPlaceholderSize;
        texture = std::make_shared<Texture>(name, "", size, true);
        // No name means nothing was asked for: nothing to report.
        if (!name.empty() && missing_.emplace(name, true).second && !refusal.empty()) logWarning(refusal);
    }
    // Placeholders are cached too: a file that turns up later is not noticed while its name stays
    // here.
    cache_.emplace(name, texture);
    // Whatever shows pictures by name (a particle system's own picture) shows it from now on.
    director().noteChange();
    return texture;
}

PlaceholderLook TextureCache::placeholderLook(const Texture& texture) const {
    return placeholderLook_ ? placeholderLook_(texture) : PlaceholderLook::flat;
}

std::string TextureCache::placeholderCaption(const std::string& name) const {
    if (placeholderCaption_) return placeholderCaption_(name);
    // Cuts at the last dot: "hero.idle.png" gives "hero.idle", and a name without a dot stays
    // whole because rfind returns npos.
    return name.substr(0, name.rfind('.'));
}

// Turns the texture into a placeholder in place, so whoever already holds it sees the change
// without asking again. The path must go into undecodable_ before it is cleared: a later get for
// the same file then skips it.
void TextureCache::refuseDecoding(Texture& texture, const std::string& why) {
    if (texture.placeholder_) return;
    if (undecodable_.insert(texture.path_).second) logWarning("cannot decode picture " + texture.path_ + ": " + why + "; drawn as missing");
    missing_.emplace(texture.name_, true);
    texture.path_.clear();
    texture.placeholder_ = true;
    texture.backendData.reset();
}

void TextureCache::purgeUnused() {
    // A count of one means the cache is the only owner.
    std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::releaseUnusedPixels() {
    // The entry stays, so the next get returns the same texture without its backend data.
    for (auto& [name, texture] : cache_)
        if (texture.use_count() == 1) texture->backendData.reset();
}

void TextureCache::clear() {
    cache_.clear();
    missing_.clear();
    undecodable_.clear();
}

}  // namespace loom
