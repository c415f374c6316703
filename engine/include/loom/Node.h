#pragma once
// The node tree. Nodes are shared objects owned by their parents; code that must
// survive a node's removal keeps a std::weak_ptr and finds nothing once it is gone.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "loom/Geometry.h"
#include "loom/Keys.h"

namespace loom {

class Action;
class TouchListener;
class Node;
template <class T> using Ref = std::shared_ptr<T>;
template <class T> using WeakRef = std::weak_ptr<T>;

inline constexpr int noTag = -1;

class Node : public std::enable_shared_from_this<Node> {
public:
    static Ref<Node> create();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // What the driver's tree dump calls this kind of node ("node", "sprite", "label", ...).
    virtual std::string_view kind() const { return "node"; }

    // Identity.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int tag() const { return tag_; }
    void setTag(int tag) {  // drawn beside the tap areas in outline mode
        if (tag_ != tag) {
            tag_ = tag;
            lookChanged();
        }
    }

    // Children, kept in drawing order: by z-order, ties by order of arrival.
    void addChild(Ref<Node> child);
    void addChild(Ref<Node> child, int zOrder);
    void addChild(Ref<Node> child, int zOrder, int tag);
    void addChild(Ref<Node> child, int zOrder, std::string name);
    const std::vector<Ref<Node>>& children() const { return children_; }
    Node* parent() const { return parent_; }
    // First child (in drawing order) with that name or tag; nullptr when none.
    Ref<Node> childByName(std::string_view name) const;
    Ref<Node> childByTag(int tag) const;
    // Removal stops the removed nodes' actions, touch listeners and updates (clean-up).
    void removeFromParent();
    void removeChild(const Ref<Node>& child);
    void removeChildByName(std::string_view name);
    void removeChildByTag(int tag);
    void removeAllChildren();

    int zOrder() const { return zOrder_; }
    void setZOrder(int zOrder);
    std::uint64_t arrivalOrder() const { return arrival_; }

    // Geometry in the parent's space.
    Vec2 position() const { return position_; }
    void setPosition(Vec2 position) {
        if (position_ != position) {
            position_ = position;
            lookChanged();
        }
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor) {
        if (anchor_ != anchor) {
            anchor_ = anchor;
            lookChanged();
        }
    }
    virtual Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size) {
        if (contentSize_ != size) {
            contentSize_ = size;
            lookChanged();
        }
    }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY) {
        if (scaleX_ != scaleX || scaleY_ != scaleY) {
            scaleX_ = scaleX;
            scaleY_ = scaleY;
            lookChanged();
        }
    }

    // Local space (0..contentSize) to parent space, and to the screen.
    Transform nodeToParent() const;
    Transform nodeToWorld() const;
    Vec2 worldToNode(Vec2 world) const { return nodeToWorld().invert(world); }
    // The node's content rectangle on the screen, in design units.
    Rect worldBounds() const;

    // Look.
    std::uint8_t opacity() const { return opacity_; }
    void setOpacity(std::uint8_t opacity) {
        if (opacity_ != opacity) {
            opacity_ = opacity;
            lookChanged();
        }
    }
    Color3 color() const { return color_; }
    void setColor(Color3 color) {
        if (color_ != color) {
            color_ = color;
            lookChanged();
        }
    }
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // True when this node and every ancestor is visible.
    bool visibleOnScreen() const;

    // Actions run only while the node is part of the running scene.
    void runAction(Ref<Action> action);
    void stopAllActions();
    std::size_t runningActionCount() const;

    // Per-frame update: update(dt) is called every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // Seconds until update() next has something to do: 0 (the default) when it must run every
    // frame, infinity when it waits for nothing. A frame loop with nothing to draw may sleep
    // that long; the update then gets the whole time slept as its dt.
    virtual double secondsToNextUpdate() const { return 0; }

    // One-by-one touch listeners attached to this node (see Touch.h).
    void addTouchListener(Ref<TouchListener> listener);
    const std::vector<Ref<TouchListener>>& touchListeners() const { return listeners_; }
    // The key that taps this node (Keys.h); Key::none: no key.
    Key key() const { return key_; }
    void setKey(Key key) { key_ = key; }

    // True while attached, through its ancestors, to the running scene.
    bool running() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    template <class T> Ref<T> self() { return std::static_pointer_cast<T>(shared_from_this()); }
    WeakRef<Node> weak() { return weak_from_this(); }

protected:
    Node() = default;
    // What this node draws has changed: the next frame is drawn when the node is on the
    // screen. Every subclass calls it when it changes anything it is drawn with.
    void lookChanged();

private:
    friend class Director;  // cleans up the scenes it releases
    void insertChild(Ref<Node> child);
    void detach(const Ref<Node>& child);
    // Stops the actions and the update of this node and its whole subtree.
    void cleanup();

    std::string name_;
    int tag_ = noTag;
    int zOrder_ = 0;
    std::uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Ref<Node>> children_;
    Vec2 position_{};
    Vec2 anchor_{};
    Size contentSize_{};
    float scaleX_ = 1, scaleY_ = 1;
    std::uint8_t opacity_ = 255;
    Color3 color_ = colors::white;
    bool visible_ = true;
    bool running_ = false;
    bool updateScheduled_ = false;
    Key key_ = Key::none;
    std::vector<Ref<TouchListener>> listeners_;
    std::vector<Ref<Action>> pendingActions_;
};

// A scene is the root of a tree that the director runs; it covers the visible area.
class Scene : public Node {
public:
    static Ref<Scene> create();
    std::string_view kind() const override { return "scene"; }

protected:
    Scene();
};

// A layer covers the visible area; anchor (0, 0).
class Layer : public Node {
public:
    static Ref<Layer> create();
    std::string_view kind() const override { return "layer"; }

protected:
    Layer();
};

// A layer filled with one colour (its opacity is the colour's alpha).
class ColorLayer : public Layer {
public:
    static Ref<ColorLayer> create(Color4 color);
    static Ref<ColorLayer> create(Color4 color, Size size);
    std::string_view kind() const override { return "colorLayer"; }

protected:
    ColorLayer() = default;
};

// Makes a node of type T through its protected constructor.
template <class T, class... Args> Ref<T> makeNode(Args&&... args) {
    struct Enabler : T {
        explicit Enabler(Args&&... a) : T(std::forward<Args>(a)...) {}
    };
    return std::make_shared<Enabler>(std::forward<Args>(args)...);
}

// Makes a node of type T from args and builds it with its init(); nothing when init() fails.
template <class T, class... Args> Ref<T> makeInitialised(Args&&... args) {
    Ref<T> node = makeNode<T>(std::forward<Args>(args)...);
    return node->init() ? node : nullptr;
}

}  // namespace loom
