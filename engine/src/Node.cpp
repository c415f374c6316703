/*
 * Keeps the scene as a tree: a node owns its children and points back to its parent without owning
 * it. Children stay sorted in drawing order, and a change of z-order takes the node out and
 * inserts it again. Entering and leaving the running scene spread through the subtree, while
 * actions and updates are registered with the director, which steps them only for running nodes.
 * Much of this can call back into code that rearranges the tree, so the walks that do so go over
 * copies of the child lists.
 */
#include "loom/Node.h"

#include <algorithm>
#include <utility>

#include "loom/Director.h"
#include "loom/Log.h"

namespace loom {

namespace {

// Ties in z-order are broken by this: later arrivals draw on top. Per thread, as the scenes
// it orders (a scene lives on one thread); never reset, as only the order of two arrivals
// matters.
thread_local std::uint64_t arrivalCounter = 0;

// The one ordering of children_; the binary search in insertChild() relies on the list being
// sorted by it.
bool drawsBefore(const Ref<Node>& a, const Ref<Node>& b) {
    if (a->zOrder() != b->zOrder()) return a->zOrder() < b->zOrder();
    return a->arrivalOrder() < b->arrivalOrder();
}

}  // namespace

Ref<Node> Node::create() { return makeNode<Node>(); }

Node::~Node() {
    // Children may outlive this node through other owners; they must not see a dead parent.
    for (const Ref<Node>& child : children_) child->parent_ = nullptr;
}

void Node::addChild(Ref<Node> child) {
    if (child) {
        // Read before the call, because the move in the argument list could otherwise empty the
        // pointer first.
        const int zOrder = child->zOrder_;
        addChild(std::move(child), zOrder);
    }
}

void Node::addChild(Ref<Node> child, int zOrder) {
    if (!child) return;
    if (child.get() == this || child->parent_) {
        logWarning("addChild: the node already has a parent");
        return;
    }
    // Walks up from this node: if the child is already one of its ancestors, linking them would
    // close a loop and the upward walks over parent_ would never end.
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child.get()) {
            logWarning("addChild: a node cannot become its own descendant");
            return;
        }
    }
    child->zOrder_ = zOrder;
    child->arrival_ = ++arrivalCounter;
    child->parent_ = this;
    Node& added = *child;
    insertChild(std::move(child));
    // The child enters only once it is linked, so its onEnter can already reach its parent.
    // lookChanged() comes after that, as it does nothing for a node that is not running.
    if (running_) added.onEnter();
    added.lookChanged();
}

void Node::addChild(Ref<Node> child, int zOrder, int tag) {
    if (!child) return;
    // Set before attaching, so that an onEnter run by the attachment already sees the tag.
    child->setTag(tag);
    addChild(std::move(child), zOrder);
}

void Node::addChild(Ref<Node> child, int zOrder, std::string name) {
    if (!child) return;
    child->setName(std::move(name));
    addChild(std::move(child), zOrder);
}

void Node::insertChild(Ref<Node> child) {
    // A new arrival goes behind its equals: with z-orders 0, 0, 1 in the list, another 0 lands at
    // index 2.
    const auto position = std::upper_bound(children_.begin(), children_.end(), child, drawsBefore);
    children_.insert(position, std::move(child));
}

Ref<Node> Node::childByName(std::string_view name) const {
    for (const Ref<Node>& child : children_)
        if (child->name() == name) return child;
    return nullptr;
}

Ref<Node> Node::childByTag(int tag) const {
    for (const Ref<Node>& child : children_)
        if (child->tag() == tag) return child;
    return nullptr;
}

void Node::removeFromParent() {
    if (parent_) parent_->detach(shared_from_this());
}

void Node::removeChild(const Ref<Node>& child) {
    if (child && child->parent_ == this) detach(child);
}

void Node::removeChildByName(std::string_view name) {
    if (const Ref<Node> child = childByName(name)) detach(child);
}

void Node::removeChildByTag(int tag) {
    if (const Ref<Node> child = childByTag(tag)) detach(child);
}

void Node::removeAllChildren() {
    // Detaching edits children_ and may run onExit code that removes siblings too, hence the copy
    // and the check that each child still belongs here.
    const std::vector<Ref<Node>> removed = children_;
    for (const Ref<Node>& child : removed)
        if (child->parent_ == this) detach(child);
}

void Node::detach(const Ref<Node>& child) {
    // The argument may refer to the very element erased below: the copy keeps it alive.
    const Ref<Node> keepAlive = child;  // NOLINT(performance-unnecessary-copy-initialization)
    // Reported first, while the child is still running and linked to its parent; after onExit the
    // request would be dropped.
    keepAlive->lookChanged();
    if (keepAlive->running_) keepAlive->onExit();
    keepAlive->cleanup();
    // onExit overrides may already have rearranged the children.
    const auto found = std::find(children_.begin(), children_.end(), keepAlive);
    if (found != children_.end()) children_.erase(found);
    keepAlive->parent_ = nullptr;
}

