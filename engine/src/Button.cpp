/*
 * Turns touches into button presses and menu choices. Each constructor registers a swallowing
 * touch listener whose onBegan refuses the touch when the control is disabled or nothing of it is
 * hit. ImageButton reports every phase of a touch, ControlButton only the press, and a Menu does
 * the tracking for all its items and activates one on release. Handlers are copied before the
 * call, so one can replace or clear itself while it runs.
 */
#include "loom/Button.h"

#include "loom/Director.h"
#include "loom/Touch.h"

namespace loom {

namespace {

// Tests the node's bounds in world coordinates, so see-through parts of a picture count as hit
// too.
bool hits(const Node& node, const Touch& touch) { return node.worldBounds().contains(touch.location); }

}  // namespace

// The listeners below capture `this`: they belong to the node, and the dispatcher holds a
// strong reference to the node while it calls them.

ImageButton::ImageButton() {
    setAnchor({0.5f, 0.5f});
    auto listener = TouchListener::create();
    listener->swallow = true;
    listener->onBegan = [this](const Touch& touch) {
        // Only the start of a touch checks enabled_. A press already under way goes on reporting
        // its phases if the button is disabled meanwhile.
        if (!enabled_ || !hits(*this, touch)) return false;
        setPressed(true);
        if (Handler handler = handler_) handler(*this, TouchPhase::began);
        return true;
    };
    listener->onMoved = [this](const Touch& touch) {
        // The pressed look follows the finger: it goes when the touch slides off and returns when
        // it slides back on.
        setPressed(hits(*this, touch));
        if (Handler handler = handler_) handler(*this, TouchPhase::moved);
    };
    listener->onEnded = [this](const Touch& touch) {
        setPressed(false);
        // A release outside the button is reported as cancelled, so a handler can treat ended as a
        // completed click.
        const TouchPhase phase = hits(*this, touch) ? TouchPhase::ended : TouchPhase::cancelled;
        if (Handler handler = handler_) handler(*this, phase);
    };
    listener->onCancelled = [this](const Touch&) {
        setPressed(false);
        if (Handler handler = handler_) handler(*this, TouchPhase::cancelled);
    };
    addTouchListener(std::move(listener));
}

void ImageButton::setPressed(bool pressed) {
    // Drawn larger while pressed.
    if (pressed_ != pressed && pressZoom_) lookChanged();
    pressed_ = pressed;
}

Ref<ImageButton> ImageButton::create(const std::string& pictureName) {
    Ref<ImageButton> button = makeNode<ImageButton>();
    button->pictureName_ = pictureName;
    // An empty name gives a button without a picture, whose content size the caller has to set.
    if (!pictureName.empty()) {
        button->texture_ = director().textures().get(pictureName);
        button->setContentSize(button->texture_->pixelSize());
    }
    return button;
}

ControlButton::ControlButton() {
    setAnchor({0.5f, 0.5f});
    auto listener = TouchListener::create();
    listener->swallow = true;
    listener->onBegan = [this](const Touch& touch) {
        if (!enabled_ || !hits(*this, touch)) return false;
        // Acts as soon as the finger goes down. No moved or ended call-back is set, so sliding off
        // afterwards does not take the press back.
        if (Handler handler = touchDown_) handler(*this);
        return true;
    };
    addTouchListener(std::move(listener));
}

Ref<ControlButton> ControlButton::create(Ref<NineSliceSprite> background) {
    Ref<ControlButton> button = makeNode<ControlButton>();
    if (background) {
        // Anchor and position at the origin line the background up with the button's own corner,
        // so giving both the same size makes them cover each other.
        background->setAnchor({0, 0});
        background->setPosition(0, 0);
        // Read before the pointer is moved into addChild() below.
        const Size pictureSize = background->contentSize();
        button->background_ = background;
        button->addChild(std::move(background), -1);
        button->setContentSize(pictureSize);
    }
    return button;
}

// Keeps the background stretched to the button's size, whoever changes it.
void ControlButton::setContentSize(Size size) {
    Node::setContentSize(size);
    if (background_) background_->setContentSize(size);
}

void ControlButton::setPreferredSize(Size size) { setContentSize(size); }

Ref<MenuItemImage> MenuItemImage::create(const std::string& normalPicture, const std::string& selectedPicture,
                                         Handler handler) {
    Ref<MenuItemImage> item = makeNode<MenuItemImage>();
    item->normal_ = normalPicture;
    // Without a selected picture, the item keeps its normal one while pressed.
    item->selected_ = selectedPicture.empty() ? normalPicture : selectedPicture;
    item->handler_ = std::move(handler);
    if (!normalPicture.empty()) {
        item->texture_ = director().textures().get(normalPicture);
        item->setContentSize(item->texture_->pixelSize());
    }
    return item;
}

// Swaps the picture but leaves the content size as create() set it from the normal picture. With
// no name for the new state, only the flag changes.
void MenuItemImage::setSelected(bool selected) {
    isSelected_ = selected;
    const std::string& shown = selected ? selected_ : normal_;
    if (shown.empty()) return;
    std::shared_ptr<Texture> texture = director().textures().get(shown);
    if (texture != texture_) lookChanged();
    texture_ = std::move(texture);
}

void MenuItemImage::activate() {
    if (!enabled_) return;
    if (Handler handler = handler_) handler(*this);
}

Menu::Menu() {
    auto listener = TouchListener::create();
    listener->swallow = true;
    listener->onBegan = [this](const Touch& touch) {
        if (!enabled_) return false;
        // The topmost usable item under the finger becomes the tracked one. A touch that hits none
        // is refused.
        const Ref<MenuItemImage> item = itemAt(touch.location);
        if (!item) return false;
        item->setSelected(true);
        tracking_ = item;
        return true;
    };
    listener->onMoved = [this](const Touch& touch) {
        const Ref<MenuItemImage> under = itemAt(touch.location);
        const Ref<Node> tracked = tracking_.lock();
        // Nothing to do while the finger stays on the same item, or stays off all of them.
        if (under == tracked) return;
        if (auto* item = dynamic_cast<MenuItemImage*>(tracked.get())) item->setSelected(false);
        if (under) under->setSelected(true);
        // Sliding from one item to another hands the selection over. Off all items this stores
        // null, and sliding back onto any item selects it again.
        tracking_ = under;
    };
    listener->onEnded = [this](const Touch& touch) {
        // The lock holds the item through its own handler, even if that handler removes it from
        // the menu. Tracking is cleared first, so a handler finds the menu ready for a new touch.
        const Ref<Node> tracked = tracking_.lock();
        tracking_.reset();
        auto* item = dynamic_cast<MenuItemImage*>(tracked.get());
        if (!item) return;
        item->setSelected(false);
        // Activates only if the item is still in this menu and is still the topmost usable one
        // under the finger. One that was hidden or disabled during the touch is just deselected.
        if (item->parent() == this && itemAt(touch.location) == tracked) item->activate();
    };
    listener->onCancelled = [this](const Touch&) {
        const Ref<Node> tracked = tracking_.lock();
        tracking_.reset();
        if (auto* item = dynamic_cast<MenuItemImage*>(tracked.get())) item->setSelected(false);
    };
    addTouchListener(std::move(listener));
}

Ref<Menu> Menu::create() { return makeNode<Menu>(); }

Ref<MenuItemImage> Menu::itemAt(Vec2 location) const {
    // Topmost first: the reverse of the drawing order.
    const auto& items = children();
    for (auto child = items.rbegin(); child != items.rend(); ++child) {
        auto item = std::dynamic_pointer_cast<MenuItemImage>(*child);
        // Hidden and disabled items are passed over, so an enabled item lying beneath one can
        // still be chosen.
        if (item && item->visible() && item->enabled() && item->worldBounds().contains(location)) return item;
    }
    return nullptr;
}

}  // namespace loom
