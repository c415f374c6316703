#pragma once
#include <string>

#include "loom/Node.h"
#include "loom/Texture.h"

namespace loom {

// A picture; its content size is the picture's pixel size. Anchor defaults to the centre.
class Sprite : public Node {
public:
    static Ref<Sprite> create(const std::string& pictureName);
    std::string_view kind() const override { return "sprite"; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::string& pictureName() const;
    // Takes the picture from the texture cache by name; resizes to it.
    void setTexture(const std::string& pictureName);
    void setTexture(std::shared_ptr<Texture> texture);

protected:
    Sprite() { setAnchor({0.5f, 0.5f}); }
    std::shared_ptr<Texture> texture_;
};

// A picture cut in nine; stretched to its content size with the corners kept.
class NineSliceSprite : public Sprite {
public:
    static Ref<NineSliceSprite> create(const std::string& pictureName);
    std::string_view kind() const override { return "nineSlice"; }
    // Corner insets in picture pixels; default a third of each side.
    struct Insets {
        float left, right, top, bottom;
    };
    Insets insets() const;
    void setInsets(Insets insets) {
        insets_ = insets;
        hasInsets_ = true;
        lookChanged();
    }

protected:
    NineSliceSprite() = default;

private:
    Insets insets_{};
    bool hasInsets_ = false;
};

}  // namespace loom
