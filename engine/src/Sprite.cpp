/*
 * Keeps a sprite's content size in step with its picture. Setting a picture by name looks it up in
 * the director's texture cache and ends in the pointer overload, which takes the size from the
 * texture. Nine-slice insets fall back on the same picture size.
 */
#include "loom/Sprite.h"

#include "loom/Director.h"

namespace loom {

Ref<Sprite> Sprite::create(const std::string& pictureName) {
    Ref<Sprite> sprite = makeNode<Sprite>();
    sprite->setTexture(pictureName);
    return sprite;
}

const std::string& Sprite::pictureName() const {
    static const std::string none;
    return texture_ ? texture_->name() : none;
}

void Sprite::setTexture(const std::string& pictureName) {
    // No name, no picture: an empty sprite rather than a placeholder for "".
    if (pictureName.empty()) {
        setTexture(std::shared_ptr<Texture>());
        return;
    }
    setTexture(director().textures().get(pictureName));
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    if (texture != texture_) lookChanged();
    texture_ = std::move(texture);
    // Runs even when the texture is unchanged, so it replaces any content size set before.
    setContentSize(texture_ ? texture_->pixelSize() : Size{});
}

Ref<NineSliceSprite> NineSliceSprite::create(const std::string& pictureName) {
    Ref<NineSliceSprite> sprite = makeNode<NineSliceSprite>();
    sprite->setTexture(pictureName);
    return sprite;
}

NineSliceSprite::Insets NineSliceSprite::insets() const {
    if (hasInsets_) return insets_;
    const Size picture = texture_ ? texture_->pixelSize() : Size{};
    // A 90 by 60 picture gives 30, 30, 20 and 20.
    return {picture.width / 3, picture.width / 3, picture.height / 3, picture.height / 3};
}

}  // namespace loom