// Drops the actions and the update of the whole subtree for good. onExit leaves them registered,
// so a node that only exits resumes them on entering again, but one that was cleaned up must
// schedule them anew.
void Node::cleanup() {
    director().removeActionsOf(this);
    pendingActions_.clear();
    unscheduleUpdate();
    const std::vector<Ref<Node>> subtree = children_;
    for (const Ref<Node>& child : subtree) child->cleanup();
}

void Node::setZOrder(int zOrder) {
    if (zOrder_ == zOrder) return;
    zOrder_ = zOrder;
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // A linear search, because zOrder_ has already changed and the list is out of order until the
    // node is inserted again.
    const auto found = std::find_if(siblings.begin(), siblings.end(), [this](const Ref<Node>& n) { return n.get() == this; });
    if (found == siblings.end()) return;
    Ref<Node> moved = std::move(*found);
    siblings.erase(found);
    // A node moved to another z-order arrives there last.
    moved->arrival_ = ++arrivalCounter;
    parent_->insertChild(std::move(moved));
    lookChanged();
}

Transform Node::nodeToParent() const {
    const Size size = contentSize();
    // The position places the anchor point, so the offset steps back by the scaled part of the
    // size before it. Position 100, anchor 0.5, width 40 and scale 2 give 100 - 0.5 x 40 x 2 = 60.
    return {scaleX_, scaleY_, position_.x - anchor_.x * size.width * scaleX_, position_.y - anchor_.y * size.height * scaleY_};
}

// Computed afresh on each call by walking to the root, so a moved or resized ancestor needs no
// invalidation here.
Transform Node::nodeToWorld() const {
    Transform toWorld = nodeToParent();
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) toWorld = ancestor->nodeToParent().then(toWorld);
    return toWorld;
}

Rect Node::worldBounds() const { return nodeToWorld().applyRect({{0, 0}, contentSize()}); }

void Node::setVisible(bool visible) {
    if (visible_ == visible) return;
    // Asked while the node can still be seen, or once it can.
    if (!visible) lookChanged();
    visible_ = visible;
    if (visible) lookChanged();
}

void Node::lookChanged() {
    // Off the screen nothing shows: what appears later is drawn whole when it does.
    if (running_ && visibleOnScreen()) director().noteChange();
}

bool Node::visibleOnScreen() const {
    for (const Node* node = this; node; node = node->parent_)
        if (!node->visible_) return false;
    return true;
}

void Node::runAction(Ref<Action> action) {
    if (!action) return;
    // Not yet owned (inside a constructor): handed over when the node enters.
    if (const Ref<Node> owned = weak_from_this().lock()) director().addAction(owned, std::move(action));
    else pendingActions_.push_back(std::move(action));
}

void Node::stopAllActions() {
    pendingActions_.clear();
    director().removeActionsOf(this);
}

// Includes actions still waiting in pendingActions_, which the director does not know of yet.
std::size_t Node::runningActionCount() const { return director().actionCountOf(this) + pendingActions_.size(); }

void Node::scheduleUpdate() {
    // The flag outlives the call: a node not yet owned by a Ref is registered later, by onEnter.
    // Registering twice does no harm, since the director ignores a node it already has.
    updateScheduled_ = true;
    if (const Ref<Node> owned = weak_from_this().lock()) director().scheduleUpdate(owned);
}

void Node::unscheduleUpdate() {
    if (!updateScheduled_) return;
    updateScheduled_ = false;
    director().unscheduleUpdate(this);
}

void Node::addTouchListener(Ref<TouchListener> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Node::onEnter() {
    // Set before anything else, so that a child added while this runs is entered by addChild() at
    // once; the loop below skips children already running.
    running_ = true;
    if (updateScheduled_) director().scheduleUpdate(shared_from_this());
    // The list is emptied before the hand-over, so entering again does not start the same actions
    // twice.
    for (Ref<Action>& action : std::exchange(pendingActions_, {})) director().addAction(shared_from_this(), std::move(action));
    const std::vector<Ref<Node>> entering = children_;
    for (const Ref<Node>& child : entering)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

// Children leave first, while this node still counts as running.
void Node::onExit() {
    const std::vector<Ref<Node>> leaving = children_;
    for (const Ref<Node>& child : leaving)
        if (child->running_) child->onExit();
    running_ = false;
}

// The visible size is read once, here, so the design resolution has to be set before the scene is
// created.
Scene::Scene() { setContentSize(director().visibleSize()); }

Ref<Scene> Scene::create() { return makeNode<Scene>(); }

Layer::Layer() {
    // With a zero anchor nodeToParent() subtracts nothing: the position is the layer's origin
    // corner, whatever its size.
    setAnchor({0, 0});
    setContentSize(director().visibleSize());
}

Ref<Layer> Layer::create() { return makeNode<Layer>(); }

Ref<ColorLayer> ColorLayer::create(Color4 color) { return create(color, director().visibleSize()); }

Ref<ColorLayer> ColorLayer::create(Color4 color, Size size) {
    Ref<ColorLayer> layer = makeNode<ColorLayer>();
    layer->setContentSize(size);
    layer->setColor({color.r, color.g, color.b});
    // The alpha is kept as the node's opacity, apart from the three colour channels.
    layer->setOpacity(color.a);
    return layer;
}

}  // namespace loom
