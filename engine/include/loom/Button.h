#pragma once
// Tappable nodes. All of them are driven by one-by-one swallowing touch listeners.
#include <functional>
#include <string>

#include "loom/Label.h"
#include "loom/Sprite.h"

namespace loom {

enum class TouchPhase {
    began,
    moved,
    ended,
    cancelled
};

// An image button: reports the four touch phases to its handler.
class ImageButton : public Node {
public:
    using Handler = std::function<void(Node& sender, TouchPhase phase)>;
    static Ref<ImageButton> create(const std::string& pictureName);
    std::string_view kind() const override { return "button"; }

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    const std::string& pictureName() const { return pictureName_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // 9-slice: stretch the picture to a content size given with setContentSize.
    void setNineSlice(bool enabled) {
        nineSlice_ = enabled;
        lookChanged();
    }
    bool nineSlice() const { return nineSlice_; }
    void setTitle(std::string text) {
        title_ = std::move(text);
        lookChanged();
    }
    const std::string& title() const { return title_; }
    void setTitleColor(Color3 color) {
        titleColor_ = color;
        lookChanged();
    }
    Color3 titleColor() const { return titleColor_; }
    void setTitleFontSize(float size) {
        titleSize_ = size;
        lookChanged();
    }
    float titleFontSize() const { return titleSize_; }
    void setTitleFont(std::string font) {
        titleFont_ = std::move(font);
        lookChanged();
    }
    const std::string& titleFont() const { return titleFont_; }
    // While pressed the picture is drawn 1.1× larger unless zoom is off.
    void setPressZoom(bool enabled) {
        pressZoom_ = enabled;
        lookChanged();
    }
    bool pressZoom() const { return pressZoom_; }
    bool pressed() const { return pressed_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

protected:
    ImageButton();

private:
    void setPressed(bool pressed);
    Handler handler_;
    std::string pictureName_, title_, titleFont_ = "Arial";
    std::shared_ptr<Texture> texture_;
    bool nineSlice_ = false, pressZoom_ = true, pressed_ = false, enabled_ = true;
    Color3 titleColor_ = colors::white;
    float titleSize_ = 14;
};

// A button over a 9-slice background; acts on touch-down. Its preferred size is the
// size the background is stretched to. Anchor defaults to the centre.
class ControlButton : public Node {
public:
    using Handler = std::function<void(Node& sender)>;
    static Ref<ControlButton> create(Ref<NineSliceSprite> background);
    std::string_view kind() const override { return "control"; }

    void setTouchDownHandler(Handler handler) { touchDown_ = std::move(handler); }
    void setPreferredSize(Size size);
    Size preferredSize() const { return contentSize(); }
    // The background is stretched along with the button.
    void setContentSize(Size size) override;
    const Ref<NineSliceSprite>& background() const { return background_; }
    // Outline mode draws only the enabled tap areas.
    void setEnabled(bool enabled) {
        if (enabled_ != enabled) {
            enabled_ = enabled;
            lookChanged();
        }
    }
    bool enabled() const { return enabled_; }

protected:
    ControlButton();

private:
    Handler touchDown_;
    Ref<NineSliceSprite> background_;
    bool enabled_ = true;
};

// A menu item made of a normal and a selected picture; its call-back runs on release
// inside the item. A menu dispatches the touch to the item under the finger.
class MenuItemImage : public Node {
public:
    using Handler = std::function<void(Node& sender)>;
    static Ref<MenuItemImage> create(const std::string& normalPicture, const std::string& selectedPicture, Handler handler);
    std::string_view kind() const override { return "menuItem"; }
    const std::string& pictureName() const { return normal_; }
    const std::string& selectedPictureName() const { return selected_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    bool selected() const { return isSelected_; }
    // Shows the selected picture while selected.
    void setSelected(bool selected);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    void activate();

protected:
    MenuItemImage() { setAnchor({0.5f, 0.5f}); }

private:
    std::string normal_, selected_;
    std::shared_ptr<Texture> texture_;
    Handler handler_;
    bool isSelected_ = false, enabled_ = true;
};

class Menu : public Layer {
public:
    static Ref<Menu> create();
    std::string_view kind() const override { return "menu"; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

protected:
    Menu();

private:
    Ref<MenuItemImage> itemAt(Vec2 location) const;
    bool enabled_ = true;
    WeakRef<Node> tracking_;
};

}  // namespace loom
